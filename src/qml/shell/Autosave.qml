import QtQuick

// Saves a changed project every autosaveDelay ms; an unchanged one pauses the autosave until
// the project changes again.
Timer {
    property bool projectLoaded: MainWindow.projectLoaded

    interval: MainWindow.autosaveDelay
    repeat: true
    triggeredOnStart: false
    running: MainWindow.performAutosave && !MainWindow.pauseAutosave
    onTriggered: {
        if (!projectLoaded)
            return
        if (WebcamGlobal.projectChanged) {
            WebcamGlobal.autosave()
        } else {
            console.debug("Project has not been changed. No need to save")
            MainWindow.pauseAutosave = true
        }
    }
}
