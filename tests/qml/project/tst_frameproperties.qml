import QtQuick
import QtTest
import Ek 1.0

// The frame information dialog over the current frame of a real project.
TestCase {
    name: "FramePropertiesDialog"

    SignalSpy { id: pausedSpy; target: WebcamGlobal; signalName: "pausedChanged" }

    function openDialog() {
        MainWindow.qmlDialogUrl = "FramePropertiesDialog.qml"
        var item = null
        tryVerify(function() { item = findChild(mainRoot, "framePropertiesDialog"); return item !== null }, 5000)
        tryCompare(item, "loading", false)
        return item
    }

    function initTestCase() {
        MainWindow.allowQuietExit = true
        fixture.answerFile(fixture.makeDir() + "/frames.orvx")
        mainRoot.createNewProject()
        tryCompare(MainWindow, "projName", "frames")
        verify(fixture.writeImage(MainWindow.capFullDirPath + "cap.jpg", 64, 48))
        verify(fixture.writeImage(MainWindow.capTumbDirPath + "cap_t.jpg", 16, 12))
        verify(fixture.writeImage(MainWindow.refFullDirPath + "ref.png", 32, 24))
        verify(fixture.writeImage(MainWindow.refTumbDirPath + "ref_t.png", 16, 12))
    }
    function cleanup() {
        MainWindow.qmlDialogUrl = ""
        tryVerify(function() { return findChild(mainRoot, "framePropertiesDialog") === null }, 5000)
        FramesModel.clear()
        fixture.setReducedEdition(false)
    }

    function frame(capMissing, withCap, withRef) {
        return { capFull: withCap ? "cap.jpg" : "", capTumb: withCap ? "cap_t.jpg" : "",
                 gotCapImage: withCap, capfullmissing: capMissing,
                 refFull: withRef ? "ref.png" : "", refTumb: withRef ? "ref_t.png" : "",
                 gotRefImage: withRef, reffullmissing: false }
    }

    function test_entries_data() {
        return [
            { tag: "captured and reference", f: frame(false, true, true), reduced: false,
              names: ["cap.jpg", "ref.png"], widths: [64, 32] },
            { tag: "reduced edition shows no reference", f: frame(false, true, true), reduced: true,
              names: ["cap.jpg"], widths: [64] },
            { tag: "captured file missing", f: frame(true, true, true), reduced: false,
              names: ["Image is missing", "ref.png"], widths: [undefined, 32] },
            { tag: "reference only", f: frame(false, false, true), reduced: false,
              names: ["ref.png"], widths: [32] },
            { tag: "no images", f: frame(false, false, false), reduced: false, names: [], widths: [] }
        ]
    }
    function test_entries(data) {
        fixture.setReducedEdition(data.reduced)
        FramesModel.appendFrame(data.f)
        FramesModel.currentIndex = 0
        FramesModel.setValue(0, Ek.CapFullMissing, data.f.capfullmissing)
        compare(FramesModel.get(0).gotCapImage, data.f.gotCapImage)
        pausedSpy.clear()
        var dialog = openDialog()
        // The live picture pauses while the list loads and runs again after it.
        verify(pausedSpy.count >= 2)
        compare(WebcamGlobal.paused, false)
        compare(dialog.entries.count, data.names.length)
        for (var k = 0; k < data.names.length; ++k) {
            compare(dialog.entries.get(k).name, data.names[k])
            if (data.widths[k] !== undefined)
                compare(dialog.entries.get(k).imageWidth, data.widths[k])
        }
        if (data.names[0] === "Image is missing") {
            compare(dialog.entries.get(0).path, "")
            compare(dialog.entries.get(0).icon, "images/erro_big.png")
        } else if (data.names.length > 0) {
            verify(dialog.entries.get(0).icon.indexOf(MainWindow.capTumbDirPath) > 0
                   || dialog.entries.get(0).icon.indexOf(MainWindow.refTumbDirPath) > 0)
        }
        var empty = findChild(dialog, "emptyListMessage")
        compare(empty.parent.visible, data.names.length === 0)
        compare(empty.text, "No data")
    }

    function test_reloadButton() {
        FramesModel.appendFrame(frame(false, false, true))
        FramesModel.currentIndex = 0
        var dialog = openDialog()
        compare(dialog.entries.count, 1)
        FramesModel.modifyFrame(frame(false, true, true), 0, false)
        mouseClick(findChild(dialog, "reloadButton"))
        tryCompare(dialog, "loading", false)
        compare(dialog.entries.count, 2)
        compare(dialog.entries.get(0).name, "cap.jpg")
        // Entries show their full path and cannot be deleted.
        dialog.list.forceLayout()
        var item = dialog.list.itemAtIndex(0)
        verify(item.showFullPath)
        verify(!findChild(item, "deleteButton").visible)
    }
}
