import QtQuick
import QtTest
import Ek 1.0
import "qrc:/"

// Device switch, camera confirmations and the histogram box.
Item {
    id: appWindow
    width: 400
    height: 300
    property var capturingDeviceObject: null
    property var cameraQML: null

    TestCase {
        id: test
        name: "CaptureDevices"
        when: windowShown

        SignalSpy { id: reloads; target: WebcamGlobal; signalName: "reloadCapturingDevice" }
        SignalSpy { id: disconnects; target: WebcamGlobal; signalName: "capturingDeviceDisconnect" }
        SignalSpy { id: connects; target: WebcamGlobal; signalName: "capturingDeviceConnect" }

        Component { id: switchComponent; CaptureDeviceSwitch { width: 240 } }
        Component { id: disconnectDialog; CamDisconnectConfirmDialog { } }
        Component { id: reconnectDialog; CamReconnectConfirmDialog { } }
        Component { id: reloadDialog; CamReloadDeviceConfirmDialog { } }
        Component { id: histogramComponent; HistogramBox { width: 256 } }

        function test_switchWhileConnectedOnlyStores() {
            var stored = MainWindow.getSetting("currentCapturingDevice", Ek.CapturingDeviceCanonEOS)
            var sw = createTemporaryObject(switchComponent, appWindow)
            reloads.clear()
            WebcamGlobal.connected = true
            sw.choose(1)
            compare(Number(MainWindow.getSetting("currentCapturingDevice", 0)), Ek.CapturingDeviceWebcam)
            compare(reloads.count, 0, "the device changes after the next reload")
            WebcamGlobal.connected = false
            MainWindow.addSetting("currentCapturingDevice", stored)
        }

        function test_confirmations_data() {
            return [
                { tag: "disconnect", component: disconnectDialog, spy: disconnects, text: "Disconnect camera?" },
                { tag: "reconnect", component: reconnectDialog, spy: connects, text: "Camera is already connected. Reconnect camera?" },
                { tag: "reload", component: reloadDialog, spy: reloads, text: "Reload device connection subsystem?" }
            ]
        }
        function test_confirmations(data) {
            var dialog = createTemporaryObject(data.component, appWindow)
            compare(dialog.text, data.text)
            data.spy.clear()
            MainWindow.qmlDialogUrl = "About.qml"
            dialog.buttonCanceled()
            compare(MainWindow.qmlDialogUrl, "")
            compare(data.spy.count, 0)
            MainWindow.qmlDialogUrl = "About.qml"
            dialog.buttonConfirmed()
            compare(MainWindow.qmlDialogUrl, "")
            compare(data.spy.count, 1)
        }

        function test_histogramChannels() {
            var list = []
            for (var k = 0; k < 256; ++k)
                list.push(k === 10 ? 50 : 1)
            list.push(50)
            var source = { histogramDataY: list, histogramDataR: list, histogramDataG: [0, 0], histogramDataB: list }
            var box = createTemporaryObject(histogramComponent, appWindow, { target: source })
            WebcamGlobal.histogramOn = true
            WebcamGlobal.connected = true
            WebcamGlobal.paused = false
            verify(box.rHistogram.running)
            compare(box.rHistogram.z, 5000, "stacked by the channel's peak")
            compare(box.gHistogram.z, 0)
            box.channelR.checked = false
            verify(!box.rHistogram.visible)
            verify(!box.rHistogram.running)
            compare(box.rHistogram.histogramData, [0, 0])
            WebcamGlobal.histogramOn = false
            tryCompare(box.yHistogram, "height", 0)
            WebcamGlobal.histogramOn = true
            WebcamGlobal.connected = false
        }
    }
}
