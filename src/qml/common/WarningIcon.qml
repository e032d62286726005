import QtQuick
import Ek 1.0

// The warning picture of a frame whose reference picture is missing.
Image {
    id: warning
    property string toolTip: ""
    property int prefereTooltipSide: Ek.OnTop
    property int toolTipStartDelay: 700
    property int tooltipWordWrap: Text.WordWrap
    property string toolTipImagePath: ""

    source: "images/warn.png"

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: {
            if (WebcamGlobal.showToolTips) {
                WebcamGlobal.hoveredItem = warning
                WebcamGlobal.currWinId = winId
            }
        }
        onExited: if (WebcamGlobal.hoveredItem === warning) WebcamGlobal.hoveredItem = null
    }
}
