import QtQuick

// One page of a TabBox; a disabled page is hidden and swallows clicks.
Item {
    id: tab
    property string icon: ""
    property string label: ""
    property string toolTip: ""
    property int prefereTooltipSide: -1
    property int tooltipWordWrap: Text.WordWrap

    opacity: enabled ? 1 : 0.5
    anchors.fill: parent

    MouseArea {
        anchors.fill: parent
        z: 1000
        visible: !tab.enabled
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }
}
