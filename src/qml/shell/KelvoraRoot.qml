import QtQuick
import Ek 1.0
import WinSpecific 1.0

// The root of the main window: top line with the main tabs, project buttons, screen area,
// controls panes, status bar and timeline, and the shell's invisible parts. It chooses the
// capturing device, routes the messages, opens the dialogs, keeps the recent projects and
// names the captured frames.
Rectangle {
    id: appWindow
    property string webMessageText: ""
    property string cameraMessageText: ""
    readonly property real availWidth: screenArea.width - 8
    readonly property real availHeight: screenArea.height - 60
    property bool calculatingScale: false
    property bool deviceReloading: false
    // The device description and item MainWindow keeps; the placeholders until the first is stored.
    readonly property var cameraQML: MainWindow.cameraQML && MainWindow.cameraQML.window !== undefined
                                     ? MainWindow.cameraQML : emptyCamera
    readonly property var capturingDeviceObject: MainWindow.capturingDeviceObject !== undefined
                                                 ? MainWindow.capturingDeviceObject : deviceDummy
    // The batch job the progress dialog reports on, noted when it starts: a short job can end
    // before the dialog host has loaded the dialog.
    property int lastRobotJob: Ek.NoJob
    // The save question was answered; its answer is carried out on the next turn.
    property bool answerPending: false
    // The action of a "Save" answer whose save still runs in the background, or null.
    property var actionAfterSave: null
    readonly property int maxMessages: messages.maxItems
    readonly property alias robotMessgModel: robotMessgModel
    readonly property alias messagesModel: messagesModel
    readonly property alias lastProjectsModel: lastProjectsModel
    readonly property alias usbDevices: winSpecific
    readonly property alias mainMenu: mainMenu
    readonly property string layoutState: toggleRow.state
    readonly property alias captureDisplay: mainDisplay
    readonly property alias capturePane: captureControls
    readonly property alias screenBar: screenControls

    // ---- helpers

    function ok(val) {
        return val !== undefined
    }
    function checkVal(val, defval) {
        if (val !== undefined)
            return val
        if (defval !== undefined)
            return defval
        return wrong
    }
    function setCameraQML(connector) {
        MainWindow.cameraQML = connector
    }
    function setCapturingDeviceObject(device) {
        MainWindow.capturingDeviceObject = device
    }

    // ---- messages

    function sourceName(sender) {
        switch (sender) {
        case Ek.CameraMessage: return qsTr("Camera")
        case Ek.RobotMessage: return qsTr("Robot")
        case Ek.FileMessage: return qsTr("File")
        case Ek.ZeitRafferMessage: return qsTr("Time-lapse photography")
        case Ek.VideoPlayerMessage: return qsTr("VideoPlayer")
        default: return ""
        }
    }
    function appendMessage(msgSender, msgType, msgText) {
        if (msgText === undefined || msgText === null || msgText === "")
            return
        if (msgSender === Ek.CameraMessage)
            cameraMessageText = msgText
        if (msgType !== Ek.FatalError && msgType !== Ek.Error && msgType !== Ek.Warning && msgType !== Ek.Info)
            return
        var list = msgSender === Ek.RobotMessage ? robotMessgModel : messagesModel
        list.insert(0, { type: msgType, comment: sourceName(msgSender) + ": " + msgText })
        if (list.count > maxMessages)
            list.remove(list.count - 1)
    }

    // ---- capturing device

    function loadCapturingPlugin() {
        if (WebcamGlobal.connected)
            return
        if (MainWindow.isPellar) {
            var device = MainWindow.getSetting("currentCapturingDevice", Ek.CapturingDeviceCanonEOS)
            MainWindow.currentCapturingDevice = device
            if (device === Ek.CapturingDeviceCanonEOS)
                setCameraQML(canonCamera)
            else if (device === Ek.CapturingDeviceWebcam)
                setCameraQML(webCamera)
        } else {
            setCameraQML(webCamera)
        }
    }
    function reloadCapturingDevice() {
        if (WebcamGlobal.connected || deviceReloading)
            return
        deviceReloading = true
        setCameraQML(emptyCamera)
        setCapturingDeviceObject(deviceDummy)
        reloadTimer.restart()
    }
    function fillUsbDevices() {
        if (cameraQML !== webCamera)
            return
        var cameras = capturingDeviceObject ? capturingDeviceObject.listOfCameras : null
        if (!cameras)
            return
        cameras.aboutToChange()
        cameras.clear()
        var list = winSpecific.usbCapturingDevicesList
        for (var k = 0; k < list.length; ++k)
            cameras.append({ name: list[k].name + " " + qsTr("#") + list[k].index, value: list[k].index })
        cameras.changesDone()
        WebcamGlobal.capturingDevicesListChanged()
    }

    // ---- captured frames

    // The bare names and full paths of the next captured picture and its thumbnail, or null
    // when the cleaned prefix would leave the captured-pictures folder.
    function captureNames() {
        var stamp = WebcamGlobal.timeStamp()
        var number = FramesModel.framesCount
        if (WebcamGlobal.captureMode === Ek.CaptureModeReplace && FramesModel.currentIndex >= 0
                && FramesModel.currentIndex < FramesModel.framesCount)
            number = FramesModel.currentIndex
        var counter = MainWindow.formatNumber(number)
        var thumbName, pictureName
        if (WebcamGlobal.useFrameNameMask) {
            var mask = MainWindow.cleanStr(WebcamGlobal.frameNameMask, true, true)
            thumbName = mask + WebcamGlobal.thumbLabel
            pictureName = mask + "_"
        } else {
            thumbName = "frame" + WebcamGlobal.thumbLabel
            pictureName = "frame" + WebcamGlobal.frameLabel
        }
        thumbName += counter + "_" + stamp + "." + WebcamGlobal.thumbExt
        pictureName += counter + "_" + stamp + "." + WebcamGlobal.frameExt
        var bare = /^[^\/\\]+$/
        if (!bare.test(thumbName) || !bare.test(pictureName) || pictureName === ".." || thumbName === "..") {
            console.debug("doCaptureFrame: invalid frame name " + pictureName)
            return null
        }
        return { thumb: thumbName, picture: pictureName, picturePath: MainWindow.capFullDirPath + pictureName,
                 thumbPath: MainWindow.capTumbDirPath + thumbName }
    }
    function doCaptureFrame() {
        if (!WebcamGlobal.ready || WebcamGlobal.savingFrame || WebcamGlobal.capturingInprogress !== -1)
            return
        var names = captureNames()
        if (!names)
            return
        WebcamGlobal.captureFrame(WebcamGlobal.frameExt, names.picturePath, names.thumbPath)
        WebcamGlobal.unsavedCapturedTumb = names.thumb
        WebcamGlobal.unsavedCapturedFull = names.picture
    }

    // ---- dialogs

    function openDialog(file, hide) {
        dialog.hideOnClick = hide
        MainWindow.qmlDialogUrl = file
    }
    function progressBox() {
        dialog.hideOnClick = true
        if (MainWindow.progressTotal > 0) {
            MainWindow.qmlDialogUrl = "LoadDialog.qml"
        } else if (MainWindow.robotErrorCount > 0) {
            MainWindow.qmlDialogUrl = "LoadDialog.qml"
        } else if (!WebcamGlobal.dialogRemainsVisible) {
            // Only the loading dialog is closed; another dialog opened meanwhile stays.
            if (MainWindow.qmlDialogUrl === "LoadDialog.qml")
                MainWindow.qmlDialogUrl = ""
        }
    }
    function noteRobotJob() {
        var job = MainWindow.currentRobotJob
        if (job === Ek.NoJob)
            return
        lastRobotJob = job
        WebcamGlobal.dialogRemainsVisible = job === Ek.RenderVideo || job === Ek.ExportFrames
    }
    function saveConfirmBox() { openDialog("SaveConfirmDialog.qml", false) }
    // The pending quit, open or new project lives only as long as the question that holds it.
    function answerSaveQuestion(save) {
        // A second click while the question fades out answers nothing.
        if (MainWindow.qmlDialogUrl !== "SaveConfirmDialog.qml")
            return
        var action = WebcamGlobal.afterConfirmAction
        var path = WebcamGlobal.openProjectAfterConfirmPath
        WebcamGlobal.afterConfirmAction = Ek.NoAfterConfirmAction
        answerPending = true
        MainWindow.qmlDialogUrl = ""
        Qt.callLater(resumeAfterQuestion, save, action, path)
    }
    function resumeAfterQuestion(save, action, path) {
        answerPending = false
        if (save) {
            saveProject(Ek.SaveProject)
            // Refused or failed: the user stays with the project. A save that goes on in the
            // background (the copy of a Save As) carries the action out once it ends saved.
            if (WebcamGlobal.projectChanged || !MainWindow.allowQuietExit) {
                if (MainWindow.currentThreadOperation !== Ek.ONoOperation)
                    actionAfterSave = { action: action, path: path }
                return
            }
        }
        carryOutAfterQuestion(save, action, path)
    }
    function resumeAfterSave() {
        if (actionAfterSave === null || MainWindow.currentThreadOperation !== Ek.ONoOperation)
            return
        var pending = actionAfterSave
        actionAfterSave = null
        if (!WebcamGlobal.projectChanged && MainWindow.allowQuietExit)
            carryOutAfterQuestion(true, pending.action, pending.path)
    }
    function carryOutAfterQuestion(save, action, path) {
        switch (action) {
        case Ek.QuitAfterConfirm:
            MainWindow.quit(!save)
            return
        case Ek.OpenProjectAfterConfirm:
            MainWindow.allowQuietExit = true
            openProject(path)
            break
        case Ek.CreateProjectAfterConfirm:
            MainWindow.allowQuietExit = true
            createNewProject()
            break
        default:
            return
        }
        // No other project came (a file dialog cancelled, a file refused): the changes stay
        // guarded.
        if (WebcamGlobal.projectChanged)
            MainWindow.allowQuietExit = false
    }
    function camReconnectConfirmBox() { openDialog("CamReconnectConfirmDialog.qml", false) }
    function camDisconnectConfirmBox() { openDialog("CamDisconnectConfirmDialog.qml", false) }
    function camReloadDeviceConfirmBox() { openDialog("CamReloadDeviceConfirmDialog.qml", false) }
    function aboutBox() { openDialog("About.qml", false) }
    function lastProjects() { openDialog("LastProjects.qml", false) }
    function propertiesBox() { openDialog("PropertiesDialog.qml", false) }
    function framePropertiesBox() { openDialog("FramePropertiesDialog.qml", false) }

    function previewWindow() { MainWindow.subWindow(Ek.PreviewWindow) }
    function lightboxWindow() { MainWindow.subWindow(Ek.LightboxWindow) }
    function helpWindow() { MainWindow.subWindow(Ek.HelpWindow) }

    // ---- project commands

    function openProject(path) {
        var result = MainWindow.projectFileOpen(path !== undefined ? path : "")
        if (result === Ek.FileIsOk)
            WebcamGlobal.appendMessage(Ek.FileMessage, Ek.Info, qsTr("Project loaded"))
        else if (result === Ek.FileDoesntExists)
            WebcamGlobal.appendMessage(Ek.FileMessage, Ek.Error, qsTr("Project file not found"))
        else if (result === Ek.FileAlreadyOpened)
            WebcamGlobal.appendMessage(Ek.FileMessage, Ek.Error, qsTr("Project already loaded"))
    }
    function saveProjectFile(mode) {
        return MainWindow.saveProjectXmlFile(mode)
    }
    function createNewProject() { saveProjectFile(Ek.NewProject) }
    function saveProject(mode) {
        saveProjectFile(mode !== undefined ? mode : Ek.SaveProject)
        addLastProject()
    }
    function saveProjectAs() {
        saveProjectFile(Ek.SaveProjectAs)
        addLastProject()
    }
    function showInGraphicalShell() {
        MainWindow.showInGraphicalShell(MainWindow.projContntDirPath)
    }

    // ---- recent projects

    function pad2(n) { return n < 10 ? "0" + n : "" + n }
    function addLastProject() {
        if (MainWindow.projName === "default" || MainWindow.legacyProject)
            return
        var now = new Date()
        var record = {
            sortkey: Number(Qt.formatDateTime(now, "yyyyMMddhhmmss")),
            lastModifiedTime: Qt.formatDateTime(now, "hh:mm:ss"),
            // Month and day names in the program's language.
            lastModifiedDate: now.toLocaleString(Qt.locale(), "dd MMMM, dddd yyyy"),
            name: MainWindow.projName,
            frames: FramesModel.framesCount,
            path: MainWindow.projPath,
            framesize: WebcamGlobal.cropAreaW + " x " + WebcamGlobal.cropAreaH
        }
        checkModelLimits()
        MainWindow.setGroupSetting(LastProjectsKey, MainWindow.projName, record)
    }
    function getLastProjects() {
        lastProjectsModel.clear()
        var group = MainWindow.getGroupSetting(LastProjectsKey)
        var kept = []
        var paths = {}
        for (var key in group) {
            var record = group[key]
            if (!record || record.name === undefined || record.path === undefined || record.sortkey === undefined)
                continue
            if (MainWindow.fileExists(record.path)) {
                if (paths[record.path])
                    continue
                paths[record.path] = true
                record.icon = "image://systemicons/diricon"
                kept.push(record)
            } else if (record.name !== "") {
                MainWindow.clearSetting(LastProjectsKey + "/" + key)
            }
        }
        kept.sort(function(a, b) { return Number(a.sortkey) - Number(b.sortkey) })
        for (var k = 0; k < kept.length; ++k)
            lastProjectsModel.insert(0, kept[k])
        checkModelLimits()
    }
    function checkModelLimits() {
        if (lastProjectsModel.count >= MainWindow.lastProjectsLimit)
            lastProjectsModel.remove(lastProjectsModel.count - 1)
    }
    function clearLastProjects() {
        lastProjectsModel.clear()
        MainWindow.clearGroupSetting(LastProjectsKey)
    }

    // ---- layout

    function switchLayout(lmode) {
        var s = toggleRow.state
        if (s === "docsUIisOn")
            return
        var v = "_" + lmode
        var cut = s.indexOf("_")
        if (cut < 0) {
            WebcamGlobal.mainTabsState = s + v
            return
        }
        var normal = s.substring(0, cut)
        var suffix = s.substring(cut)
        WebcamGlobal.mainTabsState = suffix === v ? normal : normal + v
    }
    function toggleFullscreen() {
        if (MainWindow.isFullscreen)
            MainWindow.normal()
        else
            MainWindow.fullscreen()
    }
    function rescale() {
        if (calculatingScale)
            return
        calculatingScale = true
        WebcamGlobal.calculateDisplayAndCoordSystemScale(availWidth, availHeight)
        calculatingScale = false
    }
    function updateExpolist() {
        if (MainWindow.isLisk || !MainWindow.projectLoaded)
            return
        var path = MainWindow.expolistPath
        if (WebcamGlobal.needRegenExpolist || path === "" || !MainWindow.fileExists(path)) {
            webMessageText = ""
            // The build takes the project as it is now: a change from here on marks the sheet
            // again. Refused while another operation runs, it stays due (the documentation tab
            // builds it once the operation has ended).
            var idle = MainWindow.currentThreadOperation === Ek.ONoOperation
            WebcamGlobal.needRegenExpolist = !idle
            if (idle)
                MainWindow.makeExpolist()
        } else {
            webMessageText = qsTr("Exposure sheet not changed")
        }
        WebcamGlobal.mainTabsState = "docsUIisOn"
        WebcamGlobal.webFrameTab = 1
    }
    function showRenderedVideo() {
        if (MainWindow.isLisk)
            return
        WebcamGlobal.mainTabsState = "playbackUIisOn"
        if (MainWindow.fileExists(WebcamGlobal.lastRenderedPath))
            WebcamGlobal.playerSource = WebcamGlobal.lastRenderedPath
    }
    function addToGroup(indx) {
        if (indx !== FramesModel.currentIndex)
            FramesModel.addRangeToGroup(FramesModel.currentIndex, indx)
    }
    function autoShowFrame() {
        if (!FramesModel.flipFlopRunning && WebcamGlobal.stackMode === Ek.NoStack)
            mainDisplay.capturePreviewOn()
    }
    // The main menu's actions by code; an unknown code runs nothing.
    function runMenuAction(code) {
        var actions = {
            create: function() { createNewProject() },
            open: function() { openProject() },
            recent: function() { lastProjects() },
            save: function() { saveProject() },
            saveAs: function() { saveProjectAs() },
            cleanup: function() { saveProject(Ek.SaveProjectAndCleanup) },
            quit: function() { MainWindow.quit(false) }
        }
        if (!actions.hasOwnProperty(code)) {
            console.debug("MenuList: no action " + code)
            return
        }
        actions[code]()
    }
    function stopPlayback() {
        if (FramesModel.playing)
            FramesModel.stop()
    }
    function enterTab(tab) {
        WebcamGlobal.currentActiveTab = tab
    }

    width: MainWindow.windowSize.width
    height: MainWindow.windowSize.height
    color: MainWindow.globalFonColor
    onAvailWidthChanged: rescale()
    onAvailHeightChanged: rescale()

    Component.onCompleted: {
        loadCapturingPlugin()
        progressBox()
        if (MainWindow.openPrevWndwOnStart)
            MainWindow.subWindow(Ek.PreviewWindow)
        if (MainWindow.openLightboxWndwOnStart)
            MainWindow.subWindow(Ek.LightboxWindow)
    }

    // ---- models and device descriptions

    ListModel { id: robotMessgModel }
    ListModel { id: messagesModel }
    ListModel { id: lastProjectsModel }
    ListModel { id: bookmarksModel }
    OrvanListModel { id: emptyListModel }
    Calculator { id: calc }

    QtObject {
        id: emptyCamera
        property string name: qsTr("Undefined")
        property string window: ""
        property string controls: ""
    }
    QtObject {
        id: webCamera
        property string name: qsTr("web camera")
        property string window: "WebCameraWindow.qml"
        property string controls: "WebCameraControls.qml"
    }
    QtObject {
        id: canonCamera
        property string name: qsTr("Canon EOS camera")
        property string window: "CanonCameraWindow.qml"
        property string controls: "CanonCameraControls.qml"
    }
    QtObject {
        id: deviceDummy
        property bool dofEnabled: false
        property bool focusFrameOn: false
        property bool photoSaveTIFF: false
        property var imageQualityCurrent: CanonCamImgQualityJPEG
        property string aemModeListCurrent: ""
        property string wbListCurrent: ""
        property string tvListCurrent: ""
        property string isoListCurrent: ""
        property string firmWareVer: ""
        property string avListCurrent: ""
        property var histogramDataY: [0, 0]
        property var histogramDataR: [0, 0]
        property var histogramDataG: [0, 0]
        property var histogramDataB: [0, 0]
        property var listOfCameras: emptyListModel
        property var wbModel: emptyListModel
        property var tvModel: emptyListModel
        property var isoModel: emptyListModel
        property var avModel: emptyListModel
    }

    WinSpecific {
        id: winSpecific
        Component.onCompleted: WebcamGlobal.getCapturingDevicesList()
        onUsbCapturingDevicesListChanged: appWindow.fillUsbDevices()
        onDeviceChanged: {
            if (!WebcamGlobal.connected && !WebcamGlobal.paused)
                WebcamGlobal.getCapturingDevicesList()
        }
    }

    Timer {
        id: reloadTimer
        interval: 1200
        onTriggered: {
            appWindow.deviceReloading = false
            if (!WebcamGlobal.connected)
                appWindow.loadCapturingPlugin()
        }
    }
    Timer {
        id: playerRestart
        interval: 2000
        running: WebcamGlobal.gotVideoPlaybackError
        onTriggered: {
            playerLoader.source = "VideoPreview.qml"
            WebcamGlobal.gotVideoPlaybackError = false
        }
    }
    Autosave { id: autosave }

    // ---- reactions

    Connections {
        target: WebcamGlobal
        function onResizeChanged() { appWindow.rescale() }
        function onWidthChanged() { appWindow.rescale() }
        function onHeightChanged() { appWindow.rescale() }
        function onCoordSystemWidthChanged() { appWindow.rescale() }
        function onUpdateExpolist() { appWindow.updateExpolist() }
        function onReloadCapturingDevice() { appWindow.reloadCapturingDevice() }
        function onConnectedChanged() {
            if (!WebcamGlobal.connected && WebcamGlobal.closeWhenDisconnected)
                MainWindow.quit(true)
        }
        function onDoCaptureFrame() { appWindow.doCaptureFrame() }
        function onGlobalSave() { WebcamGlobal.needRegenExpolist = true }
        function onChanged() { WebcamGlobal.needRegenExpolist = true }
        function onProjectChangedChanged() {
            if (WebcamGlobal.projectChanged)
                WebcamGlobal.needRegenExpolist = true
        }
        // The texts of the sheet's header.
        function onMovieTitleChanged() { WebcamGlobal.needRegenExpolist = true }
        function onMovieDirectorChanged() { WebcamGlobal.needRegenExpolist = true }
        function onMovieSceneChanged() { WebcamGlobal.needRegenExpolist = true }
        function onMovieLayerChanged() { WebcamGlobal.needRegenExpolist = true }
        function onAuthorNameChanged() { WebcamGlobal.needRegenExpolist = true }
        function onAuthorMiddleNameChanged() { WebcamGlobal.needRegenExpolist = true }
        function onAuthorSurnameChanged() { WebcamGlobal.needRegenExpolist = true }
        function onProjectCreateNew() { appWindow.createNewProject() }
        function onGlobalDismiss() {
            appWindow.webMessageText = ""
            keyHandler.forceActiveFocus()
            WebcamGlobal.frameWrapper = Ek.NoFrameWrapper
            WebcamGlobal.timelineInteractive = true
        }
        function onCurrentActiveTabChanged() { WebcamGlobal.montageMode = WebcamGlobal.currentActiveTab === Ek.TimingTab }
        function onAutosave() {
            // While the save question is open, or its answer not yet carried out, a save would
            // write what "Don't save" declines: the autosave waits for its next turn.
            if (MainWindow.isLisk || MainWindow.qmlDialogUrl === "SaveConfirmDialog.qml" || appWindow.answerPending) {
                console.debug("Autosave waits for the save question")
                return
            }
            appWindow.saveProjectFile(Ek.SaveProjectXMLonly)
        }
        function onGotVideoPlaybackErrorChanged() {
            if (WebcamGlobal.gotVideoPlaybackError) {
                WebcamGlobal.playerPlaying = false
                WebcamGlobal.playerSource = ""
                playerLoader.source = ""
            }
        }
        function onSaveAndCleanup() { appWindow.saveProject(Ek.SaveProjectAndCleanup) }
        function onSaveProject() { appWindow.saveProject() }
        function onAppendMessage(msgSender, msgType, msgText) { appWindow.appendMessage(msgSender, msgType, msgText) }
        function onGetCapturingDevicesList() { winSpecific.getDevices() }
    }
    Connections {
        target: MainWindow
        ignoreUnknownSignals: true
        function onProjNameChanged() { WebcamGlobal.needRegenExpolist = true }
        function onStartProjectLoad() {
            WebcamGlobal.needRegenExpolist = true
            if (WebcamGlobal.connected) {
                WebcamGlobal.paused = true
                appWindow.rescale()
            }
        }
        function onCurrentRobotJobChanged() {
            appWindow.noteRobotJob()
            if (!WebcamGlobal.connected || WebcamGlobal.currentActiveTab !== Ek.CaptureTab)
                return
            if (MainWindow.currentRobotJob === Ek.NoJob) {
                if (WebcamGlobal.paused)
                    WebcamGlobal.paused = false
            } else {
                WebcamGlobal.paused = true
            }
        }
        function onProgressTotalChanged() { appWindow.progressBox() }
        function onProjLoadedChanged() {
            if (!MainWindow.projectLoaded)
                return
            WebcamGlobal.needRegenExpolist = true
            appWindow.addLastProject()
            WebcamGlobal.projectChanged = false
            if (WebcamGlobal.connected && WebcamGlobal.paused && WebcamGlobal.currentActiveTab === Ek.CaptureTab)
                WebcamGlobal.paused = false
            appWindow.rescale()
        }
        function onCurrentThreadOperationChanged() {
            // The operation that ends may hand over to the next one of its chain first.
            if (appWindow.actionAfterSave !== null && MainWindow.currentThreadOperation === Ek.ONoOperation)
                Qt.callLater(appWindow.resumeAfterSave)
        }
        function onConfirmClose() {
            appWindow.actionAfterSave = null
            appWindow.stopPlayback()
            keyHandler.forceActiveFocus()
            appWindow.saveConfirmBox()
        }
        // The question closed in any way (Escape, its close button, an answer, another dialog):
        // no later save may carry out its action.
        function onQmlDialogUrlChanged() {
            if (MainWindow.qmlDialogUrl !== "SaveConfirmDialog.qml"
                    && WebcamGlobal.afterConfirmAction !== Ek.NoAfterConfirmAction)
                WebcamGlobal.afterConfirmAction = Ek.NoAfterConfirmAction
            // A job's dialog closed in any way once the job has ended: the next progress dialog
            // closes at its own end.
            if (MainWindow.qmlDialogUrl !== "LoadDialog.qml" && MainWindow.currentRobotJob === Ek.NoJob
                    && WebcamGlobal.dialogRemainsVisible)
                WebcamGlobal.dialogRemainsVisible = false
        }
    }
    Connections {
        target: FramesModel
        function onAddedJustCapturedFrame() {
            appWindow.saveProjectFile(Ek.SaveProjectXMLonly)
            timelineBox.scrollToEnd()
        }
        function onTimelineChanged() { timelineBox.scrollToCurrent() }
        function onProgressTotalChanged() {
            if (FramesModel.progressTotal === 0)
                WebcamGlobal.globalDismiss()
        }
        // Whatever the sheet shows of the frames: their number and order, phases, static runs
        // and the first number. The project's own change mark says nothing about a second edit.
        function onRowsInserted() { WebcamGlobal.needRegenExpolist = true }
        function onRowsRemoved() { WebcamGlobal.needRegenExpolist = true }
        function onRowsMoved() { WebcamGlobal.needRegenExpolist = true }
        function onModelReset() { WebcamGlobal.needRegenExpolist = true }
        function onStartIndexChanged() { WebcamGlobal.needRegenExpolist = true }
        function onDataChanged(topLeft, bottomRight, roles) {
            if (roles.length === 0 || roles.indexOf(Ek.StaticState) >= 0 || roles.indexOf(Ek.PhaseNumber) >= 0)
                WebcamGlobal.needRegenExpolist = true
        }
    }

    // ---- top line

    Item {
        id: topLine
        width: parent.width
        height: 34

        Row {
            id: toggleRow
            x: 44
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            visible: !MainWindow.isLisk
            state: WebcamGlobal.mainTabsState

            Button {
                id: captureTabButton
                icon: "images/capture.png"
                text: qsTr("Capture")
                flat: true
                toggleType: Ek.ToggleAsTab
                isToggled: WebcamGlobal.currentActiveTab === Ek.CaptureTab
                onButtonClick: WebcamGlobal.mainTabsState = "captureUIisOn"
            }
            Button {
                objectName: "timingTabButton"
                text: qsTr("Timing")
                toolTip: qsTr("Timing. Export video. Export sequence of frames")
                prefereTooltipSide: Ek.OnBottom
                flat: true
                toggleType: Ek.ToggleAsTab
                isToggled: WebcamGlobal.currentActiveTab === Ek.TimingTab
                visible: !MainWindow.isLisk
                onButtonClick: WebcamGlobal.mainTabsState = "timingUIisOn"
            }
            Button {
                text: qsTr("Video")
                toolTip: qsTr("Video playback")
                prefereTooltipSide: Ek.OnBottom
                flat: true
                toggleType: Ek.ToggleAsTab
                isToggled: WebcamGlobal.currentActiveTab === Ek.VideoTab
                onButtonClick: WebcamGlobal.mainTabsState = "playbackUIisOn"
            }
            Button {
                text: qsTr("Web")
                toolTip: qsTr("User Documentation. View or print Exposure sheet")
                prefereTooltipSide: Ek.OnBottom
                flat: true
                toggleType: Ek.ToggleAsTab
                isToggled: WebcamGlobal.currentActiveTab === Ek.DocsTab
                onButtonClick: {
                    WebcamGlobal.webFrameTab = WebcamGlobal.lastWebFrameTab
                    WebcamGlobal.mainTabsState = "docsUIisOn"
                }
            }

            states: [
                State {
                    name: "captureUIisOn"
                    PropertyChanges { target: screenControls; visible: true }
                    PropertyChanges { target: mainDisplay; visible: true }
                    PropertyChanges { target: ramPreviewBox; visible: false }
                    PropertyChanges { target: renderPane; visible: false }
                    PropertyChanges { target: videoPane; visible: false }
                    PropertyChanges { target: playerBox; visible: false }
                    PropertyChanges { target: captureControls; visible: true }
                    PropertyChanges { target: timelineBox; visible: true; rangeControlVisible: false }
                    StateChangeScript {
                        script: {
                            appWindow.enterTab(Ek.CaptureTab)
                            WebcamGlobal.paused = false
                            appWindow.stopPlayback()
                            WebcamGlobal.playerPaused = true
                            WebcamGlobal.ramPaused = true
                            if (!MainWindow.isLisk)
                                playerLoader.source = "VideoPreview.qml"
                        }
                    }
                },
                State {
                    name: "timingUIisOn"
                    PropertyChanges { target: screenControls; visible: true }
                    PropertyChanges { target: mainDisplay; visible: false }
                    PropertyChanges { target: ramPreviewBox; visible: true }
                    PropertyChanges { target: renderPane; visible: true }
                    PropertyChanges { target: videoPane; visible: false }
                    PropertyChanges { target: playerBox; visible: false }
                    PropertyChanges { target: captureControls; visible: false }
                    PropertyChanges { target: timelineBox; visible: true; rangeControlVisible: true }
                    PropertyChanges { target: mainControlColumn; visible: true }
                    StateChangeScript {
                        script: {
                            if (!MainWindow.isLisk) {
                                appWindow.enterTab(Ek.TimingTab)
                                WebcamGlobal.paused = true
                            }
                            WebcamGlobal.stackMode = Ek.NoStack
                            FramesModel.flipFlop = Ek.NoFlipFlop
                            WebcamGlobal.ramPaused = false
                            WebcamGlobal.playerPaused = true
                        }
                    }
                },
                State {
                    name: "playbackUIisOn"
                    PropertyChanges { target: screenControls; visible: false }
                    PropertyChanges { target: mainDisplay; visible: false }
                    PropertyChanges { target: ramPreviewBox; visible: false }
                    PropertyChanges { target: renderPane; visible: false }
                    PropertyChanges { target: videoPane; visible: true }
                    PropertyChanges { target: playerBox; visible: true }
                    PropertyChanges { target: captureControls; visible: false }
                    PropertyChanges { target: timelineBox; visible: false }
                    PropertyChanges { target: mainControlColumn; visible: true }
                    StateChangeScript {
                        script: {
                            appWindow.enterTab(Ek.VideoTab)
                            appWindow.stopPlayback()
                            WebcamGlobal.paused = true
                            WebcamGlobal.playerPaused = false
                            WebcamGlobal.stackMode = Ek.NoStack
                            FramesModel.flipFlop = Ek.NoFlipFlop
                            WebcamGlobal.ramPaused = true
                        }
                    }
                },
                State {
                    name: "docsUIisOn"
                    PropertyChanges { target: screenControls; visible: false }
                    PropertyChanges { target: screenArea; visible: false }
                    PropertyChanges { target: controlsPanes; visible: false }
                    PropertyChanges { target: timelineBox; visible: false }
                    PropertyChanges { target: mainControlColumn; visible: false }
                    PropertyChanges { target: mainMenu; visible: false }
                    StateChangeScript {
                        script: {
                            appWindow.enterTab(Ek.DocsTab)
                            WebcamGlobal.webFrameTab = WebcamGlobal.lastWebFrameTab
                            appWindow.stopPlayback()
                            WebcamGlobal.paused = true
                            WebcamGlobal.playerPaused = true
                            WebcamGlobal.ramPaused = true
                            WebcamGlobal.stackMode = Ek.NoStack
                            FramesModel.flipFlop = Ek.NoFlipFlop
                        }
                    }
                },
                State {
                    name: "captureUIisOn_compacted"
                    extend: "captureUIisOn"
                    PropertyChanges { target: timelineBox; compactMode: true; height: 140; contentScale: 0.8 }
                    PropertyChanges { target: controlsPanes; visible: false }
                    PropertyChanges { target: statusBar; visible: false }
                    PropertyChanges { target: mainControlColumn; visible: false }
                },
                State {
                    name: "captureUIisOn_maximized"
                    extend: "captureUIisOn"
                    PropertyChanges { target: timelineBox; visible: false }
                    PropertyChanges { target: controlsPanes; visible: false }
                    PropertyChanges { target: statusBar; visible: false }
                    PropertyChanges { target: mainControlColumn; visible: false }
                },
                State {
                    name: "timingUIisOn_compacted"
                    extend: "timingUIisOn"
                    PropertyChanges { target: timelineBox; compactMode: true; height: 140; contentScale: 0.8 }
                    PropertyChanges { target: controlsPanes; visible: false }
                    PropertyChanges { target: statusBar; visible: false }
                    PropertyChanges { target: mainControlColumn; visible: false }
                },
                State {
                    name: "timingUIisOn_maximized"
                    extend: "timingUIisOn"
                    PropertyChanges { target: timelineBox; visible: false }
                    PropertyChanges { target: controlsPanes; visible: false }
                    PropertyChanges { target: statusBar; visible: false }
                    PropertyChanges { target: mainControlColumn; visible: false }
                },
                State {
                    name: "playbackUIisOn_compacted"
                    extend: "playbackUIisOn"
                    PropertyChanges { target: controlsPanes; visible: false }
                    PropertyChanges { target: statusBar; visible: false }
                    PropertyChanges { target: mainControlColumn; visible: false }
                },
                State {
                    name: "playbackUIisOn_maximized"
                    extend: "playbackUIisOn"
                    PropertyChanges { target: videoPane; visible: false }
                    PropertyChanges { target: controlsPanes; visible: false }
                    PropertyChanges { target: statusBar; visible: false }
                    PropertyChanges { target: mainControlColumn; visible: false }
                }
            ]
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Row {
                visible: WebcamGlobal.connected
                spacing: 4
                anchors.verticalCenter: parent.verticalCenter
                Image { source: "images/connected-device.png"; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: WebcamGlobal.cameraName
                    textFormat: Text.PlainText
                    color: controlsTextColor
                    font.pixelSize: 11
                }
            }
            MessagesBox {
                id: messages
                objectName: "messagesBox"
                anchors.verticalCenter: parent.verticalCenter
                visible: !MainWindow.isLisk
                contentModel: messagesModel
            }
            Button {
                id: maximizeButton
                anchors.verticalCenter: parent.verticalCenter
                icon: "images/maximize.png"
                flat: true
                toolTip: qsTr("Maximize preview")
                prefereTooltipSide: Ek.OnBottom
                onButtonClick: {
                    if (WebcamGlobal.currentActiveTab === Ek.DocsTab)
                        WebcamGlobal.webPaneExpand()
                    else
                        appWindow.switchLayout("maximized")
                }
            }
            Button {
                anchors.verticalCenter: parent.verticalCenter
                icon: "images/fullscreen.png"
                flat: true
                toggleType: Ek.ToggleAsButton
                isToggled: MainWindow.isFullscreen
                toolTip: qsTr("Fullscreen")
                prefereTooltipSide: Ek.OnBottom
                onButtonClick: appWindow.toggleFullscreen()
            }
            Button {
                anchors.verticalCenter: parent.verticalCenter
                visible: MainWindow.isFullscreen
                icon: "images/quit.png"
                flat: true
                onButtonClick: MainWindow.quit(false)
            }
        }
    }

    // ---- left column: project buttons

    Column {
        id: leftColumn
        y: topLine.height
        width: 40
        spacing: 4
        visible: WebcamGlobal.currentActiveTab !== Ek.DocsTab

        MenuList {
            id: mainMenu
            width: 40
            projectLoaded: MainWindow.projectLoaded
            contents: [
                { text: QT_TR_NOOP("Create new project"), code: "create", onlyWhenLoaded: false },
                { text: QT_TR_NOOP("Open project file"), code: "open", onlyWhenLoaded: false },
                { text: QT_TR_NOOP("Recent projects"), code: "recent", onlyWhenLoaded: false },
                { text: QT_TR_NOOP("Save project"), code: "save", onlyWhenLoaded: true },
                { text: QT_TR_NOOP("Save project as"), code: "saveAs", onlyWhenLoaded: true },
                { text: QT_TR_NOOP("Cleanup project"), code: "cleanup", onlyWhenLoaded: true,
                  tooltip: QT_TR_NOOP("Delete all frames (image files) in project folder which not listed in project") },
                { text: QT_TR_NOOP("Quit"), code: "quit", onlyWhenLoaded: false }
            ]
            onEntryChosen: (code) => appWindow.runMenuAction(code)
        }
        AddProjectButtons { id: projectButtons }
        Button {
            width: 40
            rezin: false
            flat: true
            icon: "images/save.png"
            toolTip: qsTr("Save project")
            prefereTooltipSide: Ek.OnRight
            enabled: MainWindow.projectLoaded && WebcamGlobal.projectChanged
            onButtonClick: appWindow.saveProject()
        }
        Button {
            width: 40
            rezin: false
            flat: true
            icon: "images/save.png"
            iconScale: 0.8
            toolTip: qsTr("Save project as")
            prefereTooltipSide: Ek.OnRight
            enabled: MainWindow.projectLoaded
            onButtonClick: appWindow.saveProjectAs()
        }
        Button {
            width: 40
            rezin: false
            flat: true
            icon: "images/window.png"
            toolTip: qsTr("Open additional window")
            prefereTooltipSide: Ek.OnRight
            visible: !MainWindow.isLisk
            onButtonClick: appWindow.previewWindow()
        }
        Button {
            width: 40
            rezin: false
            flat: true
            icon: "images/lightbox.png"
            toolTip: qsTr("Open lighbox window")
            prefereTooltipSide: Ek.OnRight
            visible: !MainWindow.isLisk
            onButtonClick: appWindow.lightboxWindow()
        }
    }
    // At the foot of the left column, above the timeline.
    AboutAndProperties {
        id: aboutAndProperties
        x: 0
        anchors.bottom: timelineBox.visible ? timelineBox.top : (statusBar.visible ? statusBar.top : parent.bottom)
        visible: leftColumn.visible
    }

    // ---- screen area, controls panes, timeline, status bar

    ScreenControls {
        id: screenControls
        x: screenArea.x
        y: topLine.height
        width: screenArea.width
        visible: false
        comment: WebcamGlobal.currentActiveTab === Ek.TimingTab ? qsTr("captured image size") : qsTr("current camera resolution")
        referenceWidth: WebcamGlobal.currentActiveTab === Ek.TimingTab ? ramPreviewBox.sourceImageWidth : WebcamGlobal.coordSystemWidth
        referenceHeight: WebcamGlobal.currentActiveTab === Ek.TimingTab ? ramPreviewBox.sourceImageHeight : WebcamGlobal.coordSystemHeight
    }

    Item {
        id: screenArea
        x: leftColumn.width + 4
        y: topLine.height + screenControls.height
        width: parent.width - x - (controlsPanes.visible ? controlsPanes.width + 4 : 4)
        height: parent.height - y - (timelineBox.visible ? timelineBox.height : 0) - (statusBar.visible ? statusBar.height : 0)
        onWidthChanged: appWindow.rescale()
        onHeightChanged: appWindow.rescale()

        Rectangle {
            anchors.fill: parent
            radius: 4
            color: "#2c2c2c"
            border.color: "#262626"
        }
        Display {
            id: mainDisplay
            visible: false
        }
        Item {
            id: ramPreviewBox
            property alias sourceImageWidth: ramPlayer.sourceImageWidth
            property alias sourceImageHeight: ramPlayer.sourceImageHeight
            anchors.fill: parent
            visible: false
            QRamPreview { id: ramPlayer }
        }
        Item {
            id: playerBox
            anchors.fill: parent
            visible: false
            Loader {
                id: playerLoader
                objectName: "playerLoader"
                anchors.fill: parent
            }
        }
        // Over the display of the capture tab; above the player's own controls in the video tab.
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 26
            visible: toggleRow.state === "captureUIisOn_maximized"
            text: qsTr("Press 'Enter' key to capture")
            color: controlsTextColor
            font.pixelSize: 11
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: playerBox.visible ? 48 : 8
            visible: toggleRow.state.indexOf("_") > 0
            text: qsTr("Return to normal state") + (toggleRow.state.indexOf("_compacted") > 0 ? " [F9]" : " [F6]")
            color: LinkColor
            font.pixelSize: 11
        }
    }

    Item {
        id: controlsPanes
        x: parent.width - width - 4
        y: topLine.height
        width: 260
        height: screenArea.y + screenArea.height - y

        Rectangle {
            anchors.fill: parent
            radius: 4
            color: "#313131"
            border.color: "#282828"
        }
        CaptureControlsPane {
            id: captureControls
            anchors.fill: parent
        }
        RenderPane {
            id: renderPane
            objectName: "renderPane"
            anchors.fill: parent
            visible: false
            displayAreaWidth: ramPreviewBox.width
            displayAreaHeight: ramPreviewBox.height
        }
        VideoPane {
            id: videoPane
            objectName: "videoPane"
            anchors.fill: parent
            visible: false
        }
    }
    Item {
        id: mainControlColumn
        anchors.right: parent.right
        anchors.bottom: statusBar.top
        width: 4
        height: 4
        visible: false
    }

    Rectangle {
        anchors.fill: timelineBox
        visible: timelineBox.visible
        color: "#262626"
    }
    Timeline {
        id: timelineBox
        objectName: "timelineBox"
        y: parent.height - height - (statusBar.visible ? statusBar.height : 0)
        width: parent.width
        arrowsVisible: true
        onFramePropertiesRequested: appWindow.framePropertiesBox()
    }

    Rectangle {
        id: statusBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 22
        color: "#202020"
        visible: WebcamGlobal.currentActiveTab !== Ek.DocsTab
        Row {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            visible: WebcamGlobal.currentActiveTab === Ek.CaptureTab || WebcamGlobal.currentActiveTab === Ek.TimingTab
            // Hints longer than the window is wide (Russian at the smallest size) are drawn a
            // little smaller, so that every one is read whole.
            transformOrigin: Item.Left
            scale: Math.min(1, (statusBar.width - 16) / Math.max(1, implicitWidth))
            Repeater {
                model: [
                    [qsTr("Cancel selection"), qsTr("Esc")],
                    [qsTr("Select frame"), qsTr("Ctrl + Left click")],
                    [qsTr("Select group"), qsTr("Shift + Left click")],
                    [qsTr("or"), qsTr("Middle mouse button + drag")],
                    [qsTr("Move frame"), qsTr("Alt + drag")],
                    [qsTr("Duplicate"), qsTr("Ctrl + D")]
                ]
                delegate: Value {
                    vname: modelData[0]
                    value: modelData[1]
                    fontSize: 10
                    valueFontSize: 10
                    separatorOn: index < 5
                }
            }
        }
    }

    // ---- documentation tab and the invisible parts

    WebFrame {
        id: webFrame
        x: 0
        y: topLine.height
        width: parent.width
        height: parent.height - y
        visible: WebcamGlobal.currentActiveTab === Ek.DocsTab
    }

    KeyShortcuts {
        id: keyHandler
        focus: true
    }
    Dialog {
        id: dialog
        objectName: "dialog"
        z: 5000
        reachableItem: captureControls.zeitRaffe.running ? captureControls.zeitRaffe.startButton : null
    }
    ToolTip {
        id: toolTip
        root: appWindow
        z: 6000
    }
    // Sees every press first and passes it on: any press but one on the timeline's Delete
    // button disarms a deletion waiting for its confirmation, and a press outside the number
    // field that has the keys gives them back to the shortcuts.
    MouseArea {
        id: pressWatch
        objectName: "pressWatch"
        anchors.fill: parent
        z: 7000
        acceptedButtons: Qt.AllButtons
        onPressed: function(event) {
            event.accepted = false
            if (FramesModel.deletionConfirmed && !timelineBox.onDeleteButton(pressWatch, event.x, event.y))
                FramesModel.deletionConfirmed = false
            var field = appWindow.Window.activeFocusItem
            if (field && field.objectName === "numberFieldInput"
                    && !field.contains(field.mapFromItem(pressWatch, event.x, event.y)))
                keyHandler.forceActiveFocus()
        }
    }
}
