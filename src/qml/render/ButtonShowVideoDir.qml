import QtQuick

// Opens the project's video folder, or the player's file inside it, in the file browser.
Button {
    text: qsTr("Show '%1' folder").arg(videoDirName)
    toolTip: qsTr("Show '%1' folder in file browser").arg(videoDirName)
    enabled: MainWindow.projectLoaded
    height: 26
    onButtonClick: {
        var src = WebcamGlobal.playerSource
        if (src !== "" && MainWindow.videoDirPath !== "" && src.indexOf(MainWindow.videoDirPath) === 0)
            MainWindow.showInGraphicalShell(src)
        else
            MainWindow.showInGraphicalShell(MainWindow.videoDirPath)
    }
}
