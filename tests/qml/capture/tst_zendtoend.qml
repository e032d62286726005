import QtQuick
import QtTest
import Ek 1.0
import "qrc:/"

// End to end through the capture screens of the real root with the simulated camera: live view
// with the overlays, onion skin, flip-flop and histograms, three frames appended and one
// replaced. Screenshots of the display and the camera controls go to the test artifacts.
TestCase {
    id: test
    name: "CaptureEndToEnd"
    when: windowShown

    readonly property var display: mainRoot.captureDisplay
    readonly property var cam: mainRoot.capturingDeviceObject
    readonly property var controls: mainRoot.capturePane.controlsLoader.item

    function captureOne(expectedCount) {
        tryCompare(WebcamGlobal, "ready", true, 10000)
        WebcamGlobal.doCaptureFrame()
        verify(WebcamGlobal.capturingInprogress >= 0, "the root passed the request to the camera")
        tryCompare(WebcamGlobal, "capturingInprogress", -1, 30000)
        compare(FramesModel.framesCount, expectedCount)
    }

    function test_captureSession() {
        fixture.setModelLoaded(true)
        fixture.setProjectLoaded(true)
        fixture.showMainWindow()
        tryCompare(FramesModel, "threading", false, 10000)
        FramesModel.clear()
        WebcamGlobal.mainTabsState = "captureUIisOn"
        WebcamGlobal.currentActiveTab = Ek.CaptureTab
        WebcamGlobal.capturingDeviceConnect()
        tryCompare(WebcamGlobal, "connected", true, 15000)
        tryCompare(WebcamGlobal, "ready", true, 10000)

        WebcamGlobal.gridOn = true
        WebcamGlobal.marginsOn = true
        WebcamGlobal.cropAreaOn = true
        WebcamGlobal.crossOn = true
        WebcamGlobal.histogramOn = true
        WebcamGlobal.cropAreaW = 480
        WebcamGlobal.cropAreaH = 320
        verify(display.alignGrid.visible)
        verify(display.alignGrid.cropFrame.visible)
        verify(display.alignGrid.verticalLines > 0)

        // Histograms arrive with the live view.
        var box = controls.histogramBox
        tryVerify(function() { return box.yHistogram.running && box.yHistogram.histogramData.length === 257 }, 10000)

        // Three frames appended, named with a prefix.
        WebcamGlobal.captureMode = Ek.CaptureModeAppend
        WebcamGlobal.useFrameNameMask = true
        WebcamGlobal.frameNameMask = "e2e"
        captureOne(1)
        captureOne(2)
        captureOne(3)
        compare(FramesModel.get(2).capFull.indexOf("e2e_000002_"), 0)

        // Onion skin of the two frames before the last one.
        FramesModel.currentIndex = 2
        WebcamGlobal.stackDepth = 2
        WebcamGlobal.stackMode = Ek.StackPast
        compare(display.stack.pictures.count, 2)
        compare(display.stack.pictures.get(1).frame, 1)
        compare(display.liveViewTab.value, 33)
        verify(fixture.saveItemShot(display, fixture.artifactDir() + "/capture_display_onionskin.png"))
        WebcamGlobal.stackMode = Ek.NoStack

        // Flip-flop between the live view and the current frame.
        FramesModel.flipFlop = Ek.FadeFlipFlop
        verify(FramesModel.flipFlopRunning)
        verify(display.fadeAnimation.running)
        FramesModel.flipFlop = Ek.NoFlipFlop
        tryCompare(display.capturedLayer, "opacity", display.capturedTab.value / 100, 5000)

        // One frame replaced: the second.
        tryCompare(FramesModel, "threading", false, 10000)
        WebcamGlobal.captureMode = Ek.CaptureModeReplace
        WebcamGlobal.frameNameMask = "e2r"
        FramesModel.currentIndex = 1
        var first = FramesModel.get(0).capFull
        var third = FramesModel.get(2).capFull
        captureOne(3)
        compare(FramesModel.get(1).capFull.indexOf("e2r_000001_"), 0)
        compare(FramesModel.get(0).capFull, first)
        compare(FramesModel.get(2).capFull, third)

        verify(fixture.saveItemShot(display, fixture.artifactDir() + "/capture_display.png"))
        verify(fixture.saveItemShot(mainRoot.capturePane, fixture.artifactDir() + "/canon_controls.png"))

        WebcamGlobal.captureMode = Ek.CaptureModeAppend
        WebcamGlobal.useFrameNameMask = false
        WebcamGlobal.capturingDeviceDisconnect()
        tryCompare(WebcamGlobal, "connected", false, 10000)
        fixture.setProjectLoaded(false)
    }
}
