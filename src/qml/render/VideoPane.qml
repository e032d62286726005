import QtQuick
import Ek 1.0

// The right-hand pane of the video mode: the files of the project's video folder.
Rectangle {
    id: pane
    readonly property alias files: filesModel
    color: "#333333"
    visible: !MainWindow.isLisk

    function fileName(path) { return path.substring(path.lastIndexOf("/") + 1) }
    // Each entry goes to the top, so the list shows the listing in reverse.
    function rebuild() {
        filesModel.clear()
        if (!MainWindow.projectLoaded || typeof MainWindow.listDir !== "function")
            return
        var entries = MainWindow.listDir(MainWindow.videoDirPath)
        for (var i = 0; i < entries.length; ++i) {
            var path = typeof entries[i] === "string" ? entries[i] : entries[i].path
            if (path.indexOf("/") < 0)
                path = MainWindow.videoDirPath + "/" + path
            filesModel.insert(0, { path: path, name: fileName(path) })
        }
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
    function remove(indx) {
        var path = filesModel.get(indx).path
        if (WebcamGlobal.playerSource === path)
            WebcamGlobal.playerSource = ""
        MainWindow.deleteFile(path)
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
        ignoreUnknownSignals: true
        function onProjLoadedChanged() {
            if (MainWindow.projectLoaded && WebcamGlobal.currentActiveTab === Ek.VideoTab)
                pane.rebuild()
        }
    }

    Row {
        x: 8
        y: 6
        spacing: 6
        Text { text: qsTr("Contents of '%1' folder").arg(videoDirName); color: controlsTextColor; font.pixelSize: 12; font.bold: true; anchors.verticalCenter: parent.verticalCenter }
        Button { width: 24; height: 22; icon: "images/right_small.png"; showText: false; toolTip: qsTr("Reload files list"); onButtonClick: WebcamGlobal.videoScanProjectDir() }
    }
    ListView {
        id: list
        objectName: "videoFiles"
        x: 8
        y: 34
        width: parent.width - 16
        height: parent.height - y - showDir.height - 12
        clip: true
        model: filesModel
        delegate: Rectangle {
            width: list.width
            height: 22
            color: WebcamGlobal.playerSource !== "" && WebcamGlobal.playerSource.indexOf(model.name) >= 0 ? "#4a4a4a"
                   : (model.path === WebcamGlobal.lastRenderedPath ? "#3d3a30" : (index % 2 ? "#383838" : "#3A3A3A"))
            Image { x: 4; anchors.verticalCenter: parent.verticalCenter; source: "images/hlopushka_16x16.png" }
            Text { x: 24; width: parent.width - 50; anchors.verticalCenter: parent.verticalCenter; text: model.name; elide: Text.ElideMiddle; color: "#cdcdcd"; font.pixelSize: 11 }
            MouseArea { anchors.fill: parent; onClicked: pane.activate(model.path) }
            Button { anchors.right: parent.right; width: 22; height: 20; icon: "images/garbage.png"; showText: false; onButtonClick: pane.remove(index) }
        }
        Text { anchors.centerIn: parent; visible: filesModel.count === 0; text: qsTr("No video files"); color: "#6a6a6a"; font.pixelSize: 12 }
    }
    ButtonShowVideoDir {
        id: showDir
        x: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        width: parent.width - 16
    }
}
