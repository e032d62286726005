import QtQuick
import QtTest
import Ek 1.0
import "qrc:/"

// The Canon camera screens inside the real root, over the simulated camera.
Item {
    id: page
    width: 400
    height: 300

    Image { id: probe; cache: false; asynchronous: false }

    TestCase {
        id: test
        name: "CanonCamera"
        when: windowShown

        readonly property var cam: mainRoot.capturingDeviceObject
        readonly property var pane: mainRoot.capturePane
        readonly property var controls: pane.controlsLoader.item
        property string folder: ""

        SignalSpy { id: timeline; target: FramesModel; signalName: "timelineChanged" }

        function initTestCase() {
            folder = fixture.makeSysfs()
            compare(cam.objectName !== undefined, true)
            verify(cam.getValuesList !== undefined, "the Canon camera window is the device")
            verify(controls.zoomX5 !== undefined, "the Canon controls are loaded")
            fixture.setModelLoaded(true)
            fixture.setProjectLoaded(true)
            fixture.showMainWindow()
        }
        function cleanupTestCase() {
            WebcamGlobal.capturingDeviceDisconnect()
            tryCompare(WebcamGlobal, "connected", false, 10000)
            fixture.setProjectLoaded(false)
        }
        function connectCamera() {
            if (!WebcamGlobal.connected)
                WebcamGlobal.capturingDeviceConnect()
            tryCompare(WebcamGlobal, "connected", true, 15000)
            tryVerify(function() { return cam.avModel.count > 0 }, 10000)
        }

        function names(model) {
            var out = []
            for (var k = 0; k < model.count; ++k)
                out.push(model.get(k).name)
            return out
        }
        function test_a_valuesListOrder_data() {
            return [
                { tag: "Av", map: { "2": 2, "1.8": 0, "11": 1 }, names: ["1.8", "11", "2"] },
                { tag: "ISO", map: { "125": 2, "1000": 1, "100": 0, "Auto": 3 }, names: ["100", "1000", "125", "Auto"] },
                { tag: "empty", map: {}, names: [] }
            ]
        }
        function test_a_valuesListOrder(data) {
            var model = createTemporaryQmlObject("import QtQuick; import \"qrc:/\"; OrvanListModel {}", test)
            var before = 0
            var after = 0
            model.aboutToChange.connect(function() { ++before })
            model.changesDone.connect(function() { after += before })
            cam.getValuesList(model, data.map)
            compare(names(model), data.names)
            compare(after, 1, "the refill is framed by aboutToChange and changesDone")
            if (model.count > 0)
                compare(model.get(0).value, data.names[0])
        }

        function test_b_connectFillsTheLists() {
            connectCamera()
            var av = names(cam.avModel)
            var sorted = av.slice().sort()
            compare(av, sorted, "the camera's texts in string order")
            verify(names(cam.tvModel).length > 0)
            compare(WebcamGlobal.ready, !cam.busy)
            compare(WebcamGlobal.cameraName !== "", true)
        }

        function resetFrames() {
            tryCompare(FramesModel, "threading", false, 10000)
            FramesModel.clear()
            compare(FramesModel.framesCount, 0)
        }
        function capture(name) {
            WebcamGlobal.unsavedCapturedFull = name + ".jpg"
            WebcamGlobal.unsavedCapturedTumb = name + "_mini.jpg"
            WebcamGlobal.captureFrame("jpg", folder + "/" + name + ".jpg", folder + "/" + name + "_mini.jpg")
        }
        function test_c_captureAppendsAndReplaces() {
            connectCamera()
            resetFrames()
            FramesModel.appendFrame({ capFull: "old0.jpg", capTumb: "old0_t.jpg" })
            WebcamGlobal.captureMode = Ek.CaptureModeAppend
            WebcamGlobal.crop = true
            WebcamGlobal.cropAreaW = 320
            WebcamGlobal.cropAreaH = 200
            WebcamGlobal.grayscale = true
            WebcamGlobal.rotate = false
            mainRoot.messagesModel.clear()

            capture("first")
            compare(WebcamGlobal.capturingInprogress, 1, "an append records the frame count")
            WebcamGlobal.captureFrame("jpg", folder + "/second.jpg", folder + "/second_mini.jpg")
            compare(mainRoot.messagesModel.get(0).comment, "Camera: Taking a picture. Please wait")
            compare(mainRoot.messagesModel.get(0).type, Ek.Warning)
            tryCompare(WebcamGlobal, "capturingInprogress", -1, 30000)
            compare(WebcamGlobal.capturingInprogress, -1)
            compare(FramesModel.framesCount, 2)
            compare(FramesModel.get(1).capFull, "first.jpg")
            compare(FramesModel.get(1).capTumb, "first_mini.jpg")

            // Crop and grey reached the camera: the picture is the frame size and grey.
            probe.source = "file://" + folder + "/first.jpg"
            tryCompare(probe, "status", Image.Ready)
            compare(probe.sourceSize.width, 320)
            compare(probe.sourceSize.height, 200)
            WebcamGlobal.grayscale = false
            WebcamGlobal.crop = false

            // Replace the first frame.
            timeline.clear()
            WebcamGlobal.captureMode = Ek.CaptureModeReplace
            FramesModel.currentIndex = 0
            capture("third")
            compare(WebcamGlobal.capturingInprogress, 0, "a replace records the current row")
            tryCompare(WebcamGlobal, "capturingInprogress", -1, 30000)
            compare(FramesModel.framesCount, 2)
            compare(FramesModel.get(0).capFull, "third.jpg")
            verify(timeline.count >= 1)
            WebcamGlobal.captureMode = Ek.CaptureModeAppend
        }

        function test_c_replaceWithoutCurrentFrameAppends() {
            connectCamera()
            // The current index of two frames since cleared stays behind: it names no row.
            resetFrames()
            FramesModel.appendFrame({ capFull: "a.jpg", capTumb: "a_t.jpg" })
            FramesModel.appendFrame({ capFull: "b.jpg", capTumb: "b_t.jpg" })
            FramesModel.currentIndex = 1
            resetFrames()
            WebcamGlobal.captureMode = Ek.CaptureModeReplace
            capture("lonely")
            compare(WebcamGlobal.capturingInprogress, 0, "the frame count, as for an append")
            tryCompare(WebcamGlobal, "capturingInprogress", -1, 30000)
            compare(FramesModel.framesCount, 1)
            compare(FramesModel.get(0).capFull, "lonely.jpg")
            WebcamGlobal.captureMode = Ek.CaptureModeAppend
        }

        function test_d_zoomButtons() {
            connectCamera()
            tryVerify(function() { return cam.zoomEnabled }, 5000)
            verify(controls.zoomX5.enabled)
            controls.zoomX5.click(Qt.LeftButton)
            tryCompare(cam, "zoomFactor", 5, 5000)
            verify(controls.zoomX5.isToggled)
            verify(!controls.zoomX10.enabled, "x10 waits while x5 is on")
            controls.zoomX5.click(Qt.LeftButton)
            tryCompare(cam, "zoomFactor", 1, 5000)
            verify(controls.zoomX1.isToggled)
            verify(controls.zoomX10.enabled)
        }

        function test_d_focusFrameOffZoomsOut() {
            connectCamera()
            cam.focusFrameOn = true
            controls.zoomX5.click(Qt.LeftButton)
            tryCompare(cam, "zoomFactor", 5, 5000)
            controls.focusFrameButton.click(Qt.LeftButton)
            compare(cam.focusFrameOn, false)
            tryCompare(cam, "zoomFactor", 1, 5000)
        }

        // The drag keeps the focus frame inside the picture, and only an unzoomed live view drags it.
        function test_e_focusFrameDragLimits() {
            connectCamera()
            cam.focusFrameOn = true
            tryCompare(cam, "zoomFactor", 1, 5000)
            var rect = cam.zoomRect
            var area = cam.zoomArea
            tryVerify(function() { return rect.width > 0 && rect.height > 0 })
            compare(area.drag.target, rect)
            compare(area.drag.minimumX, 0)
            compare(area.drag.minimumY, 0)
            compare(area.drag.maximumX, cam.width - rect.width)
            compare(area.drag.maximumY, cam.height - rect.height)
            controls.zoomX5.click(Qt.LeftButton)
            tryCompare(cam, "zoomFactor", 5, 5000)
            compare(area.drag.target, null)
            controls.zoomX1.click(Qt.LeftButton)
            tryCompare(cam, "zoomFactor", 1, 5000)
        }
    }
}
