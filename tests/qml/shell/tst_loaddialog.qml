import QtQuick
import QtTest
import Ek 1.0
import "qrc:/"

Item {
    id: appWindow
    property int lastRobotJob: Ek.NoJob
    width: 600
    height: 600

    ListModel { id: robotMessgModel }
    LoadDialog { id: load }
    SignalSpy { id: clicked; target: load.closeButton; signalName: "buttonClick" }

    TestCase {
        name: "LoadDialog"
        when: windowShown

        function cleanup() {
            fixture.setProgress(0, 0, "")
            WebcamGlobal.dialogRemainsVisible = false
            load.actualRobotJob = Ek.NoJob
            MainWindow.videoRendered = false
            WebcamGlobal.capturingInprogress = -1
        }

        function test_texts_data() {
            return [
                { tag: "running", total: 10, current: 3, action: "Copying frames", text: "Copying frames", button: "Cancel" },
                { tag: "done", total: 0, current: 0, action: "Copying frames", text: "Completed", button: "Close" }
            ]
        }
        function test_texts(data) {
            fixture.setProgress(data.total, data.current, data.action)
            compare(load.actionText, data.text)
            compare(load.closeButton.text, data.button)
            verify(load.closeButton.visible)
            WebcamGlobal.capturingInprogress = 2
            verify(!load.closeButton.visible)
        }

        function test_viewButtons_data() {
            return [
                { tag: "render", job: Ek.RenderVideo, rendered: true, video: true, frames: false },
                { tag: "render that made no video", job: Ek.RenderVideo, rendered: false, video: false, frames: false },
                { tag: "export", job: Ek.ExportFrames, rendered: false, video: false, frames: true },
                { tag: "thumbnails", job: Ek.GenThumbnails, rendered: false, video: false, frames: false }
            ]
        }
        function test_viewButtons(data) {
            load.actualRobotJob = data.job
            MainWindow.videoRendered = data.rendered
            WebcamGlobal.dialogRemainsVisible = true
            compare(load.viewVideoButton.visible, data.video)
            compare(load.viewFramesButton.visible, data.frames)
            compare(load.viewVideoButton.text, "View rendered video")
            compare(load.viewFramesButton.text, "View exported frames")
            // Nothing to view while the job still reports progress.
            fixture.setProgress(5, 1, "Rendering")
            compare(load.viewVideoButton.visible && load.viewVideoButton.parent.visible, false)
        }

        function test_closeSteps() {
            robotMessgModel.append({ type: Ek.Error, comment: "Robot: failed" })
            WebcamGlobal.dialogRemainsVisible = true
            MainWindow.qmlDialogUrl = "LoadDialog.qml"
            compare(load.messageCount, 1)
            waitForRendering(load)
            mouseClick(load.closeButton)
            compare(clicked.count, 1)
            compare(robotMessgModel.count, 0)
            compare(WebcamGlobal.dialogRemainsVisible, false)
            compare(MainWindow.qmlDialogUrl, "")
        }
    }
}
