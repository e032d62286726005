import QtQuick
import Ek 1.0

// The webcam's control panel: resolution, scaling, rotation, grey, smoothing and crop saving.
CommonCameraControlsPane {
    id: controls
    readonly property bool live: WebcamGlobal.connected
    readonly property alias resolutionsModel: resolutions
    readonly property alias resolutionList: resolutionList

    function fillResolutions() {
        var table = [
            ["VGA", 640, 480, "(4:3)"], ["SVGA", 800, 600, "(4:3)"], ["XGA", 1024, 768, "(4:3)"],
            ["HD 720p", 1280, 720, "(16:9)"], ["SXGA", 1280, 1024, "(5:4)"], ["HD+", 1600, 900, "(16:9)"],
            ["Full HD 1080p", 1920, 1080, "(16:9)"]
        ]
        if (!MainWindow.isLisk) {
            table = table.concat([
                ["WUXGA", 1920, 1200, "(16:10)"], ["QWXGA", 2048, 1152, "(16:9)"], ["QXGA", 2048, 1536, "(4:3)"],
                ["WQXGA", 2560, 1600, "(8:5)"], ["WQXGA+", 3200, 1800, "(16:9)"], ["Ultra HD", 3840, 2160, "(16:9)"],
                ["WQUXGA", 3840, 2400, "(16:10)"]
            ])
        }
        resolutions.aboutToChange()
        resolutions.clear()
        for (var k = 0; k < table.length; ++k)
            resolutions.append({ name: table[k][0], width: table[k][1], height: table[k][2], key: table[k][3],
                                 value: k, comment: table[k][1] + "x" + table[k][2] })
        resolutions.changesDone()
    }

    Component.onCompleted: {
        fillResolutions()
        WebcamGlobal.camindex = Number(MainWindow.getSetting("lastWebcamIndex", 0))
    }

    OrvanListModel { id: resolutions }

    DropDown2 {
        id: resolutionList
        text: qsTr("Resolution")
        columns: 2
        contentAreaWidth: controls.dropDownWidth
        autoSetValue: false
        busy: !WebcamGlobal.ready
        listModel: resolutions
        selectedText: WebcamGlobal.coordSystemWidth + "x" + WebcamGlobal.coordSystemHeight
        onNewValueSet: {
            var entry = resolutions.get(selectedValue)
            if (entry)
                WebcamGlobal.setFrameSize(entry.width, entry.height)
        }
    }
    Row {
        spacing: 10
        CheckBox {
            anchors.verticalCenter: parent.verticalCenter
            label: qsTr("Scale")
            checkType: "group"
            active: controls.live
            checked: WebcamGlobal.resize
            onCheckBoxClick: WebcamGlobal.resize = !WebcamGlobal.resize
        }
        Button {
            text: qsTr("Center image")
            enabled: !WebcamGlobal.resize && controls.live
            onButtonClick: if (typeof mainDisplay !== "undefined") mainDisplay.centralize()
        }
    }
    CheckBox {
        label: qsTr("Rotate 180") + "°"
        checkType: "group"
        active: controls.live
        checked: WebcamGlobal.rotate
        onCheckBoxClick: WebcamGlobal.rotate = !WebcamGlobal.rotate
    }
    Row {
        spacing: 10
        visible: !MainWindow.isLisk
        CheckBox {
            label: qsTr("Gray")
            checkType: "group"
            active: controls.live
            checked: WebcamGlobal.grayscale
            onCheckBoxClick: WebcamGlobal.grayscale = !WebcamGlobal.grayscale
        }
        CheckBox {
            label: qsTr("Anti-alias")
            checkType: "group"
            active: controls.live
            checked: WebcamGlobal.smoothRender
            onCheckBoxClick: WebcamGlobal.smoothRender = !WebcamGlobal.smoothRender
        }
    }
    CheckBox {
        visible: !MainWindow.isLisk
        label: qsTr("Save cropped")
        checkType: "group"
        active: controls.live
        checked: WebcamGlobal.crop
        toolTip: qsTr("Crop captured image to specified frame size") + " " + WebcamGlobal.cropAreaW + "x" + WebcamGlobal.cropAreaH
        onCheckBoxClick: WebcamGlobal.crop = !WebcamGlobal.crop
    }
}
