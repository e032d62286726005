import QtQuick
import QtTest
import "qrc:/"

Item {
    id: page
    width: 500
    height: 300

    TabBox {
        id: middleDisabled
        width: 500
        height: 140
        Tab { id: a1; label: "A" }
        Tab { id: a2; label: "B"; enabled: false }
        Tab { id: a3; label: "C" }
    }
    TabBox {
        id: firstDisabled
        y: 150
        width: 500
        height: 140
        Tab { id: b1; label: "A"; enabled: false }
        Tab { id: b2; label: "B" }
        Tab { id: b3; label: "C" }
    }

    TestCase {
        name: "TabBox"
        when: windowShown

        function test_middlePageDisabled() {
            compare(middleDisabled.tabCount, 2)
            verify(a1.visible)
            verify(!a2.visible && !a3.visible)
            middleDisabled.showTab(1)
            // The second tab is page C, and the disabled page B hides nothing.
            verify(a3.visible)
            verify(!a1.visible && !a2.visible)
            middleDisabled.showTab(0)
            verify(a1.visible && !a3.visible)
        }

        function test_firstPageDisabled() {
            compare(firstDisabled.tabCount, 2)
            verify(b2.visible)
            verify(!b1.visible && !b3.visible)
            firstDisabled.showTab(1)
            verify(b3.visible && !b2.visible && !b1.visible)
            firstDisabled.showTab(0)
        }

        function test_blockInactiveTabs() {
            firstDisabled.blockInactiveTabs = true
            // The tab bar's second button: clicking it changes nothing.
            mouseClick(firstDisabled, 60, 150 + 16 - firstDisabled.y)
            verify(b2.visible)
            firstDisabled.blockInactiveTabs = false
        }
    }
}
