import QtQuick
import QtTest
import Ek 1.0
import "qrc:/"

// The capture display inside the real root: layer order, onion skin, grid and flip-flop.
TestCase {
    id: test
    name: "Display"
    when: windowShown

    readonly property var display: mainRoot.captureDisplay

    function fillFrames(count, withoutPicture) {
        FramesModel.clear()
        for (var k = 0; k < count; ++k)
            FramesModel.appendFrame({ capFull: k === withoutPicture ? "" : "c" + k + ".jpg", capTumb: "t" + k + ".jpg" })
    }
    function init() {
        fixture.setModelLoaded(true)
        WebcamGlobal.stackMode = Ek.NoStack
        FramesModel.flipFlop = Ek.NoFlipFlop
        WebcamGlobal.currentActiveTab = Ek.CaptureTab
        WebcamGlobal.paused = false
        display.tabsRow.state = "liveViewPreviewIsOn"
    }
    function cleanup() {
        WebcamGlobal.stackMode = Ek.NoStack
        FramesModel.flipFlop = Ek.NoFlipFlop
        FramesModel.clear()
    }

    function test_layerOrder_data() {
        return [
            { tag: "captured", state: "capturePreviewIsOn", captured: 2, reference: 1, live: 0 },
            { tag: "live view", state: "liveViewPreviewIsOn", captured: 0, reference: 1, live: 2 },
            { tag: "reference", state: "referencePreviewIsOn", captured: 0, reference: 2, live: 1 }
        ]
    }
    function test_layerOrder(data) {
        display.tabsRow.state = data.state
        compare(display.capturedLayer.z, data.captured)
        compare(display.referenceLayer.z, data.reference)
        compare(display.liveViewLayer.z, data.live)
        compare(display.capturedTab.isToggled, data.state === "capturePreviewIsOn")
        compare(display.liveViewTab.isToggled, data.state === "liveViewPreviewIsOn")
        compare(display.referenceTab.isToggled, data.state === "referencePreviewIsOn")
    }

    function test_tabOpacities() {
        display.capturedTab.value = 60
        display.referenceTab.value = 40
        compare(display.capturedLayer.opacity, 0.6)
        compare(display.referenceLayer.opacity, 0.4)
        compare(MainWindow.getSetting("capPreviewOpacity", 0), 60)
        display.capturedTab.value = 100
        display.referenceTab.value = 100
    }

    function test_onionSkinBringsLiveViewOnTop() {
        fillFrames(3)
        display.tabsRow.state = "capturePreviewIsOn"
        display.capturedTab.value = 50
        WebcamGlobal.stackMode = Ek.StackPast
        compare(display.tabsRow.state, "liveViewPreviewIsOn")
        compare(display.liveViewTab.value, 33)
        compare(display.liveViewLayer.opacity, 0.33)
        compare(display.capturedLayer.opacity, 1, "the captured layer is opaque under the onion skin")
        verify(!display.referenceTab.active)
        WebcamGlobal.stackMode = Ek.NoStack
        compare(display.liveViewTab.value, 100)
        compare(display.capturedLayer.opacity, 0.5)
        verify(display.referenceTab.active)
        display.capturedTab.value = 100
    }

    // Frames shown by the onion skin, bottom to top, and each picture's opacity.
    function shown() {
        var out = []
        for (var k = 0; k < display.stack.pictures.count; ++k)
            out.push(display.stack.pictures.get(k).frame)
        return out
    }
    function test_stack_data() {
        return [
            { tag: "past 2 at frame 5", frames: 8, mode: Ek.StackPast, depth: 2, current: 5, shown: [3, 4], opacity: 0.5 },
            { tag: "past 2 at frame 0", frames: 8, mode: Ek.StackPast, depth: 2, current: 0, shown: [], opacity: 0 },
            { tag: "past 3 at frame 5", frames: 8, mode: Ek.StackPast, depth: 3, current: 5, shown: [2, 3, 4], opacity: 1 / 3 },
            { tag: "future 3 before the end", frames: 8, mode: Ek.StackFuture, depth: 3, current: 6, shown: [7], opacity: 0.5 },
            { tag: "future 2 at frame 1", frames: 8, mode: Ek.StackFuture, depth: 2, current: 1, shown: [3, 2], opacity: 0.5 },
            { tag: "frame without picture skipped", frames: 8, mode: Ek.StackPast, depth: 2, current: 5, without: 4, shown: [3], opacity: 0.5 }
        ]
    }
    function test_stack(data) {
        fillFrames(data.frames, data.without)
        WebcamGlobal.stackDepth = data.depth
        FramesModel.currentIndex = data.current
        WebcamGlobal.stackMode = data.mode
        compare(shown(), data.shown)
        tryCompare(display.stack.repeater, "count", data.shown.length)
        for (var k = 0; k < data.shown.length; ++k) {
            var picture = display.stack.repeater.itemAt(k)
            compare(picture.frame, data.shown[k])
            compare(picture.z, k, "the nearest frame lies on top")
            fuzzyCompare(picture.opacity, data.opacity, 1e-9)
            verify(picture.source.toString().indexOf(prfx) === 0)
            verify(picture.source.toString().indexOf("c" + data.shown[k] + ".jpg") > 0)
        }
        compare(WebcamGlobal.paused, false)
    }

    function test_stackFollowsCurrentFrame() {
        fillFrames(8)
        WebcamGlobal.stackDepth = 2
        FramesModel.currentIndex = 5
        WebcamGlobal.stackMode = Ek.StackPast
        compare(shown(), [3, 4])
        FramesModel.currentIndex = 2
        compare(shown(), [0, 1])
    }

    function test_gridLines_data() {
        return [
            { tag: "step 100", size: 1000, step: 100, lines: 11 },
            { tag: "step 90", size: 1000, step: 90, lines: 11 },
            { tag: "step 200", size: 1000, step: 200, lines: 5 },
            { tag: "step 250", size: 1000, step: 250, lines: 5 },
            { tag: "step 0", size: 1000, step: 0, lines: 0 }
        ]
    }
    function test_gridLines(data) {
        compare(display.alignGrid.lineCount(data.size, data.step), data.lines)
        var grid = createTemporaryObject(gridComponent, test, { width: data.size, height: data.size,
                                                                hSpacing: data.step, vSpacing: data.step, gridOn: true })
        compare(grid.verticalLines, data.lines)
        compare(grid.horizontalLines, data.lines)
    }
    Component {
        id: gridComponent
        AlignGrid { anchors.fill: undefined }
    }

    function test_validateFreq_data() {
        return [
            { tag: "200", value: 200, result: 3000 },
            { tag: "4000", value: 4000, result: 3000 },
            { tag: "500", value: 500, result: 500 },
            { tag: "1200", value: 1200, result: 1200 },
            { tag: "3000", value: 3000, result: 3000 }
        ]
    }
    function test_validateFreq(data) {
        compare(display.validateFreq(data.value), data.result)
    }

    function test_tabWidth() {
        compare(display.tabWidth(), display.tabsRow.width < 600 ? display.tabsRow.width / 3 : 200)
    }

    function test_flipFlopReturnsToTabOpacity() {
        fillFrames(2)
        FramesModel.currentIndex = 0
        display.capturedTab.value = 70
        FramesModel.flipFlopDuartion = 500
        FramesModel.flipFlop = Ek.FadeFlipFlop
        verify(FramesModel.flipFlopRunning)
        compare(display.tabsRow.state, "capturePreviewIsOn")
        verify(!display.referenceTab.active)
        tryVerify(function() { return display.capturedLayer.opacity < 0.6 }, 2000)
        FramesModel.flipFlop = Ek.NoFlipFlop
        tryCompare(display.capturedLayer, "opacity", 0.7, 3000)
        verify(display.referenceTab.active)
        display.capturedTab.value = 40
        compare(display.capturedLayer.opacity, 0.4, "the opacity follows the tab again")
        display.capturedTab.value = 100
    }

    function test_liveViewTabStopsFlipFlop() {
        fillFrames(2)
        FramesModel.flipFlop = Ek.FlashFlipFlop
        verify(display.flashAnimation.running)
        display.liveViewTab.sliderButtonClick()
        compare(FramesModel.flipFlop, Ek.NoFlipFlop)
        compare(display.tabsRow.state, "liveViewPreviewIsOn")
    }
}
