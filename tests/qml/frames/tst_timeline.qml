import QtQuick
import QtTest
import Ek 1.0

// The real root's timeline over a 20-frame project.
TestCase {
    id: test
    name: "Timeline"
    when: windowShown
    property var timeline: null
    property var list: null

    function grab(name) {
        wait(50)
        verify(fixture.grab(timeline, "timeline-" + name + ".png"))
    }
    function card(i) {
        list.positionViewAtIndex(i, ListView.Contain)
        wait(0)
        return list.itemAtIndex(i)
    }

    function idle() {
        tryCompare(FramesModel, "threading", false)
        tryCompare(FramesModel, "currentAction", Ek.ActNoAction)
    }
    function reset(frames) {
        idle()
        FramesModel.clear()
        for (var i = 0; i < frames.length; ++i)
            FramesModel.appendFrame(frames[i], false, -1)
        tryCompare(list, "count", frames.length)
        idle()
    }
    function plain(n) {
        var frames = []
        for (var i = 0; i < n; ++i)
            frames.push({})
        return frames
    }

    function initTestCase() {
        fixture.showWindow(1280, 800)
        timeline = findChild(mainRoot, "timelineBox")
        verify(timeline)
        list = timeline.list
        WebcamGlobal.mainTabsState = "captureUIisOn"
    }
    function init() {
        FramesModel.stop()
        fixture.setProjectLoaded(true)
        fixture.setModelLoaded(true)
        reset(plain(20))
        FramesModel.dismiss()
        tryCompare(FramesModel, "selectedCount", 0)
        FramesModel.currentIndex = 0
        FramesModel.deletionConfirmed = false
        WebcamGlobal.timelineInteractive = true
    }
    function cleanupTestCase() {
        idle()
        FramesModel.clear()
        fixture.setProjectLoaded(false)
    }

    function test_clickSelection() {
        mouseClick(card(3))
        compare(FramesModel.currentIndex, 3)
        compare(FramesModel.selectedCount, 0)
        mouseClick(card(5), 10, 10, Qt.LeftButton, Qt.ControlModifier)
        mouseClick(card(7), 10, 10, Qt.LeftButton, Qt.ControlModifier)
        compare(FramesModel.selectedCount, 2)
        compare(FramesModel.currentIndex, 3)
        grab("ctrl-selection")
        mouseClick(card(7), 10, 10, Qt.LeftButton, Qt.ControlModifier)
        compare(FramesModel.selectedCount, 1)
        FramesModel.dismiss()
        tryCompare(FramesModel, "selectedCount", 0)
        mouseClick(card(8), 10, 10, Qt.LeftButton, Qt.ShiftModifier)
        compare(FramesModel.selectedCount, 6)
        verify(card(3).selected && card(8).selected && !card(9).selected)
        compare(card(8).selected, true)
        grab("shift-selection")
    }

    // The keyboard shortcuts still work on the frame just clicked.
    function test_keysAfterClick() {
        mouseClick(card(3))
        compare(FramesModel.currentIndex, 3)
        fixture.key(Qt.Key_Delete)
        compare(FramesModel.deletionConfirmed, true)
        fixture.key(Qt.Key_Delete)
        tryCompare(FramesModel, "framesCount", 19)
    }

    function test_altDragMovesFrame() {
        var guid = FramesModel.get(1).guid
        var from = card(1), to = card(4)
        var sel = findChild(timeline, "areaSelector")
        WebcamGlobal.timelineInteractive = false
        var p1 = from.mapToItem(sel, from.width / 2, 60), p2 = to.mapToItem(sel, to.width / 2, 60)
        mousePress(sel, p1.x, p1.y, Qt.LeftButton)
        mouseMove(sel, (p1.x + p2.x) / 2, p1.y)
        mouseMove(sel, p2.x, p2.y)
        grab("alt-drag")
        mouseRelease(sel, p2.x, p2.y, Qt.LeftButton)
        idle()
        var at = -1
        for (var i = 0; i < 20; ++i)
            if (FramesModel.get(i).guid === guid) at = i
        verify(at > 1)
        FramesModel.undo()
        compare(FramesModel.get(1).guid, guid)
    }

    function test_bandSelectsRange() {
        var sel = findChild(timeline, "areaSelector")
        var a = card(2), b = card(5)
        var p1 = a.mapToItem(sel, a.width / 2, 60), p2 = b.mapToItem(sel, b.width / 2, 60)
        mousePress(sel, p1.x, p1.y, Qt.MiddleButton)
        mouseMove(sel, p2.x, p2.y)
        mouseRelease(sel, p2.x, p2.y, Qt.MiddleButton)
        compare(FramesModel.selectedCount, 4)
        // Released over the card it started on: nothing.
        FramesModel.dismiss()
        tryCompare(FramesModel, "selectedCount", 0)
        mousePress(sel, p1.x, p1.y, Qt.MiddleButton)
        mouseRelease(sel, p1.x + 2, p1.y, Qt.MiddleButton)
        compare(FramesModel.selectedCount, 0)
    }

    function test_deleteArming() {
        var button = findChild(timeline, "deleteButton")
        WebcamGlobal.timelineDeleteFrames()
        compare(FramesModel.deletionConfirmed, true)
        compare(button.confirmState, true)
        compare(FramesModel.framesCount, 20)
        grab("delete-armed")
        FramesModel.deletionConfirmed = false
        WebcamGlobal.timelineDeleteFrames()
        WebcamGlobal.timelineDeleteFrames()
        tryCompare(FramesModel, "framesCount", 19)
    }

    function test_rangeMarkersAndAutoMaximize() {
        WebcamGlobal.mainTabsState = "timingUIisOn"
        tryCompare(WebcamGlobal, "montageMode", true)
        FramesModel.timelineRangeStart = 4
        FramesModel.timelineRangeEnd = 9
        compare(findChild(card(5), "rangeMarkers").visible, true)
        compare(findChild(card(12), "rangeMarkers").visible, false)
        verify(findChild(timeline, "rangePanel").visible)
        grab("range-markers")
        WebcamGlobal.maximizeRange()
        compare(FramesModel.timelineRangeStart, 0)
        compare(FramesModel.timelineRangeEnd, 19)
        FramesModel.autoMaximizeRange = true
        FramesModel.appendFrame({}, false, -1)
        tryCompare(FramesModel, "timelineRangeEnd", 20)
        grab("auto-maximised")
        WebcamGlobal.mainTabsState = "captureUIisOn"
    }

    function test_rulerSteps_data() {
        return [
            { tag: "w 150", frames: 3, width: 300, step: 1 },
            { tag: "w 15", frames: 21, width: 300, step: 2 },
            { tag: "w 6", frames: 51, width: 300, step: 5 },
            { tag: "w 0.6", frames: 1001, width: 600, step: 75 },
            { tag: "one frame", frames: 1, width: 300, step: 1 }
        ]
    }
    function test_rulerSteps(data) {
        var bar = timeline.ruler
        compare(bar.stepFor(data.width / Math.max(1, data.frames - 1)), data.step)
        reset(plain(data.frames))
        // The ruler counts the cards once the list has laid them out.
        tryCompare(bar, "count", data.frames)
        verify(isFinite(bar.itemWidth))
        compare(bar.rulerStep, bar.stepFor(bar.itemWidth))
        var frame = bar.frameAt(bar.width / 2)
        verify(frame >= 0 && frame < data.frames)
        if (data.frames === 20 || data.frames === 21)
            grab("ruler")
    }

    function test_staticBrackets() {
        // Same captured picture in frames 3..5: one run of identical frames.
        var pic = fixture.makeFile("a.jpg")
        var frames = []
        for (var i = 0; i < 20; ++i)
            frames.push({ capFull: (i >= 3 && i <= 5) ? pic : fixture.makeFile("b" + i + ".jpg") })
        reset(frames)
        FramesModel.timelineChanged()
        wait(0)
        idle()
        grab("static-brackets")
        var marks = []
        for (var j = 0; j < 20; ++j)
            marks.push(card(j).staticValue)
        compare(marks[3], 0)
        compare(marks[5], 2)
        // Whatever the search found is drawn: the bracket shows for 0, 1 and 2 only.
        for (var k = 0; k < 20; ++k)
            compare(findChild(card(k), "staticBracket").visible, marks[k] >= 0 && marks[k] <= 2)
    }

    function test_doubleDecker() {
        var toggle = findChild(timeline, "rowToggle")
        FramesModel.doubleDecker = true
        var h = card(0).children[0].height
        mouseClick(toggle)
        compare(FramesModel.doubleDecker, false)
        compare(MainWindow.getSetting("doubleDecker", true), false)
        verify(card(0).children[0].height < h)
        grab("single-decker")
        mouseClick(toggle)
        compare(FramesModel.doubleDecker, true)
        grab("double-decker")
    }

    function test_emptyFrameAfterCurrent() {
        FramesModel.currentIndex = 4
        var guid5 = FramesModel.get(5).guid
        findChild(timeline, "emptyFrameButton").buttonClick()
        compare(FramesModel.framesCount, 21)
        compare(FramesModel.get(6).guid, guid5)
    }
}
