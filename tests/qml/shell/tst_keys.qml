import QtQuick
import QtTest
import Ek 1.0

// Keyboard shortcuts through the real root: keys go to the main window, where the handler
// holds the focus.
TestCase {
    id: test
    name: "KeyShortcuts"
    when: windowShown

    SignalSpy { id: spy }
    SignalSpy { id: captureSpy; target: WebcamGlobal; signalName: "doCaptureFrame" }
    SignalSpy { id: unavailSpy; target: WebcamGlobal; signalName: "accessToUnavailFeature" }
    readonly property var zeit: mainRoot.capturePane.zeitRaffe

    function idle() {
        tryCompare(FramesModel, "threading", false)
        tryCompare(FramesModel, "currentAction", Ek.ActNoAction)
    }
    function setFrames(n) {
        idle()
        FramesModel.clear()
        for (var i = 0; i < n; ++i)
            FramesModel.appendFrame({}, false, -1)
        idle()
        FramesModel.currentIndex = 0
    }
    function focusHandler() {
        MainWindow.qmlDialogUrl = ""
        WebcamGlobal.globalDismiss()
        tryVerify(function() { return fixture.activeFocusItem() !== null })
    }
    function initTestCase() {
        fixture.showWindow(1280, 800)
        // A real project, so that a capture has folders to go to.
        MainWindow.allowQuietExit = true
        fixture.answerFile(fixture.makeDir() + "/keys.orvx")
        mainRoot.createNewProject()
        tryCompare(MainWindow, "projName", "keys")
        fixture.setProjectLoaded(true)
        fixture.setModelLoaded(true)
    }
    // F5 connects the simulated camera; every case starts without one.
    function disconnectCamera() {
        if (WebcamGlobal.connected)
            WebcamGlobal.capturingDeviceDisconnect()
        tryCompare(WebcamGlobal, "connected", false, 15000)
    }
    function init() {
        zeit.running = false
        FramesModel.flipFlop = Ek.NoFlipFlop
        WebcamGlobal.stackMode = Ek.NoStack
        disconnectCamera()
        WebcamGlobal.mainTabsState = "captureUIisOn"
        setFrames(5)
        FramesModel.dismiss()
        idle()
        tryCompare(FramesModel, "selectedCount", 0)
        FramesModel.deletionConfirmed = false
        captureSpy.clear()
        unavailSpy.clear()
        focusHandler()
    }
    function cleanupTestCase() {
        disconnectCamera()
        zeit.running = false
        FramesModel.flipFlop = Ek.NoFlipFlop
        idle()
        // The suites after this one start from the first frame.
        FramesModel.currentIndex = 0
        FramesModel.clear()
        fixture.setProjectLoaded(false)
    }

    // A key that only emits a command of the shared state.
    function test_commandKeys_data() {
        return [
            { tag: "Ctrl+D", key: Qt.Key_D, mods: Qt.ControlModifier, tab: "captureUIisOn", signal: "timelineFrameDuplicate" },
            { tag: "Ctrl+S", key: Qt.Key_S, mods: Qt.ControlModifier, tab: "captureUIisOn", signal: "saveProject" },
            { tag: "Ctrl+N", key: Qt.Key_N, mods: Qt.ControlModifier, tab: "captureUIisOn", signal: "projectCreateNew" },
            { tag: "Insert", key: Qt.Key_Insert, mods: 0, tab: "captureUIisOn", signal: "timelineSelectFrame" },
            { tag: "Delete", key: Qt.Key_Delete, mods: 0, tab: "captureUIisOn", signal: "timelineDeleteFrames" },
            { tag: "End", key: Qt.Key_End, mods: 0, tab: "captureUIisOn", signal: "timelineGotoEnd" },
            { tag: "Home", key: Qt.Key_Home, mods: 0, tab: "captureUIisOn", signal: "timelineGotoStart" },
            { tag: "Escape", key: Qt.Key_Escape, mods: 0, tab: "captureUIisOn", signal: "timelineDismiss" },
            { tag: "Left, video tab", key: Qt.Key_Left, mods: 0, tab: "playbackUIisOn", signal: "videoPlayerStepLeft" },
            { tag: "Right, video tab", key: Qt.Key_Right, mods: 0, tab: "playbackUIisOn", signal: "videoPlayerStepRight" },
            { tag: "Space, video tab", key: Qt.Key_Space, mods: 0, tab: "playbackUIisOn", signal: "togglePlayerPlayPause" },
            { tag: "F5, capture without camera", key: Qt.Key_F5, mods: 0, tab: "captureUIisOn", signal: "capturingDeviceConnect" },
            { tag: "Media Play", key: Qt.Key_MediaPlay, mods: 0, tab: "captureUIisOn", signal: "key_MediaPlay" },
            { tag: "Media Stop", key: Qt.Key_MediaStop, mods: 0, tab: "captureUIisOn", signal: "key_MediaStop" },
            { tag: "Media Next", key: Qt.Key_MediaNext, mods: 0, tab: "captureUIisOn", signal: "key_MediaNext" }
        ]
    }
    function test_commandKeys(data) {
        WebcamGlobal.mainTabsState = data.tab
        // The player has a file to look for, so it opens no file dialog.
        WebcamGlobal.lastRenderedPath = "/nonexistent/video.avi"
        focusHandler()
        spy.clear()
        spy.target = WebcamGlobal
        spy.signalName = data.signal
        fixture.key(data.key, data.mods)
        compare(spy.count, 1)
    }

    function test_plainDDoesNothing() {
        spy.clear()
        spy.target = WebcamGlobal
        spy.signalName = "timelineFrameDuplicate"
        fixture.key(Qt.Key_D, 0)
        compare(spy.count, 0)
    }

    function test_returnCapturesOrReports() {
        // No camera connected: the capture is reported unavailable.
        fixture.key(Qt.Key_Return, 0)
        compare(captureSpy.count, 0)
        compare(unavailSpy.count, 1)
        compare(unavailSpy.signalArguments[0][0], Ek.CameraCapture)
    }

    // Ctrl+Return or Ctrl+Enter shows the time-lapse tab and starts its timer, which captures at
    // once; pressed again it stops. A tool that cannot run reports it instead.
    function test_zeitRafferKey_data() {
        return [
            { tag: "Ctrl+Return, camera connected", key: Qt.Key_Return, camera: true, stack: Ek.NoStack, flipFlop: false, starts: true },
            { tag: "Ctrl+Enter, camera connected", key: Qt.Key_Enter, camera: true, stack: Ek.NoStack, flipFlop: false, starts: true },
            { tag: "Ctrl+Return, no camera", key: Qt.Key_Return, camera: false, stack: Ek.NoStack, flipFlop: false, starts: false },
            { tag: "Ctrl+Return, onion skin on", key: Qt.Key_Return, camera: true, stack: Ek.StackPast, flipFlop: false, starts: false },
            { tag: "Ctrl+Return, flip-flop runs", key: Qt.Key_Return, camera: true, stack: Ek.NoStack, flipFlop: true, starts: false }
        ]
    }
    function test_zeitRafferKey(data) {
        var modes = mainRoot.capturePane.captureModes
        modes.showTab(0)
        zeit.chooseUnit(2)
        zeit.countInput.value = 1
        if (data.camera) {
            WebcamGlobal.capturingDeviceConnect()
            tryCompare(WebcamGlobal, "connected", true, 15000)
            tryCompare(WebcamGlobal, "ready", true, 10000)
        }
        WebcamGlobal.stackMode = data.stack
        if (data.flipFlop) {
            // Flip-flop needs a current frame with a picture.
            FramesModel.appendFrame({ capFull: "a.jpg", capTumb: "a_t.jpg" }, false, -1)
            idle()
            FramesModel.currentIndex = FramesModel.framesCount - 1
            FramesModel.flipFlop = Ek.FadeFlipFlop
        }
        compare(FramesModel.flipFlopRunning, data.flipFlop)
        mainRoot.messagesModel.clear()
        focusHandler()
        unavailSpy.clear()
        captureSpy.clear()

        fixture.key(data.key, Qt.ControlModifier)
        compare(zeit.running, data.starts)
        if (data.flipFlop) {
            compare(modes.currentTab, 0)
            compare(unavailSpy.count, 0)
            compare(mainRoot.messagesModel.get(0).type, Ek.Warning)
            compare(mainRoot.messagesModel.get(0).comment,
                    "Time-lapse photography: Cannot enable Time-lapse photography tool. Flip-Flop is running")
            compare(captureSpy.count, 0)
            return
        }
        compare(modes.currentTab, 2)
        if (!data.starts) {
            compare(unavailSpy.count, 1)
            compare(unavailSpy.signalArguments[0][0], Ek.ZeitRafferEnable)
            compare(captureSpy.count, 0)
            return
        }
        // The first capture comes at once and appends a frame; the key does not capture itself.
        tryCompare(captureSpy, "count", 1)
        tryCompare(FramesModel, "framesCount", 6, 30000)
        tryCompare(WebcamGlobal, "capturingInprogress", -1, 30000)
        compare(unavailSpy.count, 0)
        fixture.key(data.key, Qt.ControlModifier)
        verify(!zeit.running)
        verify(!zeit.timerRunning)
        compare(mainRoot.messagesModel.get(0).comment, "Time-lapse photography: Time-lapse photography tool stopped")
        compare(captureSpy.count, 1)
    }

    function test_deleteArmingWithReturn() {
        FramesModel.switchSelectionOnSingleFrame(1)
        FramesModel.switchSelectionOnSingleFrame(2)
        fixture.key(Qt.Key_Delete, 0)
        compare(FramesModel.deletionConfirmed, true)
        compare(FramesModel.framesCount, 5)
        fixture.key(Qt.Key_Return, 0)
        idle()
        compare(FramesModel.framesCount, 3)
        compare(captureSpy.count, 0)
        compare(unavailSpy.count, 0)
        // Delete twice without a selection removes the current frame.
        focusHandler()
        fixture.key(Qt.Key_Delete, 0)
        fixture.key(Qt.Key_Delete, 0)
        idle()
        compare(FramesModel.framesCount, 2)
    }

    function test_duplicateUndoRedo() {
        fixture.key(Qt.Key_D, Qt.ControlModifier)
        idle()
        compare(FramesModel.framesCount, 6)
        var guid = FramesModel.get(4).guid
        FramesModel.moveSingleFrame(4, 0, true)
        idle()
        compare(FramesModel.get(0).guid, guid)
        fixture.key(Qt.Key_Z, Qt.ControlModifier)
        idle()
        compare(FramesModel.get(4).guid, guid)
        fixture.key(Qt.Key_Y, Qt.ControlModifier)
        idle()
        compare(FramesModel.get(0).guid, guid)
    }

    function test_selectAll() {
        fixture.key(Qt.Key_A, Qt.ControlModifier)
        tryCompare(FramesModel, "selectedCount", 5)
    }

    function test_frameStepping() {
        WebcamGlobal.mainTabsState = "timingUIisOn"
        focusHandler()
        FramesModel.currentIndex = 1
        fixture.key(Qt.Key_Right, 0)
        compare(FramesModel.currentIndex, 2)
        // Held: auto-repeated presses do nothing.
        fixture.key(Qt.Key_Right, 0, true)
        fixture.key(Qt.Key_Right, 0, true)
        compare(FramesModel.currentIndex, 2)
        fixture.key(Qt.Key_Left, 0)
        compare(FramesModel.currentIndex, 1)
        fixture.key(Qt.Key_Right, Qt.ShiftModifier)
        compare(FramesModel.currentIndex, 2)
        compare(FramesModel.selectedCount, 1)
    }

    function test_playbackStartStop() {
        WebcamGlobal.mainTabsState = "timingUIisOn"
        focusHandler()
        FramesModel.timelineRangeStart = 0
        FramesModel.timelineRangeEnd = 4
        fixture.key(Qt.Key_Space, 0)
        tryCompare(FramesModel, "playing", true)
        fixture.key(Qt.Key_Space, 0)
        tryCompare(FramesModel, "playing", false)
    }

    function test_altSwitchesBandUntilRelease() {
        fixture.keyPress(Qt.Key_Alt, Qt.AltModifier)
        compare(WebcamGlobal.timelineInteractive, false)
        fixture.key(Qt.Key_Shift, 0)
        compare(WebcamGlobal.timelineInteractive, true)
    }

    function test_layoutSwitches() {
        fixture.key(Qt.Key_F6, 0)
        compare(WebcamGlobal.mainTabsState, "captureUIisOn_maximized")
        fixture.key(Qt.Key_F6, 0)
        compare(WebcamGlobal.mainTabsState, "captureUIisOn")
        fixture.key(Qt.Key_F1, 0)
        compare(WebcamGlobal.mainTabsState, "docsUIisOn")
        spy.clear()
        spy.target = WebcamGlobal
        spy.signalName = "webPaneExpand"
        focusHandler()
        fixture.key(Qt.Key_F6, 0)
        compare(spy.count, 1)
    }

    function test_dialogs_data() {
        return [
            { tag: "P", key: Qt.Key_P, mods: 0, url: "PropertiesDialog.qml" },
            { tag: "Shift+P", key: Qt.Key_P, mods: Qt.ShiftModifier, url: "PropertiesDialog.qml" },
            { tag: "F12", key: Qt.Key_F12, mods: 0, url: "PropertiesDialog.qml" },
            { tag: "F3", key: Qt.Key_F3, mods: 0, url: "LastProjects.qml" }
        ]
    }
    function test_dialogs(data) {
        fixture.key(data.key, data.mods)
        tryVerify(function() { return MainWindow.qmlDialogUrl.indexOf(data.url) >= 0 })
        verify(MainWindow.qmlDialogVisible)
        // Escape closes it; Return confirms and closes.
        fixture.key(Qt.Key_Escape, 0)
        compare(MainWindow.qmlDialogUrl, "")
    }

    function test_dialogKeys() {
        fixture.key(Qt.Key_P, 0)
        tryVerify(function() { return MainWindow.qmlDialogVisible })
        spy.clear()
        spy.target = WebcamGlobal
        spy.signalName = "tab"
        fixture.key(Qt.Key_Tab, 0)
        fixture.key(Qt.Key_Left, 0, true)
        compare(spy.count, 1)
        var confirm = Qt.createQmlObject('import QtTest; SignalSpy { signalName: "globalConfirm" }', test)
        confirm.target = WebcamGlobal
        // Other keys do nothing while a dialog is shown.
        fixture.key(Qt.Key_D, Qt.ControlModifier)
        idle()
        compare(FramesModel.framesCount, 5)
        fixture.key(Qt.Key_Return, 0)
        compare(confirm.count, 1)
        compare(MainWindow.qmlDialogUrl, "")
        confirm.destroy()
    }

    function test_keypadDigitOnlyLogs() {
        fixture.clearLog()
        fixture.key(Qt.Key_7, Qt.KeypadModifier)
        fixture.key(Qt.Key_Asterisk, Qt.KeypadModifier)
        compare(fixture.logCount("Numpad:7"), 1)
        compare(fixture.logCount("Numpad:Multiply"), 1)
        compare(FramesModel.framesCount, 5)
        fixture.key(Qt.Key_Enter, Qt.KeypadModifier)
        compare(fixture.logCount("Numpad:Enter"), 1)
        compare(unavailSpy.count, 1)
    }
}
