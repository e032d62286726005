import QtQuick

// A small label with a pointer, attached to its target.
Rectangle {
    id: indicator
    property Item target: parent
    property alias text: label.text
    property color fon: "#606060"

    width: label.implicitWidth + 12
    height: label.implicitHeight + 4
    radius: 4
    color: fon
    state: "normal"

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
            PropertyChanges { target: indicator; x: (indicator.target ? indicator.target.width : 0) - indicator.width / 2; y: -indicator.height - pointer.height }
            PropertyChanges { target: pointer; source: "images/light_hvost_bottom.png"; x: indicator.width / 2 - pointer.width / 2; y: indicator.height }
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
