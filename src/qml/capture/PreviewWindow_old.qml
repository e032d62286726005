import QtQuick
import Ek 1.0

// The preview window: the current frame's captured and reference pictures, large, with the
// display's overlays and a tab with the opacity of each picture.
Rectangle {
    id: appWindow
    objectName: "previewWindow"
    readonly property url capImageUrl: FramesModel.hasCaptured
                                       ? MainWindow.fileUrl(MainWindow.capFullDirPath + FramesModel.currentCaptured) : "images/none.png"
    readonly property url refImageUrl: FramesModel.hasReference
                                       ? MainWindow.fileUrl(MainWindow.refFullDirPath + FramesModel.currentReference) : "images/none.png"
    readonly property alias capBox: capBox
    readonly property alias refBox: refBox
    readonly property alias pictureBox: box
    readonly property alias alignGrid: alignGrid
    readonly property alias tabs: tabs
    readonly property alias capturedTab: capturedTab
    readonly property alias referenceTab: referenceTab
    readonly property alias centreButton: centreButton

    function ok(val) { return val !== undefined }
    function toggleFullscreen() {
        if (SubWindow.isFullscreen)
            SubWindow.normal()
        else
            SubWindow.fullscreen()
    }
    function centralize() {
        if (!capBox.imageLoading)
            capBox.centralize()
        if (!refBox.imageLoading)
            refBox.centralize()
    }

    width: SubWindow.windowSize.width
    height: SubWindow.windowSize.height
    color: "#3B3B3B"
    Component.onCompleted: {
        keyHandler.forceActiveFocus()
        capBox.loadImage()
        refBox.loadImage()
    }
    onCapImageUrlChanged: capBox.loadImage()
    onRefImageUrlChanged: refBox.loadImage()
    // Once the view and its content have taken the new size.
    onWidthChanged: Qt.callLater(centralize)
    onHeightChanged: Qt.callLater(centralize)
    Connections {
        target: FramesModel
        function onPlayingChanged() {
            if (!FramesModel.playing) {
                capBox.loadImage()
                refBox.loadImage()
            }
        }
    }

    Rectangle {
        id: topLine
        // Shape of the picture tabs hanging from this line.
        property int btnHeight: 46
        property int btnMarginBottom: 12
        property int shadowH: 12
        property color dark: "#00111111"
        property color light: "#BB111111"

        z: 3
        width: parent.width
        height: 39
        gradient: Gradient {
            GradientStop { position: 0; color: "#393939" }
            GradientStop { position: 1; color: "#303030" }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 12
            gradient: Gradient {
                GradientStop { position: 0; color: "#00111111" }
                GradientStop { position: 1; color: "#44111111" }
            }
        }
        Row {
            id: tabs
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.top: parent.top
            spacing: 2
            state: "capturePreviewIsOn"

            TabSliderButton {
                id: capturedTab
                objectName: "capturedTab"
                label: qsTr("Captured")
                targetState: "capturePreviewIsOn"
                targ: capBox
            }
            TabSliderButton {
                id: referenceTab
                objectName: "referenceTab"
                label: qsTr("Reference")
                targetState: "referencePreviewIsOn"
                targ: refBox
            }

            states: [
                State {
                    name: "capturePreviewIsOn"
                    PropertyChanges { target: capturedTab; isToggled: true }
                    PropertyChanges { target: capBox; z: 2 }
                    PropertyChanges { target: refBox; z: 1 }
                },
                State {
                    name: "referencePreviewIsOn"
                    PropertyChanges { target: referenceTab; isToggled: true }
                    PropertyChanges { target: capBox; z: 1 }
                    PropertyChanges { target: refBox; z: 2 }
                }
            ]
        }
        Row {
            anchors.left: tabs.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            CheckBox {
                objectName: "scaleCheckBox"
                anchors.verticalCenter: parent.verticalCenter
                label: qsTr("Scale")
                checked: WebcamGlobal.previewImageScaled
                onCheckBoxClick: WebcamGlobal.previewImageScaled = !WebcamGlobal.previewImageScaled
            }
            Button {
                id: centreButton
                width: 34; height: 26
                icon: "images/centralize.png"; showText: false
                toolTip: qsTr("Center image")
                enabled: !WebcamGlobal.previewImageScaled
                onButtonClick: appWindow.centralize()
            }
        }
        Button {
            objectName: "fullscreenButton"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 32; height: 26; showText: false
            toggleType: Ek.ToggleAsTab
            isToggled: SubWindow.isFullscreen
            icon: "images/fullscreen.png"
            toggledIcon: "images/normalscreen.png"
            toolTip: qsTr("Fullscreen") + " [F11]"
            onButtonClick: appWindow.toggleFullscreen()
        }
    }

    Flickable {
        id: flick
        objectName: "previewFlick"
        anchors.top: topLine.bottom
        anchors.topMargin: 5
        anchors.bottom: screenControls.top
        anchors.bottomMargin: 6
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: !WebcamGlobal.previewImageScaled
        contentWidth: Math.max(width, capBox.imageRealWidth, refBox.imageRealWidth)
        contentHeight: Math.max(height, capBox.imageRealHeight, refBox.imageRealHeight)

        Item {
            id: box
            anchors.centerIn: parent
            width: Math.max(capBox.width, refBox.width)
            height: Math.max(capBox.height, refBox.height)
            scale: WebcamGlobal.previewImageScaled ? Math.min(capBox.picScale, refBox.picScale) : 1
            ImageScaleBox {
                id: capBox
                objectName: "capturedPicture"
                anchors.centerIn: parent
                z: 1
                imageSource: FramesModel.playing ? "" : appWindow.capImageUrl
                opacity: capturedTab.value / 100
            }
            ImageScaleBox {
                id: refBox
                objectName: "referencePicture"
                anchors.centerIn: parent
                z: 0
                imageSource: FramesModel.playing ? "" : appWindow.refImageUrl
                opacity: referenceTab.value / 100
            }
        }
        AlignGrid {
            id: alignGrid
            z: 2
            scaleFactor: box.scale
        }
        MouseArea {
            anchors.fill: parent
            z: 3
            acceptedButtons: Qt.NoButton
            cursorShape: flick.moving && !WebcamGlobal.previewImageScaled ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        }
    }
    AreaViewBox {
        anchors.top: flick.top
        anchors.right: flick.right
        anchors.margins: 8
        z: 4
        flipable: flick
        targetWidth: flick.contentWidth
        targetHeight: flick.contentHeight
    }

    ScreenControls {
        id: screenControls
        anchors.bottom: parent.bottom
        width: parent.width
        fullControlsSet: false
    }

    Calculator { id: calc }
    ToolTip { id: toolTip; root: appWindow; z: 6000 }
    KeyShortcuts { id: keyHandler; focus: true }
}
