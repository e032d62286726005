import QtQuick
import CanonCamera 1.0
import CursorShapeArea 1.0
import Ek 1.0

// The Canon camera's device window: the camera item wired to the shared state, its value lists
// as list models, captured pictures turned into frames, and the draggable focus frame.
CanonCamera {
    id: cam
    property alias aemModel: aemModel
    property alias tvModel: tvModel
    property alias avModel: avModel
    property alias isoModel: isoModel
    property alias wbModel: wbModel
    property alias expoCompModel: expoCompModel
    property alias listOfCameras: listOfCameras
    property alias imgQuaModel: imgQuaModel
    readonly property alias zoomRect: zoomRect
    readonly property alias zoomArea: zoomArea

    // One entry per key, in the camera's text order: the keys are sorted as strings, since a
    // JS object lists numeric-looking keys ("2", "11") before the others.
    function getValuesList(model, map) {
        model.aboutToChange()
        model.clear()
        if (map) {
            var keys = Array.isArray(map) ? map.map(function(v) { return "" + v }) : Object.keys(map).sort()
            for (var k = 0; k < keys.length; ++k)
                model.append({ name: keys[k], value: keys[k] })
        }
        model.changesDone()
    }
    function clearValueModels() {
        var models = [aemModel, tvModel, avModel, isoModel, wbModel, expoCompModel, imgQuaModel]
        for (var k = 0; k < models.length; ++k) {
            models[k].aboutToChange()
            models[k].clear()
            models[k].changesDone()
        }
    }
    function rebuildCameraList() {
        listOfCameras.aboutToChange()
        listOfCameras.clear()
        var list = cam.camlist
        for (var k = 0; k < list.length; ++k)
            listOfCameras.append({ name: list[k].name + " " + "#" + list[k].value, value: list[k].value })
        listOfCameras.changesDone()
        WebcamGlobal.capturingDevicesListChanged()
    }
    function requestCapture(frameExt, fullPath, tumbPath) {
        if (!MainWindow.projectLoaded)
            return
        if (WebcamGlobal.capturingInprogress !== -1) {
            WebcamGlobal.appendMessage(Ek.CameraMessage, Ek.Warning, qsTr("Taking a picture. Please wait"))
            return
        }
        // A current index left over from frames since cleared names no row: the capture appends.
        if (WebcamGlobal.captureMode === Ek.CaptureModeReplace && FramesModel.currentIndex >= 0
                && FramesModel.currentIndex < FramesModel.framesCount)
            WebcamGlobal.capturingInprogress = FramesModel.currentIndex
        else if (WebcamGlobal.captureMode === Ek.CaptureModeAppend || WebcamGlobal.captureMode === Ek.CaptureModeReplace)
            WebcamGlobal.capturingInprogress = FramesModel.framesCount
        else
            WebcamGlobal.capturingInprogress = -1
        cam.captureFrame(frameExt, fullPath, tumbPath, WebcamGlobal.cropAreaW, WebcamGlobal.cropAreaH,
                         WebcamGlobal.crop, WebcamGlobal.grayscale, WebcamGlobal.rotate)
    }
    // The saved picture becomes a frame: the row recorded with the request is replaced; without
    // a current frame the picture is appended.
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
    function registerDevice() {
        appWindow.setCapturingDeviceObject(cam)
    }

    global: WebcamGlobal
    histogramOn: WebcamGlobal.histogramOn
    grayscale: WebcamGlobal.grayscale
    renderSmooth: WebcamGlobal.smoothRender
    rotate: WebcamGlobal.rotate
    paused: WebcamGlobal.paused
    photoSaveTIFF: WebcamGlobal.photoSaveTIFF
    camindex: WebcamGlobal.camindex
    transformOrigin: Item.Center
    scale: WebcamGlobal.resize ? WebcamGlobal.displayScale : 1

    Binding { target: WebcamGlobal; property: "width"; value: cam.width }
    Binding { target: WebcamGlobal; property: "height"; value: cam.height }

    Component.onCompleted: {
        registerDevice()
        WebcamGlobal.cameraZoomed = false
    }
    Component.onDestruction: cam.disconnects()
    onCameraNameChanged: WebcamGlobal.cameraName = cam.cameraName
    onFpsChanged: WebcamGlobal.fps = cam.fps
    onPhotoSaveTIFFChanged: MainWindow.addSetting("photoSaveTIFF", cam.photoSaveTIFF)
    onConnectedChanged: {
        if (!cam.connected) {
            clearValueModels()
            WebcamGlobal.capturingInprogress = -1
        }
        WebcamGlobal.connected = cam.connected
        WebcamGlobal.connectedCamIndex = WebcamGlobal.camindex
    }
    onBusyChanged: WebcamGlobal.ready = !cam.busy
    onAemModeListChanged: getValuesList(aemModel, cam.aemModeList)
    onTvListChanged: getValuesList(tvModel, cam.tvList)
    onAvListChanged: getValuesList(avModel, cam.avList)
    onIsoListChanged: getValuesList(isoModel, cam.isoList)
    onWbListChanged: getValuesList(wbModel, cam.wbList)
    onExpoCompListChanged: getValuesList(expoCompModel, cam.expoCompList)
    onCamlistChanged: rebuildCameraList()
    onProgressActionChanged: MainWindow.progressAction = cam.progressAction
    onProgressTotalChanged: MainWindow.progressTotal = cam.progressTotal
    onProgressCurrentChanged: MainWindow.progressCurrent = cam.progressCurrent
    onCoordSystemWidthChanged: WebcamGlobal.coordSystemWidth = cam.coordSystemWidth
    onCoordSystemHeightChanged: WebcamGlobal.coordSystemHeight = cam.coordSystemHeight
    onMessage: (mtype, mtext) => WebcamGlobal.appendMessage(Ek.CameraMessage, mtype, mtext)
    onFrameSaveError: WebcamGlobal.capturingInprogress = -1
    onFrameSaved: pictureSaved()

    Connections {
        target: MainWindow
        function onProjLoadedChanged() { if (MainWindow.projectLoaded) cam.loadCameraSettings() }
    }
    Connections {
        target: WebcamGlobal
        function onCaptureFrame(frameExt, fullPath, tumbPath) { cam.requestCapture(frameExt, fullPath, tumbPath) }
        function onCapturingDeviceConnect() { cam.connects() }
        function onCapturingDeviceDisconnect() { cam.disconnects() }
        function onGetCapturingDevicesList() { if (!WebcamGlobal.connected) cam.getDevices() }
    }

    OrvanListModel { id: aemModel }
    OrvanListModel { id: tvModel }
    OrvanListModel { id: avModel }
    OrvanListModel { id: isoModel }
    OrvanListModel { id: wbModel }
    OrvanListModel { id: expoCompModel }
    OrvanListModel { id: listOfCameras }
    OrvanListModel { id: imgQuaModel }

    // Focus frame
    Rectangle {
        id: zoomRect
        z: 10
        color: "transparent"
        width: cam.zoomRectWidth
        height: cam.zoomRectHeight
        x: cam.zoomRectPosX
        y: cam.zoomRectPosY
        visible: cam.focusFrameOn
        Rectangle {
            x: -2
            y: -2
            width: parent.width + 2
            height: parent.height + 2
            color: "transparent"
            border.width: 2
            border.color: "#00ED00"
            visible: cam.connected && !cam.zoomed
        }
    }
    MouseArea {
        id: zoomArea
        z: 11
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: zoomRect.visible
        preventStealing: true
        drag.target: cam.focusFrameOn && cam.connected && !cam.zoomed ? zoomRect : null
        drag.axis: Drag.XAndYAxis
        drag.minimumX: 0
        drag.maximumX: Math.max(0, cam.width - zoomRect.width)
        drag.minimumY: 0
        drag.maximumY: Math.max(0, cam.height - zoomRect.height)
        onReleased: (mouse) => {
            if (mouse.button === Qt.LeftButton && drag.target)
                cam.setZoomRectPos(zoomRect.x, zoomRect.y)
        }
        onClicked: (mouse) => {
            if (mouse.button === Qt.RightButton)
                WebcamGlobal.displayRightClick()
        }
    }
    CursorShapeArea {
        anchors.fill: zoomRect
        cursorShape: Qt.SizeAllCursor
        visible: zoomRect.visible && cam.connected && !cam.zoomed
    }
}
