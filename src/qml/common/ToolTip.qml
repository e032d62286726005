import QtQuick
import Ek 1.0

// The window's one tooltip: shows the tooltip of WebcamGlobal.hoveredItem when that item
// belongs to this window, 700 ms after it was hovered (at once for a start delay of 0), for
// 4000 ms, on the item's preferred side or where it fits.
Item {
    id: tip
    property Item root: parent
    property var target: null
    property int side: -1
    readonly property bool shown: visible
    readonly property int pointerSize: 14
    readonly property int showDelay: 700
    readonly property int hideDelay: 4000

    function accept(item) {
        hide()
        target = null
        if (!WebcamGlobal.showToolTips || winId !== WebcamGlobal.currWinId || !item)
            return
        if (typeof item.toolTip !== "string" || item.toolTip === "")
            return
        target = item
        if (item.toolTipStartDelay === 0)
            show()
        else
            showTimer.restart()
    }
    function hide() {
        showTimer.stop()
        hideTimer.stop()
        visible = false
    }
    function show() {
        if (!target || !root || !target.visible)
            return
        place()
        if (side < 0)
            return
        visible = true
        hideTimer.restart()
    }
    // Places the tooltip by the target's top-left corner mapped into the root item.
    function place() {
        var p = target.mapToItem(root, 0, 0)
        var w = box.width
        var h = box.height
        var preferred = target.prefereTooltipSide !== undefined ? target.prefereTooltipSide : -1
        var s = preferred
        if (preferred === -1) {
            if (p.x - w - pointerSize >= 10)
                s = Ek.OnLeft
            else if (p.x + target.width + pointerSize + w <= root.width)
                s = Ek.OnRight
            else if (p.y - h - pointerSize >= 10)
                s = Ek.OnTop
            else
                s = Ek.OnBottom
        }
        if (s === Ek.OnTop) {
            x = p.x + target.width / 2 - w / 2
            y = p.y - h - pointerSize
        } else if (s === Ek.OnRight) {
            x = p.x + target.width + pointerSize
            y = p.y
        } else if (s === Ek.OnBottom) {
            x = p.x
            y = p.y + target.height + pointerSize
        } else if (s === Ek.OnLeft) {
            x = p.x - w - pointerSize
            y = p.y
        } else {
            side = -1
            visible = false
            return
        }
        side = s
    }

    visible: false
    z: 10000
    width: box.width
    height: box.height

    Connections {
        target: WebcamGlobal
        function onHoveredItemChanged() { tip.accept(WebcamGlobal.hoveredItem) }
    }
    // A target hidden under the mouse (a button gone with its screen) takes its tooltip along:
    // it hears no leave.
    Connections {
        target: tip.target
        ignoreUnknownSignals: true
        function onVisibleChanged() { if (!tip.target.visible) tip.hide() }
    }
    Timer {
        id: showTimer
        interval: tip.showDelay
        onTriggered: tip.show()
    }
    Timer {
        id: hideTimer
        interval: tip.hideDelay
        onTriggered: tip.hide()
    }

    Text {
        id: measure
        visible: false
        text: tip.target ? tip.target.toolTip : ""
        textFormat: Text.PlainText
        font.pixelSize: 11
    }
    BorderImage {
        anchors.fill: box
        anchors.margins: -5
        source: "images/BorderImageShadow.png"
        border { left: 11; top: 11; right: 11; bottom: 11 }
    }
    Rectangle {
        id: box
        width: content.width + 24
        height: content.height + 16
        color: "#292929"
        border.color: "#404040"
        radius: 6
        Column {
            id: content
            x: 12
            y: 8
            spacing: 4
            Text {
                id: label
                width: Math.min(measure.implicitWidth, 120)
                text: measure.text
                textFormat: Text.PlainText
                wrapMode: tip.target && tip.target.tooltipWordWrap !== undefined ? tip.target.tooltipWordWrap : Text.WordWrap
                color: "#c0c0c0"
                font.pixelSize: 11
            }
            Image {
                source: tip.target && tip.target.toolTipImagePath ? tip.target.toolTipImagePath : ""
                visible: source.toString() !== ""
            }
        }
    }
    Image {
        source: tip.side === Ek.OnLeft ? "images/hvost_right.png"
              : tip.side === Ek.OnRight ? "images/hvost_left.png"
              : tip.side === Ek.OnTop ? "images/hvost_bottom.png" : "images/hvost_top.png"
        x: tip.side === Ek.OnLeft ? box.width : tip.side === Ek.OnRight ? -width
           : (tip.side === Ek.OnTop ? box.width / 2 - width / 2 : 8)
        y: tip.side === Ek.OnTop ? box.height : tip.side === Ek.OnBottom ? -height : 8
    }
}
