import QtQuick
import Ek 1.0

// Up to four values in one line over a shade.
Item {
    id: label
    property string valueOne: ""
    property string valueTwo: ""
    property string valueThree: ""
    property string valueFour: ""
    property string valueOneName: ""
    property string valueTwoName: ""
    property string valueThreeName: ""
    property string valueFourName: ""
    property string valueOneTooltip: ""
    property string valueTwoTooltip: ""
    property string valueThreeTooltip: ""
    property string valueFourTooltip: ""
    property bool valueOneVisible: true
    property bool valueTwoVisible: true
    property bool valueThreeVisible: true
    property bool valueFourVisible: true
    property bool shadeVisible: true
    property color valueNameColor: controlsTextColor
    property color valueTextColor: "#cdcdcd"
    property int prefereTooltipSide: Ek.OnTop
    property bool error: false

    signal click()

    width: row.width + 8
    height: 20

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
        visible: label.shadeVisible
    }
    Row {
        id: row
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        Value {
            visible: label.valueOne !== "" && label.valueOneVisible
            vname: label.valueOneName; value: label.valueOne; toolTip: label.valueOneTooltip
            valueNameColor: label.valueNameColor; valueTextColor: LinkColor
            prefereTooltipSide: label.prefereTooltipSide
            onClick: label.click()
        }
        Value {
            visible: label.valueTwo !== "" && label.valueTwoVisible
            vname: label.valueTwoName; value: label.valueTwo; toolTip: label.valueTwoTooltip
            valueNameColor: label.valueNameColor; valueTextColor: label.valueTextColor
            prefereTooltipSide: label.prefereTooltipSide
            onClick: label.click()
        }
        Value {
            visible: label.valueThree !== "" && label.valueThreeVisible
            vname: label.valueThreeName; value: label.valueThree; toolTip: label.valueThreeTooltip
            valueNameColor: label.valueNameColor; valueTextColor: label.valueTextColor
            prefereTooltipSide: label.prefereTooltipSide
            onClick: label.click()
        }
        Value {
            visible: label.valueFour !== ""
            vname: label.valueFourName; value: label.valueFour; toolTip: label.valueFourTooltip
            valueNameColor: label.valueNameColor; valueTextColor: label.valueTextColor
            prefereTooltipSide: label.prefereTooltipSide
            separatorOn: false
            onClick: label.click()
        }
    }
}
