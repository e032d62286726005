import QtQuick

// Ruler under the strip with the visible part marked; a click scrolls the strip there.
Item {
    id: bar
    property ListView list: null
    property real total: 0
    property int count: list ? list.count : 0
    // A single frame (total 0) takes the whole width, so no position divides by zero.
    readonly property real itemWidth: count <= 0 ? 0 : width / Math.max(1, total)
    readonly property int rulerStep: stepFor(itemWidth)
    property string toolTip: qsTr("Click to scroll here")
    signal scrollTo(int frame, bool makeCurrent)

    function stepFor(w) {
        if (w >= 20) return 1
        if (w >= 10) return 2
        if (w >= 5) return 5
        if (w >= 3) return 10
        if (w >= 1) return 30
        if (w >= 0) return 75
        return 100
    }
    // Where the last number's text begins; one that would pass the ruler's end stands left of its tick.
    readonly property real lastLabelX: {
        var x = Math.max(0, ruler.count - 1) * rulerStep * itemWidth
        return x + 3 + lastLabel.advanceWidth > width ? x - 3 - lastLabel.advanceWidth : x + 3
    }
    function frameAt(x) {
        if (itemWidth <= 0)
            return -1
        return Math.max(0, Math.min(count - 1, Math.round(x / itemWidth)))
    }

    height: 16
    clip: true
    Rectangle { anchors.fill: parent; color: "#1c1c1c" }
    Rectangle {
        objectName: "visiblePart"
        visible: bar.list !== null && bar.list.contentWidth > 0
        x: bar.list ? bar.width * bar.list.visibleArea.xPosition : 0
        width: bar.list ? bar.width * bar.list.visibleArea.widthRatio : 0
        height: parent.height
        color: "#3a3a3a"
    }
    Repeater {
        id: ruler
        objectName: "ruler"
        model: bar.rulerStep > 0 ? Math.ceil(bar.count / bar.rulerStep) : 0
        delegate: RulerItem {
            x: index * bar.rulerStep * bar.itemWidth
            width: bar.itemWidth * bar.rulerStep
            height: bar.height
            label: (index * bar.rulerStep + FramesModel.startIndex).toString()
            // The number before the last one gives way to it where they would meet.
            labelEnd: index === ruler.count - 1 ? bar.width : bar.lastLabelX - 2
        }
    }
    TextMetrics {
        id: lastLabel
        font.pixelSize: 9
        text: (Math.max(0, ruler.count - 1) * bar.rulerStep + FramesModel.startIndex).toString()
    }
    Rectangle {
        id: pointerLine
        visible: mouse.containsMouse
        x: mouse.mouseX
        width: 1
        height: parent.height
        color: activeColor
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onEntered: {
            if (WebcamGlobal.showToolTips)
                WebcamGlobal.hoveredItem = bar
        }
        onExited: WebcamGlobal.hoveredItem = null
        onClicked: function(event) {
            var frame = bar.frameAt(event.x)
            if (frame < 0)
                return
            bar.scrollTo(frame, event.button === Qt.RightButton || (event.modifiers & Qt.ControlModifier))
        }
    }
}
