import QtQuick
import Ek 1.0

// The progress dialog of long operations and batch jobs, with the batch job's messages.
DialogDarkBox {
    id: loadDialog
    property int actualRobotJob: Ek.NoJob
    readonly property var jobMessages: typeof robotMessgModel !== "undefined" ? robotMessgModel : null
    readonly property int messageCount: jobMessages ? jobMessages.count : 0
    readonly property bool finished: MainWindow.progressTotal === 0
    readonly property int errorCount: MainWindow.robotErrorCount
    // The job ended by an error: its list tells why (closing the dialog empties the list).
    readonly property bool failed: finished && MainWindow.robotJobFailed && errorCount > 0
    readonly property alias actionText: action.text
    readonly property alias closeButton: closeButton
    readonly property alias viewVideoButton: viewVideo
    readonly property alias viewFramesButton: viewFrames

    function noteJob() {
        var job = MainWindow.currentRobotJob
        if (job === Ek.NoJob)
            return
        actualRobotJob = job
        WebcamGlobal.dialogRemainsVisible = (job === Ek.RenderVideo || job === Ek.ExportFrames)
    }
    // The job is stopped before the messages are cleared: a cancelled job's "Robot stopped"
    // goes with them instead of turning up in the next job's list.
    function closeSteps() {
        MainWindow.stopLoadingProject()
        FramesModel.stopThreadAction()
        MainWindow.stopOrvanRobot("")
        MainWindow.robotErrorCount = 0
        if (jobMessages)
            jobMessages.clear()
        WebcamGlobal.dialogRemainsVisible = false
        MainWindow.qmlDialogUrl = ""
    }
    function viewRenderedVideo() {
        if (WebcamGlobal.renderFormatNameStr === VideoFormatMPEG4 && typeof appWindow !== "undefined")
            appWindow.showRenderedVideo()
        else
            MainWindow.showInGraphicalShell(WebcamGlobal.lastRenderedPath)
        closeSteps()
    }
    function viewExportedFrames() {
        var path = WebcamGlobal.exportPath
        if (errorCount === 0)
            closeSteps()
        MainWindow.showInGraphicalShell(path)
    }

    width: 380
    height: rows.height + 12
    Behavior on height { NumberAnimation { duration: 400 } }
    // A job that ended while the host faded in is known only to the root.
    Component.onCompleted: {
        actualRobotJob = appWindow.lastRobotJob
        noteJob()
    }

    Connections {
        target: MainWindow
        function onCurrentRobotJobChanged() { loadDialog.noteJob() }
    }
    Connections {
        target: loadDialog.jobMessages
        ignoreUnknownSignals: true
        function onCountChanged() { messages.positionViewAtBeginning() }
    }

    Column {
        id: rows
        x: 12
        y: 6
        width: parent.width - 24
        spacing: 8
        Item {
            width: parent.width
            height: Math.max(action.height + bar.height + 4, closeButton.height)
            Text {
                id: action
                width: 260
                text: loadDialog.failed ? qsTr("Failed") : loadDialog.finished ? qsTr("Completed") : MainWindow.progressAction
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "#CFCFCF"
                font.pixelSize: 11
            }
            SimpleProgressBar {
                id: bar
                anchors.top: action.bottom
                anchors.topMargin: 4
                width: 260
                showNumbers: true
                progressTotal: MainWindow.progressTotal
                progressCurrent: MainWindow.progressCurrent
            }
            Button {
                id: closeButton
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: loadDialog.finished ? qsTr("Close") : qsTr("Cancel")
                showIcon: false
                visible: WebcamGlobal.capturingInprogress < 0
                onButtonClick: loadDialog.closeSteps()
            }
        }
        Item {
            visible: loadDialog.messageCount > 0
            width: parent.width
            height: visible ? 220 : 0
            BorderImage {
                anchors.fill: parent
                source: "images/BorderImageSquare.png"
                border { left: 5; top: 5; right: 5; bottom: 5 }
            }
            ListView {
                id: messages
                anchors.fill: parent
                anchors.margins: 2
                anchors.rightMargin: 17
                clip: true
                model: loadDialog.jobMessages
                delegate: InfoElement {
                    width: messages.width
                    minHeight: 20
                    image: "images/" + WebcamGlobal.stringIconName(model.type) + ".png"
                    text: model.comment
                }
            }
            ScrollBarG {
                anchors.right: parent.right
                anchors.top: parent.top
                target: messages
            }
        }
        Row {
            visible: loadDialog.finished && WebcamGlobal.dialogRemainsVisible
            spacing: 8
            Button {
                id: viewVideo
                // Only a video that this render made.
                visible: loadDialog.actualRobotJob === Ek.RenderVideo && MainWindow.videoRendered
                text: qsTr("View rendered video")
                icon: "images/hlopushka_16x16.png"
                onButtonClick: loadDialog.viewRenderedVideo()
            }
            Button {
                id: viewFrames
                visible: loadDialog.actualRobotJob === Ek.ExportFrames && !loadDialog.failed
                text: qsTr("View exported frames")
                icon: "images/export.png"
                onButtonClick: loadDialog.viewExportedFrames()
            }
        }
    }
}
