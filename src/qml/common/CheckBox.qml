import QtQuick

// A round check box with a label; one of type "group" does not toggle on click.
Item {
    id: box
    property real fontPointSize: 8
    property int size: 18
    property bool toolTipsOn: true
    property bool checked: false
    property string label: ""
    property string checkType: ""
    property bool textBold: true
    property color textColor: controlsTextColor
    property color checkedEyeColor: "#CDCDCD"
    property bool active: true
    property string toolTip: ""
    property int prefereTooltipSide: -1
    property int toolTipStartDelay: 700
    property int tooltipWordWrap: Text.WordWrap
    property string toolTipImagePath: ""
    // When above 0, the label wraps to keep the box within this width.
    property real maximumWidth: 0

    signal checkBoxClick()

    width: knob.width + (caption.text !== "" ? caption.width + 6 : 0)
    height: Math.max(size, caption.height)
    opacity: active ? 1 : 0.4

    Rectangle {
        id: knob
        anchors.verticalCenter: parent.verticalCenter
        width: box.size - 2
        height: width
        radius: width / 2
        border.color: "#1c1c1c"
        gradient: Gradient {
            GradientStop { position: 0; color: "#505050" }
            GradientStop { position: 1; color: "#2a2a2a" }
        }
        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            color: box.checked ? box.checkedEyeColor : "#414141"
        }
    }
    Text {
        id: caption
        anchors.left: knob.right
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: box.maximumWidth > 0 ? Math.min(implicitWidth, Math.max(0, box.maximumWidth - knob.width - 6)) : implicitWidth
        wrapMode: box.maximumWidth > 0 ? Text.WordWrap : Text.NoWrap
        text: box.label
        textFormat: Text.PlainText
        color: box.textColor
        font.pointSize: box.fontPointSize
        font.bold: box.textBold
    }
    MouseArea {
        anchors.fill: parent
        enabled: box.active
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: (event) => {
            if (event.button === Qt.LeftButton && box.checkType !== "group")
                box.checked = !box.checked
            box.checkBoxClick()
        }
        onEntered: {
            if (box.toolTipsOn) {
                WebcamGlobal.hoveredItem = box
                WebcamGlobal.currWinId = winId
            }
        }
        onExited: if (WebcamGlobal.hoveredItem === box) WebcamGlobal.hoveredItem = null
    }
}
