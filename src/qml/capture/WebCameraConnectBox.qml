import QtQuick
import Ek 1.0

// Connect button, device index, FireWire switch and device list, shared by both camera devices.
Item {
    id: box
    property bool compact: false
    property int previousIndex: 0
    readonly property int fireWireIndex: 300
    readonly property var device: typeof appWindow !== "undefined" ? appWindow.capturingDeviceObject : null
    readonly property var camerasModel: device && device.listOfCameras ? device.listOfCameras : null
    readonly property alias connectButton: connectButton
    readonly property alias indexInput: indexInput
    readonly property alias fireWireButton: fireWireButton
    readonly property alias devicesList: devicesList

    // Selects the list entry of the index, or names the device by its index.
    function showIndex() {
        var index = WebcamGlobal.camindex
        MainWindow.addSetting("lastWebcamIndex", index)
        if (index !== fireWireIndex)
            previousIndex = index
        var name = qsTr("Device") + " " + "#" + index
        var model = camerasModel
        if (model) {
            for (var k = 0; k < model.count; ++k) {
                if (model.get(k).value === index) {
                    devicesList.setCurrentIndex(k)
                    name = model.get(k).name
                    break
                }
            }
        }
        devicesList.selectedText = name
        WebcamGlobal.cameraName = name
    }
    function connectClicked() {
        if (WebcamGlobal.connected)
            appWindow.camDisconnectConfirmBox()
        else
            WebcamGlobal.capturingDeviceConnect()
    }

    width: row.width
    height: row.height
    state: compact ? (MainWindow.isPellar ? "allAloneCapture" : "allAlone") : (MainWindow.isPellar ? "alone" : "together")
    Component.onCompleted: showIndex()

    Connections {
        target: WebcamGlobal
        function onCamindexChanged() { box.showIndex() }
        function onCapturingDevicesListChanged() { box.showIndex() }
    }

    Row {
        id: row
        spacing: 4
        Button {
            id: connectButton
            text: WebcamGlobal.connected ? qsTr("Disconnect") : qsTr("Connect")
            toolTip: WebcamGlobal.connected ? qsTr("Disconnect device") : qsTr("Connect device")
            icon: "images/connect.png"
            onButtonClick: box.connectClicked()
            onButtonCancel: if (!WebcamGlobal.connected) appWindow.camReloadDeviceConfirmBox()
        }
        NumberInput3 {
            id: indexInput
            anchors.verticalCenter: parent.verticalCenter
            visible: false
            minimum: 0
            maximum: 300
            editable: true
            showButtons: true
            value: WebcamGlobal.camindex
            toolTip: qsTr("Device index. Change it to connect to different device")
            onValueChangedManually: WebcamGlobal.camindex = value
        }
        Button {
            id: fireWireButton
            visible: false
            text: qsTr("FireWire")
            toggleType: Ek.ToggleAsTab
            isToggled: WebcamGlobal.camindex === box.fireWireIndex
            toolTip: qsTr("Set device index to connect via FireWire (IEEE 1394)")
            onButtonClick: WebcamGlobal.camindex = WebcamGlobal.camindex === box.fireWireIndex ? box.previousIndex : box.fireWireIndex
        }
        DropDown2 {
            id: devicesList
            anchors.verticalCenter: parent.verticalCenter
            visible: false
            autoSetValue: true
            columns: 1
            contentAreaWidth: 150
            listModel: box.camerasModel
            toolTip: qsTr("List of available USB devices. Select one and click Connect")
            onNewValueSet: if (selectedValue >= 0) WebcamGlobal.camindex = selectedValue
        }
        Button {
            id: reloadButton
            visible: devicesList.visible
            text: qsTr("Update list") + " (" + devicesList.count + ")"
            onButtonClick: WebcamGlobal.getCapturingDevicesList()
        }
    }

    states: [
        State { name: "allAloneCapture" },
        State {
            name: "allAlone"
            PropertyChanges { target: fireWireButton; visible: true }
        },
        State { name: "alone" },
        State {
            name: "together"
            PropertyChanges { target: indexInput; visible: !WebcamGlobal.connected }
            PropertyChanges { target: devicesList; visible: !WebcamGlobal.connected }
        }
    ]
}
