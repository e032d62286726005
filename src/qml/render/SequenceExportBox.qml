import QtQuick
import Ek 1.0

// Export folder and the start/stop button of the frame export.
Column {
    id: box
    property bool showLabel: false
    property bool ahtung: false
    property bool allFrames: !WebcamGlobal.exportFramesInRangeOnly
    readonly property bool exporting: MainWindow.currentRobotJob === Ek.ExportFrames
    readonly property alias exportButton: exportButton
    spacing: 6

    // Only the export job is stopped from here; another running job is left alone.
    function run() {
        if (WebcamGlobal.exportPath === "") {
            MainWindow.selectFolderDialog()
            return
        }
        if (MainWindow.currentRobotJob === Ek.NoJob)
            MainWindow.runOrvanRobot(Ek.ExportFrames)
        else if (exporting)
            MainWindow.stopOrvanRobot("1")
    }

    Text { visible: box.showLabel; text: qsTr("Export sequence"); color: controlsTextColor; font.pixelSize: 11 }
    Row {
        visible: box.showLabel
        spacing: 4
        CheckBox { label: "jpg"; toolTip: qsTr("Export as JPEG"); checked: WebcamGlobal.exportPicFormat === 1; onCheckBoxClick: WebcamGlobal.exportPicFormat = 1 }
        CheckBox { label: "webp"; toolTip: qsTr("Export as WEBP with 100% quality"); checked: WebcamGlobal.exportPicFormat === 3; onCheckBoxClick: WebcamGlobal.exportPicFormat = 3 }
    }
    Row {
        spacing: 4
        Button { width: 26; height: 24; icon: "images/export.png"; showText: false; toolTip: qsTr("Show output folder"); onButtonClick: MainWindow.showInGraphicalShell(WebcamGlobal.exportPath) }
        Rectangle {
            width: 210
            height: 24
            radius: 3
            color: "#252525"
            Text {
                x: 4
                width: parent.width - 34
                anchors.verticalCenter: parent.verticalCenter
                text: WebcamGlobal.exportPath
                elide: Text.ElideLeft
                color: "#cdcdcd"
                font.pixelSize: 10
            }
            Button { anchors.right: parent.right; width: 26; height: 24; text: "..."; toolTip: qsTr("Select output folder"); onButtonClick: MainWindow.selectFolderDialog() }
        }
    }
    Button {
        id: exportButton
        objectName: "exportButton"
        width: 240
        height: 32
        text: box.exporting ? qsTr("Exporting...") : qsTr("Start export")
        inprogress: box.exporting
        toolTip: qsTr("Export captured frames")
        enabled: MainWindow.projectLoaded && (!box.ahtung || box.allFrames)
        onButtonClick: box.run()
    }
}
