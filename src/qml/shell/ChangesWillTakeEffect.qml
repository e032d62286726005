import QtQuick

// The notice that a change applies from the next start.
Row {
    id: notice
    function blink() {
        if (!blinkAnimation.running)
            blinkAnimation.start()
    }

    spacing: 4

    Image { source: "images/info.png" }
    Text {
        id: label
        width: 160
        text: qsTr("Changes will take effect the next time you start Kelvora")
        wrapMode: Text.WordWrap
        color: LinkColor2
        font.pixelSize: 10
        font.wordSpacing: 0.3
    }
    SequentialAnimation {
        id: blinkAnimation
        PropertyAction { target: label; property: "color"; value: LinkColor }
        PauseAnimation { duration: 800 }
        ColorAnimation { target: label; property: "color"; to: LinkColor2; duration: 200 }
    }
}
