import QtQuick

// A warning strip inside the player.
Rectangle {
    id: strip
    property string text: ""
    property string message: ""
    function check(param) { text = param ? message : "" }
    height: 24
    color: "#88000000"
    opacity: text === "" ? 0 : 1
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 800 } }
    Row {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Image { source: "images/warn.png" }
        Text { text: strip.text; color: "#ffffff"; font.pixelSize: 11 }
    }
}
