import QtQuick
import Ek 1.0

// The foot of a left column: show the project in the file manager, open the project properties.
Column {
    id: aboutAndProperties
    spacing: 2

    Button {
        width: 42
        height: 42
        rezin: false
        flat: true
        icon: "images/show_in_file_browser.png"
        toolTip: qsTr("Show project in file browser")
        prefereTooltipSide: Ek.OnRight
        enabled: MainWindow.projectLoaded
        onButtonClick: if (typeof appWindow !== "undefined") appWindow.showInGraphicalShell()
    }
    Button {
        width: 42
        height: 42
        rezin: false
        flat: true
        icon: "images/settings.png"
        toolTip: qsTr("Properties and Settings")
        prefereTooltipSide: Ek.OnRight
        toolTipStartDelay: 0
        onButtonClick: if (typeof appWindow !== "undefined") appWindow.propertiesBox()
    }
}
