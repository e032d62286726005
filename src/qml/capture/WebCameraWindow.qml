import QtQuick
import WebCamera 1.0
import Ek 1.0

// The webcam's device window: the webcam item wired to the shared state; captured pictures
// become frames.
WebCamera {
    id: webcam
    property alias listOfCameras: listOfCameras
    readonly property bool photoSaveTIFF: false
    readonly property bool dofEnabled: false

    function rescaleView() {
        if (typeof appWindow !== "undefined")
            appWindow.rescale()
    }
    function requestCapture(frameExt, fullPath, tumbPath) {
        if (WebcamGlobal.capturingInprogress !== -1)
            return
        // A current index left over from frames since cleared names no row: the capture appends.
        if (WebcamGlobal.captureMode === Ek.CaptureModeReplace && FramesModel.currentIndex >= 0
                && FramesModel.currentIndex < FramesModel.framesCount)
            WebcamGlobal.capturingInprogress = FramesModel.currentIndex
        else if (WebcamGlobal.captureMode === Ek.CaptureModeAppend || WebcamGlobal.captureMode === Ek.CaptureModeReplace)
            WebcamGlobal.capturingInprogress = FramesModel.framesCount
        else
            WebcamGlobal.capturingInprogress = -1
        webcam.captureFrame(frameExt, fullPath, tumbPath)
    }
    // As for the Canon camera: the row recorded with the request is replaced, or the picture
    // is appended when there was no current frame.
    function pictureSaved() {
        var row = WebcamGlobal.capturingInprogress
        WebcamGlobal.capturingInprogress = -1
        var map = { "capTumb": WebcamGlobal.unsavedCapturedTumb, "capFull": WebcamGlobal.unsavedCapturedFull, "static": -1 }
        if (WebcamGlobal.captureMode === Ek.CaptureModeReplace && row >= 0 && row < FramesModel.framesCount) {
            FramesModel.modifyFrame(map, row)
            FramesModel.timelineChanged()
            // Saved at once, as an appended capture is.
            appWindow.saveProjectFile(Ek.SaveProjectXMLonly)
        } else if (WebcamGlobal.captureMode === Ek.CaptureModeAppend || WebcamGlobal.captureMode === Ek.CaptureModeReplace) {
            FramesModel.appendFrame(map, true, -1, true, false)
        }
    }

    background: "#282828"
    grayscale: WebcamGlobal.grayscale
    resize: WebcamGlobal.resize
    rotate: WebcamGlobal.rotate
    crop: WebcamGlobal.crop
    cropX: WebcamGlobal.cropAreaX
    cropY: WebcamGlobal.cropAreaY
    cropW: WebcamGlobal.cropAreaW
    cropH: WebcamGlobal.cropAreaH
    myScale: WebcamGlobal.coordSystemScale
    paused: WebcamGlobal.paused
    smoothRender: WebcamGlobal.smoothRender
    histogramOn: WebcamGlobal.histogramOn
    camindex: WebcamGlobal.camindex
    transformOrigin: Item.Center
    scale: WebcamGlobal.resize ? WebcamGlobal.displayScale : 1

    Binding { target: WebcamGlobal; property: "savingFrame"; value: webcam.savingFrame }
    Binding { target: WebcamGlobal; property: "width"; value: webcam.width }
    Binding { target: WebcamGlobal; property: "height"; value: webcam.height }
    Binding { target: WebcamGlobal; property: "maxScreenWidth"; value: webcam.maxScreenWidth }
    Binding { target: WebcamGlobal; property: "maxScreenHeight"; value: webcam.maxScreenHeight }

    Component.onCompleted: {
        WebcamGlobal.ready = !webcam.busy
        appWindow.setCapturingDeviceObject(webcam)
    }
    Component.onDestruction: webcam.disconnects()
    onBusyChanged: WebcamGlobal.ready = !webcam.busy
    onFpsChanged: WebcamGlobal.fps = Math.round(webcam.fps)
    onCoordSystemChanged: {
        WebcamGlobal.coordSystemWidth = webcam.coordSystemWidth
        WebcamGlobal.coordSystemHeight = webcam.coordSystemHeight
        if (WebcamGlobal.autoResizeDisplay)
            rescaleView()
    }
    onGotConnection: {
        if (!webcam.connected)
            WebcamGlobal.capturingInprogress = -1
        WebcamGlobal.connected = webcam.connected
        WebcamGlobal.connectedCamIndex = WebcamGlobal.camindex
        if (WebcamGlobal.autoResizeDisplay) {
            WebcamGlobal.appendMessage(Ek.CameraMessage, Ek.Info, webcam.connected ? qsTr("Connected") : qsTr("Disconnected"))
            rescaleView()
        }
    }
    onCameraErrorStringChanged: WebcamGlobal.appendMessage(Ek.CameraMessage, webcam.cameraErrorType, webcam.cameraErrorString)
    onFrameSaveError: WebcamGlobal.capturingInprogress = -1
    onFrameSaved: pictureSaved()

    Connections {
        target: WebcamGlobal
        function onSetFrameSize(width, height) { webcam.setFrameSize(width, height) }
        function onCaptureFrame(frameExt, fullPath, tumbPath) { webcam.requestCapture(frameExt, fullPath, tumbPath) }
        function onCapturingDeviceConnect() { webcam.connects() }
        function onCapturingDeviceDisconnect() { webcam.disconnects() }
        function onShowCamSettings() { webcam.showSettingsDialog(1) }
    }

    OrvanListModel { id: listOfCameras }

    Rectangle {
        anchors.fill: parent
        color: "#282828"
        visible: !webcam.connected
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: if (webcam.connected) WebcamGlobal.displayRightClick()
    }
}
