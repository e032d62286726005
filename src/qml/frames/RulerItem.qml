import QtQuick

// One step of the ruler: a tick and the frame number. A number that would pass the ruler's end
// stands left of its tick, and a tick on the very end is drawn just inside it.
Item {
    id: item
    property string label: ""
    // A number that would reach past this place is left out.
    property real labelEnd: Infinity
    readonly property bool upright: width <= height
    readonly property bool labelLeft: !upright && parent !== null && x + 3 + caption.implicitWidth > parent.width
    clip: !labelLeft
    Rectangle {
        x: item.parent && item.x >= item.parent.width - 1 ? -1 : 0
        width: 1
        height: item.height / 2
        anchors.bottom: parent.bottom
        color: "#6a6a6a"
    }
    Text {
        id: caption
        x: item.labelLeft ? -implicitWidth - 3 : 3
        y: item.upright ? item.height - 2 : 1
        rotation: item.upright ? -90 : 0
        transformOrigin: Item.TopLeft
        text: item.label
        visible: item.labelLeft || item.upright || item.x + x + implicitWidth <= item.labelEnd
        color: "#8a8a8a"
        font.pixelSize: 9
    }
}
