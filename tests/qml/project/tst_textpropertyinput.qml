import QtQuick
import QtTest
import "qrc:/"

// The keys of a property text field: edits stay in the field until Enter or a global save.
Item {
    width: 500
    height: 100

    QtObject { id: target; property string title: "Start" }
    TextPropertyInput {
        id: input
        targetObject: target
        targetProperty: "title"
        name: "Title"
        charLimit: 8
    }
    SignalSpy { id: dismissed; target: input; signalName: "dismissed" }

    TestCase {
        name: "TextPropertyInput"
        when: windowShown

        function init() {
            target.title = "Start"
            input.saved = true
            dismissed.clear()
        }

        function test_enterCommits() {
            compare(input.text, "Start")
            input.field.setFocus()
            input.field.textField.cursorPosition = 5
            keyClick(Qt.Key_A)
            verify(!input.saved)
            compare(target.title, "Start")
            // An outside change does not overwrite the edit.
            target.title = "Outside"
            compare(input.text, "Starta")
            keyClick(Qt.Key_Return)
            verify(input.saved)
            compare(target.title, "Starta")
            target.title = "Later"
            compare(input.text, "Later")
        }

        function test_escapeDismissesAndGlobalSaveCommits() {
            input.field.setFocus()
            input.field.textField.cursorPosition = 5
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_Escape)
            compare(dismissed.count, 1)
            compare(target.title, "Start")
            WebcamGlobal.globalSave()
            compare(target.title, "Startb")
        }

        function test_charLimit() {
            input.field.setFocus()
            input.field.textField.cursorPosition = 5
            for (var k = 0; k < 6; ++k)
                keyClick(Qt.Key_C)
            keyClick(Qt.Key_Return)
            compare(target.title, "Startccc")
        }
    }
}
