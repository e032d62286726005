import QtQuick

// Warns while the play range is too narrow; a click maximises it.
Button {
    id: warner
    readonly property bool ahtung: FramesModel.timelineRangeSize <= 1
    width: 24
    height: 24
    flat: true
    showText: false
    icon: ahtung ? "images/warn.png" : "images/point.png"
    enabled: MainWindow.projectLoaded && FramesModel.framesCount > 0
    toolTip: ahtung ? qsTr("Specified range is too narrow. Increase it with range selection tool or click this button")
                    : qsTr("Range is OK")
    onButtonClick: {
        if (ahtung)
            WebcamGlobal.maximizeRange()
    }
}
