import QtQuick

// One page of a TabBox; a disabled page is hidden and swallows clicks. A page that is not
// offered in this edition gets no tab at all.
Item {
    id: tab
    property string icon: ""
    property string label: ""
    property string toolTip: ""
    property int prefereTooltipSide: -1
    property int tooltipWordWrap: Text.WordWrap
    property bool offered: true

    // A page disabled only because its box is disabled is faded by the box alone.
    opacity: enabled || (parent !== null && !parent.enabled) ? 1 : 0.5
    anchors.fill: parent

    MouseArea {
        anchors.fill: parent
        z: 1000
        visible: !tab.enabled
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }
}
