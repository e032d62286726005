import QtQuick
import QtTest
import Ek 1.0

// The project dialogs, opened in the real root's dialog host and driven through their buttons.
TestCase {
    id: suite
    name: "ProjectDialogs"

    SignalSpy { id: autosaved; target: WebcamGlobal; signalName: "autosave" }
    SignalSpy { id: cleanup; target: WebcamGlobal; signalName: "saveAndCleanup" }
    SignalSpy { id: globalSaved; target: WebcamGlobal; signalName: "globalSave" }

    property string projectA: ""
    property string projectB: ""

    function openDialog(file, objectName) {
        MainWindow.qmlDialogUrl = file
        var item = null
        tryVerify(function() { item = findChild(mainRoot, objectName); return item !== null }, 5000)
        tryCompare(item, "visible", true)
        return item
    }
    function closeDialog() {
        MainWindow.qmlDialogUrl = ""
        tryVerify(function() { return findChild(mainRoot, "propertiesDialog") === null
                               && findChild(mainRoot, "lastProjectsDialog") === null
                               && findChild(mainRoot, "framePropertiesDialog") === null
                               && findChild(mainRoot, "saveConfirmDialog") === null }, 5000)
    }
    function button(dialog, objectName) {
        var b = findChild(dialog, objectName)
        verify(b !== null, objectName)
        return b
    }
    function newProject(name) {
        var path = fixture.makeDir() + "/" + name + ".orvx"
        MainWindow.allowQuietExit = true
        fixture.answerFile(path)
        mainRoot.createNewProject()
        tryCompare(MainWindow, "projectLoaded", true)
        tryCompare(MainWindow, "projName", name)
        return MainWindow.projPath
    }

    function initTestCase() {
        projectB = newProject("second")
        projectA = newProject("first")
    }
    function cleanup() {
        closeDialog()
        fixture.setReducedEdition(false)
        WebcamGlobal.afterConfirmAction = Ek.NoAfterConfirmAction
    }

    // ---- properties

    function test_propertiesHeights_data() {
        return [ { tag: "full edition", reduced: false, height: 480 },
                 { tag: "reduced edition", reduced: true, height: 420 } ]
    }
    function test_propertiesHeights(data) {
        fixture.setReducedEdition(data.reduced)
        var dialog = openDialog("PropertiesDialog.qml", "propertiesDialog")
        compare(dialog.height, data.height)
        compare(dialog.width, findChild(dialog, "aboutDialog").width)
        // The autosave, lightbox and cleanup rows exist only in the full editions.
        compare(button(dialog, "cleanupButton").parent.visible, !data.reduced)
        compare(button(dialog, "autosaveCheck").parent.visible, !data.reduced)
        compare(findChild(dialog, "deviceSwitch").visible, !data.reduced)
        autosaved.clear()
        mouseClick(button(dialog, "saveAndCloseButton"))
        compare(MainWindow.qmlDialogUrl, "")
        compare(autosaved.count, data.reduced ? 0 : 1)
    }

    function test_propertiesTextsCommitOnSave() {
        WebcamGlobal.authorSurname = "Old"
        var dialog = openDialog("PropertiesDialog.qml", "propertiesDialog")
        dialog.tabs.showTab(1)
        var surname = findChild(dialog, "field_authorSurname")
        var title = findChild(dialog, "field_movieTitle")
        compare(surname.text, "Old")
        surname.field.textField.text = "New"
        surname.field.textField.textEdited()
        title.field.textField.text = "Movie"
        title.field.textField.textEdited()
        verify(!surname.saved && !title.saved)
        compare(WebcamGlobal.authorSurname, "Old")
        // An Escape in one field commits every field of the dialog.
        globalSaved.clear()
        surname.dismissed()
        verify(globalSaved.count >= 1)
        compare(WebcamGlobal.authorSurname, "New")
        compare(WebcamGlobal.movieTitle, "Movie")
        verify(surname.saved && title.saved)
        title.field.textField.text = "Other"
        title.field.textField.textEdited()
        mouseClick(button(dialog, "saveAndCloseButton"))
        compare(WebcamGlobal.movieTitle, "Other")
        WebcamGlobal.movieTitle = ""
        WebcamGlobal.authorSurname = ""
    }

    function test_propertiesClearButtonArms() {
        WebcamGlobal.movieScene = "Scene 4"
        var dialog = openDialog("PropertiesDialog.qml", "propertiesDialog")
        dialog.tabs.showTab(1)
        var scene = findChild(dialog, "field_movieScene")
        var clear = findChild(scene, "clearButton")
        mouseClick(clear)
        compare(scene.text, "Scene 4")
        mouseClick(clear, clear.width / 2, clear.height / 2, Qt.RightButton)
        verify(!scene.armed)
        mouseClick(clear)
        mouseClick(clear)
        compare(scene.text, "")
        mouseClick(button(dialog, "saveAndCloseButton"))
        compare(WebcamGlobal.movieScene, "")
    }

    function test_propertiesSettings() {
        var dialog = openDialog("PropertiesDialog.qml", "propertiesDialog")
        var locale = MainWindow.localeName
        mouseClick(button(dialog, "russianCheck"))
        compare(MainWindow.localeName, "ru_RU")
        mouseClick(button(dialog, "englishCheck"))
        compare(MainWindow.localeName, "en_US")
        verify(!button(dialog, "russianCheck").checked)
        MainWindow.localeName = locale

        var lightbox = MainWindow.lightboxMode
        mouseClick(button(dialog, "lightboxPictureCheck"))
        compare(MainWindow.lightboxMode, Ek.LightboxModePicture)
        mouseClick(button(dialog, "lightboxColorCheck"))
        compare(MainWindow.lightboxMode, Ek.LightboxModeColor)
        MainWindow.lightboxMode = lightbox

        var tips = WebcamGlobal.showToolTips
        mouseClick(button(dialog, "tooltipsCheck"))
        compare(WebcamGlobal.showToolTips, !tips)
        WebcamGlobal.showToolTips = tips

        cleanup.clear()
        verify(button(dialog, "cleanupButton").enabled)
        mouseClick(button(dialog, "cleanupButton"))
        compare(cleanup.count, 1)
        tryCompare(MainWindow, "currentThreadOperation", Ek.ONoOperation, 10000)
    }

    function buttonWithText(item, text) {
        for (var k = 0; k < item.children.length; ++k) {
            var child = item.children[k]
            if (child.text === text && child.buttonClick !== undefined)
                return child
            var found = buttonWithText(child, text)
            if (found)
                return found
        }
        return null
    }
    SignalSpy { id: deviceReloads; target: WebcamGlobal; signalName: "reloadCapturingDevice" }

    // A device choice is stored, saves and closes the dialog, and the root loads that device.
    function test_propertiesDeviceSwitch_data() {
        return [ { tag: "webcams", from: Ek.CapturingDeviceCanonEOS, text: "Webcameras",
                   device: Ek.CapturingDeviceWebcam },
                 { tag: "DSLR cameras", from: Ek.CapturingDeviceWebcam, text: "DSLR cameras",
                   device: Ek.CapturingDeviceCanonEOS } ]
    }
    function test_propertiesDeviceSwitch(data) {
        MainWindow.currentCapturingDevice = data.from
        var dialog = openDialog("PropertiesDialog.qml", "propertiesDialog")
        var deviceSwitch = findChild(dialog, "deviceSwitch")
        compare(deviceSwitch.buttons.selectedIndex, data.from === Ek.CapturingDeviceCanonEOS ? 0 : 1)
        autosaved.clear()
        deviceReloads.clear()
        // The buttons take half the switch each once the dialog has its width.
        tryCompare(deviceSwitch.buttons, "width", deviceSwitch.width)
        var choice = buttonWithText(deviceSwitch, data.text)
        verify(!findChild(choice, "label").truncated, "the name fits its half of the row")
        mouseClick(choice)
        compare(Number(MainWindow.getSetting("currentCapturingDevice", 0)), data.device)
        compare(MainWindow.qmlDialogUrl, "")
        compare(autosaved.count, 1)
        compare(deviceReloads.count, 1)
        tryCompare(MainWindow, "currentCapturingDevice", data.device, 5000)
    }

    function test_propertiesStartIndex() {
        WebcamGlobal.needRegenExpolist = false
        var dialog = openDialog("PropertiesDialog.qml", "propertiesDialog")
        dialog.tabs.showTab(1)
        var input = findChild(dialog, "startIndexInput")
        input.value = 12
        input.valueChangedManually()
        compare(FramesModel.startIndex, 12)
        mouseClick(button(dialog, "saveAndCloseButton"))
        verify(WebcamGlobal.needRegenExpolist)
        FramesModel.startIndex = 0
    }

    // ---- recent projects

    function record(name, path, sortkey) {
        return { name: name, path: path, sortkey: sortkey, frames: 3, framesize: "640 x 480",
                 lastModifiedTime: "10:00:00", lastModifiedDate: "01 January, Monday 2026" }
    }
    function fillRecent(count) {
        mainRoot.clearLastProjects()
        for (var k = 0; k < count; ++k)
            MainWindow.setGroupSetting(LastProjectsKey, "p" + k,
                                       record("p" + k, fixture.makeFile("p" + k + ".orvx"), 20260101000000 + k))
    }

    function test_recentListTrimmed_data() {
        return [ { tag: "10 stored", stored: 10, shown: 9 },
                 { tag: "8 stored", stored: 8, shown: 7 },
                 { tag: "3 stored", stored: 3, shown: 3 },
                 { tag: "none", stored: 0, shown: 0 } ]
    }
    function test_recentListTrimmed(data) {
        fillRecent(data.stored)
        var dialog = openDialog("LastProjects.qml", "lastProjectsDialog")
        tryCompare(dialog.list, "count", data.shown)
        for (var k = 0; k < data.shown; ++k)
            compare(mainRoot.lastProjectsModel.get(k).name, "p" + (data.stored - 1 - k))
        var empty = findChild(dialog, "emptyListMessage")
        compare(empty.parent.visible, data.shown === 0)
        compare(empty.text, "No recent projects")
        mainRoot.clearLastProjects()
    }

    function test_recentEntryOpensProject() {
        mainRoot.clearLastProjects()
        MainWindow.setGroupSetting(LastProjectsKey, "first", record("first", projectA, 20260101000001))
        MainWindow.setGroupSetting(LastProjectsKey, "second", record("second", projectB, 20260101000002))
        compare(MainWindow.projPath, projectA)
        var dialog = openDialog("LastProjects.qml", "lastProjectsDialog")
        tryCompare(dialog.list, "count", 2)
        dialog.list.forceLayout()
        var newest = dialog.list.itemAtIndex(0)
        var current = dialog.list.itemAtIndex(1)
        verify(!newest.isCurrent)
        verify(current.isCurrent)
        // The current project's entry is inactive.
        mouseClick(current, 4, 4)
        compare(MainWindow.projPath, projectA)
        MainWindow.allowQuietExit = true
        mouseClick(newest, 4, 4)
        tryCompare(MainWindow, "projPath", projectB, 10000)
        tryCompare(MainWindow, "projectLoaded", true)
        tryCompare(MainWindow, "currentThreadOperation", Ek.ONoOperation, 10000)
        closeDialog()
        var opened = projectB
        projectB = projectA
        projectA = opened
        mainRoot.clearLastProjects()
    }

    function test_recentButtons() {
        fillRecent(2)
        var dialog = openDialog("LastProjects.qml", "lastProjectsDialog")
        // The file dialog is answered with a cancel.
        MainWindow.allowQuietExit = true
        mouseClick(button(dialog, "openProjectButton"))
        compare(MainWindow.qmlDialogUrl, "")
        closeDialog()
        var path = MainWindow.projPath
        dialog = openDialog("LastProjects.qml", "lastProjectsDialog")
        MainWindow.allowQuietExit = true
        var created = fixture.makeDir() + "/fromrecent.orvx"
        fixture.answerFile(created)
        mouseClick(button(dialog, "newProjectButton"))
        compare(MainWindow.qmlDialogUrl, "")
        tryCompare(MainWindow, "projName", "fromrecent")
        verify(MainWindow.projPath !== path)
        projectB = path
        projectA = MainWindow.projPath
        mainRoot.clearLastProjects()
    }

    // ---- the project buttons of the main window's left column

    function test_projectButtons() {
        var recent = findChild(mainRoot, "recentProjectsButton")
        verify(recent !== null)
        compare(recent.width, 42)
        mouseClick(recent)
        compare(MainWindow.qmlDialogUrl, "LastProjects.qml")
    }
}
