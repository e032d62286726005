import QtQuick

// Pages with a tab bar. The bar is built from the pages offered in this edition, again whenever
// that changes; each tab keeps its own page, and the box shows the first of them. Whether a page
// is enabled does not matter here: pages inherit the box's own enabled state.
Item {
    id: tabBox
    property int tabWidth: -1
    property int tabHeight: 32
    property bool blockInactiveTabs: false
    property real contentWidth: width
    default property alias kids: pages.data
    property int currentTab: 0
    readonly property alias tabCount: tabsModel.count
    property var pageList: []

    function showTab(index) {
        if (index < 0 || index >= pageList.length)
            return
        currentTab = index
        for (var k = 0; k < pages.children.length; ++k)
            pages.children[k].visible = false
        pageList[index].visible = true
    }

    function buildTabs() {
        tabsModel.clear()
        var list = []
        for (var k = 0; k < pages.children.length; ++k) {
            var page = pages.children[k]
            page.visible = false
            if (page.offered === false)
                continue
            list.push(page)
            tabsModel.append({ label: page.label !== undefined ? page.label : "",
                               icon: page.icon !== undefined ? page.icon : "",
                               tip: page.toolTip !== undefined ? page.toolTip : "",
                               side: page.prefereTooltipSide !== undefined ? page.prefereTooltipSide : -1 })
        }
        pageList = list
        if (list.length > 0)
            showTab(0)
    }

    opacity: enabled ? 1 : 0.5
    Component.onCompleted: {
        for (var k = 0; k < pages.children.length; ++k) {
            if (pages.children[k].offeredChanged !== undefined)
                pages.children[k].offeredChanged.connect(buildTabs)
        }
        buildTabs()
    }

    ListModel { id: tabsModel }

    Rectangle {
        id: bar
        width: parent.width
        height: tabBox.tabHeight
        gradient: Gradient {
            GradientStop { position: 0; color: "#00333333" }
            GradientStop { position: 1; color: "#FF303030" }
        }
        Row {
            Repeater {
                model: tabsModel
                delegate: Button {
                    height: tabBox.tabHeight
                    width: tabBox.tabWidth > 0 ? tabBox.tabWidth : implicitWidth
                    rezin: tabBox.tabWidth <= 0
                    radius: 2
                    paddings: 20
                    text: model.label
                    icon: model.icon
                    showIcon: model.icon !== ""
                    toolTip: model.tip
                    prefereTooltipSide: model.side
                    isToggled: index === tabBox.currentTab
                    enabled: !tabBox.blockInactiveTabs || index === tabBox.currentTab
                    border.color: tabBox.blockInactiveTabs && index === tabBox.currentTab ? activeColor : "#252525"
                    onButtonClick: if (!tabBox.blockInactiveTabs) tabBox.showTab(index)
                }
            }
        }
    }
    Rectangle {
        y: bar.height
        width: parent.width
        height: 32
        gradient: Gradient {
            GradientStop { position: 0; color: "#393939" }
            GradientStop { position: 1; color: "#00333333" }
        }
    }
    Item {
        id: pages
        y: bar.height
        width: tabBox.contentWidth
        height: parent.height - bar.height
    }
    MouseArea {
        anchors.fill: parent
        visible: !tabBox.enabled
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }
}
