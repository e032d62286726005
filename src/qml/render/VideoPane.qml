import QtQuick
import Ek 1.0

// The right-hand pane of the video mode: the files of the project's video folder.
Rectangle {
    id: pane
    readonly property alias files: filesModel
    readonly property alias fileList: fileList
    color: "#333333"
    visible: !MainWindow.isLisk

    // Each entry goes to the top, so the list shows the listing in reverse.
    function rebuild() {
        filesModel.clear()
        var entries = MainWindow.listDir(MainWindow.videoDirPath)
        for (var i = 0; i < entries.length; ++i) {
            var facts = entries[i]
            filesModel.insert(0, { path: facts.path, name: facts.name, icon: "images/hlopushka_16x16.png",
                                   suffix: facts.suffix, size: facts.size,
                                   lastModifiedDate: facts.lastModifiedDate, lastModifiedTime: facts.lastModifiedTime })
        }
    }
    function isPlayerSource(name) {
        return WebcamGlobal.playerSource !== "" && WebcamGlobal.playerSource.indexOf(name) >= 0
    }
    function activate(path) {
        if (!MainWindow.fileExists(path)) {
            rebuild()
            return
        }
        if (WebcamGlobal.playerSource === path) {
            WebcamGlobal.togglePlayerPlayPause()
            return
        }
        WebcamGlobal.playerSource = path
        WebcamGlobal.playerPaused = false
        WebcamGlobal.playerPlaying = true
    }
    function removed(path) {
        if (WebcamGlobal.playerSource === path)
            WebcamGlobal.playerSource = ""
        rebuild()
    }

    ListModel { id: filesModel }
    Connections {
        target: WebcamGlobal
        function onCurrentActiveTabChanged() {
            if (WebcamGlobal.currentActiveTab === Ek.VideoTab && MainWindow.projectLoaded)
                pane.rebuild()
        }
        function onVideoScanProjectDir() { pane.rebuild() }
        function onRenderedVideoDirChanged(path) { pane.rebuild() }
        function onLastRenderedPathChanged() { pane.rebuild() }
    }
    Connections {
        target: MainWindow
        function onProjLoadedChanged() {
            if (MainWindow.projectLoaded && WebcamGlobal.currentActiveTab === Ek.VideoTab)
                pane.rebuild()
        }
    }

    Row {
        id: heading
        x: 8
        y: 6
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Contents of '%1' folder").arg(videoDirName)
            color: controlsTextColor
            font.pixelSize: 12
            font.bold: true
        }
        Button {
            objectName: "reloadFilesButton"
            width: 24
            height: 22
            icon: "images/right_small.png"
            showText: false
            toolTip: qsTr("Reload files list")
            onButtonClick: WebcamGlobal.videoScanProjectDir()
        }
    }
    Item {
        x: 8
        y: 34
        width: parent.width - 16
        height: parent.height - y - showDir.height - 12
        FileInfoList {
            id: fileList
            objectName: "videoFiles"
            model: filesModel
            emptyListMessage: qsTr("No video files")
            delegate: FileInfoItem {
                deletable: true
                iconSize: Qt.size(16, 16)
                currentIsInactive: false
                isSpecial: model.path === WebcamGlobal.lastRenderedPath
                isCurrent: pane.isPlayerSource(model.name)
                onItemClick: pane.activate(model.path)
                onRemovedSourceFile: pane.removed(model.path)
                onFileNotFound: pane.rebuild()
            }
        }
    }
    ButtonShowVideoDir {
        id: showDir
        x: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        width: parent.width - 16
    }
}
