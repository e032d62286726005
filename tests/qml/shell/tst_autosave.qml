import QtQuick
import QtTest
import "qrc:/"

Item {
    Autosave { id: autosave; projectLoaded: true; interval: 60 }
    SignalSpy { id: saves; target: WebcamGlobal; signalName: "autosave" }

    TestCase {
        name: "Autosave"

        function init() {
            fixture.clearLog()
            saves.clear()
            MainWindow.performAutosave = true
            MainWindow.pauseAutosave = false
        }
        function cleanup() {
            MainWindow.pauseAutosave = true
            WebcamGlobal.projectChanged = false
        }

        function test_unchangedProjectPausesItself() {
            WebcamGlobal.projectChanged = false
            verify(autosave.running)
            tryCompare(MainWindow, "pauseAutosave", true)
            verify(!autosave.running)
            wait(200)
            compare(fixture.logCount("Project has not been changed. No need to save"), 1)
            compare(saves.count, 0)
        }

        function test_changedProjectSaves() {
            WebcamGlobal.projectChanged = true
            saves.wait(1000)
            verify(autosave.running)
            compare(MainWindow.pauseAutosave, false)
            compare(fixture.logCount("Project has not been changed. No need to save"), 0)
        }

        function test_noProjectNothing() {
            autosave.projectLoaded = false
            WebcamGlobal.projectChanged = false
            wait(200)
            compare(saves.count, 0)
            compare(MainWindow.pauseAutosave, false)
            autosave.projectLoaded = true
        }
    }
}
