import QtQuick

// Rubber band over the strip: selects a range, or with Alt held moves frames.
MouseArea {
    id: selector
    property ListView list: null
    property int leftIndex: -1
    property int rightIndex: -1
    property bool movedRight: true
    property real startX: 0
    property real endX: 0
    readonly property bool active: pressed
    readonly property bool moveMode: !WebcamGlobal.timelineInteractive
    // The last release ended a range or a move.
    property bool acted: false
    signal moveSelectedRequested()

    function indexAt(x) {
        if (!list)
            return -1
        return list.indexAt(x + list.contentX, list.contentY + 50)
    }
    function track(x) {
        endX = Math.max(0, Math.min(width, x))
        movedRight = endX >= startX
        leftIndex = indexAt(Math.min(startX, endX))
        rightIndex = indexAt(Math.max(startX, endX))
    }
    // The band's end: a range toggle, or a move from the start card to the end card. Answers
    // whether it did either.
    function finish() {
        if (leftIndex < 0 || rightIndex < 0 || leftIndex === rightIndex)
            return false
        if (!moveMode) {
            FramesModel.addRangeToGroup(leftIndex, rightIndex)
            return true
        }
        var from = movedRight ? leftIndex : rightIndex
        var to = movedRight ? rightIndex : leftIndex
        if (FramesModel.selectedCount > 0 && list.itemAtIndex(from) !== null && list.itemAtIndex(from).selected) {
            FramesModel.currentIndex = to
            moveSelectedRequested()
        } else {
            FramesModel.moveSingleFrame(from, to, true)
            // The moved frame is current where it was dropped, in view.
            FramesModel.currentIndex = to
            list.positionViewAtIndex(to, ListView.Contain)
        }
        return true
    }

    acceptedButtons: WebcamGlobal.timelineInteractive ? Qt.MiddleButton : Qt.LeftButton
    enabled: list !== null && list.count > 0
    propagateComposedEvents: true
    onPressed: function(event) {
        if (event.button === Qt.MiddleButton)
            WebcamGlobal.globalDismiss()
        startX = event.x
        endX = event.x
        leftIndex = indexAt(event.x)
        rightIndex = leftIndex
        movedRight = true
    }
    onPositionChanged: function(event) { track(event.x) }
    onReleased: function(event) {
        track(event.x)
        acted = finish()
        leftIndex = -1
        rightIndex = -1
    }
    // A plain Alt-click reaches the card below; the end of a band does not, since the strip may
    // have moved under the pointer.
    onClicked: function(event) { event.accepted = acted }

    Rectangle {
        objectName: "band"
        visible: selector.active && !selector.moveMode
        x: Math.min(selector.startX, selector.endX)
        width: Math.abs(selector.endX - selector.startX)
        height: parent.height
        color: "#33FFFFFF"
        border.color: "#88FFFFFF"
        Rectangle { width: 4; height: parent.height; color: "#D46901" }
        Rectangle { anchors.right: parent.right; width: 4; height: parent.height; color: "#D46901" }
    }
    Item {
        visible: selector.active && selector.moveMode
        x: Math.min(selector.startX, selector.endX)
        width: Math.abs(selector.endX - selector.startX)
        y: 50
        height: 20
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 3
            color: "#2A7FD4"
        }
        Image {
            anchors.verticalCenter: parent.verticalCenter
            x: selector.movedRight ? parent.width - width : 0
            source: selector.movedRight ? "images/right.png" : "images/left.png"
        }
        Text {
            anchors.bottom: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Move") + "(" + (FramesModel.selectedCount > 0 ? FramesModel.selectedCount : 1) + ")"
            color: "#2A7FD4"
            font.pixelSize: 11
        }
    }
}
