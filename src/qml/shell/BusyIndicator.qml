import QtQuick

// A turning busy picture, shown while active.
Item {
    id: busy
    property bool active: false

    width: 32
    height: 32
    visible: active

    Image {
        anchors.fill: parent
        source: "images/busy.png"
        fillMode: Image.PreserveAspectFit
        RotationAnimation on rotation {
            running: busy.active
            loops: Animation.Infinite
            from: 0
            to: 360
            duration: 800
        }
    }
}
