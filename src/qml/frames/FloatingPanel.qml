import QtQuick
import CursorShapeArea 1.0

// A row that floats over the strip; dragged upright by its handle, its place is kept in the settings.
Item {
    id: panel
    default property alias content: row.data
    property real maxY: 144
    width: row.width + handle.width + 16
    height: 32
    Component.onCompleted: y = Math.max(0, Math.min(maxY, MainWindow.getSetting("floatingRowY", 100)))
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
            anchors.fill: parent
            drag.target: panel
            drag.axis: Drag.YAxis
            drag.minimumY: 0
            drag.maximumY: panel.maxY
            onReleased: MainWindow.addSetting("floatingRowY", panel.y)
        }
    }
    Row {
        id: row
        x: handle.x + handle.width + 6
        height: parent.height
        spacing: 4
    }
}
