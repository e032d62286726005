import QtQuick
import Ek 1.0

// Onion skin: captured pictures of the frames before or after the current one, laid over each
// other with equal opacity; the nearest frame is drawn last, on top.
Item {
    id: stack
    property real scaleFactor: 1
    property int current: FramesModel.currentIndex
    property int mode: WebcamGlobal.stackMode
    property int depth: WebcamGlobal.stackDepth
    property bool active: WebcamGlobal.connected && mode !== Ek.NoStack
    property bool captureTabCurrent: WebcamGlobal.currentActiveTab === Ek.CaptureTab
    readonly property alias pictures: picturesModel
    readonly property alias repeater: repeater
    property int loading: 0

    function frameUrl(name) {
        return prfx + MainWindow.capFullDirPath + name
    }
    function rebuild() {
        if (FramesModel.framesCount <= 0 || !captureTabCurrent)
            return
        WebcamGlobal.paused = true
        picturesModel.clear()
        var list = []
        if (mode === Ek.StackFuture) {
            var last = Math.min(current + depth, FramesModel.last)
            for (var f = current; f <= last; ++f) {
                if (f === current)
                    continue
                var fe = FramesModel.get(f)
                if (!fe || fe.capFull === undefined || fe.capFull === "" || fe.capfullmissing === true)
                    continue
                list.unshift({ url: frameUrl(fe.capFull), frame: f })
            }
        } else if (mode === Ek.StackPast) {
            for (var p = Math.max(current - depth, 0); p <= current; ++p) {
                if (p === current)
                    continue
                var pe = FramesModel.get(p)
                if (!pe || pe.capFull === undefined || pe.capFull === "" || pe.capfullmissing === true)
                    continue
                list.push({ url: frameUrl(pe.capFull), frame: p })
            }
        }
        for (var k = 0; k < list.length; ++k)
            picturesModel.append(list[k])
        WebcamGlobal.paused = false
    }

    visible: active
    onCurrentChanged: rebuild()
    onModeChanged: rebuild()
    onDepthChanged: rebuild()
    Component.onCompleted: rebuild()

    Connections {
        target: FramesModel
        function onPlayingChanged() {
            if (FramesModel.playing)
                WebcamGlobal.stackMode = Ek.NoStack
        }
    }

    ListModel { id: picturesModel }

    Repeater {
        id: repeater
        model: picturesModel
        Image {
            property int frame: model.frame
            // At its own size, scaled like the live picture, so a shot of the camera's size
            // covers the box.
            anchors.centerIn: parent
            scale: stack.scaleFactor
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
            source: model.url
            z: index
            opacity: picturesModel.count === 1 ? 0.5 : 1 / picturesModel.count
            onStatusChanged: WebcamGlobal.ready = status !== Image.Loading
            // A picture dropped while it loads must not leave the display busy.
            Component.onDestruction: if (status === Image.Loading) WebcamGlobal.ready = true
        }
    }
}
