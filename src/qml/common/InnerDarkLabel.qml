import QtQuick

// A centred message on a dark rounded plate, with optional content below it.
Rectangle {
    id: plate
    property alias text: message.text
    property color textColor: "#999999"
    property bool showKids: false
    property real fixedWidth: 0
    property bool clickable: false
    default property alias kids: kidsItem.data

    signal labelClicked()

    function blink() {
        if (!blinkAnimation.running)
            blinkAnimation.start()
    }

    width: (fixedWidth > 0 ? fixedWidth : Math.min(message.implicitWidth, 400)) + 24
    height: message.height + 16 + (showKids && kidsItem.children.length > 0 ? kidsItem.children[0].height + 6 : 0)
    radius: 6
    color: "#99000000"
    border.width: 2
    border.color: clickable && mouse.containsMouse ? "#424242" : "transparent"

    Text {
        id: message
        y: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 24
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 12
        textFormat: Text.PlainText
        color: plate.textColor
        font.pixelSize: 11
    }
    Item {
        id: kidsItem
        visible: plate.showKids
        anchors.top: message.bottom
        anchors.topMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: plate.clickable
        hoverEnabled: true
        onClicked: {
            WebcamGlobal.globalDismiss()
            plate.labelClicked()
        }
    }
    SequentialAnimation {
        id: blinkAnimation
        PropertyAction { target: plate; property: "border.color"; value: activeColor }
        PauseAnimation { duration: 200 }
        ColorAnimation { target: plate; property: "border.color"; to: "transparent"; duration: 200 }
    }
}
