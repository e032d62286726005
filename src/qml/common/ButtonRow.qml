import QtQuick
import Ek 1.0

// A row of exclusive flat buttons built from a model with the optional roles name, icon,
// tooltip and prefereTooltipSide.
Rectangle {
    id: row
    property bool active: true
    property int prefereTooltipSide: Ek.OnBottom
    readonly property bool defaultSelected: selectedIndex === 0
    property bool itemsRezin: true
    property bool currentButtonShaded: false
    property int paddings: 26
    property real fontSize: 8
    property real itemWidth: 0
    property int selectedIndex: 0
    property var model: null

    signal manually(int index)

    height: 28
    width: buttons.width
    color: "#22000000"
    radius: 4
    opacity: active ? 1 : 0.4
    enabled: active
    // A row built by a loader before it joins the window can keep a stale layout; the buttons'
    // common width often arrives then.
    onItemWidthChanged: Qt.callLater(buttons.forceLayout)

    Connections {
        target: row.model
        ignoreUnknownSignals: true
        function onAboutToChange() { repeater.model = null }
        function onChangesDone() { repeater.model = row.model }
    }

    BorderImage {
        anchors.fill: parent
        source: "images/BorderImage.png"
        border { left: 5; top: 5; right: 5; bottom: 5 }
    }
    Row {
        id: buttons
        height: parent.height
        Repeater {
            id: repeater
            model: row.model
            delegate: Button {
                readonly property bool selected: index === row.selectedIndex
                height: row.height
                width: row.itemWidth > 0 ? row.itemWidth : implicitWidth
                rezin: row.itemsRezin && row.itemWidth <= 0
                paddings: row.paddings
                fontSize: row.fontSize
                flat: true
                toggleType: Ek.ToggleAsTab
                isToggled: selected
                fontColor: selected ? activeColor : "#cdcdcd"
                text: model.name !== undefined ? model.name : ""
                icon: model.icon !== undefined ? model.icon : ""
                toolTip: model.tooltip !== undefined ? model.tooltip : ""
                prefereTooltipSide: model.prefereTooltipSide !== undefined ? model.prefereTooltipSide : row.prefereTooltipSide
                toolTipStartDelay: 200
                onButtonClick: {
                    row.selectedIndex = index
                    row.manually(index)
                }
                Rectangle {
                    anchors.fill: parent
                    z: -1
                    color: "#DF000000"
                    visible: row.currentButtonShaded && parent.selected
                }
            }
        }
    }
}
