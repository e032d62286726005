import QtQuick

// A vertical scroll bar for a flickable target; its user places it along the target's right edge.
Rectangle {
    id: bar
    property Flickable target: null
    readonly property real trackHeight: height - 30
    readonly property real contentH: target ? Math.max(target.contentHeight, 1) : 1
    readonly property real thumbHeight: target ? Math.min(Math.round(target.height / contentH * trackHeight), trackHeight) : trackHeight
    readonly property bool scrollable: thumbHeight < trackHeight
    property int direction: 0

    function scrollBy(delta) {
        if (!target || !scrollable)
            return
        var top = target.originY
        var limit = Math.max(top, top + target.contentHeight - target.height)
        target.contentY = Math.max(top, Math.min(target.contentY + delta, limit))
    }

    width: 15
    color: "#363636"
    visible: scrollable
    height: target ? target.height : 0

    Timer {
        id: repeat
        interval: 20
        repeat: true
        property real step: 0
        triggeredOnStart: true
        onTriggered: bar.scrollBy(step)
    }
    Button {
        width: bar.width
        height: 15
        rezin: false
        flat: true
        icon: "images/up.png"
        emitGlobalSignal: false
        onButtonPress: { repeat.step = -10; repeat.start() }
        onButtonRelease: repeat.stop()
    }
    Item {
        id: track
        y: 15
        width: parent.width
        height: bar.trackHeight
        MouseArea {
            anchors.fill: parent
            onPressed: (event) => {
                repeat.step = (event.y < thumb.y ? -1 : 1) * (bar.target ? bar.target.height : 0)
                repeat.start()
            }
            onReleased: repeat.stop()
        }
        Rectangle {
            id: thumb
            objectName: "thumb"
            width: parent.width
            height: bar.thumbHeight
            Binding on y {
                when: bar.target !== null && !thumbMouse.drag.active
                value: bar.target ? bar.target.visibleArea.yPosition * bar.trackHeight : 0
                restoreMode: Binding.RestoreNone
            }
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: thumbMouse.pressed ? "#181818" : "#202020" }
                GradientStop { position: 1; color: thumbMouse.pressed ? "#282828" : "#303030" }
            }
            Rectangle { width: parent.width; height: 1; color: activeColor }
            Rectangle { width: parent.width; height: 1; y: parent.height - 1; color: activeColor }
            Rectangle { width: 1; height: parent.height; color: "#2B2B2B" }
            MouseArea {
                id: thumbMouse
                anchors.fill: parent
                drag.target: thumb
                drag.axis: Drag.YAxis
                drag.minimumY: 0
                drag.maximumY: bar.trackHeight - thumb.height
            }
            onYChanged: {
                if (thumbMouse.drag.active && bar.target)
                    bar.target.contentY = bar.target.originY + y * bar.contentH / bar.trackHeight
            }
        }
    }
    Button {
        y: parent.height - 15
        width: bar.width
        height: 15
        rezin: false
        flat: true
        icon: "images/down.png"
        emitGlobalSignal: false
        onButtonPress: { repeat.step = 10; repeat.start() }
        onButtonRelease: repeat.stop()
    }
}
