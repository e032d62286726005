import QtQuick
import Ek 1.0

// The light box on a second screen: plain white, or the current frame's reference picture with
// the display's overlays.
Rectangle {
    id: appWindow
    objectName: "lightboxWindow"
    readonly property url refImageUrl: MainWindow.lightboxMode === Ek.LightboxModePicture && FramesModel.hasReference
                                       ? MainWindow.fileUrl(MainWindow.refFullDirPath + FramesModel.currentReference) : ""
    readonly property alias picture: picture
    readonly property alias alignGrid: alignGrid

    function toggleFullscreen() {
        if (SubWindow.isFullscreen)
            SubWindow.normal()
        else
            SubWindow.fullscreen()
    }
    function centralize() {
        if (!picture.imageLoading)
            picture.centralize()
    }
    function checkState() {
        if (MainWindow.lightboxMode === Ek.LightboxModePicture)
            state = "pictureMode"
        else if (MainWindow.lightboxMode === Ek.LightboxModeColor)
            state = "colorMode"
    }

    width: SubWindow.windowSize.width
    height: SubWindow.windowSize.height
    color: "#3B3B3B"
    state: "colorMode"
    states: [
        State {
            name: "colorMode"
            PropertyChanges { target: white; visible: true }
            PropertyChanges { target: flick; visible: false }
        },
        State {
            name: "pictureMode"
            PropertyChanges { target: white; visible: false }
            PropertyChanges { target: flick; visible: true }
        }
    ]
    Component.onCompleted: {
        checkState()
        picture.loadImage()
        keys.forceActiveFocus()
    }
    onRefImageUrlChanged: picture.loadImage()
    // Once the view and its content have taken the new size.
    onWidthChanged: Qt.callLater(centralize)
    onHeightChanged: Qt.callLater(centralize)
    Connections {
        target: MainWindow
        function onLightboxModeChanged() { appWindow.checkState() }
    }
    Connections {
        target: FramesModel
        function onPlayingChanged() {
            if (!FramesModel.playing)
                picture.loadImage()
        }
    }

    Rectangle {
        id: white
        objectName: "whiteArea"
        anchors.fill: parent
        color: "#FFFFFF"
    }
    Flickable {
        id: flick
        objectName: "lightboxFlick"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: !WebcamGlobal.previewImageScaled
        contentWidth: Math.max(width, picture.width)
        contentHeight: Math.max(height, picture.height)
        ImageScaleBox {
            id: picture
            objectName: "lightboxPicture"
            anchors.centerIn: parent
            imageSource: appWindow.refImageUrl
            // Fitted to the window while the preview's "Scale" is on.
            imageScale: WebcamGlobal.previewImageScaled ? realPicScale : 1
        }
        AlignGrid {
            id: alignGrid
            z: 2
            // The crop frame follows the picture as shown.
            scaleFactor: picture.imageScale
        }
    }

    Row {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 4
        anchors.rightMargin: 4
        spacing: 8
        z: 5
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Lightbox window displays")
            color: "#cdcdcd"
            font.pixelSize: 11
        }
        CheckBox {
            objectName: "referenceMode"
            anchors.verticalCenter: parent.verticalCenter
            label: qsTr("Reference")
            checkType: "group"
            checkedEyeColor: activeColor
            checked: MainWindow.lightboxMode === Ek.LightboxModePicture
            onCheckBoxClick: MainWindow.lightboxMode = Ek.LightboxModePicture
        }
        CheckBox {
            objectName: "colorMode"
            anchors.verticalCenter: parent.verticalCenter
            label: qsTr("Color")
            checkType: "group"
            checkedEyeColor: activeColor
            checked: MainWindow.lightboxMode === Ek.LightboxModeColor
            onCheckBoxClick: MainWindow.lightboxMode = Ek.LightboxModeColor
        }
        Button {
            width: 32; height: 32
            flat: true
            icon: "images/centralize.png"; showText: false
            toolTip: qsTr("Centralize")
            onButtonClick: appWindow.centralize()
        }
        Button {
            objectName: "fullscreenButton"
            width: 32; height: 32; showText: false
            toggleType: Ek.ToggleAsTab
            isToggled: SubWindow.isFullscreen
            icon: "images/fullscreen-2.png"
            toggledIcon: "images/normalscreen-2.png"
            toolTip: qsTr("Fullscreen")
            onButtonClick: appWindow.toggleFullscreen()
        }
    }
    ToolTip { id: toolTip; root: appWindow; z: 6000 }
    // Escape leaves full screen, as it does in the other windows.
    Item {
        id: keys
        focus: true
        Keys.onEscapePressed: if (SubWindow.isFullscreen) SubWindow.normal()
    }
}
