import QtQuick
import QtTest
import Ek 1.0
import "qrc:/"

Item {
    id: page
    width: 1024
    height: 738

    ListModel { id: robotMessgModel }

    Dialog { id: host }
    SignalSpy { id: closing; target: WebcamGlobal; signalName: "dialogClosing" }

    TestCase {
        name: "DialogHost"
        when: windowShown

        function cleanup() {
            MainWindow.qmlDialogUrl = ""
            tryCompare(host, "visible", false)
            WebcamGlobal.capturingInprogress = -1
            host.hideOnClick = false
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
