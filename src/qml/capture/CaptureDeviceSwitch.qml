import QtQuick
import Ek 1.0

// The choice between DSLR cameras and webcams in the properties dialog; the device changes
// at once only while no camera is connected.
Column {
    id: deviceSwitch
    readonly property alias buttons: buttons
    spacing: 6
    visible: MainWindow.isPellar

    function choose(index) {
        var device = index === 0 ? Ek.CapturingDeviceCanonEOS : Ek.CapturingDeviceWebcam
        MainWindow.addSetting("currentCapturingDevice", device)
        WebcamGlobal.globalDismiss()
        if (typeof propDialog !== "undefined" && propDialog)
            propDialog.save()
        if (!WebcamGlobal.connected)
            WebcamGlobal.reloadCapturingDevice()
    }

    Text {
        text: qsTr("Device type to be connected")
        font.pixelSize: 11
        color: "#cdcdcd"
    }
    ListModel {
        id: devicesModel
        ListElement { name: qsTr("DSLR cameras"); icon: "images/photocam.png"; tooltip: qsTr("Enable connection to DSLR cameras") }
        ListElement { name: qsTr("Webcameras"); icon: "images/webcam.png"; tooltip: qsTr("Enable connection to webcameras") }
    }
    ButtonRow {
        id: buttons
        height: 90
        itemWidth: deviceSwitch.width / 2
        itemsRezin: false
        currentButtonShaded: true
        model: devicesModel
        selectedIndex: MainWindow.currentCapturingDevice === Ek.CapturingDeviceCanonEOS ? 0 : 1
        onManually: (index) => deviceSwitch.choose(index)
    }
}
