import QtQuick
import QtTest
import Ek 1.0
import "qrc:/"

Item {
    id: page
    width: 600
    height: 400

    property var items: []

    Item {
        id: leftEdge
        property string toolTip: "Left edge item"
        property int prefereTooltipSide: -1
        property int toolTipStartDelay: 700
        property int tooltipWordWrap: Text.WordWrap
        x: 2; y: 200; width: 40; height: 20
    }
    Item {
        id: middle
        property string toolTip: "Middle"
        property int prefereTooltipSide: -1
        property int toolTipStartDelay: 0
        property int tooltipWordWrap: Text.WordWrap
        x: 300; y: 200; width: 40; height: 20
    }
    Item {
        id: topRight
        property string toolTip: "Across the top"
        property int prefereTooltipSide: -1
        property int toolTipStartDelay: 0
        property int tooltipWordWrap: Text.WordWrap
        x: 0; y: 2; width: 600; height: 20
    }
    Item {
        id: bottomLeft
        property string toolTip: "Bottom corner"
        property int prefereTooltipSide: -1
        property int toolTipStartDelay: 0
        x: 0; y: 380; width: 600; height: 20
    }
    Item {
        id: noTip
        property string toolTip: ""
        x: 100; y: 100; width: 10; height: 10
    }
    ToolTip { id: tip; root: page }

    TestCase {
        name: "ToolTip"
        when: windowShown

        function hover(item) {
            WebcamGlobal.currWinId = winId
            WebcamGlobal.hoveredItem = item
        }
        function init() {
            WebcamGlobal.showToolTips = true
            WebcamGlobal.hoveredItem = null
            leftEdge.prefereTooltipSide = -1
            middle.prefereTooltipSide = -1
        }

        function test_timing() {
            hover(leftEdge)
            compare(tip.visible, false)
            wait(500)
            compare(tip.visible, false)
            tryCompare(tip, "visible", true, 1000)
            wait(3700)
            compare(tip.visible, true)
            tryCompare(tip, "visible", false, 1000)
        }

        function test_zeroDelayShowsAtOnce() {
            hover(middle)
            compare(tip.visible, true)
            WebcamGlobal.hoveredItem = null
            compare(tip.visible, false)
        }

        function test_refusals() {
            hover(noTip)
            wait(800)
            compare(tip.visible, false)
            WebcamGlobal.showToolTips = false
            hover(middle)
            compare(tip.visible, false)
            WebcamGlobal.showToolTips = true
            WebcamGlobal.hoveredItem = null
            WebcamGlobal.currWinId = 1
            WebcamGlobal.hoveredItem = middle
            compare(tip.visible, false)
            WebcamGlobal.currWinId = 0
        }

        function test_sides_data() {
            return [
                { tag: "auto: left fits", item: "middle", side: -1, expected: Ek.OnLeft },
                { tag: "auto: no room left, right", item: "leftEdge", side: -1, expected: Ek.OnRight },
                { tag: "auto: neither, top", item: "bottomLeft", side: -1, expected: Ek.OnTop },
                { tag: "auto: none fits, below", item: "topRight", side: -1, expected: Ek.OnBottom },
                { tag: "preferred left without room", item: "leftEdge", side: Ek.OnLeft, expected: Ek.OnLeft },
                { tag: "preferred top", item: "middle", side: Ek.OnTop, expected: Ek.OnTop },
                { tag: "preferred bottom", item: "middle", side: Ek.OnBottom, expected: Ek.OnBottom },
                { tag: "preferred right", item: "middle", side: Ek.OnRight, expected: Ek.OnRight }
            ]
        }
        function test_sides(data) {
            var item = { middle: middle, leftEdge: leftEdge, bottomLeft: bottomLeft, topRight: topRight }[data.item]
            item.prefereTooltipSide = data.side
            item.toolTipStartDelay = 0
            hover(item)
            compare(tip.side, data.expected)
            verify(tip.visible)
            var p = item.mapToItem(page, 0, 0)
            if (data.expected === Ek.OnLeft) {
                compare(tip.x, p.x - tip.width - 14)
                compare(tip.y, p.y)
            } else if (data.expected === Ek.OnRight) {
                compare(tip.x, p.x + item.width + 14)
            } else if (data.expected === Ek.OnTop) {
                compare(tip.x, p.x + item.width / 2 - tip.width / 2)
                compare(tip.y, p.y - tip.height - 14)
            } else {
                compare(tip.x, p.x)
                compare(tip.y, p.y + item.height + 14)
            }
            item.prefereTooltipSide = -1
            leftEdge.toolTipStartDelay = 700
        }

        function test_unknownSideHides() {
            middle.prefereTooltipSide = 9
            hover(middle)
            compare(tip.visible, false)
            middle.prefereTooltipSide = -1
        }
    }
}
