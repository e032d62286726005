import QtQuick
import Ek 1.0

// Asks to save the project before the pending quit, open or new project.
ConfirmDialog {
    objectName: "saveConfirmDialog"
    text: qsTr("Save project?")

    onButtonConfirmed: {
        MainWindow.qmlDialogUrl = ""
        // The pending action runs once the project is saved.
        appWindow.saveProject(Ek.SaveProject)
    }
    onButtonCanceled: {
        MainWindow.qmlDialogUrl = ""
        var action = WebcamGlobal.afterConfirmAction
        WebcamGlobal.afterConfirmAction = Ek.NoAfterConfirmAction
        switch (action) {
        case Ek.QuitAfterConfirm:
            MainWindow.quit(true)
            break
        case Ek.OpenProjectAfterConfirm:
            MainWindow.allowQuietExit = true
            appWindow.openProject(WebcamGlobal.openProjectAfterConfirmPath)
            break
        case Ek.CreateProjectAfterConfirm:
            MainWindow.allowQuietExit = true
            appWindow.createNewProject()
            break
        default:
            break
        }
    }
}
