import QtQuick

// One handle of the position control: a line as tall as the control and a draggable knob.
// While pressed it writes its x into the target's property named by targetPropery.
Item {
    id: handle
    property color riskaColor: "#FF9900"
    property color handlerColor: "#606060"
    property int size: 18
    property string icon: ""
    property bool isCurrentHandle: false
    property bool isRangeStart: false
    property real dragMin: 0
    property real dragMax: 100
    property var target: null
    property string targetPropery: ""
    property string labelText: ""
    property real controlHeight: parent ? parent.height : 0
    readonly property bool interactive: knobMouse.pressed

    signal handlerReleased()

    width: 1
    height: controlHeight

    Rectangle {
        width: 1
        height: handle.controlHeight
        color: handle.riskaColor
    }
    Rectangle {
        id: knob
        width: handle.size
        height: handle.size
        radius: handle.size / 2
        x: -handle.size / 2
        y: handle.isCurrentHandle ? -handle.size : handle.controlHeight
        color: handle.handlerColor
        opacity: knobMouse.containsMouse ? (handle.isCurrentHandle ? 0.7 : 1) : 0.48
        Image {
            anchors.centerIn: parent
            source: handle.icon
        }
        MouseArea {
            id: knobMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.SizeHorCursor
            property real pressOffset: 0
            onPressed: (event) => pressOffset = event.x
            onPositionChanged: (event) => {
                if (!pressed)
                    return
                var p = mapToItem(handle.parent, event.x, 0)
                var nx = Math.max(handle.dragMin, Math.min(p.x - pressOffset + handle.size / 2, handle.dragMax))
                if (handle.target && handle.targetPropery !== "")
                    handle.target[handle.targetPropery] = nx
            }
            onReleased: handle.handlerReleased()
        }
    }
    LabelIndicator {
        target: handle
        text: handle.labelText
        visible: text !== ""
        side: handle.isCurrentHandle ? "normal" : (handle.isRangeStart ? "onLeft" : "onRight")
    }
}
