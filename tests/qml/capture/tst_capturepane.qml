import QtQuick
import QtTest
import Ek 1.0
import "qrc:/"

// The capture pane and the bar under the picture inside the real root.
TestCase {
    id: test
    name: "CapturePane"
    when: windowShown

    readonly property var pane: mainRoot.capturePane
    readonly property var zeit: pane.zeitRaffe
    readonly property var size: mainRoot.screenBar.sizeControl

    SignalSpy { id: captureRequests; target: WebcamGlobal; signalName: "doCaptureFrame" }

    function init() {
        zeit.running = false
        captureRequests.clear()
        mainRoot.messagesModel.clear()
        WebcamGlobal.capturingInprogress = -1
        WebcamGlobal.stackMode = Ek.NoStack
        FramesModel.flipFlop = Ek.NoFlipFlop
        fixture.setProjectLoaded(true)
    }
    function cleanup() {
        zeit.running = false
        fixture.setProjectLoaded(false)
    }

    function test_interval_data() {
        return [
            { tag: "7 per minute", unit: 0, count: 7, interval: 8571, text: "00:00:08" },
            { tag: "720 per day", unit: 2, count: 720, interval: 120000, text: "00:02:00" },
            { tag: "1 per hour", unit: 1, count: 1, interval: 3600000, text: "01:00:00" },
            { tag: "30 per minute", unit: 0, count: 30, interval: 2000, text: "00:00:02" }
        ]
    }
    function test_interval(data) {
        zeit.chooseUnit(data.unit)
        zeit.countInput.value = data.count
        compare(zeit.interval, data.interval)
        compare(zeit.intervalText, data.text)
        compare(zeit.timer.interval, data.interval)
    }

    function test_countLoweredToUnitLimit() {
        zeit.chooseUnit(1)
        zeit.countInput.value = 50
        zeit.chooseUnit(0)
        compare(zeit.countInput.value, 30)
        compare(zeit.currentMaximum, 30)
        zeit.chooseUnit(2)
        compare(zeit.currentMaximum, 720)
        compare(zeit.countInput.value, 30)
    }

    function test_startInReplaceSwitchesToAppendAndFiresAtOnce() {
        zeit.chooseUnit(2)
        zeit.countInput.value = 1
        WebcamGlobal.captureMode = Ek.CaptureModeReplace
        verify(zeit.enabled)
        zeit.startStop()
        compare(WebcamGlobal.captureMode, Ek.CaptureModeAppend)
        verify(zeit.running)
        tryCompare(captureRequests, "count", 1)
        verify(zeit.timerRunning)
        zeit.startStop()
        verify(!zeit.running)
        compare(mainRoot.messagesModel.get(0).comment, "Time-lapse photography: Time-lapse photography tool stopped")
    }

    function test_tickWhileCapturingStops() {
        zeit.chooseUnit(2)
        zeit.countInput.value = 1
        WebcamGlobal.capturingInprogress = 3
        zeit.running = true
        tryCompare(zeit, "running", false)
        compare(captureRequests.count, 0)
        compare(mainRoot.messagesModel.get(1).comment, "Time-lapse photography: Cannot capture. Try to increase interval")
        compare(mainRoot.messagesModel.get(0).comment, "Time-lapse photography: Time-lapse photography tool stopped")
        WebcamGlobal.capturingInprogress = -1
    }

    function test_dismissStops() {
        zeit.chooseUnit(2)
        zeit.countInput.value = 1
        zeit.running = true
        WebcamGlobal.globalDismiss()
        verify(!zeit.running)
        verify(!zeit.timerRunning)
    }

    function test_onionSkinDisablesTimeLapse() {
        FramesModel.appendFrame({ capFull: "a.jpg", capTumb: "a_t.jpg" })
        WebcamGlobal.stackMode = Ek.StackPast
        verify(!zeit.enabled)
        WebcamGlobal.stackMode = Ek.NoStack
        verify(zeit.enabled)
        tryCompare(FramesModel, "threading", false)
        FramesModel.clear()
    }

    // ---- frame size

    function test_fixedRatio_data() {
        return [
            { tag: "4:3", index: 2, width: 1000, height: 750 },
            { tag: "1.85:1", index: 4, width: 1000, height: 540 },
            { tag: "16:9", index: 1, width: 1920, height: 1080 },
            { tag: "2.35:1", index: 5, width: 1000, height: 425 }
        ]
    }
    function test_fixedRatio(data) {
        WebcamGlobal.cropAreaW = data.width
        size.chooseRatio(data.index)
        compare(WebcamGlobal.cropAreaH, data.height)
        verify(!size.heightInput.active, "the height follows the width")
        WebcamGlobal.unlockScreenSize()
        compare(size.ratios.selectedIndex, 0)
        verify(size.heightInput.active)
    }

    function test_sizeCheck() {
        size.limitW = 0
        size.limitH = 0
        WebcamGlobal.cropAreaW = 6000
        WebcamGlobal.cropAreaH = 4000
        size.limitW = 5184
        size.limitH = 3456
        verify(size.error)
        size.limitW = 0
        verify(!size.error, "limits back at 0 clear the error")
        WebcamGlobal.cropAreaW = 640
        WebcamGlobal.cropAreaH = 480
    }
}
