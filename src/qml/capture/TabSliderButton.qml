import QtQuick

// The picture tab of the preview window: labels its picture's scale and size and selects its
// state of the window's tab row (ids topLine and tabs of that window).
SliderButton {
    id: tabButton
    property string targetState: ""
    property var targ: null
    readonly property string imgSizeValue: targ && targ.imageRealWidth > 200
                                           ? " | " + targ.imageRealWidth + "x" + targ.imageRealHeight : ""

    width: 220
    value: 100
    isToggled: false
    postfix: "%" + imgSizeValue
    height: topLine.btnHeight
    marginBottom: topLine.btnMarginBottom
    onSliderButtonClick: tabs.state = targetState

    // Untoggled tabs lie behind the line: shaded along their bottom like the line itself.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: topLine.shadowH
        visible: !tabButton.isToggled
        gradient: Gradient {
            GradientStop { position: 0; color: topLine.dark }
            GradientStop { position: 1; color: topLine.light }
        }
    }
}
