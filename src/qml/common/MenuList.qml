import QtQuick

// The main menu: a drop panel listing entries {text, code, onlyWhenLoaded, tooltip}; choosing
// an entry emits its code, which the menu's user looks up in its table of actions.
ButtonDropPanel {
    id: menu
    property var contents: []
    property bool projectLoaded: false
    readonly property int entryCount: contents.length

    signal entryChosen(string code)

    function runAction(code) {
        entryChosen(code)
    }

    icon: "images/right.png"
    toggledIcon: "images/down.png"
    showCloseBtn: false
    contentPadding: 0
    paddings: 18
    contentH: entries.count * 30

    Timer {
        id: closeTimer
        interval: 500
        onTriggered: menu.hideToolBox()
    }

    ListView {
        id: entries
        width: 180
        height: count * 30
        interactive: false
        model: menu.contents
        delegate: MenuItem {
            width: 180
            height: 30
            rezin: false
            text: qsTranslate("KelvoraRoot", modelData.text)
            toolTip: modelData.tooltip !== undefined ? qsTranslate("KelvoraRoot", modelData.tooltip) : ""
            prefereTooltipSide: 1
            enabled: !modelData.onlyWhenLoaded || menu.projectLoaded
            onButtonEntered: closeTimer.stop()
            onButtonExited: closeTimer.restart()
            onButtonClick: {
                menu.hideToolBox()
                menu.runAction(modelData.code)
            }
        }
    }
}
