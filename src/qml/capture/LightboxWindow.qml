import QtQuick
import Ek 1.0

// The light box on a second screen: plain white, or the current frame's reference picture.
Rectangle {
    id: lightbox
    readonly property url refImageUrl: MainWindow.lightboxMode === Ek.LightboxModePicture && FramesModel.hasReference
                                       ? MainWindow.fileUrl(MainWindow.refFullDirPath + FramesModel.currentReference) : ""
    readonly property alias picture: picture

    function toggleFullscreen() {
        if (SubWindow.isFullscreen)
            SubWindow.normal()
        else
            SubWindow.fullscreen()
    }
    function centralize() {
        if (picture.status === Image.Loading)
            return
        flick.contentX = Math.max(0, (flick.contentWidth - flick.width) / 2)
        flick.contentY = Math.max(0, (flick.contentHeight - flick.height) / 2)
    }
    function checkState() {
        state = MainWindow.lightboxMode === Ek.LightboxModePicture ? "pictureMode" : "colorMode"
    }
    function loadImage() {
        picture.source = ""
        picture.source = refImageUrl
    }

    width: SubWindow.windowSize.width
    height: SubWindow.windowSize.height
    color: "#3B3B3B"
    state: "colorMode"
    states: [
        State { name: "colorMode"; PropertyChanges { target: white; visible: true } PropertyChanges { target: flick; visible: false } },
        State { name: "pictureMode"; PropertyChanges { target: white; visible: false } PropertyChanges { target: flick; visible: true } }
    ]
    Component.onCompleted: checkState()
    onRefImageUrlChanged: loadImage()
    onWidthChanged: centralize()
    onHeightChanged: centralize()
    Connections {
        target: MainWindow
        function onLightboxModeChanged() { lightbox.checkState() }
    }
    Connections {
        target: FramesModel
        function onPlayingChanged() {
            if (!FramesModel.playing)
                lightbox.loadImage()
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
        anchors.fill: parent
        clip: true
        interactive: !WebcamGlobal.previewImageScaled
        contentWidth: Math.max(width, picture.width)
        contentHeight: Math.max(height, picture.height)
        Image {
            id: picture
            objectName: "lightboxPicture"
            anchors.centerIn: parent
            source: lightbox.refImageUrl
            asynchronous: true
            cache: false
            fillMode: Image.PreserveAspectFit
            width: WebcamGlobal.previewImageScaled ? Math.min(lightbox.width, implicitWidth) : implicitWidth
            height: WebcamGlobal.previewImageScaled ? Math.min(lightbox.height, implicitHeight) : implicitHeight
            onStatusChanged: if (status === Image.Ready) lightbox.centralize()
        }
    }
    Row {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        spacing: 8
        Text { text: qsTr("Lightbox window displays"); color: "#cdcdcd"; font.pixelSize: 11; anchors.verticalCenter: parent.verticalCenter }
        CheckBox {
            label: qsTr("Reference")
            checkedEyeColor: activeColor
            checked: MainWindow.lightboxMode === Ek.LightboxModePicture
            onCheckBoxClick: MainWindow.lightboxMode = Ek.LightboxModePicture
        }
        CheckBox {
            label: qsTr("Color")
            checkedEyeColor: activeColor
            checked: MainWindow.lightboxMode === Ek.LightboxModeColor
            onCheckBoxClick: MainWindow.lightboxMode = Ek.LightboxModeColor
        }
        Button { width: 32; height: 32; flat: true; icon: "images/point.png"; showText: false; toolTip: qsTr("Centralize"); onButtonClick: lightbox.centralize() }
        Button {
            width: 32; height: 32; showText: false
            toggleType: Ek.ToggleAsTab
            isToggled: SubWindow.isFullscreen
            icon: "images/fullscreen.png"
            toolTip: qsTr("Fullscreen")
            onButtonClick: lightbox.toggleFullscreen()
        }
    }
    ToolTip { id: toolTip; root: lightbox; z: 6000 }
}
