import QtQuick
import Ek 1.0

// Flip-flop control of the capture pane: the kind of flip-flop and its half period.
Item {
    id: flipFlop
    property int minDuration: 500
    property int maxDuration: 3000
    width: 240
    height: 100

    Row {
        id: kinds
        x: 12
        y: 12
        spacing: 12
        CheckBox {
            label: qsTr("No")
            checkType: "group"
            checked: FramesModel.flipFlop === Ek.NoFlipFlop
            onCheckBoxClick: FramesModel.flipFlop = Ek.NoFlipFlop
        }
        CheckBox {
            label: qsTr("Flash")
            checkType: "group"
            checked: FramesModel.flipFlop === Ek.FlashFlipFlop
            onCheckBoxClick: FramesModel.flipFlop = Ek.FlashFlipFlop
        }
        CheckBox {
            label: qsTr("Fade")
            checkType: "group"
            checked: FramesModel.flipFlop === Ek.FadeFlipFlop
            onCheckBoxClick: FramesModel.flipFlop = Ek.FadeFlipFlop
        }
    }
    Row {
        x: 12
        anchors.top: kinds.bottom
        anchors.topMargin: 12
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Period")
            color: controlsTextColor
            font.pointSize: 8
        }
        NumberInput3 {
            id: period
            anchors.verticalCenter: parent.verticalCenter
            divider: 1000
            step: 100
            precision: 1
            minimum: flipFlop.minDuration
            maximum: flipFlop.maxDuration
            editable: false
            showButtons: true
            active: FramesModel.flipFlop === Ek.NoFlipFlop
            value: FramesModel.flipFlopDuartion
            onValueChangedManually: FramesModel.flipFlopDuartion = value
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("sec.")
            color: controlsTextColor
            font.pointSize: 8
        }
    }
}
