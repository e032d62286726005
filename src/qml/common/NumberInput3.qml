import QtQuick
import CNumberInput 1.0
import Ek 1.0

// A number field over CNumberInput, with optional arrow buttons.
Item {
    id: numberInput
    property bool active: true
    property bool flat: false
    property bool editable: false
    property bool showButtons: false
    property bool fontBold: false
    property real divider: 1
    property int inputAreaWidth: 28
    property int fontPixelSize: 11
    property int prefereTooltipSide: -1
    property int tooltipWordWrap: Text.WordWrap
    property string toolTip: ""
    property alias step: model.step
    property alias value: model.value
    property alias precision: model.precision
    property alias minimum: model.minimum
    property alias maximum: model.maximum
    readonly property bool hasFocus: input.activeFocus
    property alias text: input.text
    // Shown in place of the value while not empty, such as "?" for no value.
    property string valueText: ""
    property color color: "#cdcdcd"
    property int prefereInputFieldTooltipSide: Ek.OnTop
    property bool editing: false
    // Leaving the field takes what was typed, as Enter does, instead of dropping it.
    property bool takeTypedOnLeave: false
    property bool valueSet: false
    readonly property alias increasable: model.increasable
    readonly property alias decreasable: model.decreasable
    readonly property alias inputField: inputTip

    signal valueChangedManually()
    signal valueChangedByEnter()

    function setFocus() { input.forceActiveFocus() }
    function displayText() {
        if (valueText !== "")
            return valueText
        return (divider !== 0 ? model.value / divider : model.value).toString()
    }
    // The entered text without white space; anything that is not a number gives 0.
    function valueFromText() {
        var n = Number(input.text.replace(/\s+/g, ""))
        model.setValue(isNaN(n) ? 0 : n * divider)
        input.text = displayText()
    }
    function enter() {
        valueFromText()
        valueChangedManually()
        valueSet = true
        editing = false
        valueChangedByEnter()
        giveKeysBack()
    }
    // The window's shortcuts take the keys again (in a window that has them).
    function giveKeysBack() {
        if (input.activeFocus && typeof keyHandler !== "undefined")
            keyHandler.forceActiveFocus()
    }

    width: (showButtons ? 2 * 18 : 0) + inputAreaWidth
    height: 22
    opacity: active ? 1 : 0.5

    CNumberInput {
        id: model
        onValueChanged: input.text = numberInput.displayText()
    }
    onDividerChanged: input.text = displayText()
    onValueTextChanged: input.text = displayText()
    Component.onCompleted: input.text = displayText()

    Button {
        id: leftButton
        visible: numberInput.showButtons
        x: 0
        width: 18
        height: 22
        rezin: false
        flat: true
        icon: "images/left.png"
        enabled: numberInput.active && model.decreasable
        toolTip: numberInput.toolTip
        prefereTooltipSide: numberInput.prefereTooltipSide
        onButtonClick: {
            model.decrease()
            numberInput.valueChangedManually()
            numberInput.valueChangedByEnter()
        }
    }
    Rectangle {
        id: inputTip
        property string toolTip: numberInput.editing ? qsTranslate("NumberInput3", "Press Enter to set value")
                                                     : qsTranslate("NumberInput3", "Use Left or Right Arrow keys to increase and decrease value")
        property int prefereTooltipSide: numberInput.prefereInputFieldTooltipSide
        property int toolTipStartDelay: 700
        property int tooltipWordWrap: Text.WordWrap
        property string toolTipImagePath: ""
        x: numberInput.showButtons ? 18 : 0
        width: numberInput.inputAreaWidth
        height: 22
        gradient: Gradient {
            GradientStop { position: 0; color: numberInput.flat ? "transparent" : "#292929" }
            GradientStop { position: 1; color: numberInput.flat ? "transparent" : "#424242" }
        }
        TextInput {
            id: input
            objectName: "numberFieldInput"
            anchors.fill: parent
            // A text longer than the field scrolls inside it.
            clip: true
            horizontalAlignment: TextInput.AlignHCenter
            verticalAlignment: TextInput.AlignVCenter
            readOnly: !(numberInput.editable && numberInput.active)
            selectByMouse: numberInput.editable && numberInput.active
            validator: RegularExpressionValidator { regularExpression: /[0-9\s]*/ }
            font.pixelSize: numberInput.fontPixelSize
            font.bold: numberInput.fontBold
            color: cursorVisible ? (numberInput.editing ? activeColor : "#cdcdcd") : numberInput.color
            onActiveFocusChanged: {
                if (activeFocus) {
                    WebcamGlobal.hoveredItem = inputTip
                    WebcamGlobal.currWinId = winId
                } else if (numberInput.editing && numberInput.takeTypedOnLeave) {
                    numberInput.enter()
                } else if (numberInput.editing) {
                    // An edit left without Enter is dropped: the field shows the value again.
                    numberInput.editing = false
                    text = numberInput.displayText()
                }
            }
            onAccepted: numberInput.valueFromText()
            Keys.onPressed: (event) => {
                numberInput.editing = true
                if ((event.key === Qt.Key_Left || event.key === Qt.Key_Right) && event.isAutoRepeat) {
                    event.key === Qt.Key_Left ? model.decrease() : model.increase()
                    numberInput.valueChangedManually()
                    event.accepted = true
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    numberInput.enter()
                    event.accepted = true
                } else if (event.key === Qt.Key_Escape) {
                    numberInput.giveKeysBack()
                    event.accepted = true
                } else if (event.key === Qt.Key_S && (event.modifiers & Qt.ControlModifier)) {
                    if (typeof appWindow !== "undefined")
                        appWindow.saveProject()
                    event.accepted = true
                } else if (event.key === Qt.Key_Tab) {
                    if (typeof keyHandler !== "undefined")
                        keyHandler.forceActiveFocus()
                    event.accepted = true
                }
            }
        }
    }
    Button {
        visible: numberInput.showButtons
        x: 18 + numberInput.inputAreaWidth
        width: 18
        height: 22
        rezin: false
        flat: true
        icon: "images/right.png"
        enabled: numberInput.active && model.increasable
        toolTip: numberInput.toolTip
        prefereTooltipSide: numberInput.prefereTooltipSide
        onButtonClick: {
            model.increase()
            numberInput.valueChangedManually()
            numberInput.valueChangedByEnter()
        }
    }
}
