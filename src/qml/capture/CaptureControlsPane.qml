import QtQuick
import Ek 1.0

// The capture pane: the device's control panel on top, the flip-flop and onion-skin tabs and
// the capture tabs (capture with its mode, file-name prefix, time-lapse) below.
Rectangle {
    id: pane
    readonly property var deviceObject: typeof appWindow !== "undefined" ? appWindow.capturingDeviceObject : null
    readonly property string controlsSource: typeof appWindow !== "undefined" && appWindow.cameraQML ? appWindow.cameraQML.controls : ""
    property bool collapsed: false
    readonly property bool captureEnabled: WebcamGlobal.connected && MainWindow.projectLoaded && WebcamGlobal.capturingInprogress < 0
    readonly property alias captureModes: captureModes
    readonly property alias zeitRaffe: zeitRaffe
    readonly property alias captureButton: captureButton
    readonly property alias controlsLoader: controlsLoader
    readonly property alias prefixCheck: prefixCheck
    readonly property alias prefixField: prefixField

    function loadControls() {
        controlsLoader.source = deviceObject !== undefined && deviceObject !== null ? controlsSource : ""
    }
    function setPrefix(text) {
        WebcamGlobal.frameNameMask = MainWindow.cleanStr(text, true)
    }
    // Shows the time-lapse tab and starts or stops its timer; a start that the tool refuses
    // (no camera, no project, onion skin, reduced edition) is reported as unavailable.
    function toggleZeitRaffer() {
        var page = captureModes.pageList.indexOf(zeitRaffeTab)
        if (page >= 0)
            captureModes.showTab(page)
        if (zeitRaffe.running)
            zeitRaffe.running = false
        else if (page >= 0 && zeitRaffe.enabled && WebcamGlobal.connected)
            zeitRaffe.startStop()
        else
            WebcamGlobal.accessToUnavailFeature(Ek.ZeitRafferEnable)
    }

    color: "#333333"
    onDeviceObjectChanged: loadControls()
    onControlsSourceChanged: loadControls()
    Component.onCompleted: {
        loadControls()
        WebcamGlobal.useFrameNameMask = MainWindow.getSetting("useFrameNameMask", false) === true
                                        || MainWindow.getSetting("useFrameNameMask", false) === "true"
    }

    Loader {
        id: controlsLoader
        anchors.top: parent.top
        anchors.bottom: collapseButton.top
        width: parent.width
    }
    Button {
        id: collapseButton
        anchors.bottom: tabsColumn.top
        width: parent.width
        height: 14
        rezin: false
        flat: true
        icon: pane.collapsed ? "images/up.png" : "images/down_x.png"
        onButtonClick: pane.collapsed = !pane.collapsed
    }
    Column {
        id: tabsColumn
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        height: pane.collapsed ? 0 : implicitHeight
        Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.InCubic } }

        TabBox {
            id: displayModes
            objectName: "displayModes"
            width: parent.width
            height: 132
            visible: !MainWindow.isLisk
            enabled: MainWindow.projectLoaded && WebcamGlobal.connected && !zeitRaffe.running
            blockInactiveTabs: FramesModel.flipFlopRunning || WebcamGlobal.stackMode !== Ek.NoStack
            Tab {
                label: qsTr("Loop single (Flip-flop)")
                icon: "images/flip_flop.png"
                FlipFlop { }
            }
            Tab {
                label: qsTr("Onionskin")
                icon: "images/stack.png"
                Column {
                    x: 12
                    y: 12
                    spacing: 10
                    Row {
                        spacing: 12
                        CheckBox {
                            label: qsTr("No"); checkType: "group"
                            checked: WebcamGlobal.stackMode === Ek.NoStack
                            onCheckBoxClick: WebcamGlobal.stackMode = Ek.NoStack
                        }
                        CheckBox {
                            label: qsTr("Past"); checkType: "group"
                            checked: WebcamGlobal.stackMode === Ek.StackPast
                            onCheckBoxClick: WebcamGlobal.stackMode = Ek.StackPast
                        }
                        CheckBox {
                            label: qsTr("Future"); checkType: "group"
                            checked: WebcamGlobal.stackMode === Ek.StackFuture
                            onCheckBoxClick: WebcamGlobal.stackMode = Ek.StackFuture
                        }
                    }
                    Row {
                        spacing: 6
                        Text { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Depth"); color: controlsTextColor; font.pointSize: 8 }
                        NumberInput3 {
                            objectName: "stackDepthInput"
                            minimum: 1
                            maximum: 4
                            showButtons: true
                            value: WebcamGlobal.stackDepth
                            onValueChangedManually: WebcamGlobal.stackDepth = value
                        }
                    }
                }
            }
        }
        TabBox {
            id: captureModes
            width: parent.width
            // The time-lapse page is taller than the others.
            height: zeitRaffeTab.visible ? tabHeight + zeitRaffe.height : 82
            blockInactiveTabs: zeitRaffe.running
            Tab {
                icon: "images/capture.png"
                Row {
                    x: 8
                    y: 8
                    spacing: 4
                    Button {
                        width: 32
                        height: 32
                        rezin: false
                        toggleType: Ek.ToggleAsTab
                        isToggled: WebcamGlobal.captureMode === Ek.CaptureModeReplace
                        icon: "images/append_frame.png"
                        toggledIcon: "images/replace_frame.png"
                        enabled: pane.captureEnabled
                        toolTip: qsTr("Capture mode") + ": " + (isToggled ? qsTr("Replace current frame") : qsTr("Add new frame"))
                        onButtonClick: WebcamGlobal.captureMode = WebcamGlobal.captureMode === Ek.CaptureModeReplace
                                       ? Ek.CaptureModeAppend : Ek.CaptureModeReplace
                    }
                    Button {
                        id: captureButton
                        width: 192
                        height: 32
                        rezin: false
                        text: qsTr("Capture")
                        toolTip: qsTr("Capture frame") + " [Enter]"
                        enabled: pane.captureEnabled
                        inprogress: WebcamGlobal.capturingInprogress >= 0
                        icon: inprogress ? "images/busy.png" : "images/alpha_s.png"
                        iconScale: 0.7
                        onButtonClick: WebcamGlobal.doCaptureFrame()
                    }
                }
            }
            Tab {
                label: qsTr("Prefix")
                icon: WebcamGlobal.useFrameNameMask ? "images/okay-bw.png" : "images/none-bw.png"
                toolTip: WebcamGlobal.useFrameNameMask ? qsTr("Prefix enabled") : qsTr("Prefix disabled")
                Row {
                    x: 8
                    y: 12
                    spacing: 6
                    CheckBox {
                        id: prefixCheck
                        anchors.verticalCenter: parent.verticalCenter
                        label: qsTr("Prefix") + ":"
                        checkType: "group"
                        checked: WebcamGlobal.useFrameNameMask
                        toolTip: qsTr("Add the following prefix to names of captured frames")
                        onCheckBoxClick: {
                            WebcamGlobal.useFrameNameMask = !WebcamGlobal.useFrameNameMask
                            prefixField.textField.forceActiveFocus()
                            WebcamGlobal.changed()
                            MainWindow.addSetting("useFrameNameMask", WebcamGlobal.useFrameNameMask)
                        }
                    }
                    Field {
                        id: prefixField
                        width: 150
                        height: 26
                        active: WebcamGlobal.useFrameNameMask
                        readOnly: !WebcamGlobal.useFrameNameMask
                        Component.onCompleted: text = WebcamGlobal.frameNameMask
                        onTextChanged: if (WebcamGlobal.useFrameNameMask) pane.setPrefix(text)
                        Connections {
                            target: prefixField.textField
                            function onAccepted() {
                                pane.setPrefix(prefixField.text)
                                prefixField.text = WebcamGlobal.frameNameMask
                                if (typeof keyHandler !== "undefined")
                                    keyHandler.forceActiveFocus()
                                WebcamGlobal.changed()
                            }
                        }
                        Connections {
                            target: MainWindow
                            function onProjLoadedChanged() { if (MainWindow.projectLoaded) prefixField.text = WebcamGlobal.frameNameMask }
                        }
                    }
                }
            }
            Tab {
                id: zeitRaffeTab
                offered: !MainWindow.isLisk
                label: qsTr("Auto capture")
                icon: "images/zeitraffer.png"
                toolTip: qsTr("Time-lapse")
                ZeitRaffer {
                    id: zeitRaffe
                    width: parent.width
                    enabled: !FramesModel.flipFlopRunning && WebcamGlobal.stackMode === Ek.NoStack && MainWindow.projectLoaded
                }
            }
        }
    }
}
