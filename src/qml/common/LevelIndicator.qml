import QtQuick

// A level bar with a caption: 0 to 100 is a percentage, above 100 external power.
Item {
    id: indicator
    property real level: 0
    property bool invertColors: false
    property string text: ""
    readonly property bool external: level > 100
    readonly property real fill: external ? 100 : Math.max(0, Math.min(level, 100))
    readonly property color levelColor: level === 0 ? "#cdcdcd"
        : Qt.hsla(Math.abs(Math.min(level, 100) / 300 - (invertColors ? 0.33 : 0)), 0.8, 0.32, 1)

    height: 22
    width: 120
    opacity: external ? 0.3 : 1

    Row {
        spacing: 4
        Text {
            text: indicator.text
            textFormat: Text.PlainText
            color: controlsTextColor
            font.pointSize: 8
        }
        Text {
            text: indicator.external ? "AC" : indicator.level + "%"
            textFormat: Text.PlainText
            color: indicator.levelColor
            font.pointSize: 7
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 2
        color: "#AA000000"
        Rectangle {
            height: parent.height
            width: parent.width * indicator.fill / 100
            color: indicator.levelColor
        }
    }
}
