import QtQuick
import Ek 1.0

// The Canon camera's control panel in the capture pane.
CommonCameraControlsPane {
    id: controls
    property var ccam: deviceObject
    readonly property bool live: WebcamGlobal.connected
    readonly property bool shootsRaw: ccam && (ccam.imageQualityCurrent === CanonCamImgQualityRAW
                                               || ccam.imageQualityCurrent === CanonCamImgQualityRAWJPEG)
    readonly property alias zoomX1: zoomX1
    readonly property alias zoomX5: zoomX5
    readonly property alias zoomX10: zoomX10
    readonly property alias focusFrameButton: focusFrameButton
    readonly property alias fpsMin: fpsMin
    readonly property alias fpsMiddle: fpsMiddle
    readonly property alias fpsMax: fpsMax

    dropDownWidth: 232

    // The camera's white-balance names as the user reads them; the camera, its lists and the
    // project file keep the camera's own names.
    readonly property var wbNames: ({
        "Auto": qsTr("Auto"), "Daylight": qsTr("Daylight"), "Cloudy": qsTr("Cloudy"),
        "Tungsten": qsTr("Tungsten"), "Fluorescent": qsTr("Fluorescent"), "Strobe": qsTr("Strobe"),
        "WhitePaper": qsTr("WhitePaper"), "Shade": qsTr("Shade"), "ColorTemp": qsTr("ColorTemp")
    })
    function wbName(name) { return wbNames[name] !== undefined ? wbNames[name] : name }
    onShootsRawChanged: {
        if (shootsRaw && live && ccam)
            ccam.photoSaveTIFF = MainWindow.getSetting("photoSaveTIFF", false) === true
                                 || MainWindow.getSetting("photoSaveTIFF", false) === "true"
    }

    Item { width: 1; height: 6 }

    // Two columns; a label longer than its half wraps, so that the four options stay on two
    // rows where the pane is low.
    Grid {
        id: options
        readonly property real cell: (parent.width - columnSpacing) / 2
        width: parent.width
        columns: 2
        columnSpacing: 8
        rowSpacing: 8
        CheckBox {
            maximumWidth: options.cell
            label: qsTr("Rotate 180") + "°"
            checkType: "group"
            active: controls.live
            checked: WebcamGlobal.rotate
            onCheckBoxClick: WebcamGlobal.rotate = !WebcamGlobal.rotate
        }
        CheckBox {
            maximumWidth: options.cell
            label: qsTr("Save cropped")
            checkType: "group"
            active: controls.live
            checked: WebcamGlobal.crop
            toolTip: qsTr("Crop captured image to specified frame size") + " " + WebcamGlobal.cropAreaW + "x" + WebcamGlobal.cropAreaH
            onCheckBoxClick: WebcamGlobal.crop = !WebcamGlobal.crop
        }
        CheckBox {
            visible: !MainWindow.isLisk
            maximumWidth: options.cell
            label: qsTr("Gray")
            checkType: "group"
            active: controls.live
            checked: WebcamGlobal.grayscale
            onCheckBoxClick: WebcamGlobal.grayscale = !WebcamGlobal.grayscale
        }
        CheckBox {
            visible: !MainWindow.isLisk
            maximumWidth: options.cell
            label: qsTr("Anti-alias")
            checkType: "group"
            active: controls.live
            checked: WebcamGlobal.smoothRender
            onCheckBoxClick: WebcamGlobal.smoothRender = !WebcamGlobal.smoothRender
        }
    }
    Rectangle { width: parent.width; height: 3; color: "#404040" }

    Row {
        spacing: 8
        Text {
            text: qsTr("Shooting mode")
            color: controlsTextColor
            font.pointSize: 8
        }
        Text {
            id: modeText
            text: controls.ccam ? controls.ccam.aemModeListCurrent : ""
            textFormat: Text.PlainText
            color: activeColor
            font.pointSize: 8
        }
        WarningIcon {
            visible: controls.live && modeText.text !== "M"
            toolTip: qsTr("Recommended shooting mode: M")
        }
        LevelIndicator {
            text: qsTr("Battery")
            level: controls.live && controls.ccam ? controls.ccam.batteryLevel : 0
        }
    }
    Flow {
        width: parent.width
        spacing: 16
        Column {
            Text { text: qsTr("Image"); color: controlsTextColor; font.pointSize: 8 }
            Text {
                text: controls.ccam ? controls.ccam.imageQualityCurrent : ""
                textFormat: Text.PlainText
                color: "#CFCFCF"
                font.pixelSize: 10
            }
        }
        Column {
            Text { text: qsTr("Save frame as"); color: controlsTextColor; font.pointSize: 8 }
            Row {
                spacing: 8
                CheckBox {
                    label: CanonCamImgQualityJPEG
                    checkType: "group"
                    checked: controls.ccam ? !controls.ccam.photoSaveTIFF : true
                    toolTip: qsTr("Kelvora will process RAW and save JPEG with 100% quality")
                    onCheckBoxClick: if (controls.shootsRaw) controls.ccam.photoSaveTIFF = !controls.ccam.photoSaveTIFF
                }
                CheckBox {
                    label: "TIFF+JPG"
                    checkType: "group"
                    active: controls.shootsRaw
                    checked: controls.ccam ? controls.ccam.photoSaveTIFF : false
                    toolTip: qsTr("Kelvora will process RAW and save JPEG and TIFF in subfolder")
                    onCheckBoxClick: controls.ccam.photoSaveTIFF = !controls.ccam.photoSaveTIFF
                }
            }
        }
    }
    Rectangle { width: parent.width; height: 3; color: "#404040" }

    Row {
        spacing: 4
        DropDown2 {
            text: qsTr("White balance")
            columns: 1
            contentAreaWidth: 100
            autoSetValue: false
            listModel: controls.ccam ? controls.ccam.wbModel : null
            selectedText: controls.ccam ? controls.ccam.wbListCurrent : ""
            nameOf: controls.wbName
            onNewValueSet: controls.ccam.wbSelected(selectedValue)
        }
        DropDown2 {
            text: qsTr("TV")
            toolTip: qsTr("Shutter speed")
            columns: 3
            contentAreaWidth: 128
            autoSetValue: false
            listModel: controls.ccam ? controls.ccam.tvModel : null
            selectedText: controls.ccam ? controls.ccam.tvListCurrent : ""
            onNewValueSet: controls.ccam.tvSelected(selectedValue)
        }
    }
    Row {
        spacing: 4
        DropDown2 {
            text: qsTr("ISO")
            toolTip: qsTr("ISO speed")
            columns: 1
            contentAreaWidth: 100
            autoSetValue: false
            listModel: controls.ccam ? controls.ccam.isoModel : null
            selectedText: controls.ccam ? controls.ccam.isoListCurrent : ""
            onNewValueSet: controls.ccam.isoSelected(selectedValue)
        }
        DropDown2 {
            text: qsTr("AV")
            toolTip: qsTr("Aperture value")
            columns: 2
            contentAreaWidth: 128
            autoSetValue: false
            listModel: controls.ccam ? controls.ccam.avModel : null
            selectedText: controls.ccam ? controls.ccam.avListCurrent : ""
            onNewValueSet: controls.ccam.avSelected(selectedValue)
        }
    }
    Rectangle { width: parent.width; height: 3; color: "#404040" }

    // The zoom and focus rows wrap their groups of buttons into the pane's width.
    Flow {
        width: parent.width
        spacing: 4
        Row {
            spacing: 4
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Zoom")
                color: controlsTextColor
                font.pointSize: 8
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: controls.ccam && controls.ccam.manualFocusEnabled ? "MF" : "AF"
                color: activeColor
                font.pointSize: 8
            }
            Button {
                id: focusFrameButton
                width: 28
                height: 25
                rezin: false
                toggleType: Ek.ToggleAsTab
                icon: "images/capture_focus_frame_off.png"
                toggledIcon: "images/capture_focus_frame_on.png"
                isToggled: controls.ccam ? controls.ccam.focusFrameOn : false
                enabled: controls.live
                onButtonClick: {
                    controls.ccam.focusFrameOn = !controls.ccam.focusFrameOn
                    if (!controls.ccam.focusFrameOn)
                        controls.ccam.zoom(1)
                }
            }
        }
        Row {
            spacing: 4
            Button {
                id: zoomX1
                text: "x1"
                icon: "images/size.png"
                toolTip: qsTr("Entire screen visible")
                toggleType: Ek.ToggleAsTab
                isToggled: controls.ccam ? controls.ccam.zoomFactor === 1 : false
                enabled: controls.live && controls.ccam && controls.ccam.zoomEnabled
                onButtonClick: controls.ccam.zoom(1)
            }
            Button {
                id: zoomX5
                text: "x5"
                icon: "images/zoom.png"
                toolTip: qsTr("Zoom ratio x5")
                toggleType: Ek.ToggleAsTab
                isToggled: controls.ccam ? controls.ccam.zoomFactor === 5 : false
                enabled: controls.live && controls.ccam && controls.ccam.zoomEnabled && !zoomX10.isToggled
                onButtonClick: controls.ccam.zoom(isToggled ? 1 : 5)
            }
            Button {
                id: zoomX10
                text: "x10"
                toolTip: qsTr("Zoom ratio x10 (if supported by your camera)")
                toggleType: Ek.ToggleAsTab
                isToggled: controls.ccam ? controls.ccam.zoomFactor === 10 : false
                enabled: controls.live && controls.ccam && controls.ccam.zoomEnabled && !zoomX5.isToggled
                onButtonClick: controls.ccam.zoom(isToggled ? 1 : 10)
            }
            Button {
                text: qsTr("DOF")
                toolTip: qsTr("Depth of field")
                toggleType: Ek.ToggleAsTab
                enabled: controls.live
                isToggled: controls.ccam ? controls.ccam.dofEnabled : false
                onButtonClick: controls.ccam.dofEnabled = !controls.ccam.dofEnabled
            }
        }
    }
    Flow {
        id: focusRow
        width: parent.width
        spacing: 2
        readonly property bool stepsOn: controls.live && controls.ccam && !controls.ccam.manualFocusEnabled
        Row {
            spacing: 2
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Focus")
                color: controlsTextColor
                font.pointSize: 8
            }
            Button {
                icon: controls.ccam && controls.ccam.manualFocusEnabled ? "images/warn.png" : "images/okay.png"
                toolTip: controls.ccam && controls.ccam.manualFocusEnabled
                         ? qsTr("Set focus mode switch of the lens to AF to enable these controls") : qsTr("AF mode")
            }
        }
        Row {
            spacing: 2
            Button { width: 38; rezin: false; icon: "images/go-left.png"; enabled: focusRow.stepsOn; onButtonClick: controls.ccam.focusNear3() }
            Button { width: 32; rezin: false; icon: "images/go-left-2.png"; enabled: focusRow.stepsOn; onButtonClick: controls.ccam.focusNear2() }
            Button { width: 26; rezin: false; icon: "images/back.png"; enabled: focusRow.stepsOn; onButtonClick: controls.ccam.focusNear1() }
            Button { width: 26; rezin: false; icon: "images/forward.png"; enabled: focusRow.stepsOn; onButtonClick: controls.ccam.focusFar1() }
            Button { width: 32; rezin: false; icon: "images/go-right-2.png"; enabled: focusRow.stepsOn; onButtonClick: controls.ccam.focusFar2() }
            Button { width: 38; rezin: false; icon: "images/go-right.png"; enabled: focusRow.stepsOn; onButtonClick: controls.ccam.focusFar3() }
        }
    }
    Rectangle { width: parent.width; height: 3; color: "#404040" }

    Row {
        spacing: 8
        readonly property int power: controls.ccam && controls.ccam.powerFactor !== undefined ? controls.ccam.powerFactor : 40
        Text {
            text: qsTr("FPS")
            color: controlsTextColor
            font.pointSize: 8
        }
        CheckBox {
            id: fpsMin
            label: qsTr("Min")
            checkType: "group"
            checked: parent.power === 300
            toolTip: qsTr("Set FPS to Min to reduce CPU usage")
            onCheckBoxClick: controls.ccam.powerFactor = 300
        }
        CheckBox {
            id: fpsMiddle
            label: qsTr("Middle")
            checkType: "group"
            checked: parent.power >= 40 && parent.power < 300
            onCheckBoxClick: controls.ccam.powerFactor = 40
        }
        CheckBox {
            id: fpsMax
            label: qsTr("Max")
            checkType: "group"
            checked: parent.power >= 0 && parent.power < 40
            onCheckBoxClick: controls.ccam.powerFactor = 0
        }
    }
    Row {
        spacing: 8
        opacity: controls.live ? 1 : 0.4
        Text { text: qsTr("Camera Firmware Version"); color: controlsTextColor; font.pointSize: 8 }
        Text {
            text: controls.ccam ? controls.ccam.firmWareVer : ""
            textFormat: Text.PlainText
            color: "#CFCFCF"
            font.pointSize: 8
        }
    }
}
