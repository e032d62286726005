import QtQuick
import QtTest
import Ek 1.0
import "qrc:/"

Item {
    id: page
    width: 400
    height: 200

    NumberInput3 { id: number; x: 100; y: 100; editable: true; maximum: 500; inputAreaWidth: 60 }
    SignalSpy { id: byEnter; target: number; signalName: "valueChangedByEnter" }
    SignalSpy { id: manual; target: number; signalName: "valueChangedManually" }
    ToolTip { id: tip; root: page }

    TestCase {
        name: "NumberInput3"
        when: windowShown

        function init() {
            byEnter.clear()
            manual.clear()
            number.value = 10
            number.divider = 1
            number.editing = false
        }

        function type(text) {
            number.setFocus()
            number.text = ""
            for (var k = 0; k < text.length; ++k)
                keyClick(text[k])
        }

        function test_enterParsing_data() {
            return [
                { tag: "digits", text: "42", value: 42 },
                { tag: "spaces", text: "1 2 3", value: 123 },
                { tag: "empty", text: "", value: 0 },
                { tag: "above maximum", text: "900", value: 500 }
            ]
        }
        function test_enterParsing(data) {
            type(data.text)
            verify(number.editing || data.text === "")
            keyClick(Qt.Key_Return)
            compare(number.value, data.value)
            compare(number.text, String(data.value))
            compare(byEnter.count, 1)
            compare(manual.count, 1)
            verify(number.valueSet)
            verify(!number.editing)
        }

        function test_divider() {
            number.maximum = 100000
            number.divider = 1000
            number.value = 25000
            compare(number.text, "25")
            type("7")
            keyClick(Qt.Key_Enter)
            compare(number.value, 7000)
            number.maximum = 500
        }

        function test_lettersRejected() {
            type("4a")
            compare(number.text, "4")
        }

        function test_bothTooltips() {
            WebcamGlobal.showToolTips = true
            number.setFocus()
            verify(WebcamGlobal.hoveredItem === number.inputField)
            compare(number.inputField.toolTip, "Use Left or Right Arrow keys to increase and decrease value")
            compare(number.inputField.toolTipStartDelay, 700)
            keyClick("5")
            compare(number.inputField.toolTip, "Press Enter to set value")
            keyClick(Qt.Key_Return)
            compare(number.inputField.toolTip, "Use Left or Right Arrow keys to increase and decrease value")
        }

        function test_arrowButtons() {
            number.showButtons = true
            number.value = 499
            mouseClick(number, 18 + 60 + 9, 11)
            compare(number.value, 500)
            compare(byEnter.count, 1)
            verify(!number.increasable)
            number.showButtons = false
        }
    }
}
