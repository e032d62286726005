import QtQuick
import CursorShapeArea 1.0

// A row that floats over the strip; dragged upright by its handle, its place is kept in the settings.
// It rests at the top or the bottom of its range, whichever a drag ended nearer to, so that its
// user can keep that row free for it.
Item {
    id: panel
    default property alias content: row.data
    property real maxY: 144
    property real storedY: 100
    readonly property bool atTop: storedY < maxY / 2
    readonly property real restY: atTop ? 0 : maxY
    width: row.width + handle.width + 16
    height: 32
    Binding on y { when: !dragArea.drag.active; value: panel.restY; restoreMode: Binding.RestoreNone }
    Component.onCompleted: storedY = Math.max(0, Math.min(144, MainWindow.getSetting("floatingRowY", 100)))
    Rectangle {
        anchors.fill: parent
        radius: 6
        color: "#CC1E1E1E"
        border.color: "#444444"
    }
    Rectangle {
        id: handle
        x: 4
        width: 10
        height: parent.height - 8
        anchors.verticalCenter: parent.verticalCenter
        radius: 2
        color: "#555555"
        CursorShapeArea {
            anchors.fill: parent
            cursorShape: Qt.SizeVerCursor
        }
        MouseArea {
            id: dragArea
            anchors.fill: parent
            drag.target: panel
            drag.axis: Drag.YAxis
            drag.minimumY: 0
            drag.maximumY: panel.maxY
            onReleased: {
                panel.storedY = panel.y
                MainWindow.addSetting("floatingRowY", panel.restY)
            }
        }
    }
    Row {
        id: row
        x: handle.x + handle.width + 6
        height: parent.height
        spacing: 4
    }
}
