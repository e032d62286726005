import QtQuick
import Ek 1.0

// The bar under the picture: frame size, timeline rate, sight, frame border, margins, grid and
// display info; on the video tab the video file browser.
Rectangle {
    id: bar
    property string comment: ""
    property real referenceWidth: 0
    property real referenceHeight: 0
    property int refSizeW: referenceWidth
    property int refSizeH: referenceHeight
    property bool fullControlsSet: true
    readonly property bool maximized: WebcamGlobal.mainTabsState.indexOf("_maximized") >= 0
    readonly property bool onVideoTab: WebcamGlobal.currentActiveTab === Ek.VideoTab
    readonly property bool sizeError: sizeControl.error
    readonly property string sizeErrorText: qsTr("Frame size %1x%2 is larger than the %3 %4x%5")
        .arg(WebcamGlobal.cropAreaW).arg(WebcamGlobal.cropAreaH).arg(comment).arg(refSizeW).arg(refSizeH)
    readonly property alias sizeControl: sizeControl

    height: 38
    gradient: Gradient {
        GradientStop { position: 0; color: "#00393939" }
        GradientStop { position: 1; color: "#33000000" }
    }

    Row {
        anchors.centerIn: parent
        spacing: 8
        visible: !bar.onVideoTab || (typeof winId !== "undefined" && winId !== 0)

        SizeControl {
            id: sizeControl
            anchors.verticalCenter: parent.verticalCenter
            visible: !bar.onVideoTab && bar.fullControlsSet
            label: qsTr("Frame size")
            target: WebcamGlobal
            widthProperty: "cropAreaW"
            heightProperty: "cropAreaH"
            limitW: bar.refSizeW
            limitH: bar.refSizeH
            maximized: bar.maximized
            errorMessage: bar.sizeErrorText
            doChecks: !FramesModel.playing && (WebcamGlobal.currentActiveTab === Ek.CaptureTab
                                               ? WebcamGlobal.connected : MainWindow.projectLoaded)
        }
        NumberInput3 {
            objectName: "fpsField"
            anchors.verticalCenter: parent.verticalCenter
            visible: !MainWindow.isLisk && !bar.onVideoTab && bar.fullControlsSet
            minimum: 4
            maximum: 30
            editable: true
            active: !FramesModel.playing
            value: FramesModel.timelineFps
            toolTip: qsTr("Frames per second")
            onValueChangedManually: FramesModel.timelineFps = value
        }
        Button {
            width: 32; height: 26; rezin: false
            toggleType: Ek.ToggleAsTab
            icon: "images/sight_off.png"; toggledIcon: "images/sight_on.png"
            toolTip: qsTr("Sight")
            isToggled: WebcamGlobal.crossOn
            onButtonClick: WebcamGlobal.crossOn = !WebcamGlobal.crossOn
        }
        Button {
            width: 32; height: 26; rezin: false
            toggleType: Ek.ToggleAsTab
            icon: "images/frame_off.png"; toggledIcon: "images/frame_on.png"
            isToggled: WebcamGlobal.cropAreaOn
            toolTip: bar.sizeError && WebcamGlobal.connected ? bar.sizeErrorText
                     : qsTr("Frame border") + ": " + WebcamGlobal.cropAreaW + "x" + WebcamGlobal.cropAreaH
            onButtonClick: WebcamGlobal.cropAreaOn = !WebcamGlobal.cropAreaOn
            Image {
                anchors.right: parent.right
                anchors.top: parent.top
                source: "images/warn.png"
                visible: bar.sizeError && WebcamGlobal.connected
            }
        }
        Button {
            width: 32; height: 26; rezin: false
            visible: sizeControl.visible
            toggleType: Ek.ToggleAsTab
            icon: "images/margins_off.png"; toggledIcon: "images/margins_on.png"
            toolTip: qsTr("Margins")
            isToggled: WebcamGlobal.marginsOn
            onButtonClick: WebcamGlobal.marginsOn = !WebcamGlobal.marginsOn
        }
        ButtonDropPanel {
            anchors.verticalCenter: parent.verticalCenter
            visible: sizeControl.visible && !bar.maximized
            enabled: WebcamGlobal.marginsOn
            showIcon: false
            text: Math.round(WebcamGlobal.marginsOpacity * 100) + "%"
            toolTip: qsTr("Click to set opacity of margins")
            Slider {
                objectName: "marginsOpacitySlider"
                width: 160
                height: 28
                minimum: 0
                maximum: 100
                value: Math.round(WebcamGlobal.marginsOpacity * 100)
                onChangedManually: WebcamGlobal.marginsOpacity = value / 100
                onHandlerReleased: WebcamGlobal.globalDismiss()
            }
        }
        Button {
            width: 32; height: 26; rezin: false
            visible: !MainWindow.isLisk
            toggleType: Ek.ToggleAsTab
            icon: "images/grid_off.png"; toggledIcon: "images/grid_on.png"
            toolTip: qsTr("Grid")
            isToggled: WebcamGlobal.gridOn
            onButtonClick: WebcamGlobal.gridOn = !WebcamGlobal.gridOn
        }
        NumberInput3 {
            anchors.verticalCenter: parent.verticalCenter
            visible: !MainWindow.isLisk
            minimum: 10
            maximum: 300
            editable: true
            active: WebcamGlobal.gridOn
            value: WebcamGlobal.gridHStep
            toolTip: qsTr("Grid step")
            onValueChangedManually: {
                WebcamGlobal.gridHStep = value
                WebcamGlobal.gridVStep = value
            }
        }
        Button {
            width: 32; height: 26; rezin: false
            toggleType: Ek.ToggleAsTab
            icon: "images/toggle_frame_info.png"
            toolTip: qsTr("Toggle display info")
            isToggled: WebcamGlobal.techInfoOn
            onButtonClick: WebcamGlobal.techInfoOn = !WebcamGlobal.techInfoOn
        }
    }

    Button {
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.onVideoTab && typeof winId !== "undefined" && winId === 0
        icon: "images/open_file_small.png"
        text: qsTr("Browse...")
        toolTip: qsTr("Browse for video files")
        onButtonClick: {
            var file = MainWindow.openFileDialog(Ek.VideoFilesFilter)
            if (file !== "") {
                WebcamGlobal.playerSource = file
                WebcamGlobal.playerPlaying = true
            }
        }
    }
}
