import QtQuick
import Ek 1.0

// The recent projects, newest first, with the open and new project buttons.
DialogDarkBox {
    id: lastProjectsDialog
    objectName: "lastProjectsDialog"
    readonly property ListView list: fileList.listView

    width: 320
    height: 380

    Text {
        id: title
        x: 12
        y: 10
        text: qsTr("Recent projects")
        textFormat: Text.PlainText
        font.pointSize: 8
        font.bold: true
        color: "#AAAAAA"
    }
    Item {
        anchors.top: title.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.bottom: buttons.top
        anchors.bottomMargin: 4
        FileInfoList {
            id: fileList
            model: appWindow.lastProjectsModel
            emptyListMessage: qsTr("No recent projects")
            transparentBackground: true
            delegate: FileInfoItem {
                isCurrent: model.path === MainWindow.projPath
                // The dialog goes first, as the loading dialog of a project with frames would
                // replace it anyway.
                onItemClick: {
                    var path = model.path
                    WebcamGlobal.dialogClosing()
                    appWindow.openProject(path)
                }
            }
            Component.onCompleted: appWindow.getLastProjects()
        }
    }
    Row {
        id: buttons
        anchors.bottom: parent.bottom
        width: parent.width
        Button {
            objectName: "openProjectButton"
            width: parent.width / 2
            height: 52
            rezin: false
            flat: true
            icon: "images/open_file.png"
            text: qsTr("Open project")
            onButtonClick: {
                MainWindow.qmlDialogUrl = ""
                appWindow.openProject("")
            }
        }
        Button {
            objectName: "newProjectButton"
            width: parent.width / 2
            height: 52
            rezin: false
            flat: true
            icon: "images/new_project.png"
            text: qsTr("New project")
            onButtonClick: {
                MainWindow.qmlDialogUrl = ""
                appWindow.createNewProject()
            }
        }
    }
}
