import QtQuick
import Ek 1.0

// One row of the exposure sheet: frame number, static mark and phase.
Rectangle {
    id: row
    property color borderColor: "#212121"
    readonly property bool editMode: ListView.isCurrentItem && !FramesModel.playing
    readonly property bool takesKeys: editMode && ListView.view !== null && ListView.view.activeFocus
    readonly property int staticValue: model["static"] === undefined ? -1 : model["static"]
    width: ListView.view ? ListView.view.width : 118
    height: 18
    color: editMode ? "#303030" : (index % 2 === 0 ? "#383838" : "#3A3A3A")
    border.color: borderColor
    // Edit mode with the list focused puts the keyboard into the phase field.
    onTakesKeysChanged: if (takesKeys) phaseInput.setFocus()
    Text {
        width: 38
        height: parent.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: index + FramesModel.startIndex
        color: "#cdcdcd"
        font.pixelSize: 10
    }
    Rectangle { x: 38; width: 1; height: parent.height; color: row.borderColor }
    Item {
        x: 40
        width: 80
        height: parent.height
        StaticLabel { visible: row.staticValue === 0; phase: model.phase === undefined ? DefaultPhase : model.phase; anchors.verticalCenter: parent.verticalCenter }
        Rectangle { visible: row.staticValue === 1 || row.staticValue === 2; x: 6; width: 3; height: parent.height; color: staticFrameColor }
        NumberInput3 {
            id: phaseInput
            x: 20
            width: 56
            height: 16
            visible: row.staticValue !== 0 && (model.phase !== DefaultPhase || row.editMode)
            editable: row.editMode
            minimum: 0
            maximum: 100000
            value: model.phase === undefined ? DefaultPhase : model.phase
            // The model takes the phase as an int only; a JS number from arithmetic arrives as a
            // double unless truncated to an integer.
            onValueChangedManually: {
                FramesModel.setValue(index, Ek.PhaseNumber, Math.round(value) | 0)
                FramesModel.currentIndex = index
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        z: -1
        onClicked: {
            FramesModel.currentIndex = index
            row.ListView.view.forceActiveFocus()
        }
    }
}
