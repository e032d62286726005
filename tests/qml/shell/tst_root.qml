import QtQuick
import QtTest
import Ek 1.0

// The real root, as the main window loaded it (context property mainRoot).
TestCase {
    id: root
    name: "KelvoraRoot"

    SignalSpy { id: captured; target: WebcamGlobal; signalName: "captureFrame" }

    function init() {
        mainRoot.messagesModel.clear()
        mainRoot.robotMessgModel.clear()
        captured.clear()
    }

    // ---- messages

    function test_sourceNames_data() {
        return [
            { tag: "common", sender: Ek.CommonMessage, list: "messages", comment: ": hello" },
            { tag: "camera", sender: Ek.CameraMessage, list: "messages", comment: "Camera: hello" },
            { tag: "robot", sender: Ek.RobotMessage, list: "robot", comment: "Robot: hello" },
            { tag: "file", sender: Ek.FileMessage, list: "messages", comment: "File: hello" },
            { tag: "time-lapse", sender: Ek.ZeitRafferMessage, list: "messages", comment: "Time-lapse photography: hello" },
            { tag: "player", sender: Ek.VideoPlayerMessage, list: "messages", comment: "VideoPlayer: hello" },
            { tag: "unknown source", sender: 17, list: "messages", comment: ": hello" }
        ]
    }
    function test_sourceNames(data) {
        WebcamGlobal.appendMessage(data.sender, Ek.Warning, "hello")
        var list = data.list === "robot" ? mainRoot.robotMessgModel : mainRoot.messagesModel
        var other = data.list === "robot" ? mainRoot.messagesModel : mainRoot.robotMessgModel
        compare(list.count, 1)
        compare(other.count, 0)
        compare(list.get(0).comment, data.comment)
        compare(list.get(0).type, Ek.Warning)
    }

    function test_skipped() {
        WebcamGlobal.appendMessage(Ek.FileMessage, Ek.Error, "")
        WebcamGlobal.appendMessage(Ek.FileMessage, 7, "no such type")
        WebcamGlobal.appendMessage(Ek.FileMessage, -1, "no such type")
        compare(mainRoot.messagesModel.count, 0)
        WebcamGlobal.appendMessage(Ek.CameraMessage, Ek.Info, "lens")
        compare(mainRoot.cameraMessageText, "lens")
    }

    function test_newestFirstAtMost23() {
        for (var k = 1; k <= 24; ++k)
            WebcamGlobal.appendMessage(Ek.FileMessage, Ek.Info, "m" + k)
        compare(mainRoot.messagesModel.count, 23)
        compare(mainRoot.messagesModel.get(0).comment, "File: m24")
        compare(mainRoot.messagesModel.get(22).comment, "File: m2")
    }

    // ---- capture naming (the clock is fixed at 2015-10-19 14:30:05)

    function prepareCapture(frames) {
        FramesModel.clear()
        for (var k = 0; k < frames; ++k)
            FramesModel.appendFrame({ capFull: "c" + k + ".jpg", capTumb: "t" + k + ".jpg" })
        fixture.setModelLoaded(true)
        WebcamGlobal.ready = true
        WebcamGlobal.savingFrame = false
        WebcamGlobal.capturingInprogress = -1
        WebcamGlobal.useFrameNameMask = false
        WebcamGlobal.captureMode = Ek.CaptureModeAppend
    }
    function lastCapture() {
        compare(captured.count, 1)
        return { ext: captured.signalArguments[0][0], picture: captured.signalArguments[0][1], thumb: captured.signalArguments[0][2] }
    }
    function bareName(path) {
        var capDir = ("capFullDirPath" in MainWindow) ? MainWindow.capFullDirPath : ""
        var tmbDir = ("capTumbDirPath" in MainWindow) ? MainWindow.capTumbDirPath : ""
        // The thumbnail folder lies inside the picture folder: look for it first.
        if (path.indexOf(tmbDir) === 0 && tmbDir !== "")
            return path.substring(tmbDir.length)
        if (path.indexOf(capDir) === 0 && path.length > capDir.length && capDir !== "")
            return path.substring(capDir.length)
        return path
    }

    function test_captureNaming_data() {
        // The model has had no current frame until the first row sets one.
        return [
            { tag: "replace without current frame", frames: 0, mode: Ek.CaptureModeReplace, current: -1, mask: "",
              picture: "frame_norm_000000_151019143005.jpg", thumb: "frame_mini_000000_151019143005.jpg" },
            { tag: "append", frames: 12, mode: Ek.CaptureModeAppend, current: 3, mask: "",
              picture: "frame_norm_000012_151019143005.jpg", thumb: "frame_mini_000012_151019143005.jpg" },
            { tag: "replace", frames: 12, mode: Ek.CaptureModeReplace, current: 3, mask: "",
              picture: "frame_norm_000003_151019143005.jpg", thumb: "frame_mini_000003_151019143005.jpg" },
            { tag: "mask", frames: 12, mode: Ek.CaptureModeAppend, current: 0, mask: "scene1",
              picture: "scene1_000012_151019143005.jpg", thumb: "scene1_mini_000012_151019143005.jpg" },
            { tag: "mask with separators", frames: 1, mode: Ek.CaptureModeAppend, current: 0, mask: "../../etc/x",
              picture: ".etcx_000001_151019143005.jpg", thumb: ".etcx_mini_000001_151019143005.jpg" }
        ]
    }
    function test_captureNaming(data) {
        prepareCapture(data.frames)
        WebcamGlobal.captureMode = data.mode
        if (data.current >= 0)
            FramesModel.currentIndex = data.current
        if (data.mask !== "") {
            WebcamGlobal.useFrameNameMask = true
            WebcamGlobal.frameNameMask = data.mask
        }
        WebcamGlobal.doCaptureFrame()
        var c = lastCapture()
        compare(c.ext, "jpg")
        compare(bareName(c.picture), data.picture)
        compare(bareName(c.thumb), data.thumb)
        compare(WebcamGlobal.unsavedCapturedFull, data.picture)
        compare(WebcamGlobal.unsavedCapturedTumb, data.thumb)
        verify(data.picture.indexOf("/") < 0)
        WebcamGlobal.useFrameNameMask = false
        WebcamGlobal.frameNameMask = "frame"
    }

    function test_captureRefused_data() {
        return [
            { tag: "not ready", ready: false, saving: false, progress: -1 },
            { tag: "saving", ready: true, saving: true, progress: -1 },
            { tag: "taking a picture", ready: true, saving: false, progress: 0 }
        ]
    }
    function test_captureRefused(data) {
        prepareCapture(2)
        WebcamGlobal.ready = data.ready
        WebcamGlobal.savingFrame = data.saving
        WebcamGlobal.capturingInprogress = data.progress
        WebcamGlobal.doCaptureFrame()
        compare(captured.count, 0)
        WebcamGlobal.savingFrame = false
        WebcamGlobal.capturingInprogress = -1
    }

    // ---- device choice

    function test_deviceFromSetting_data() {
        return [
            { tag: "default", setting: undefined, window: "CanonCameraWindow.qml", device: Ek.CapturingDeviceCanonEOS },
            { tag: "webcam", setting: 1, window: "WebCameraWindow.qml", device: Ek.CapturingDeviceWebcam },
            { tag: "canon", setting: 2, window: "CanonCameraWindow.qml", device: Ek.CapturingDeviceCanonEOS }
        ]
    }
    function test_deviceFromSetting(data) {
        verify(MainWindow.isPellar)
        if (data.setting === undefined)
            MainWindow.clearSetting("currentCapturingDevice")
        else
            MainWindow.addSetting("currentCapturingDevice", data.setting)
        mainRoot.loadCapturingPlugin()
        compare(mainRoot.cameraQML.window, data.window)
        compare(MainWindow.cameraQML.window, data.window)
        tryVerify(function() { return MainWindow.capturingDeviceObject === mainRoot.capturingDeviceObject })
        compare(MainWindow.currentCapturingDevice, data.device)
        MainWindow.clearSetting("currentCapturingDevice")
    }

    function test_deviceKeptWhileConnected() {
        MainWindow.addSetting("currentCapturingDevice", 2)
        mainRoot.loadCapturingPlugin()
        MainWindow.addSetting("currentCapturingDevice", 1)
        WebcamGlobal.connected = true
        mainRoot.loadCapturingPlugin()
        compare(mainRoot.cameraQML.window, "CanonCameraWindow.qml")
        WebcamGlobal.connected = false
        MainWindow.clearSetting("currentCapturingDevice")
    }

    // ---- recent projects

    function record(name, path, sortkey) {
        return { name: name, path: path, sortkey: sortkey, frames: 3, framesize: "640 x 480",
                 lastModifiedTime: "10:00:00", lastModifiedDate: "01 January, Monday 2026" }
    }
    function test_recentProjects() {
        mainRoot.clearLastProjects()
        var a = fixture.makeFile("a.orvx")
        var b = fixture.makeFile("b.orvx")
        MainWindow.setGroupSetting(LastProjectsKey, "older", record("older", a, 20260101100000))
        MainWindow.setGroupSetting(LastProjectsKey, "newer", record("newer", b, 20260102100000))
        MainWindow.setGroupSetting(LastProjectsKey, "same path", record("same path", a, 20260103100000))
        MainWindow.setGroupSetting(LastProjectsKey, "My #1 project!", record("My #1 project!", "/nonexistent/p.orvx", 20260104100000))
        MainWindow.setGroupSetting(LastProjectsKey, "incomplete", { name: "incomplete", path: a })
        mainRoot.getLastProjects()
        var model = mainRoot.lastProjectsModel
        // Sorted by sortkey, newest first; a path is taken once, in ascending order.
        compare(model.count, 2)
        compare(model.get(0).name, "newer")
        compare(model.get(1).name, "older")
        compare(model.get(0).icon, "image://systemicons/diricon")
        var group = MainWindow.getGroupSetting(LastProjectsKey)
        var keys = Object.keys(group).sort()
        compare(keys.indexOf("My 1 project"), -1)
        verify(keys.indexOf("newer") >= 0 && keys.indexOf("same path") >= 0)
        mainRoot.clearLastProjects()
        compare(model.count, 0)
        compare(Object.keys(MainWindow.getGroupSetting(LastProjectsKey)).length, 0)
    }

    function test_recentProjectsLimit() {
        mainRoot.clearLastProjects()
        for (var k = 0; k < 9; ++k)
            MainWindow.setGroupSetting(LastProjectsKey, "p" + k, record("p" + k, fixture.makeFile("p.orvx"), 20260101000000 + k))
        mainRoot.getLastProjects()
        compare(mainRoot.lastProjectsModel.count, 8)
        compare(mainRoot.lastProjectsModel.get(0).name, "p8")
        mainRoot.clearLastProjects()
    }

    // ---- USB devices from a fake sysfs tree

    function test_usbDevices() {
        var sysfs = fixture.makeSysfs()
        fixture.addVideoDevice(sysfs, 0, "Sim Cam")
        var usb = mainRoot.usbDevices
        usb.devRoot = ""
        usb.sysfsRoot = sysfs
        usb.pollInterval = 50
        MainWindow.addSetting("currentCapturingDevice", 1)
        mainRoot.loadCapturingPlugin()
        WebcamGlobal.paused = false
        var cameras = mainRoot.capturingDeviceObject.listOfCameras
        WebcamGlobal.getCapturingDevicesList()
        compare(cameras.count, 1)
        compare(cameras.get(0).name, "Sim Cam #0")
        compare(cameras.get(0).value, 0)
        fixture.addVideoDevice(sysfs, 3, "Second")
        tryCompare(cameras, "count", 2, 2000)
        compare(cameras.get(1).name, "Second #3")
        compare(cameras.get(1).value, 3)
        MainWindow.clearSetting("currentCapturingDevice")
        mainRoot.loadCapturingPlugin()
        usb.pollInterval = 2000
    }

    // ---- dialogs

    function test_progressBoxKeepsAnotherDialog() {
        MainWindow.qmlDialogUrl = ""
        fixture.setProgress(5, 1, "Loading")
        compare(MainWindow.qmlDialogUrl, "LoadDialog.qml")
        MainWindow.qmlDialogUrl = "SaveConfirmDialog.qml"
        fixture.setProgress(0, 0, "")
        compare(MainWindow.qmlDialogUrl, "SaveConfirmDialog.qml")
        MainWindow.qmlDialogUrl = "LoadDialog.qml"
        fixture.setProgress(3, 1, "Loading")
        fixture.setProgress(0, 0, "")
        compare(MainWindow.qmlDialogUrl, "")
        WebcamGlobal.dialogRemainsVisible = true
        fixture.setProgress(3, 1, "Rendering")
        fixture.setProgress(0, 0, "")
        compare(MainWindow.qmlDialogUrl, "LoadDialog.qml")
        WebcamGlobal.dialogRemainsVisible = false
        MainWindow.qmlDialogUrl = ""
    }

    // ---- layout

    function test_switchLayout() {
        WebcamGlobal.mainTabsState = "captureUIisOn"
        mainRoot.switchLayout("compacted")
        compare(mainRoot.layoutState, "captureUIisOn_compacted")
        mainRoot.switchLayout("compacted")
        compare(mainRoot.layoutState, "captureUIisOn")
        mainRoot.switchLayout("compacted")
        mainRoot.switchLayout("maximized")
        compare(mainRoot.layoutState, "captureUIisOn_maximized")
        WebcamGlobal.mainTabsState = "docsUIisOn"
        mainRoot.switchLayout("maximized")
        compare(mainRoot.layoutState, "docsUIisOn")
        compare(WebcamGlobal.currentActiveTab, Ek.DocsTab)
        WebcamGlobal.mainTabsState = "timingUIisOn"
        compare(WebcamGlobal.currentActiveTab, Ek.TimingTab)
        compare(WebcamGlobal.montageMode, true)
        WebcamGlobal.mainTabsState = "captureUIisOn"
        compare(WebcamGlobal.currentActiveTab, Ek.CaptureTab)
        compare(WebcamGlobal.montageMode, false)
    }

    function test_mainMenuRunsActionsByCode() {
        var menu = mainRoot.mainMenu
        compare(menu.entryCount, 7)
        WebcamGlobal.mainTabsState = "captureUIisOn"
        fixture.clearLog()
        menu.runAction("alert('x')")
        compare(fixture.logCount("MenuList: no action alert('x')"), 1)
        menu.runAction("recent")
        compare(MainWindow.qmlDialogUrl, "LastProjects.qml")
        MainWindow.qmlDialogUrl = ""
    }
}
