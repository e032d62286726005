import QtQuick
import Progress 1.0

// A Progress with a current handle and two range handles.
Progress {
    id: control
    property bool shifted: false
    property bool showTrack: false
    property bool rangeConrolVisible: true
    property string currentLabel: ""
    property string rangeStartLabel: ""
    property string rangeEndLabel: ""
    property real labelDivider: 1
    property alias startLabel: startHandle.labelText
    property alias endLabel: endHandle.labelText
    readonly property alias currentInteractive: currentHandle.interactive
    readonly property alias startInteractive: startHandle.interactive
    readonly property alias endInteractive: endHandle.interactive
    readonly property bool uninteractive: !currentHandle.interactive && !startHandle.interactive && !endHandle.interactive

    function valueLabel(text, value) {
        if (text !== "")
            return text
        return (labelDivider > 0 ? Math.floor(value / labelDivider) : value).toString()
    }

    lockInRange: false
    height: 20
    // A new total leaves the handles where they were: they follow it here.
    onTotalChanged: update()

    Rectangle {
        anchors.fill: parent
        visible: control.showTrack
        gradient: Gradient {
            GradientStop { position: 0; color: "#202020" }
            GradientStop { position: 0.7; color: "#262626" }
            GradientStop { position: 1; color: "#383838" }
        }
    }
    Rectangle {
        visible: control.rangeConrolVisible
        x: control.rangeStartX
        y: control.height
        width: Math.max(0, control.rangeEndX - control.rangeStartX)
        height: 5
        color: activeColor
    }
    ProgressHandle {
        id: startHandle
        visible: control.rangeConrolVisible
        x: control.rangeStartX
        icon: "images/left_small.png"
        riskaColor: activeColor
        isRangeStart: true
        target: control
        targetPropery: "rangeStartX"
        dragMin: 0
        dragMax: control.rangeEndX
        labelText: control.valueLabel(control.rangeStartLabel, control.rangeStart)
        onHandlerReleased: control.discretize(Progress.HandlerRangeStart)
    }
    ProgressHandle {
        id: endHandle
        visible: control.rangeConrolVisible
        x: control.rangeEndX
        icon: "images/right_small.png"
        riskaColor: activeColor
        target: control
        targetPropery: "rangeEndX"
        dragMin: control.rangeStartX
        dragMax: control.width
        labelText: control.valueLabel(control.rangeEndLabel, control.rangeEnd)
        onHandlerReleased: control.discretize(Progress.HandlerRangeEnd)
    }
    ProgressHandle {
        id: currentHandle
        x: control.currentX
        icon: "images/point.png"
        riskaColor: "#CC0000"
        handlerColor: "#dfdfdf"
        isCurrentHandle: true
        target: control
        targetPropery: "currentX"
        dragMin: control.lockInRange ? control.rangeStartX : 0
        dragMax: control.lockInRange ? control.rangeEndX : control.width
        labelText: control.valueLabel(control.currentLabel, control.current)
        onHandlerReleased: control.discretize(Progress.HandlerCurrent)
    }
}
