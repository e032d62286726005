import QtQuick
import Ek 1.0

// Holds the keyboard focus of its window and turns key presses into commands.
Item {
    id: keyHandler
    // The root of the main window, or null in a sub-window, whose root (also `appWindow`) only
    // offers toggleFullscreen().
    readonly property var shell: typeof SubWindow === "undefined" ? appWindow : null
    // The window this handler holds the keys of.
    readonly property var hostWindow: shell ? MainWindow : SubWindow
    readonly property bool robotRunning: MainWindow.currentRobotJob !== Ek.NoJob
    readonly property bool progressIdle: MainWindow.progressTotal === 0 && MainWindow.progressCurrent === 0

    // Capture, or the deletion that waits for its confirmation: Return deletes what a second
    // Delete would, the selection or, without one, the current frame.
    function onReturn() {
        if (FramesModel.deletionConfirmed) {
            WebcamGlobal.globalDismiss()
            WebcamGlobal.timelineDeleteFrames()
        } else if (MainWindow.projectLoaded && WebcamGlobal.capturingInprogress === -1 && WebcamGlobal.connected) {
            WebcamGlobal.doCaptureFrame()
        } else {
            WebcamGlobal.accessToUnavailFeature(Ek.CameraCapture)
        }
    }
    // Only Delete itself and the keys that confirm it keep a deletion armed.
    function keepsDeletionArmed(event) {
        if (MainWindow.qmlDialogVisible)
            return false
        if (event.modifiers & Qt.KeypadModifier)
            return event.key === Qt.Key_Enter || event.key === Qt.Key_Return
        var plain = (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.ShiftModifier | Qt.MetaModifier)) === 0
        return plain && (event.key === Qt.Key_Delete || event.key === Qt.Key_Return)
    }
    // The time-lapse of the main window's capture pane.
    function toggleZeitRaffer() {
        if (shell)
            shell.capturePane.toggleZeitRaffer()
        else
            console.debug("KeyShortcuts: no capture pane in this window")
    }
    function dialogKey(event) {
        switch (event.key) {
        case Qt.Key_Escape:
            if (robotRunning) {
                MainWindow.appendMessage(Ek.FileMessage, Ek.Warning, qsTr("OrvanRobot is running. Cannot close dialog"))
            } else if (progressIdle) {
                WebcamGlobal.globalDismiss()
                MainWindow.qmlDialogUrl = ""
            }
            break
        case Qt.Key_Return:
            if (!robotRunning && progressIdle) {
                WebcamGlobal.globalConfirm()
                MainWindow.qmlDialogUrl = ""
            }
            break
        case Qt.Key_Tab:
        case Qt.Key_Left:
        case Qt.Key_Right:
            if (!event.isAutoRepeat)
                WebcamGlobal.tab()
            break
        }
    }
    function keypadKey(event) {
        var names = {}
        names[Qt.Key_NumLock] = "NL"; names[Qt.Key_Slash] = "Slash"; names[Qt.Key_Asterisk] = "Multiply"
        names[Qt.Key_Minus] = "Minus"; names[Qt.Key_Plus] = "Plus"
        names[Qt.Key_7] = "7"; names[Qt.Key_8] = "8"; names[Qt.Key_9] = "9"
        names[Qt.Key_4] = "4"; names[Qt.Key_5] = "5"; names[Qt.Key_6] = "6"
        names[Qt.Key_1] = "1"; names[Qt.Key_2] = "2"; names[Qt.Key_3] = "3"; names[Qt.Key_0] = "0"
        names[Qt.Key_Delete] = "Del"
        names[Qt.Key_Home] = "7"; names[Qt.Key_End] = "1"; names[Qt.Key_PageUp] = "9"; names[Qt.Key_PageDown] = "3"
        if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
            console.debug(event.key === Qt.Key_Enter ? "Numpad:Enter" : "Numpad:Return")
            onReturn()
        } else if (names[event.key] !== undefined) {
            console.debug("Numpad:" + names[event.key])
        }
    }
    function stepKey(event, forward) {
        if (event.isAutoRepeat)
            return
        if (WebcamGlobal.currentActiveTab === Ek.VideoTab) {
            if (forward)
                WebcamGlobal.videoPlayerStepRight()
            else
                WebcamGlobal.videoPlayerStepLeft()
            return
        }
        if (event.modifiers & Qt.ShiftModifier)
            WebcamGlobal.timelineSelectFrame()
        if (forward)
            WebcamGlobal.timelineNextFrame()
        else
            WebcamGlobal.timelinePrevFrame()
    }
    function mainKey(event) {
        var key = event.key
        var ctrl = (event.modifiers & Qt.ControlModifier) !== 0
        var plain = (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.ShiftModifier | Qt.MetaModifier)) === 0
        var tab = WebcamGlobal.currentActiveTab
        if ((key === Qt.Key_Return || key === Qt.Key_Enter) && ctrl) {
            if (FramesModel.flipFlopRunning)
                MainWindow.appendMessage(Ek.ZeitRafferMessage, Ek.Warning,
                                         qsTr("Cannot enable Time-lapse photography tool. Flip-Flop is running"))
            else
                toggleZeitRaffer()
            return
        }
        if (key === Qt.Key_Return && plain) { onReturn(); return }
        if (key === Qt.Key_Alt) { WebcamGlobal.timelineInteractive = false; return }
        if (key === Qt.Key_Enter && plain) { MainWindow.qmlDialogUrl = ""; return }
        if (ctrl) {
            switch (key) {
            case Qt.Key_D: WebcamGlobal.timelineFrameDuplicate(); return
            case Qt.Key_S: WebcamGlobal.saveProject(); return
            case Qt.Key_A: FramesModel.selectAll(); return
            case Qt.Key_N: WebcamGlobal.projectCreateNew(); return
            case Qt.Key_W: if (shell) shell.previewWindow(); return
            case Qt.Key_O: if (shell) shell.openProject(); return
            case Qt.Key_Z: FramesModel.undo(); return
            case Qt.Key_Y: FramesModel.redo(); return
            case Qt.Key_Q: MainWindow.quit(); return
            }
        }
        switch (key) {
        case Qt.Key_P: if (shell) shell.propertiesBox(); return
        case Qt.Key_Escape:
            if (hostWindow.isFullscreen)
                hostWindow.normal()
            WebcamGlobal.globalDismiss()
            WebcamGlobal.timelineDismiss()
            return
        case Qt.Key_F1:
            if (!MainWindow.isLisk)
                WebcamGlobal.mainTabsState = "docsUIisOn"
            return
        case Qt.Key_F3:
            if (tab !== Ek.DocsTab && shell)
                shell.lastProjects()
            return
        case Qt.Key_F5:
            if (tab === Ek.CaptureTab) {
                if (WebcamGlobal.connected) {
                    if (shell)
                        shell.camReconnectConfirmBox()
                } else {
                    WebcamGlobal.capturingDeviceConnect()
                }
            } else if (tab === Ek.DocsTab) {
                WebcamGlobal.webPaneReload()
            }
            return
        case Qt.Key_F6:
            if (tab === Ek.DocsTab)
                WebcamGlobal.webPaneExpand()
            else if (shell)
                shell.switchLayout("maximized")
            return
        case Qt.Key_F11: appWindow.toggleFullscreen(); return
        case Qt.Key_F12:
            if (shell)
                shell.propertiesBox()
            FramesModel.layoutChanged()
            return
        case Qt.Key_Insert: WebcamGlobal.timelineSelectFrame(); return
        case Qt.Key_Delete: WebcamGlobal.timelineDeleteFrames(); return
        case Qt.Key_End: WebcamGlobal.timelineGotoEnd(); return
        case Qt.Key_Home: WebcamGlobal.timelineGotoStart(); return
        case Qt.Key_Left: stepKey(event, false); return
        case Qt.Key_Right: stepKey(event, true); return
        case Qt.Key_Space:
            if (tab === Ek.VideoTab) {
                WebcamGlobal.togglePlayerPlayPause()
            } else if (tab === Ek.TimingTab) {
                if (FramesModel.playing)
                    FramesModel.stop()
                else
                    FramesModel.play()
            }
            return
        case Qt.Key_Backspace:
            if (tab === Ek.DocsTab)
                WebcamGlobal.webPaneGoBack()
            return
        case Qt.Key_MediaPlay: WebcamGlobal.key_MediaPlay(); return
        case Qt.Key_MediaPause: WebcamGlobal.key_MediaPause(); return
        case Qt.Key_MediaTogglePlayPause: WebcamGlobal.key_MediaTogglePlayPause(); return
        case Qt.Key_MediaStop: WebcamGlobal.key_MediaStop(); return
        case Qt.Key_MediaRecord: WebcamGlobal.key_MediaRecord(); return
        case Qt.Key_MediaNext: WebcamGlobal.key_MediaNext(); return
        case Qt.Key_MediaPrevious: WebcamGlobal.key_MediaPrevious(); return
        }
    }

    focus: true
    Keys.onPressed: function(event) {
        if (FramesModel.deletionConfirmed && !keepsDeletionArmed(event))
            FramesModel.deletionConfirmed = false
        if (MainWindow.qmlDialogVisible)
            dialogKey(event)
        else if (event.modifiers & Qt.KeypadModifier)
            keypadKey(event)
        else
            mainKey(event)
        event.accepted = true
    }
    Keys.onReleased: function(event) {
        if (!WebcamGlobal.timelineInteractive)
            WebcamGlobal.timelineInteractive = true
    }
}
