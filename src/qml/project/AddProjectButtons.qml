import QtQuick
import Ek 1.0

// The new, open and recent project buttons: icons only in a column, or with texts in a row.
Item {
    id: group
    property bool showText: false
    property int orientation: Qt.Vertical
    property int size: 42
    property int prefereTooltipSide: Ek.OnRight
    readonly property bool containsMouse: newButton.containsMouse || openButton.containsMouse
                                          || recentButton.containsMouse

    state: orientation === Qt.Vertical ? "compact" : ""
    width: grid.width
    height: grid.height

    Grid {
        id: grid
        columns: group.orientation === Qt.Vertical ? 1 : 3
        spacing: 3
        Button {
            id: newButton
            objectName: "newProjectButton"
            height: group.size
            radius: 2
            flat: true
            showText: group.showText
            icon: "images/new_project.png"
            text: qsTr("New project")
            toolTip: qsTr("Create new project")
            toolTipStartDelay: 0
            prefereTooltipSide: group.prefereTooltipSide
            onButtonClick: appWindow.createNewProject()
        }
        Button {
            id: openButton
            objectName: "openProjectButton"
            height: group.size
            radius: 2
            flat: true
            showText: group.showText
            icon: "images/open_file.png"
            text: qsTr("Open project")
            toolTip: qsTr("Open project file")
            toolTipStartDelay: 0
            prefereTooltipSide: group.prefereTooltipSide
            onButtonClick: appWindow.openProject("")
        }
        Button {
            id: recentButton
            objectName: "recentProjectsButton"
            height: group.size
            radius: 2
            flat: true
            showText: group.showText
            icon: "images/recent_projects.png"
            text: qsTr("Recent projects")
            toolTip: qsTr("Recent projects") + " [F3]"
            toolTipStartDelay: 0
            prefereTooltipSide: group.prefereTooltipSide
            onButtonClick: appWindow.lastProjects()
        }
    }

    states: State {
        name: "compact"
        PropertyChanges { target: newButton; width: group.size }
        PropertyChanges { target: openButton; width: group.size }
        PropertyChanges { target: recentButton; width: group.size }
    }
}
