import QtQuick
import QtTest
import "qrc:/"

Item {
    id: page
    width: 500
    height: 200

    Slider { id: slider; x: 10; y: 10; itemWidth: 400; minimum: 0; maximum: 100 }
    Slider { id: binary; x: 10; y: 60; itemWidth: 200; minimum: 0; maximum: 1 }
    Slider { id: flatRange; x: 10; y: 110; itemWidth: 200; minimum: 5; maximum: 5; value: 5 }
    SignalSpy { id: manual; target: slider; signalName: "changedManually" }
    SignalSpy { id: released; target: slider; signalName: "handlerReleased" }
    // What a handler of changedManually() reads.
    property real valueAtSignal: -1
    Connections { target: slider; function onChangedManually() { page.valueAtSignal = slider.value } }

    TestCase {
        name: "Slider"
        when: windowShown

        function test_handleMapping_data() {
            // xMax = 400 - 28 - 4 = 368, padding 2
            return [
                { tag: "minimum", value: 0, x: 2 },
                { tag: "half", value: 50, x: 2 + 184 },
                { tag: "maximum", value: 100, x: 2 + 368 },
                { tag: "above maximum", value: 150, x: 400 - 28 - 2 },
                { tag: "below minimum", value: -20, x: 2 }
            ]
        }
        function test_handleMapping(data) {
            slider.value = data.value
            compare(slider.handleX, data.x)
        }

        function test_noRange() {
            compare(flatRange.handleX, 2)
        }

        function test_dragGivesWholeValues() {
            slider.value = 0
            manual.clear()
            released.clear()
            mouseDrag(slider, 10, 7, 101, 0)
            verify(manual.count > 0)
            compare(released.count, 1)
            compare(slider.value, Math.round(100 * (slider.handleX - 2) / 368))
            compare(slider.value % 1, 0)
            compare(page.valueAtSignal, slider.value)
        }

        function test_binaryDrag() {
            binary.value = 0
            mouseDrag(binary, 10, 7, 60, 0)
            verify(binary.value === 0 || binary.value === 1)
            mouseDrag(binary, binary.handleX + 10, 7, 200, 0)
            compare(binary.value, 1)
        }
    }
}
