import QtQuick
import QtTest
import Ek 1.0
import "qrc:/"

Item {
    id: page
    width: 1024
    height: 738

    ListModel { id: robotMessgModel }

    // Under the middle of the window, where the frame shows while a dialog fades in and where
    // the About dialog lies once loaded; and one away from it.
    Button { id: reach; x: 482; y: 354; width: 60; height: 30; emitGlobalSignal: false }
    Button { id: other; x: 40; y: 660; width: 60; height: 30; emitGlobalSignal: false }
    Dialog { id: host }
    SignalSpy { id: closing; target: WebcamGlobal; signalName: "dialogClosing" }
    SignalSpy { id: reached; target: reach; signalName: "buttonClick" }
    SignalSpy { id: otherReached; target: other; signalName: "buttonClick" }

    TestCase {
        name: "DialogHost"
        when: windowShown

        function cleanup() {
            MainWindow.qmlDialogUrl = ""
            tryCompare(host, "visible", false)
            WebcamGlobal.capturingInprogress = -1
            host.hideOnClick = false
            host.reachableItem = null
        }

        function test_fadeInThenLoad() {
            MainWindow.qmlDialogUrl = "About.qml"
            verify(host.visible)
            verify(host.opacity < 1)
            compare(host.loader.source.toString(), "")
            tryCompare(host.loader, "status", Loader.Ready)
            compare(host.opacity, 1)
            verify(host.loader.source.toString().endsWith("About.qml"))
            var first = host.loader.item

            // The same name does not reload it.
            MainWindow.qmlDialogUrl = "About.qml"
            wait(250)
            verify(host.loader.item === first)

            MainWindow.qmlDialogUrl = ""
            verify(host.visible)
            verify(host.loader.item === first)
            tryCompare(host, "visible", false)
            compare(host.opacity, 0)
            compare(host.loader.source.toString(), "")
        }

        function test_otherDialogReplaces() {
            MainWindow.qmlDialogUrl = "About.qml"
            tryCompare(host.loader, "status", Loader.Ready)
            MainWindow.qmlDialogUrl = "SaveConfirmDialog.qml"
            tryVerify(function() { return host.loader.source.toString().endsWith("SaveConfirmDialog.qml") })
        }

        function test_backdropAndCloseButton() {
            MainWindow.qmlDialogUrl = "About.qml"
            tryCompare(host, "opacity", 1)
            compare(host.backdropOpacity, 0.2)
            WebcamGlobal.capturingInprogress = 0
            compare(host.backdropOpacity, 0.65)
            verify(host.closeButton.visible)
            host.hideOnClick = true
            verify(!host.closeButton.visible)
        }

        // The item left reachable takes clicks through the backdrop and the empty frame of the
        // fade-in, not where the dialog itself lies over it; any other item takes none.
        function test_reachableItem() {
            reached.clear()
            otherReached.clear()
            host.reachableItem = reach
            MainWindow.qmlDialogUrl = "About.qml"
            verify(host.visible && host.opacity < 1 && !host.loader.item)
            mouseClick(reach)
            mouseClick(other)
            compare(reached.count, 1)
            compare(otherReached.count, 0)
            tryCompare(host.loader, "status", Loader.Ready)
            mouseClick(reach)
            compare(reached.count, 1)
            host.reachableItem = other
            mouseClick(other)
            compare(otherReached.count, 1)
            host.reachableItem = null
            mouseClick(other)
            compare(otherReached.count, 1)
        }

        function test_closeButton() {
            MainWindow.qmlDialogUrl = "About.qml"
            tryCompare(host, "opacity", 1)
            closing.clear()
            WebcamGlobal.afterConfirmAction = Ek.QuitAfterConfirm
            mouseClick(host.closeButton)
            compare(MainWindow.qmlDialogUrl, "")
            compare(closing.count, 1)
            compare(WebcamGlobal.afterConfirmAction, Ek.NoAfterConfirmAction)
        }
    }
}
