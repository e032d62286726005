import QtQuick
import QtTest
import Ek 1.0

// The save confirmation shown by the root when the main window asks before leaving a changed project.
TestCase {
    name: "SaveConfirmDialog"

    property string first: ""
    property string second: ""

    function newProject(name) {
        MainWindow.allowQuietExit = true
        fixture.answerFile(fixture.makeDir() + "/" + name + ".orvx")
        mainRoot.createNewProject()
        tryCompare(MainWindow, "projName", name)
        tryCompare(MainWindow, "projectLoaded", true)
        return MainWindow.projPath
    }
    function confirmDialog() {
        var item = null
        tryVerify(function() { item = findChild(mainRoot, "saveConfirmDialog"); return item !== null }, 5000)
        compare(item.text, "Save project?")
        return item
    }
    function answer(dialog, text) {
        var buttons = []
        var found = null
        function walk(node) {
            for (var k = 0; k < node.children.length; ++k) {
                var child = node.children[k]
                if (child.buttonClick !== undefined && child.text === text)
                    found = child
                walk(child)
            }
        }
        walk(dialog)
        verify(found !== null, text)
        mouseClick(found)
    }
    function changeProject() {
        WebcamGlobal.movieTitle = "changed " + Math.random()
        WebcamGlobal.changed()
        tryCompare(MainWindow, "allowQuietExit", false)
    }

    function initTestCase() {
        second = newProject("target")
        first = newProject("source")
    }
    function cleanup() {
        MainWindow.qmlDialogUrl = ""
        tryVerify(function() { return findChild(mainRoot, "saveConfirmDialog") === null }, 5000)
        WebcamGlobal.afterConfirmAction = Ek.NoAfterConfirmAction
    }

    function test_saveThenPendingOpen() {
        if (MainWindow.projPath !== first)
            mainRoot.openProject(first)
        tryCompare(MainWindow, "projPath", first)
        changeProject()
        mainRoot.openProject(second)
        compare(WebcamGlobal.afterConfirmAction, Ek.OpenProjectAfterConfirm)
        compare(MainWindow.projPath, first)
        answer(confirmDialog(), "Save")
        compare(MainWindow.qmlDialogUrl, "")
        // Saved, then the pending project opens.
        tryCompare(MainWindow, "projPath", second, 10000)
        tryCompare(MainWindow, "projectLoaded", true)
        tryCompare(MainWindow, "currentThreadOperation", Ek.ONoOperation, 10000)
        compare(WebcamGlobal.afterConfirmAction, Ek.NoAfterConfirmAction)
    }

    function test_discardThenPendingOpen() {
        mainRoot.openProject(first)
        tryCompare(MainWindow, "projPath", first, 10000)
        tryCompare(MainWindow, "currentThreadOperation", Ek.ONoOperation, 10000)
        changeProject()
        var title = WebcamGlobal.movieTitle
        mainRoot.openProject(second)
        answer(confirmDialog(), "Don't save")
        compare(MainWindow.qmlDialogUrl, "")
        compare(WebcamGlobal.afterConfirmAction, Ek.NoAfterConfirmAction)
        tryCompare(MainWindow, "projPath", second, 10000)
        tryCompare(MainWindow, "currentThreadOperation", Ek.ONoOperation, 10000)
        // The change was not saved into the first project.
        mainRoot.openProject(first)
        tryCompare(MainWindow, "projPath", first, 10000)
        tryCompare(MainWindow, "currentThreadOperation", Ek.ONoOperation, 10000)
        verify(WebcamGlobal.movieTitle !== title)
    }

    function test_saveBeforeNewProject() {
        changeProject()
        var before = MainWindow.projPath
        mainRoot.createNewProject()
        compare(WebcamGlobal.afterConfirmAction, Ek.CreateProjectAfterConfirm)
        var path = fixture.makeDir() + "/created.orvx"
        fixture.answerFile(path)
        answer(confirmDialog(), "Don't save")
        tryCompare(MainWindow, "projName", "created")
        verify(MainWindow.projPath !== before)
    }

    // Last: the quit answer leaves the window closing.
    function test_zquit() {
        changeProject()
        MainWindow.quit(false)
        compare(WebcamGlobal.afterConfirmAction, Ek.QuitAfterConfirm)
        WebcamGlobal.paused = false
        answer(confirmDialog(), "Don't save")
        compare(MainWindow.qmlDialogUrl, "")
        // The forced quit went through: quiet exit allowed and the live picture paused.
        tryVerify(function() { return MainWindow.allowQuietExit && WebcamGlobal.paused })
    }
}
