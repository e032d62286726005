import QtQuick
import QtTest
import Ek 1.0
import "qrc:/"

Item {
    id: page
    width: 400
    height: 300

    Button { id: button; x: 20; y: 20; text: "Go" }
    Button { id: fixed; x: 20; y: 80; text: "A very long caption that is cut"; rezin: false }

    SignalSpy { id: clicks; target: button; signalName: "buttonClick" }
    SignalSpy { id: cancels; target: button; signalName: "buttonCancel" }

    TestCase {
        name: "Button"
        when: windowShown

        property var order: []
        function recordDismiss() { order.push("dismiss") }
        function recordToggle() { order.push("toggled " + button.isToggled) }
        function recordClick() { order.push("click") }
        function recordCancel() { order.push("cancel") }

        function init() {
            order = []
            clicks.clear()
            cancels.clear()
            button.isToggled = false
            button.emitGlobalSignal = true
            WebcamGlobal.globalDismiss.connect(recordDismiss)
            button.isToggledChanged.connect(recordToggle)
            button.buttonClick.connect(recordClick)
            button.buttonCancel.connect(recordCancel)
        }
        function cleanup() {
            WebcamGlobal.globalDismiss.disconnect(recordDismiss)
            button.isToggledChanged.disconnect(recordToggle)
            button.buttonClick.disconnect(recordClick)
            button.buttonCancel.disconnect(recordCancel)
        }

        function test_clickOrder_data() {
            return [
                { tag: "no toggle, left", toggle: Ek.NoToggle, mouse: Qt.LeftButton, global: true,
                  expected: ["dismiss", "click"], toggled: false },
                { tag: "as button, left", toggle: Ek.ToggleAsButton, mouse: Qt.LeftButton, global: true,
                  expected: ["dismiss", "toggled true", "click"], toggled: true },
                { tag: "as button, right", toggle: Ek.ToggleAsButton, mouse: Qt.RightButton, global: true,
                  expected: ["dismiss", "toggled true", "cancel"], toggled: true },
                { tag: "as tab, left", toggle: Ek.ToggleAsTab, mouse: Qt.LeftButton, global: true,
                  expected: ["dismiss", "click"], toggled: false },
                { tag: "no global signal", toggle: Ek.ToggleAsButton, mouse: Qt.LeftButton, global: false,
                  expected: ["toggled true", "click"], toggled: true }
            ]
        }
        function test_clickOrder(data) {
            button.toggleType = data.toggle
            button.emitGlobalSignal = data.global
            mouseClick(button, button.width / 2, button.height / 2, data.mouse)
            compare(order, data.expected)
            compare(button.isToggled, data.toggled)
        }

        function test_toggleTwiceReturns() {
            button.toggleType = Ek.ToggleAsButton
            mouseClick(button)
            mouseClick(button)
            compare(button.isToggled, false)
            compare(clicks.count, 2)
        }

        function test_disabledClearsHover() {
            WebcamGlobal.showToolTips = true
            mouseMove(button, 5, 5)
            tryCompare(button, "isHover", true)
            verify(WebcamGlobal.hoveredItem === button)
            button.enabled = false
            verify(!WebcamGlobal.hoveredItem)
            compare(button.isHover, false)
            mouseClick(button)
            compare(clicks.count, 0)
            button.enabled = true
            mouseMove(page, 390, 290)
        }

        function test_sizes() {
            compare(fixed.width, 120)
            compare(fixed.height, 30)
            verify(button.width > 26 && button.width < 120)
            button.confirmState = true
            verify(button.width > 26)
            button.confirmState = false
        }
    }
}
