import QtQuick
import QtTest
import "qrc:/"

Item {
    id: page
    width: 500
    height: 300

    TabBox {
        id: middleNotOffered
        width: 500
        height: 140
        Tab { id: a1; label: "A" }
        Tab { id: a2; label: "B"; offered: false }
        Tab { id: a3; label: "C" }
    }
    TabBox {
        id: firstNotOffered
        y: 150
        width: 500
        height: 140
        Tab { id: b1; label: "A"; offered: false }
        Tab { id: b2; label: "B" }
        Tab { id: b3; label: "C" }
    }
    // Disabled from the start, as the capture pane's box is before a camera connects: its
    // pages inherit that, and every offered page still gets its tab.
    TabBox {
        id: disabledBox
        width: 500
        height: 140
        enabled: false
        Tab { id: c1; label: "A" }
        Tab { id: c2; label: "B"; offered: !page.reduced }
    }
    property bool reduced: false

    TestCase {
        name: "TabBox"
        when: windowShown

        function test_disabledBoxBuildsItsTabs() {
            compare(disabledBox.tabCount, 2)
            verify(c1.visible && !c2.visible)
            compare(disabledBox.opacity, 0.5)
            compare(c1.opacity, 1)
            disabledBox.enabled = true
            disabledBox.showTab(1)
            verify(c2.visible && !c1.visible)
            // Leaving the edition takes the page's tab away; coming back gives it again.
            page.reduced = true
            compare(disabledBox.tabCount, 1)
            verify(c1.visible && !c2.visible)
            page.reduced = false
            compare(disabledBox.tabCount, 2)
            disabledBox.enabled = false
        }

        function test_middlePageNotOffered() {
            compare(middleNotOffered.tabCount, 2)
            verify(a1.visible)
            verify(!a2.visible && !a3.visible)
            middleNotOffered.showTab(1)
            // The second tab is page C, and page B, not offered, has no tab.
            verify(a3.visible)
            verify(!a1.visible && !a2.visible)
            middleNotOffered.showTab(0)
            verify(a1.visible && !a3.visible)
        }

        function test_firstPageNotOffered() {
            compare(firstNotOffered.tabCount, 2)
            verify(b2.visible)
            verify(!b1.visible && !b3.visible)
            firstNotOffered.showTab(1)
            verify(b3.visible && !b2.visible && !b1.visible)
            firstNotOffered.showTab(0)
        }

        function test_blockInactiveTabs() {
            firstNotOffered.blockInactiveTabs = true
            // The tab bar's second button: clicking it changes nothing.
            mouseClick(firstNotOffered, 60, 150 + 16 - firstNotOffered.y)
            verify(b2.visible)
            firstNotOffered.blockInactiveTabs = false
        }
    }
}
