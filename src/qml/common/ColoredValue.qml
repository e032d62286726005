import QtQuick

// A label and a value in a coloured badge; hidden while the value is unknown.
Row {
    id: colored
    property string label: ""
    property string value: ""
    property int coloredType: 0
    property bool allUppercaseValue: false
    property bool showSeparator: false

    spacing: 4
    visible: value !== wrong

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: colored.label
        textFormat: Text.PlainText
        visible: text !== ""
        color: "#cdcdcd"
        font.pixelSize: 10
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: badgeText.implicitWidth + 8
        height: badgeText.implicitHeight + 6
        radius: 4
        color: colored.coloredType === 0 ? activeColor : "#111111"
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: colored.allUppercaseValue ? colored.value.toUpperCase() : colored.value
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 9
        }
    }
    Rectangle {
        visible: colored.showSeparator
        width: 1
        height: 14
        anchors.verticalCenter: parent.verticalCenter
        color: "#464646"
    }
}
