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

    signal checkBoxClick()

    width: knob.width + (caption.text !== "" ? caption.implicitWidth + 6 : 0)
    height: Math.max(size, caption.implicitHeight)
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
        onExited: WebcamGlobal.hoveredItem = null
    }
}
