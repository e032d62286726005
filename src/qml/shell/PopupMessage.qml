import QtQuick

// A transient label: each activation waits (with delay), fades in, stays and fades out.
Rectangle {
    id: popup
    property Item target: parent
    property bool active: false
    property bool delay: true
    property alias text: label.text
    property int __interval: 1200

    width: label.implicitWidth + 16
    height: 18
    radius: 7
    color: "#BB000000"
    opacity: 0
    visible: opacity > 0
    onActiveChanged: if (active && !run.running) run.start()

    Text {
        id: label
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        color: "#ababab"
        font.pixelSize: 9
    }
    SequentialAnimation {
        id: run
        PauseAnimation { duration: popup.delay ? popup.__interval : 0 }
        NumberAnimation { target: popup; property: "opacity"; to: 1; duration: 300 }
        PauseAnimation { duration: popup.__interval }
        NumberAnimation { target: popup; property: "opacity"; to: 0; duration: 300 }
    }
}
