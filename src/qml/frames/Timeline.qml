import QtQuick
import Ek 1.0

// The strip of frame cards along the bottom of the main window with its tool row, range panel,
// overview line, ruler and position control.
Item {
    id: timeline
    property bool rangeControlVisible: false
    property bool compactMode: false
    property bool arrowsVisible: true
    property real contentScale: 1
    property bool modelConnected: true
    readonly property bool allowAdd: MainWindow.projectLoaded && !FramesModel.playing
    readonly property bool allowManipulate: FramesModel.selectedCount > 0 && FramesModel.pointedGuid !== -1 && !FramesModel.playing
    // The frame the list shows as current: the model's current frame.
    readonly property int shownCurrent: MainWindow.projectLoaded && FramesModel.framesCount > 0 ? FramesModel.currentIndex : -1
    readonly property bool bandActive: areaSelector.active
    readonly property int bandLeft: areaSelector.leftIndex
    readonly property int bandRight: areaSelector.rightIndex
    readonly property alias list: list
    readonly property alias ruler: scrollbar
    readonly property alias deleteButton: deleteButton
    signal contentEndReached()
    signal contentStartReached()
    signal framePropertiesRequested()

    // ---- interface

    function goToEnd() { goToFrame(FramesModel.last, true) }
    function goToFrame(frame, selectFrame, position) {
        if (frame < 0 || frame >= list.count)
            return
        list.positionViewAtIndex(frame, position === undefined ? ListView.Center : position)
        if (selectFrame === true)
            FramesModel.currentIndex = frame
    }
    function moveFrames() { FramesModel.actionOnSelectedFrames(Ek.ActMoveFrames) }
    function dublicateAndMoveFrames() { FramesModel.actionOnSelectedFrames(Ek.ActDuplicateAndMoveFrames) }
    function dublicateFrames() {
        if (FramesModel.selectedCount > 0)
            FramesModel.actionOnSelectedFrames(Ek.ActDuplicateFrames)
        else
            FramesModel.duplicateSingleFrame(FramesModel.currentIndex, FramesModel.currentIndex, true)
    }
    function addRangeToGroup(indxOne, indexTwo) {
        FramesModel.addRangeToGroup(indxOne, indexTwo === undefined ? FramesModel.currentIndex : indexTwo)
    }
    function selectFrame() { FramesModel.switchSelectionOnSingleFrame(FramesModel.currentIndex) }
    function nextFrame() {
        if (FramesModel.loaded && FramesModel.currentIndex >= 0 && FramesModel.currentIndex < FramesModel.last)
            FramesModel.currentIndex = FramesModel.currentIndex + 1
    }
    function prevFrame() {
        if (FramesModel.loaded && FramesModel.currentIndex > 0)
            FramesModel.currentIndex = FramesModel.currentIndex - 1
    }
    function dismiss() { FramesModel.dismiss() }
    // The first call arms the deletion, the second deletes. A frame the user cannot see is never
    // deleted: nothing happens while playback runs or while the timeline is hidden.
    function deleteFrames() {
        if (FramesModel.framesCount <= 0 || FramesModel.playing || !timeline.visible)
            return
        if (!FramesModel.deletionConfirmed) {
            FramesModel.deletionConfirmed = true
            return
        }
        if (FramesModel.selectedCount > 0)
            FramesModel.actionOnSelectedFrames(Ek.ActDelete)
        else
            FramesModel.removeSingleFrame(-1, true, true)
    }
    function redrawTimeline() {
        list.width = list.width + 1
        list.width = Qt.binding(function() { return stripArea.width - 2 * list.x })
    }
    function getVisibleFramesIndxs() {
        var first = list.indexAt(list.contentX + 1, list.contentY + 10)
        var last = list.indexAt(list.contentX + list.width - 1, list.contentY + 10)
        if (first < 0) first = 0
        if (last < 0) last = FramesModel.last
        return [Math.max(0, first - 2), Math.max(0, Math.min(FramesModel.last, last + 2))]
    }
    function searchStaticness() {
        if (FramesModel.loaded)
            FramesModel.searchStaticness(-1, -1)
    }
    function maximizeRange() {
        if (!FramesModel.loaded)
            return
        FramesModel.timelineRangeStart = 0
        FramesModel.timelineRangeEnd = FramesModel.last
    }
    // Used by the root: keep the current or the last frame in view.
    function scrollToEnd() { list.positionViewAtEnd() }
    function scrollToCurrent() {
        if (FramesModel.currentIndex >= 0)
            list.positionViewAtIndex(FramesModel.currentIndex, ListView.Center)
    }
    // Rows that move, come or go carry the list's current item along with them; the current item
    // is the model's current frame again once the list has taken the change.
    function followCurrentFrame() {
        list.currentIndex = Qt.binding(function() { return timeline.shownCurrent })
    }
    // Whether a press at (x, y) of `item` falls on the Delete button, which keeps an armed
    // deletion armed.
    function onDeleteButton(item, x, y) {
        if (!deleteButton.visible || !toolRow.visible)
            return false
        var p = item.mapToItem(deleteButton, x, y)
        return deleteButton.contains(p)
    }
    function pauseLiveView(pause) {
        if (WebcamGlobal.connected && WebcamGlobal.currentActiveTab === Ek.CaptureTab)
            WebcamGlobal.paused = pause
    }
    function scrollStep(forward) {
        var edge = forward ? list.contentX + list.width + 30 : list.contentX - 30
        var indx = list.indexAt(edge, list.contentY + 10)
        if (indx >= 0)
            list.positionViewAtIndex(indx, forward ? ListView.End : ListView.Beginning)
        list.contentX = list.contentX + (forward ? 1 : -1)
    }

    height: 224
    clip: true

    Component.onCompleted: {
        FramesModel.autoMaximizeRange = MainWindow.getSetting("autoMaximizeRange", true) === true
                || MainWindow.getSetting("autoMaximizeRange", true) === "true"
        FramesModel.doubleDecker = MainWindow.getSetting("doubleDecker", true) === true
                || MainWindow.getSetting("doubleDecker", true) === "true"
    }
    onWidthChanged: {
        if (FramesModel.loaded)
            WebcamGlobal.globalDismiss()
    }

    Timer {
        id: loadedDelay
        interval: 1000
        onTriggered: FramesModel.delayTrigger()
    }
    Timer {
        id: scrollRepeat
        property bool forward: true
        interval: 20
        repeat: true
        onTriggered: timeline.scrollStep(forward)
    }
    Connections {
        target: FramesModel
        function onLoadedChanged() {
            if (FramesModel.loaded)
                loadedDelay.restart()
        }
        function onDelayTrigger() {
            list.positionViewAtEnd()
            if (FramesModel.framesCount > 0)
                FramesModel.currentIndex = FramesModel.last
        }
        function onTimelineChanged() {
            timeline.redrawTimeline()
            timeline.searchStaticness()
        }
        function onRowsMoved() { Qt.callLater(timeline.followCurrentFrame) }
        function onRowsInserted() { Qt.callLater(timeline.followCurrentFrame) }
        function onRowsRemoved() { Qt.callLater(timeline.followCurrentFrame) }
        function onModelReset() { Qt.callLater(timeline.followCurrentFrame) }
        function onLayoutChanged() { Qt.callLater(timeline.followCurrentFrame) }
        // Another selection is another deletion: an armed one is disarmed.
        function onSelectedCountChanged() { FramesModel.deletionConfirmed = false }
    }
    Connections {
        target: WebcamGlobal
        function onMaximizeRange() { timeline.maximizeRange() }
        function onConnectModel() { timeline.modelConnected = true }
        function onDisconnectModel() { timeline.modelConnected = false }
        function onTimelineFrameDuplicate() { timeline.dublicateFrames() }
        function onTimelineDismiss() { timeline.dismiss() }
        function onTimelineGotoStart() { list.positionViewAtBeginning() }
        function onTimelineGotoEnd() { list.positionViewAtEnd() }
        function onTimelineSelectFrame() { timeline.selectFrame() }
        function onTimelineDeleteFrames() { timeline.deleteFrames() }
        function onTimelinePrevFrame() { timeline.prevFrame() }
        function onTimelineNextFrame() { timeline.nextFrame() }
        function onAccessToUnavailFeature(featureIndex) {
            if (featureIndex === Ek.CameraCapture)
                noProjectBlink.restart()
        }
    }

    // ---- tool row

    Rectangle {
        id: toolRow
        // Above the strip, so that the drop panels of the tool row open over the cards.
        z: 1
        width: parent.width
        height: timeline.compactMode ? 0 : 36
        visible: !timeline.compactMode
        gradient: Gradient {
            GradientStop { position: 0; color: "#2f2f2f" }
            GradientStop { position: 1; color: "#252525" }
        }
        Row {
            id: tools
            x: MainWindow.isLisk ? (parent.width - width) / 2 : 26
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            ButtonDropPanel {
                id: addPanel
                objectName: "addPanel"
                visible: !MainWindow.isLisk
                text: qsTr("Add")
                enabled: timeline.allowAdd
                toolTip: qsTr("Add single frames, sequences or video")
                height: 26
                Row {
                    spacing: 10
                    Column {
                        spacing: 4
                        Text { text: qsTr("To Captured"); color: controlsTextColor; font.pixelSize: 11 }
                        Button {
                            objectName: "addCapturedFrames"
                            text: qsTr("Frames"); width: Math.max(100, implicitWidth); height: 24
                            toolTip: qsTr("Add one or more frames")
                            onButtonClick: { addPanel.hideToolBox(); MainWindow.importPictures(Ek.CapturedImages) }
                        }
                        Button {
                            objectName: "addCapturedSequence"
                            text: qsTr("Sequence"); width: Math.max(100, implicitWidth); height: 24
                            toolTip: qsTr("Add frames using single file name as a mask")
                            onButtonClick: { addPanel.hideToolBox(); MainWindow.importPictures(Ek.CapturedImages, true) }
                        }
                    }
                    Column {
                        spacing: 4
                        visible: !MainWindow.isLisk
                        Text { text: qsTr("To Reference"); color: controlsTextColor; font.pixelSize: 11 }
                        Button {
                            objectName: "addReferenceFrames"
                            text: qsTr("Frames"); width: Math.max(100, implicitWidth); height: 24
                            toolTip: qsTr("Add one or more frames")
                            onButtonClick: { addPanel.hideToolBox(); MainWindow.importPictures(Ek.ReferenceImages) }
                        }
                        Button {
                            objectName: "addReferenceSequence"
                            text: qsTr("Sequence"); width: Math.max(100, implicitWidth); height: 24
                            toolTip: qsTr("Add frames using single file name as a mask")
                            onButtonClick: { addPanel.hideToolBox(); MainWindow.importPictures(Ek.ReferenceImages, true) }
                        }
                    }
                    Column {
                        spacing: 4
                        Button {
                            visible: !MainWindow.isLisk
                            text: qsTr("Project"); width: Math.max(100, implicitWidth); height: 24
                            toolTip: qsTr("Import frames from another project")
                            onButtonClick: { addPanel.hideToolBox(); MainWindow.importFrames() }
                        }
                        Button {
                            objectName: "emptyFrameButton"
                            text: qsTr("Empty frame"); width: Math.max(100, implicitWidth); height: 24
                            toolTip: qsTr("Add empty frame")
                            onButtonClick: {
                                addPanel.hideToolBox()
                                FramesModel.appendFrame({}, false, FramesModel.currentIndex >= 0 ? FramesModel.currentIndex : 0)
                                FramesModel.timelineChanged()
                            }
                        }
                    }
                }
            }
            ButtonDropPanel {
                id: clearPanel
                visible: !MainWindow.isLisk
                text: qsTr("Clear")
                enabled: FramesModel.selectedCount > 0
                toolTip: qsTr("Clear frame contents")
                height: 26
                Column {
                    spacing: 4
                    Button { text: qsTr("Captured"); width: Math.max(110, implicitWidth); height: 24; toolTip: qsTr("Clear captured"); onButtonClick: { clearPanel.hideToolBox(); FramesModel.cleanSelectedCapFrames() } }
                    Button { text: qsTr("Reference"); width: Math.max(110, implicitWidth); height: 24; toolTip: qsTr("Clear reference"); onButtonClick: { clearPanel.hideToolBox(); FramesModel.cleanSelectedRefFrames() } }
                    Button { text: qsTr("Cleanup all"); width: Math.max(110, implicitWidth); height: 24; toolTip: qsTr("Cleanup frame"); onButtonClick: { clearPanel.hideToolBox(); FramesModel.cleanSelectedFrames() } }
                }
            }
            ButtonDropPanel {
                id: duplicatePanel
                visible: !MainWindow.isLisk
                text: qsTr("Duplicate")
                enabled: timeline.allowAdd
                toolTip: qsTr("[Ctrl + D]")
                height: 26
                Column {
                    spacing: 6
                    Slider {
                        id: quantity
                        objectName: "quantitySlider"
                        width: 200
                        minimum: DupliQuantityMin
                        maximum: DupliQuantityMax
                        value: FramesModel.duplicateQuantity
                        onChangedManually: FramesModel.duplicateQuantity = Math.round(value)
                    }
                    Text { objectName: "quantityText"; text: qsTr("Quantity") + ": " + FramesModel.duplicateQuantity; color: controlsTextColor; font.pixelSize: 11 }
                    Row {
                        spacing: 4
                        Button {
                            objectName: "insertDuplicatesButton"
                            // Two texts keep the English of one and of many; each has the plural
                            // forms of languages that count otherwise.
                            text: FramesModel.duplicateQuantity > 1
                                  ? qsTr("Insert %n duplicates", "", FramesModel.duplicateQuantity)
                                  : qsTr("Insert %n duplicate", "", FramesModel.duplicateQuantity)
                            width: 150; height: 24
                            toolTip: qsTr("Insert specified quantity of duplicates for each selected frame")
                            onButtonClick: { duplicatePanel.hideToolBox(); WebcamGlobal.timelineFrameDuplicate() }
                        }
                        Button { text: qsTr("Cancel"); width: Math.max(60, implicitWidth); height: 24; onButtonClick: duplicatePanel.hideToolBox() }
                    }
                }
            }
            Button {
                visible: !MainWindow.isLisk
                text: qsTr("Move")
                height: 26
                enabled: timeline.allowManipulate
                toolTip: qsTr("Move selected frames to position after current frame")
                onButtonClick: timeline.moveFrames()
            }
            Button {
                id: deleteButton
                objectName: "deleteButton"
                text: qsTr("Delete")
                height: 26
                confirmable: true
                confirmState: FramesModel.deletionConfirmed
                icon: "images/garbage.png"
                toolTip: qsTr("Delete selected frames. Right click to cancel deletion")
                onButtonClick: WebcamGlobal.timelineDeleteFrames()
                onButtonCancel: FramesModel.deletionConfirmed = false
            }
            Button {
                text: qsTr("Deselect")
                height: 26
                toolTip: qsTr("[Esc]")
                onButtonClick: timeline.dismiss()
            }
            NumberInput3 {
                id: frameField
                objectName: "frameField"
                width: 60
                height: 24
                // Counts in the numbers shown on the cards: index + startIndex.
                editable: MainWindow.projectLoaded
                minimum: FramesModel.startIndex
                maximum: Math.max(0, FramesModel.framesCount - 1) + FramesModel.startIndex
                valueText: FramesModel.currentIndex < 0 ? "?" : ""
                // Written once the limits have taken the same change, which would clamp it.
                Binding on value { delayed: true; value: Math.max(0, FramesModel.currentIndex) + FramesModel.startIndex }
                onValueChangedManually: {
                    if (MainWindow.projectLoaded)
                        timeline.goToFrame(Math.round(value) - FramesModel.startIndex, true)
                }
            }
            Value { objectName: "totalValue"; vname: qsTr("Total"); value: FramesModel.framesCount; anchors.verticalCenter: parent.verticalCenter }
            Value { objectName: "selectedValue"; vname: qsTr("Selected"); value: FramesModel.selectedCount; anchors.verticalCenter: parent.verticalCenter }
            Button {
                objectName: "mirrorButton"
                height: 26
                width: 30
                icon: "images/BorderImageSquare.png"
                showText: false
                enabled: timeline.allowAdd
                toolTip: FramesModel.selectedCount > 0 ? qsTr("Mirror selected frames") : qsTr("Mirror current frame")
                onButtonClick: {
                    if (FramesModel.selectedCount > 0)
                        FramesModel.setSelectedMirrored()
                    else
                        FramesModel.switchMirroredOnSingleFrame(FramesModel.currentIndex)
                }
            }
            Button {
                height: 26
                width: 30
                icon: "images/info.png"
                showText: false
                enabled: MainWindow.projectLoaded
                toolTip: qsTr("Current frame info")
                onButtonClick: timeline.framePropertiesRequested()
            }
            Button {
                visible: !MainWindow.isLisk
                height: 26
                width: 30
                icon: "images/point.png"
                showText: false
                enabled: MainWindow.projectLoaded
                toolTip: qsTr("Update static frames indication")
                onButtonClick: timeline.searchStaticness()
            }
            Button {
                objectName: "rowToggle"
                visible: !MainWindow.isLisk
                height: 26
                width: 30
                icon: "images/down_x.png"
                showText: false
                enabled: MainWindow.projectLoaded
                toggleType: Ek.ToggleAsTab
                isToggled: FramesModel.doubleDecker
                toolTip: FramesModel.doubleDecker ? qsTr("Show both Captured and Reference frames") : qsTr("Show Captured fames only")
                onButtonClick: {
                    FramesModel.doubleDecker = !FramesModel.doubleDecker
                    MainWindow.addSetting("doubleDecker", FramesModel.doubleDecker)
                }
            }
        }
    }

    // ---- strip

    Item {
        id: stripArea
        y: toolRow.height
        width: parent.width
        height: parent.height - y - bottomColumn.height
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "#1d1d1d" }
                GradientStop { position: 1; color: "#262626" }
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: WebcamGlobal.globalDismiss()
        }
        // The cards leave the range panel its row, so that it covers none of them.
        readonly property real panelRow: rangePanel.visible ? rangePanel.height : 0
        ListView {
            id: list
            objectName: "timelineList"
            x: timeline.arrowsVisible ? 22 : 0
            y: rangePanel.atTop ? stripArea.panelRow : 0
            width: parent.width - 2 * x
            height: parent.height - stripArea.panelRow
            orientation: ListView.Horizontal
            cacheBuffer: 10000
            interactive: WebcamGlobal.timelineInteractive
            boundsBehavior: Flickable.DragOverBounds
            highlightFollowsCurrentItem: !FramesModel.playing && MainWindow.currentRobotJob === Ek.NoJob
            highlightRangeMode: ListView.NoHighlightRange
            model: timeline.modelConnected ? FramesModel : null
            currentIndex: timeline.shownCurrent
            scale: timeline.contentScale
            transformOrigin: Item.Left
            delegate: TimelineFrame { owner: timeline }
            onMovementStarted: {
                WebcamGlobal.globalDismiss()
                timeline.pauseLiveView(true)
            }
            onMovementEnded: timeline.pauseLiveView(false)
        }
        AreaSelector {
            id: areaSelector
            objectName: "areaSelector"
            anchors.fill: list
            list: list
            onMoveSelectedRequested: timeline.moveFrames()
        }
        Text {
            objectName: "noFramesMessage"
            anchors.centerIn: parent
            visible: MainWindow.projectLoaded && FramesModel.framesCount === 0
            text: qsTr("Project has no frames")
            color: "#6a6a6a"
            font.pixelSize: 13
        }
        Column {
            anchors.centerIn: parent
            spacing: 8
            visible: !MainWindow.projectLoaded
            Text {
                id: noProjectText
                objectName: "noProjectMessage"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("No project. Create or load project to capture, add, remove or modify frames")
                color: "#6a6a6a"
                font.pixelSize: 13
                SequentialAnimation on opacity {
                    id: noProjectBlink
                    running: false
                    loops: 3
                    NumberAnimation { to: 0.2; duration: 150 }
                    NumberAnimation { to: 1; duration: 150 }
                }
            }
            AddProjectButtons { anchors.horizontalCenter: parent.horizontalCenter }
        }
        // Scroll buttons at both ends.
        Column {
            visible: timeline.arrowsVisible
            width: 22
            height: parent.height
            Button { width: 22; height: parent.height / 2; icon: "images/left_small.png"; showText: false; onButtonClick: list.positionViewAtBeginning() }
            Button {
                width: 22; height: parent.height / 2; icon: "images/left.png"; showText: false
                onButtonPress: { scrollRepeat.forward = false; scrollRepeat.start(); timeline.pauseLiveView(true) }
                onButtonRelease: { scrollRepeat.stop(); timeline.pauseLiveView(false) }
            }
        }
        Column {
            visible: timeline.arrowsVisible
            anchors.right: parent.right
            width: 22
            height: parent.height
            Button { width: 22; height: parent.height / 2; icon: "images/right_small.png"; showText: false; onButtonClick: list.positionViewAtEnd() }
            Button {
                width: 22; height: parent.height / 2; icon: "images/right.png"; showText: false
                onButtonPress: { scrollRepeat.forward = true; scrollRepeat.start(); timeline.pauseLiveView(true) }
                onButtonRelease: { scrollRepeat.stop(); timeline.pauseLiveView(false) }
            }
        }
        FloatingPanel {
            id: rangePanel
            objectName: "rangePanel"
            x: 40
            maxY: Math.max(0, Math.min(144, stripArea.height - height))
            visible: timeline.rangeControlVisible && !timeline.compactMode
            Text { text: qsTr("Range") + ":"; color: controlsTextColor; font.pixelSize: 11; anchors.verticalCenter: parent.verticalCenter }
            NumberInput3 {
                objectName: "rangeStartField"
                width: 56; height: 24
                anchors.verticalCenter: parent.verticalCenter
                editable: MainWindow.projectLoaded
                minimum: FramesModel.startIndex
                maximum: Math.max(0, FramesModel.timelineRangeEnd) + FramesModel.startIndex
                Binding on value { delayed: true; value: FramesModel.timelineRangeStart + FramesModel.startIndex }
                onValueChangedManually: FramesModel.timelineRangeStart = Math.round(value) - FramesModel.startIndex
            }
            RangeWarnerButton { visible: MainWindow.projectLoaded && FramesModel.timelineRangeSize === 0; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "rangeSize"
                anchors.verticalCenter: parent.verticalCenter
                text: FramesModel.timelineRangeSize === 0 ? "?" : FramesModel.timelineRangeSize
                color: "#cdcdcd"; font.pixelSize: 11
            }
            NumberInput3 {
                objectName: "rangeEndField"
                width: 56; height: 24
                anchors.verticalCenter: parent.verticalCenter
                editable: MainWindow.projectLoaded
                minimum: FramesModel.timelineRangeStart + FramesModel.startIndex
                maximum: Math.max(0, FramesModel.framesCount - 1) + FramesModel.startIndex
                Binding on value { delayed: true; value: FramesModel.timelineRangeEnd + FramesModel.startIndex }
                onValueChangedManually: FramesModel.timelineRangeEnd = Math.round(value) - FramesModel.startIndex
            }
            Value { vname: ""; separatorOn: false; value: MainWindow.formatNumber(progress.hours, 2); toolTip: qsTr("Hours"); anchors.verticalCenter: parent.verticalCenter }
            Value { vname: ""; separatorOn: false; value: MainWindow.formatNumber(progress.minutes, 2); toolTip: qsTr("Minutes"); anchors.verticalCenter: parent.verticalCenter }
            Value { vname: ""; separatorOn: false; value: MainWindow.formatNumber(progress.seconds, 2); toolTip: qsTr("Seconds"); anchors.verticalCenter: parent.verticalCenter }
            Button {
                objectName: "autoExtendToggle"
                text: qsTr("Auto-extend")
                height: 24
                anchors.verticalCenter: parent.verticalCenter
                toggleType: Ek.ToggleAsTab
                isToggled: FramesModel.autoMaximizeRange
                toolTip: qsTr("Extend range automatically, when new frames added")
                onButtonClick: {
                    WebcamGlobal.maximizeRange()
                    FramesModel.autoMaximizeRange = !FramesModel.autoMaximizeRange
                    MainWindow.addSetting("autoMaximizeRange", FramesModel.autoMaximizeRange)
                }
            }
        }
    }

    // ---- overview line, ruler and position control

    Column {
        id: bottomColumn
        anchors.bottom: parent.bottom
        width: parent.width
        readonly property bool barsVisible: !timeline.compactMode && FramesModel.framesCount > 0
        // The line keeps its place while the cards fit: the cards' width follows the strip's
        // height, so a place that came and went with the overflow would feed itself.
        Item {
            id: overview
            objectName: "overviewLine"
            width: parent.width
            height: visible ? 5 : 0
            visible: bottomColumn.barsVisible
            readonly property bool linesShown: visible && list.contentWidth > list.width
            readonly property real slot: Math.max(0.1, width / Math.max(1, FramesModel.framesCount))
            Item {
                anchors.fill: parent
                visible: overview.linesShown
                Repeater {
                    model: overview.linesShown && timeline.modelConnected ? FramesModel : null
                    delegate: Item {
                        x: index * overview.slot
                        width: overview.slot
                        height: 5
                        Rectangle { visible: model["static"] >= 0; width: parent.width; height: 2; color: staticFrameColor }
                        Rectangle { visible: model.ingroup === true; y: 2; width: parent.width; height: 3; color: "#9A0101" }
                    }
                }
            }
        }
        Scrollbar {
            id: scrollbar
            objectName: "scrollbar"
            width: parent.width
            height: visible ? 16 : 0
            visible: bottomColumn.barsVisible
            list: list
            total: Math.max(0, FramesModel.framesCount - 1)
            onScrollTo: function(frame, makeCurrent) { timeline.goToFrame(frame, makeCurrent) }
        }
        ProgressControl {
            id: progress
            objectName: "positionControl"
            width: parent.width
            height: visible ? 16 : 0
            visible: bottomColumn.barsVisible
            discrete: true
            total: Math.max(0, FramesModel.framesCount - 1)
            currentLabel: (FramesModel.currentIndex + FramesModel.startIndex).toString()
            rangeStartLabel: (FramesModel.timelineRangeStart + FramesModel.startIndex).toString()
            rangeEndLabel: (FramesModel.timelineRangeEnd + FramesModel.startIndex).toString()
            milliseconds: FramesModel.duration
            rangeConrolVisible: WebcamGlobal.currentActiveTab === Ek.TimingTab
            lockInRange: false
            Binding on current { when: !progress.currentInteractive; value: Math.max(0, FramesModel.currentIndex) }
            Binding on rangeStart { when: !progress.startInteractive; value: FramesModel.timelineRangeStart }
            Binding on rangeEnd { when: !progress.endInteractive; value: FramesModel.timelineRangeEnd }
            onCurrentChanged: if (currentInteractive) FramesModel.currentIndex = Math.round(current)
            onRangeStartChanged: if (startInteractive) FramesModel.timelineRangeStart = Math.round(rangeStart)
            onRangeEndChanged: if (endInteractive) FramesModel.timelineRangeEnd = Math.round(rangeEnd)
        }
    }
}
