import QtQuick

// Checks that the frame size is a multiple of 8; a click fixes it.
Button {
    id: watcher
    property bool invalid: false
    function check() { invalid = WebcamGlobal.cropAreaW % 8 !== 0 || WebcamGlobal.cropAreaH % 8 !== 0 }
    // Rounds a side down to a multiple of 8, but not below its minimum.
    function fixed(value, minimum) { return Math.max(minimum, value - value % 8) }
    function fix() {
        if (WebcamGlobal.cropAreaW % 8 !== 0) {
            WebcamGlobal.cropAreaW = fixed(WebcamGlobal.cropAreaW, ExportVideoMinFrameWidth)
            WebcamGlobal.unlockScreenSize()
        }
        if (WebcamGlobal.cropAreaH % 8 !== 0) {
            WebcamGlobal.cropAreaH = fixed(WebcamGlobal.cropAreaH, ExportVideoMinFrameHeight)
            WebcamGlobal.unlockScreenSize()
        }
        check()
    }
    width: 24
    height: 24
    flat: true
    showText: false
    enabled: MainWindow.projectLoaded
    icon: invalid ? "images/warn.png" : "images/point.png"
    toolTip: invalid ? qsTr("Invalid size. Size must be a multiple of 8. Click this button to fix it") : qsTr("Frame size is OK")
    Component.onCompleted: check()
    onButtonClick: fix()
    Connections {
        target: WebcamGlobal
        function onCropAreaWChanged() { watcher.check() }
        function onCropAreaHChanged() { watcher.check() }
    }
    Connections {
        target: MainWindow
        ignoreUnknownSignals: true
        function onProjLoadedChanged() { watcher.check() }
    }
}
