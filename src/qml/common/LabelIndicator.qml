import QtQuick

// A small label with a pointer, attached to its target. `side` is where it stands; the label
// keeps inside its target's parent: beside the target it takes the other side when its own has
// no room, above the target it slides along while its pointer stays on the target.
Rectangle {
    id: indicator
    property Item target: parent
    property alias text: label.text
    property color fon: "#606060"
    property string side: "normal"
    readonly property real roomLeft: target && target.parent ? target.x : Infinity
    readonly property real roomRight: target && target.parent ? target.parent.width - target.x - target.width : Infinity
    readonly property real besideWidth: width + pointer.width

    width: label.implicitWidth + 12
    height: label.implicitHeight + 4
    radius: 4
    color: fon
    state: side === "onLeft" && roomLeft < besideWidth && roomRight >= besideWidth ? "onRight"
         : side === "onRight" && roomRight < besideWidth && roomLeft >= besideWidth ? "onLeft"
         : side

    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        color: "#F9F9F9"
        font.pixelSize: 9
    }
    Image {
        id: pointer
        source: "images/light_hvost_bottom.png"
    }

    states: [
        State {
            name: "normal"
            PropertyChanges {
                target: indicator
                x: {
                    var w = indicator.target ? indicator.target.width : 0
                    var centred = w - indicator.width / 2
                    return Math.max(-indicator.roomLeft, Math.min(centred, w + indicator.roomRight - indicator.width))
                }
                y: -indicator.height - pointer.height
            }
            PropertyChanges {
                target: pointer
                source: "images/light_hvost_bottom.png"
                x: (indicator.target ? indicator.target.width : 0) - indicator.x - pointer.width / 2
                y: indicator.height
            }
        },
        State {
            name: "onRight"
            PropertyChanges { target: indicator; x: (indicator.target ? indicator.target.width : 0) + pointer.width; y: 0 }
            PropertyChanges { target: pointer; source: "images/light_hvost_left.png"; x: -pointer.width; y: indicator.height / 2 - pointer.height / 2 }
        },
        State {
            name: "onLeft"
            PropertyChanges { target: indicator; x: -indicator.width - pointer.width; y: 0 }
            PropertyChanges { target: pointer; source: "images/light_hvost_right.png"; x: indicator.width; y: indicator.height / 2 - pointer.height / 2 }
        }
    ]
}
