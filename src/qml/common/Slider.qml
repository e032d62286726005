import QtQuick

// A horizontal slider; dragged values are whole numbers.
Item {
    id: slider
    property real value: 0
    property real minimum: 0
    property real maximum: 1
    property bool scroller: false
    property bool thinTrack: false
    property bool isHover: mouse.containsMouse
    readonly property bool directlyDragged: mouse.pressed
    readonly property bool showWarning: value === 0
    property int itemWidth: 400
    property int handlerSize: 28
    readonly property real xMax: width - handle.width - (scroller ? 0 : 4)
    readonly property real cornerRadius: scroller ? 0 : 4
    readonly property real padding: scroller ? 0 : 2
    readonly property alias handleX: handle.x

    signal handlerReleased()
    signal changedManually()

    function placeHandle() {
        if (mouse.pressed)
            return
        if (maximum > minimum) {
            var x = padding + (value - minimum) * xMax / (maximum - minimum)
            handle.x = Math.max(padding, Math.min(x, width - handle.width - padding))
        } else {
            handle.x = padding
        }
    }

    width: itemWidth
    height: 14
    visible: width > handle.width
    opacity: enabled ? 1 : 0.4
    onValueChanged: placeHandle()
    onXMaxChanged: placeHandle()
    onMinimumChanged: placeHandle()
    onMaximumChanged: placeHandle()
    Component.onCompleted: placeHandle()

    Rectangle {
        id: track
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: slider.thinTrack ? 6 : parent.height - 4
        radius: slider.cornerRadius
        gradient: slider.thinTrack ? thinGradient : fullGradient
        Gradient {
            id: fullGradient
            GradientStop { position: 0; color: "#252525" }
            GradientStop { position: 0.4; color: "#303030" }
            GradientStop { position: 0.8; color: "#383838" }
            GradientStop { position: 1; color: "#535353" }
        }
        Gradient {
            id: thinGradient
            GradientStop { position: 0; color: "#202020" }
            GradientStop { position: 0.7; color: "#262626" }
            GradientStop { position: 1; color: "#383838" }
        }
    }
    Rectangle {
        id: handle
        width: slider.handlerSize
        height: slider.height
        radius: slider.cornerRadius
        border.color: mouse.pressed || slider.isHover ? "#292929" : "#212121"
        gradient: Gradient {
            GradientStop { position: 0; color: mouse.pressed ? "#393939" : "#353535" }
            GradientStop { position: 1; color: mouse.pressed ? "#232323" : "#212121" }
        }
        Rectangle {
            visible: !slider.scroller
            anchors.centerIn: parent
            width: 3
            height: parent.height - 6
            color: mouse.pressed || slider.isHover || slider.showWarning ? activeColor : "#383838"
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            enabled: slider.enabled
            drag.target: handle
            drag.axis: Drag.XAxis
            drag.minimumX: slider.padding
            drag.maximumX: slider.xMax + slider.padding
            onReleased: slider.handlerReleased()
        }
        onXChanged: {
            // The value first: the handlers of changedManually() read it.
            if (mouse.pressed && slider.xMax > 0) {
                slider.value = Math.round((slider.maximum - slider.minimum) * (x - slider.padding) / slider.xMax + slider.minimum)
                slider.changedManually()
            }
        }
    }
}
