import QtQuick
import Ek 1.0

// Base of the buttons and the drop-down list: tooltip protocol, icon and toggle settings.
Rectangle {
    id: control
    property bool isCurrent: ListView.isCurrentItem
    property bool completed: false
    property int cursorShape: Qt.ArrowCursor
    property string icon: ""
    property bool showIcon: true
    property bool showText: true
    property bool toolTipsOn: true
    property string toolTip: ""
    property int prefereTooltipSide: Ek.OnTop
    property int tooltipWordWrap: Text.WordWrap
    property int toolTipStartDelay: 1000
    property string toolTipImagePath: ""
    property int toggleType: Ek.NoToggle
    property bool isToggled: false

    function registerHover() {
        if (WebcamGlobal.showToolTips && toolTipsOn) {
            WebcamGlobal.hoveredItem = control
            WebcamGlobal.currWinId = winId
        }
    }
    // Leaving clears only this item's own registration: the item entered next may have
    // registered already.
    function unregisterHover() {
        if (WebcamGlobal.hoveredItem === control)
            WebcamGlobal.hoveredItem = null
    }

    width: 100
    height: 32
    radius: 3
    color: "transparent"
    Component.onCompleted: completed = true

    Rectangle {
        anchors.fill: parent
        z: 10
        color: "transparent"
        border.width: 1
        border.color: "#33CDCDCD"
        radius: control.radius
        visible: control.toggleType === Ek.ToggleAsTab && control.isCurrent
    }
}
