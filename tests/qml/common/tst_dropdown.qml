import QtQuick
import QtTest
import "qrc:/"

Item {
    id: page
    width: 500
    height: 400

    OrvanListModel {
        id: entries
        Component.onCompleted: fill()
        function fill() {
            clear()
            append({ name: "One", value: 1, key: "1", comment: "" })
            append({ name: "Two", value: 2, key: "2", comment: "" })
            append({ name: "Three", value: 3, key: "3", comment: "" })
        }
    }
    OrvanListModel { id: empty }

    DropDown2 { id: drop; x: 20; y: 20; listModel: entries; text: "Caption" }
    DropDown2 { id: manualText; x: 20; y: 120; listModel: entries; autoSetValue: false }
    DropDown2 { id: none; x: 250; y: 20; listModel: empty }
    SignalSpy { id: newValue; target: drop; signalName: "newValueSet" }
    SignalSpy { id: changed; target: WebcamGlobal; signalName: "changed" }

    TestCase {
        name: "DropDown2"
        when: windowShown

        function init() {
            newValue.clear()
            changed.clear()
            fixture.clearLog()
        }

        function test_indexRules_data() {
            return [
                { tag: "first", index: 0, current: 0, text: "One", value: 1 },
                { tag: "last", index: 2, current: 2, text: "Three", value: 3 },
                { tag: "equal to count", index: 3, current: 1, text: "Two", value: 2 },
                { tag: "above count", index: 9, current: 1, text: "Two", value: 2 }
            ]
        }
        function test_indexRules(data) {
            drop.setCurrentIndex(1)
            drop.setCurrentIndex(data.index)
            compare(drop.currentIndex, data.current)
            compare(drop.selectedText, data.text)
            compare(drop.selectedValue, data.value)
            compare(drop.currentItem.name, data.text)
        }

        function test_missingEntryDebugText() {
            drop.setCurrentIndex(1)
            drop.setCurrentIndex(-1)
            compare(drop.currentIndex, 1)
            compare(fixture.logCount("setCurrentIndex: tried to access undefined list item -1"), 1)
        }

        function test_autoSetValueOff() {
            manualText.selectedText = "mine"
            manualText.setCurrentIndex(2)
            compare(manualText.selectedText, "mine")
            compare(manualText.selectedValue, 3)
        }

        function test_emptyModelDisabled() {
            compare(none.enabled, false)
            compare(none.opacity, 0.6)
            compare(drop.enabled, true)
        }

        function test_choosingMarksProjectChanged() {
            mouseClick(drop, drop.width / 2, drop.height - 5)
            verify(drop.listOpen)
            drop.choose(2)
            verify(!drop.listOpen)
            compare(drop.currentIndex, 2)
            compare(newValue.count, 1)
            compare(changed.count, 1)
        }

        function test_refillWhileOpen() {
            mouseClick(drop, drop.width / 2, drop.height - 5)
            verify(drop.listOpen)
            entries.aboutToChange()
            entries.clear()
            entries.append({ name: "Four", value: 4, key: "4", comment: "" })
            entries.changesDone()
            compare(drop.count, 1)
            drop.choose(0)
            compare(drop.selectedText, "Four")
            entries.fill()
        }
    }
}
