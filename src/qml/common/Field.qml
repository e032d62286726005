import QtQuick

// A one-line text field in a rounded frame.
Item {
    id: field
    property int charLimit: 2000
    property int marginLeft: 9
    property int marginRight: 4
    property bool active: false
    property int pixelSize: 12
    property alias text: input.text
    property alias readOnly: input.readOnly
    property alias selectByMouse: input.selectByMouse
    property alias mouseSelectionMode: input.mouseSelectionMode
    property alias textField: input

    signal accepted()

    function setFocus() { input.forceActiveFocus() }

    width: 200
    height: 16
    opacity: active ? 1 : 0.33

    Rectangle {
        x: -field.marginLeft
        y: -6
        width: field.width + field.marginLeft + field.marginRight
        height: field.height + 10
        radius: 4
        border.color: "#3B3B3B"
        gradient: Gradient {
            GradientStop { position: 0; color: "#33181818" }
            GradientStop { position: 1; color: "#303030" }
        }
        BorderImage {
            anchors.fill: parent
            source: "images/BorderImage.png"
            border { left: 5; top: 5; right: 5; bottom: 5 }
        }
    }
    TextInput {
        id: input
        anchors.fill: parent
        readOnly: !field.active
        maximumLength: field.charLimit
        color: "#cdcdcd"
        font.pixelSize: field.pixelSize
        font.wordSpacing: 0.3
        clip: true
        onAccepted: field.accepted()
    }
}
