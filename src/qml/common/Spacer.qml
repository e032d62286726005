import QtQuick

// A separator line centred in its own band.
Item {
    property color strokeColor: "#313131"
    property int strokeSize: 1
    property int size: 5
    property bool vertical: false

    width: vertical ? size : (parent ? parent.width : 0)
    height: vertical ? (parent ? parent.height : 0) : size

    Rectangle {
        anchors.centerIn: parent
        width: parent.vertical ? parent.strokeSize : parent.width
        height: parent.vertical ? parent.height : parent.strokeSize
        color: parent.strokeColor
    }
}
