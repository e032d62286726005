import QtQuick

// A name and a value in one line.
Item {
    id: valueItem
    property string icon: ""
    property string vname: ""
    property string value: ""
    property string separator: ":"
    property bool separatorOn: true
    property bool active: true
    property color valueNameColor: controlsTextColor
    property color valueTextColor: "#cdcdcd"
    property color sepColor: "#464646"
    property real fontSize: 11
    property real valueFontSize: 11
    property bool valueNameBold: false
    property bool valueBold: false
    property int padding: 4
    property string toolTip: ""
    property int prefereTooltipSide: -1
    property int toolTipStartDelay: 700
    property int tooltipWordWrap: Text.WordWrap
    property string toolTipImagePath: ""

    signal click()

    width: row.width + padding
    height: 16
    opacity: active ? 1 : 0.6

    Row {
        id: row
        x: valueItem.padding
        height: parent.height
        spacing: 3
        Image {
            source: valueItem.icon
            visible: valueItem.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: valueItem.vname
            textFormat: Text.PlainText
            visible: text !== ""
            anchors.verticalCenter: parent.verticalCenter
            color: mouse.containsMouse ? LinkColor : valueItem.valueNameColor
            font.pixelSize: valueItem.fontSize
            font.bold: valueItem.valueNameBold
        }
        Text {
            text: valueItem.separator
            textFormat: Text.PlainText
            visible: valueItem.separator !== "" && valueItem.vname !== ""
            anchors.verticalCenter: parent.verticalCenter
            color: valueItem.sepColor
            font.pixelSize: valueItem.fontSize
        }
        Text {
            text: valueItem.value
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            color: mouse.containsMouse ? LinkColor : valueItem.valueTextColor
            font.pixelSize: valueItem.valueFontSize
            font.bold: valueItem.valueBold
        }
        Rectangle {
            visible: valueItem.separatorOn
            width: 1
            height: parent.height - 4
            anchors.verticalCenter: parent.verticalCenter
            color: valueItem.sepColor
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: valueItem.click()
        onEntered: {
            if (WebcamGlobal.showToolTips) {
                WebcamGlobal.hoveredItem = valueItem
                WebcamGlobal.currWinId = winId
            }
        }
        onExited: if (WebcamGlobal.hoveredItem === valueItem) WebcamGlobal.hoveredItem = null
    }
}
