import QtQuick

// A button holding its own content above a percentage slider.
Rectangle {
    id: sliderButton
    property bool active: true
    property string label: ""
    property bool isToggled: false
    property alias value: propSlider.value
    property bool scrollOn: true
    property int marginBottom: 6
    property alias disabled: propSlider.disabled
    property string postfix: "%"
    default property alias kids: content.data

    signal sliderButtonClick()

    function externalClick() { sliderButtonClick() }

    width: 200
    height: 58
    radius: 3
    color: "#292929"
    border.color: isToggled ? LinkColor3 : "#252525"
    opacity: active ? 1 : 0.4

    MouseArea {
        anchors.fill: parent
        enabled: sliderButton.active
        onClicked: sliderButton.sliderButtonClick()
    }
    Item {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: propSlider.top
    }
    PropertySlider {
        id: propSlider
        visible: sliderButton.scrollOn
        anchors.bottom: parent.bottom
        anchors.bottomMargin: sliderButton.marginBottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 12
        label: sliderButton.label
        checkable: true
        minimum: 0
        maximum: 100
        postFix: sliderButton.postfix
        active: sliderButton.active
    }
}
