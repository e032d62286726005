import QtQuick

// A captioned slider, optionally with a check box that switches it off.
Item {
    id: propertySlider
    property string label: ""
    property color labelColor: "#888888"
    property color numberColor: "#cdcdcd"
    property real labelDivider: 1
    property bool showValue: true
    property string postFix: ""
    property bool checkable: false
    property alias disabled: check.checked
    property bool active: true
    property alias value: slider.value
    property alias minimum: slider.minimum
    property alias maximum: slider.maximum
    property real asideValue: 0

    signal changedByUser()
    signal releasedByUser()

    // A value other than 0 is put aside and the slider set to 0; 0 gets it back.
    function switchValue() {
        if (slider.value !== 0) {
            asideValue = slider.value
            slider.value = 0
        } else {
            slider.value = asideValue
        }
    }

    width: 200
    height: 28
    onActiveChanged: switchValue()

    Row {
        spacing: 4
        Text {
            text: propertySlider.label
            textFormat: Text.PlainText
            color: propertySlider.labelColor
            font.pointSize: 8
            font.bold: true
        }
        Text {
            visible: propertySlider.showValue
            text: (propertySlider.labelDivider > 1 ? Math.floor(slider.value / propertySlider.labelDivider) : slider.value)
                  + propertySlider.postFix
            textFormat: Text.PlainText
            color: propertySlider.numberColor
            font.pointSize: 8
        }
    }
    CheckBox {
        id: check
        visible: propertySlider.checkable
        size: 16
        anchors.bottom: parent.bottom
        onCheckBoxClick: propertySlider.switchValue()
    }
    Slider {
        id: slider
        anchors.bottom: parent.bottom
        x: propertySlider.checkable ? 20 : 0
        itemWidth: propertySlider.width - x
        height: 12
        // The starting value; a value the slider's user gives, before or after completion,
        // replaces it.
        value: maximum > minimum ? maximum - minimum : minimum
        enabled: propertySlider.active && !check.checked
        onChangedManually: propertySlider.changedByUser()
        onHandlerReleased: propertySlider.releasedByUser()
    }
}
