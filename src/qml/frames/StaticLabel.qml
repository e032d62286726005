import QtQuick

// Badge of a static frame with its phase number.
Rectangle {
    id: label
    property int phase: DefaultPhase
    width: Math.max(14, phaseText.implicitWidth + 6)
    height: 14
    radius: 3
    color: staticFrameColor
    border.color: staticFrameColorLight
    Text {
        id: phaseText
        anchors.centerIn: parent
        visible: label.phase !== DefaultPhase
        text: label.phase
        color: "#ffffff"
        font.pixelSize: 9
    }
}
