import QtQuick

// One tab under the capture display: chooses a layer and holds its opacity in percent, stored in
// the setting propertyName.
SliderButton {
    id: tab
    property string propertyName: ""
    property string valueOne: ""
    property bool valueOneVisible: true
    property string valueOneTooltip: ""
    property string valueTwo: ""
    property bool valueTwoVisible: false
    property string valueTwoTooltip: ""
    property string valueThree: ""
    property string valueThreeName: ""
    property string valueThreeTooltip: ""
    property bool restored: false

    postfix: "%"
    Component.onCompleted: {
        if (propertyName !== "")
            value = Number(MainWindow.getSetting(propertyName, 100))
        restored = true
    }
    onValueChanged: if (restored && propertyName !== "") MainWindow.addSetting(propertyName, value)

    OnscreenLabel {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 6
        shadeVisible: false
        valueOne: tab.valueOne
        valueOneVisible: tab.valueOneVisible && tab.valueOne !== ""
        valueOneTooltip: tab.valueOneTooltip
        valueTwo: tab.valueTwo
        valueTwoVisible: tab.valueTwoVisible
        valueTwoTooltip: tab.valueTwoTooltip
        valueThree: tab.valueThree
        valueThreeName: tab.valueThreeName
        valueThreeTooltip: tab.valueThreeTooltip
        valueThreeVisible: tab.valueThree !== ""
        onClick: tab.externalClick()
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 16
        visible: !tab.isToggled
        gradient: Gradient {
            GradientStop { position: 0; color: "#ff111111" }
            GradientStop { position: 1; color: "#00111111" }
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 3
        visible: tab.isToggled
        color: LinkColor3
    }
}
