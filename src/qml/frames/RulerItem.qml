import QtQuick

// One step of the ruler: a tick and the frame number.
Item {
    id: item
    property string label: ""
    readonly property bool upright: width <= height
    clip: true
    Rectangle {
        width: 1
        height: item.height / 2
        anchors.bottom: parent.bottom
        color: "#6a6a6a"
    }
    Text {
        x: 3
        y: item.upright ? item.height - 2 : 1
        rotation: item.upright ? -90 : 0
        transformOrigin: Item.TopLeft
        text: item.label
        color: "#8a8a8a"
        font.pixelSize: 9
    }
}
