import QtQuick

// A scalable picture for the preview and lightbox windows; it watches the window's Flickable
// (id flick).
Loader {
    id: box
    property url imageSource: ""
    property real imageRealWidth: 0
    property real imageRealHeight: 0
    property real rel: imageRealWidth > 0 ? imageRealHeight / imageRealWidth : 1
    property real realPicScale: 1
    readonly property real picScale: Math.round(realPicScale * 100) / 100
    property real imageScale: 1
    property bool imageLoading: false
    readonly property bool thumbVisible: imageSource.toString() === ""
    readonly property bool hasSource: !thumbVisible

    signal contentLoaded()

    function loadImage() {
        if (FramesModel.playing)
            return
        if (box.item)
            box.sourceComponent = emptyItem
        reloadTimer.restart()
    }
    function calcPicScale() {
        if (flick.width * rel <= flick.height)
            realPicScale = imageRealWidth <= 100 ? 1 : flick.width / imageRealWidth
        else
            realPicScale = imageRealHeight <= 100 ? 1 : flick.height / imageRealHeight
    }
    function centralize() {
        flick.contentX = Math.max(0, (flick.contentWidth - flick.width) / 2)
        flick.contentY = Math.max(0, (flick.contentHeight - flick.height) / 2)
    }

    onContentLoaded: {
        calcPicScale()
        if (WebcamGlobal.previewImageScaled)
            centralize()
    }
    Connections {
        target: WebcamGlobal
        function onPreviewImageScaledChanged() { box.centralize() }
    }
    // The fitting scale follows the view's size.
    Connections {
        target: flick
        function onWidthChanged() { box.calcPicScale() }
        function onHeightChanged() { box.calcPicScale() }
    }
    Timer {
        id: reloadTimer
        interval: 300
        onTriggered: box.sourceComponent = pictureComponent
    }
    Component { id: emptyItem; Item { } }
    Component {
        id: pictureComponent
        Image {
            cache: false
            smooth: true
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            mirror: FramesModel.currentMirrored
            scale: box.imageScale !== 1 ? box.imageScale : 1
            source: box.imageSource
            onStatusChanged: {
                box.imageLoading = status === Image.Loading
                if (status === Image.Ready) {
                    box.imageRealWidth = sourceSize.width
                    box.imageRealHeight = sourceSize.height
                    box.contentLoaded()
                }
            }
        }
    }
    Image {
        anchors.centerIn: parent
        source: DefaultImgPath
        visible: box.imageLoading || box.thumbVisible
    }
    BusyIndicator {
        anchors.centerIn: parent
        active: box.imageLoading
    }
}
