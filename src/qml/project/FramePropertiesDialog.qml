import QtQuick
import Ek 1.0

// The image files of the current frame: the captured picture and, in the full editions, the reference.
DialogDarkBox {
    id: frameInfo
    objectName: "framePropertiesDialog"
    property bool loading: false
    property int serial: 0
    readonly property alias entries: entriesModel
    readonly property ListView list: fileList.listView

    // Native objects are read here, in the GUI thread; the worker gets plain data only.
    function reload() {
        entriesModel.clear()
        if (!MainWindow.projectLoaded)
            return
        loading = true
        WebcamGlobal.paused = true
        var frame = FramesModel.get(FramesModel.currentIndex)
        var images = []
        if (frame.gotCapImage === true) {
            if (frame.capfullmissing === true)
                images.push({ missing: true })
            else
                images.push({ info: MainWindow.fileInfo(MainWindow.capFullDirPath + frame.capFull, true),
                              icon: prfx + MainWindow.capTumbDirPath + frame.capTumb })
        }
        if (!MainWindow.isLisk && frame.gotRefImage === true) {
            if (frame.reffullmissing === true)
                images.push({ missing: true })
            else
                images.push({ info: MainWindow.fileInfo(MainWindow.refFullDirPath + frame.refFull, true),
                              icon: prfx + MainWindow.refTumbDirPath + frame.refTumb })
        }
        serial += 1
        worker.sendMessage({ serial: serial, images: images, missingText: qsTr("Image is missing") })
    }

    width: 490
    height: 300

    WorkerScript {
        id: worker
        source: "FramePropertiesDialogWorker.js"
        onMessage: (reply) => {
            if (reply.serial !== frameInfo.serial)
                return
            for (var k = 0; k < reply.entries.length; ++k)
                entriesModel.append(reply.entries[k])
            WebcamGlobal.paused = false
            frameInfo.loading = false
        }
    }
    ListModel { id: entriesModel }

    Text {
        id: title
        x: 12
        y: 10
        text: qsTr("Frame info")
        textFormat: Text.PlainText
        font.pointSize: 8
        font.bold: true
        color: "#AAAAAA"
    }
    Button {
        objectName: "reloadButton"
        anchors.verticalCenter: title.verticalCenter
        anchors.left: title.right
        anchors.leftMargin: 8
        width: 22
        height: 22
        rezin: false
        flat: true
        showText: false
        icon: "images/reload.png"
        onButtonClick: frameInfo.reload()
    }
    Item {
        anchors.fill: parent
        anchors.topMargin: 36
        anchors.margins: 8
        FileInfoList {
            id: fileList
            model: entriesModel
            loading: frameInfo.loading
            emptyListMessage: frameInfo.loading ? qsTr("Loading...") : qsTr("No data")
            delegate: FileInfoItem {
                showFullPath: true
                deletable: false
                onItemClick: if (model.path !== "") MainWindow.showInGraphicalShell(model.path)
            }
        }
    }
    Component.onCompleted: reload()
}
