import QtQuick

// Marks of the play range under a card, shown on the timing tab.
Item {
    id: markers
    property int index: -1
    readonly property bool inRange: index >= FramesModel.timelineRangeStart && index <= FramesModel.timelineRangeEnd
    readonly property bool isStart: index === FramesModel.timelineRangeStart
    readonly property bool isEnd: index === FramesModel.timelineRangeEnd
    visible: WebcamGlobal.montageMode && inRange
    height: 8
    Rectangle {
        objectName: "rangeLine"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 2
        color: "#D46901"
    }
    Rectangle {
        visible: markers.isStart
        anchors.left: parent.left
        width: 2
        height: parent.height
        color: "#D46901"
    }
    Rectangle {
        visible: markers.isEnd
        anchors.right: parent.right
        width: 2
        height: parent.height
        color: "#D46901"
    }
}
