import QtQuick
import Ek 1.0

// The right-hand pane of the timing mode: exposure sheet, RAM-preview playback, video render
// and sequence export.
Rectangle {
    id: pane
    property alias renderBitrate: bitrateSlider.value
    // The size of the RAM preview's box, which the display area should fit.
    property real displayAreaWidth: 0
    property real displayAreaHeight: 0
    readonly property var formatIds: ["mpeg", "ogv", "webm", "webp", "raw"]
    readonly property bool jobRunning: MainWindow.currentRobotJob === Ek.RenderVideo || MainWindow.currentRobotJob === Ek.ExportFrames
    readonly property bool rendering: MainWindow.currentRobotJob === Ek.RenderVideo
    readonly property alias tabs: tabs
    readonly property alias encodeButton: encodeButton
    readonly property alias exportBox: exportBox
    readonly property alias expoList: expoList

    function isEven(n) { return n % 2 === 0 }
    // Rows that move, come or go carry the list's current row along with them; the current row
    // is the model's current frame again once the list has taken the change.
    function followCurrentFrame() {
        if (!FramesModel.playing && FramesModel.currentAction === Ek.ActNoAction)
            expoList.currentIndex = FramesModel.currentIndex
    }
    function formatIndex(name) {
        var i = formatIds.indexOf(name)
        return i < 0 ? 0 : i
    }
    function setFormat(indx) {
        WebcamGlobal.renderFormatNameStr = formatIds[indx]
        MainWindow.addSetting("renderVideoFormat", formatIds[indx])
    }
    // Only the render job is stopped from here; another running job is left alone.
    function encode() {
        setFormat(formatIndex(WebcamGlobal.renderFormatNameStr))
        if (WebcamGlobal.lastRenderedPath !== "" && MainWindow.fileExists(WebcamGlobal.lastRenderedPath)
                && WebcamGlobal.playerSource === WebcamGlobal.lastRenderedPath) {
            WebcamGlobal.videoPlayerStop()
            WebcamGlobal.playerSource = ""
        }
        if (MainWindow.currentRobotJob === Ek.NoJob)
            MainWindow.runOrvanRobot(Ek.RenderVideo)
        else if (rendering)
            MainWindow.stopOrvanRobot("2")
    }
    function togglePlay() {
        FramesModel.flipFlop = Ek.NoFlipFlop
        WebcamGlobal.stackMode = Ek.NoStack
        if (FramesModel.playing)
            FramesModel.stop()
        else
            FramesModel.play()
    }
    // The preview shows the current frame's other picture; the current frame stays.
    function setPreviewSource(captured) {
        FramesModel.stop()
        FramesModel.playingCaptured = captured
        if (!captured)
            FramesModel.doubleDecker = true
    }

    color: "#333333"
    visible: !MainWindow.isLisk
    Component.onCompleted: fileField.text = WebcamGlobal.renderFileName

    Connections {
        target: WebcamGlobal
        function onConnectModel() { expoList.model = FramesModel }
        function onDisconnectModel() { expoList.model = null }
        function onGlobalDismiss() { expoList.focus = false }
        function onProjectChangedChanged() { header.anchors.rightMargin = 1; headerRestore.restart() }
    }
    Connections {
        target: MainWindow
        ignoreUnknownSignals: true
        function onProjLoadedChanged() {
            if (MainWindow.projectLoaded)
                fileField.text = WebcamGlobal.renderFileName
        }
    }
    Connections {
        target: FramesModel
        function onPlayingChanged() {
            if (FramesModel.playing)
                tabs.currentTab = 0
        }
        function onRowsMoved() { Qt.callLater(pane.followCurrentFrame) }
        function onRowsInserted() { Qt.callLater(pane.followCurrentFrame) }
        function onRowsRemoved() { Qt.callLater(pane.followCurrentFrame) }
        function onModelReset() { Qt.callLater(pane.followCurrentFrame) }
        function onLayoutChanged() { Qt.callLater(pane.followCurrentFrame) }
    }
    Timer { id: headerRestore; interval: 800; onTriggered: header.anchors.rightMargin = 0 }

    Text {
        id: heading
        x: 8
        y: 6
        text: qsTr("Exposure sheet")
        color: controlsTextColor
        font.pixelSize: 12
        font.bold: true
    }
    Row {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 8
        y: heading.y + heading.height + 4
        height: 18
        Text { width: 38; text: qsTr("Frame"); color: "#9a9a9a"; font.pixelSize: 10; horizontalAlignment: Text.AlignHCenter }
        Text { width: 80; text: qsTr("Drawing"); color: "#9a9a9a"; font.pixelSize: 10; horizontalAlignment: Text.AlignHCenter }
    }
    ListView {
        id: expoList
        objectName: "expoList"
        x: 8
        y: header.y + header.height
        width: parent.width - 16
        height: tabs.y - y - 6
        clip: true
        model: FramesModel
        orientation: ListView.Vertical
        keyNavigationWraps: true
        enabled: !FramesModel.playing
        delegate: ExpoListItem { borderColor: "#484848" }
        Binding on currentIndex {
            when: !FramesModel.playing && FramesModel.currentAction === Ek.ActNoAction
            value: FramesModel.currentIndex
        }
        // Only the user's keyboard steps in the list move the current frame; the list's own shifts
        // on rows moved or removed elsewhere do not.
        onCurrentIndexChanged: {
            if (activeFocus && !FramesModel.playing && FramesModel.currentAction === Ek.ActNoAction && currentIndex >= 0
                    && currentIndex !== FramesModel.currentIndex)
                FramesModel.currentIndex = currentIndex
            positionViewAtIndex(currentIndex, ListView.Contain)
        }
        Keys.onPressed: function(event) {
            if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return || event.key === Qt.Key_Escape) {
                if (typeof keyHandler !== "undefined")
                    keyHandler.forceActiveFocus()
                event.accepted = true
            }
        }
        ScrollBarG { target: expoList; anchors.right: parent.right; height: parent.height }
    }

    TabBox {
        id: tabs
        objectName: "renderTabs"
        anchors.bottom: parent.bottom
        width: parent.width
        // As tall as its tallest page (the Timing page grows by its frame rate while playing).
        height: Math.max(330, tabHeight + 16 + Math.max(timingPage.height, videoPage.height, sequencePage.height))
        blockInactiveTabs: FramesModel.playing || pane.jobRunning

        Tab {
            id: timingTab
            label: qsTr("Timing")
            icon: "images/hlopushka_16x16.png"
            anchors.fill: parent
            Column {
                id: timingPage
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 6
                SizeControl {
                    id: displayArea
                    objectName: "displayAreaSize"
                    vertical: true
                    label: qsTr("Display area")
                    target: WebcamGlobal
                    widthProperty: "ramPreviewWidth"
                    heightProperty: "ramPreviewHeight"
                    limitW: pane.displayAreaWidth - 20
                    limitH: pane.displayAreaHeight - 20
                    doChecks: true
                    errorMessage: qsTr("Frame size larger than the current display area")
                }
                Button {
                    text: qsTr("Fit into the available space")
                    height: 24
                    onButtonClick: {
                        WebcamGlobal.unlockScreenSize()
                        WebcamGlobal.ramPreviewWidth = pane.displayAreaWidth - 20
                        WebcamGlobal.ramPreviewHeight = pane.displayAreaHeight - 20
                    }
                }
                Text { text: qsTr("RAM Preview source"); color: controlsTextColor; font.pixelSize: 11 }
                Row {
                    spacing: 4
                    CheckBox { checkType: "group"; label: qsTr("Captured"); toolTip: qsTr("Show Captured frames in Ram-preview"); checked: FramesModel.playingCaptured; onCheckBoxClick: pane.setPreviewSource(true) }
                    CheckBox { checkType: "group"; label: qsTr("Reference"); toolTip: qsTr("Show Reference frames in Ram-preview"); checked: !FramesModel.playingCaptured; onCheckBoxClick: pane.setPreviewSource(false) }
                }
                Row {
                    spacing: 6
                    Value { vname: qsTr("Cache"); value: WebcamGlobal.ramCacheUsedPercent < 1 ? WebcamGlobal.ramCacheUsedPercent.toFixed(2) + "%" : Math.round(WebcamGlobal.ramCacheUsedPercent) + "%" }
                    Button { text: qsTr("Clear cache"); height: 22; onButtonClick: WebcamGlobal.emptyCache = !WebcamGlobal.emptyCache }
                }
                Value { visible: FramesModel.playing; vname: qsTr("Approx. fps"); value: FramesModel.actualFps + " [" + FramesModel.timelineFps + "]" }
                // Wraps where the translated texts do not fit the pane's width.
                Flow {
                    width: parent.width
                    spacing: 4
                    Button { text: qsTr("Loop"); height: 24; toggleType: Ek.ToggleAsButton; isToggled: FramesModel.loop; onButtonClick: FramesModel.loop = !FramesModel.loop }
                    Button {
                        text: qsTr("Play direction"); height: 24
                        toolTip: qsTr("Play direction") + ": " + (FramesModel.playDirection === Ek.Backward ? qsTr("Backward") : qsTr("Forward"))
                        onButtonClick: FramesModel.playDirection = FramesModel.playDirection === Ek.Forward ? Ek.Backward : Ek.Forward
                    }
                    Button { text: qsTr("Pendulum mode"); height: 24; enabled: FramesModel.loop; toggleType: Ek.ToggleAsButton; isToggled: FramesModel.pendulum; onButtonClick: FramesModel.pendulum = !FramesModel.pendulum }
                }
                Row {
                    spacing: 4
                    RangeWarnerButton {}
                    Button {
                        objectName: "playButton"
                        width: 180; height: 30
                        text: WebcamGlobal.ramPreviewCaching ? qsTr("Caching...") : (FramesModel.playing ? qsTr("Stop") : qsTr("Play"))
                        toolTip: qsTr("Press Spacebar to start/stop")
                        enabled: MainWindow.projectLoaded && FramesModel.timelineRangeSize > 1
                        onButtonClick: pane.togglePlay()
                    }
                }
            }
        }
        Tab {
            id: videoTab
            label: qsTr("Video")
            toolTip: qsTr("Create video from specified range of frames")
            anchors.fill: parent
            Column {
                id: videoPage
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 6
                Row {
                    spacing: 2
                    Repeater {
                        model: [
                            { name: "MPEG4", tip: "" },
                            { name: "OGV", tip: qsTr("HTML5 Video - OGG/OGV video format") },
                            { name: "WebM", tip: qsTr("HTML5 Video - WebM video format") },
                            { name: "WebP", tip: qsTr("HTML5 Animation - WebP image format") },
                            { name: "", tip: qsTr("No compression, large file") }
                        ]
                        delegate: Button {
                            objectName: "format_" + pane.formatIds[index]
                            width: 44; height: 24
                            text: modelData.name
                            icon: modelData.name === "" ? "images/hlopushka_16x16.png" : ""
                            toolTip: modelData.tip
                            toggleType: Ek.ToggleAsTab
                            isToggled: pane.formatIndex(WebcamGlobal.renderFormatNameStr) === index
                            onButtonClick: pane.setFormat(index)
                        }
                    }
                }
                Row {
                    spacing: 4
                    MultiplierWatcherButton { id: multiplier }
                    RangeWarnerButton { id: renderWarner }
                    Button {
                        id: encodeButton
                        objectName: "encodeButton"
                        width: 170; height: 30
                        text: pane.rendering ? qsTr("Encoding...") : qsTr("Encode video")
                        inprogress: pane.rendering
                        enabled: FramesModel.timelineRangeSize > 0
                        onButtonClick: pane.encode()
                    }
                }
                Field {
                    id: fileField
                    objectName: "fileNameField"
                    width: parent.width
                    height: 24
                    active: MainWindow.projectLoaded
                    enabled: MainWindow.projectLoaded
                    onTextChanged: if (textField.activeFocus) WebcamGlobal.renderFileName = MainWindow.cleanStr(text, true)
                    onAccepted: if (typeof keyHandler !== "undefined") keyHandler.forceActiveFocus()
                }
                Text { text: Math.round(bitrateSlider.value / 1000) + " " + qsTr("kb/s"); color: controlsTextColor; font.pixelSize: 11 }
                Slider {
                    id: bitrateSlider
                    width: parent.width
                    minimum: 1200000
                    maximum: 60000000
                    value: WebcamGlobal.renderBitrate
                    onChangedManually: WebcamGlobal.renderBitrate = Math.round(value)
                }
                Value {
                    objectName: "exportPolicyLabel"
                    padding: 0
                    vname: qsTr("Frame export policy")
                    separator: ""
                    separatorOn: false
                    toolTip: qsTr("When image size is not equal to frame size Kelvora will:")
                }
                Row {
                    spacing: 4
                    CheckBox { checkType: "group"; label: qsTr("Stretch"); toolTip: qsTr("Stretch captured images to fit frame size"); checked: !WebcamGlobal.crop; onCheckBoxClick: WebcamGlobal.crop = false }
                    CheckBox { checkType: "group"; label: qsTr("Crop"); toolTip: qsTr("Crop captured images to specified frame size"); checked: WebcamGlobal.crop; onCheckBoxClick: WebcamGlobal.crop = true }
                }
                CheckBox { checkType: "group"; label: qsTr("Timecode"); toolTip: qsTr("Render timecode"); checked: WebcamGlobal.renderTimecode; onCheckBoxClick: WebcamGlobal.renderTimecode = !WebcamGlobal.renderTimecode }
            }
        }
        Tab {
            id: sequenceTab
            label: qsTr("Sequence")
            toolTip: qsTr("Export captured frames to a sequence")
            offered: !MainWindow.isLisk
            anchors.fill: parent
            Column {
                id: sequencePage
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 6
                Row {
                    spacing: 4
                    CheckBox { checkType: "group"; label: qsTr("All frames"); toolTip: qsTr("Export all frames"); checked: !WebcamGlobal.exportFramesInRangeOnly; onCheckBoxClick: WebcamGlobal.exportFramesInRangeOnly = false }
                    CheckBox {
                        checkType: "group"
                        label: qsTr("In range")
                        toolTip: qsTr("Export frames in range from %1 to %2 (%3)")
                                 .arg(FramesModel.timelineRangeStart + FramesModel.startIndex)
                                 .arg(FramesModel.timelineRangeEnd + FramesModel.startIndex)
                                 .arg(FramesModel.timelineRangeSize)
                        checked: WebcamGlobal.exportFramesInRangeOnly
                        onCheckBoxClick: WebcamGlobal.exportFramesInRangeOnly = true
                    }
                }
                Row {
                    spacing: 4
                    CheckBox { checkType: "group"; label: "png"; toolTip: qsTr("Export as PNG"); checked: WebcamGlobal.exportPicFormat === Ek.ExportPNG; onCheckBoxClick: WebcamGlobal.exportPicFormat = Ek.ExportPNG }
                    CheckBox { checkType: "group"; label: "jpg"; toolTip: qsTr("Export as JPEG"); checked: WebcamGlobal.exportPicFormat === Ek.ExportJPG; onCheckBoxClick: WebcamGlobal.exportPicFormat = Ek.ExportJPG }
                    CheckBox { checkType: "group"; label: "tiff"; toolTip: qsTr("Export as TIFF"); checked: WebcamGlobal.exportPicFormat === Ek.ExportTIFF; onCheckBoxClick: WebcamGlobal.exportPicFormat = Ek.ExportTIFF }
                    CheckBox { checkType: "group"; label: "webp"; toolTip: qsTr("Export as WEBP with 100% quality"); checked: WebcamGlobal.exportPicFormat === Ek.ExportWEBP; onCheckBoxClick: WebcamGlobal.exportPicFormat = Ek.ExportWEBP }
                }
                CheckBox { checkType: "group"; label: qsTr("Timecode"); toolTip: qsTr("Render timecode"); checked: WebcamGlobal.renderTimecode; onCheckBoxClick: WebcamGlobal.renderTimecode = !WebcamGlobal.renderTimecode }
                CheckBox {
                    checkType: "group"
                    label: qsTr("Crop")
                    toolTip: qsTr("Crop captured image to frame size") + " " + WebcamGlobal.cropAreaW + "x" + WebcamGlobal.cropAreaH
                    checked: WebcamGlobal.crop
                    onCheckBoxClick: WebcamGlobal.crop = !WebcamGlobal.crop
                }
                CheckBox {
                    checkType: "group"
                    visible: MainWindow.localeName === "ru_RU" && !WebcamGlobal.useFrameNameMask
                    maximumWidth: parent.width
                    label: qsTr("Transliterate Cyrillic to Latin file names")
                    checked: WebcamGlobal.translitOn
                    onCheckBoxClick: WebcamGlobal.translitOn = !WebcamGlobal.translitOn
                }
                SequenceExportBox {
                    id: exportBox
                    ahtung: FramesModel.timelineRangeSize <= 1
                }
            }
        }
    }
}
