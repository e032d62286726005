import QtQuick
import CRamPreview 1.0
import Ek 1.0

// The player of the timing tab: the frames model's current frame from the RAM cache.
Rectangle {
    id: player
    property alias sourceImageWidth: preview.sourceImageWidth
    property alias sourceImageHeight: preview.sourceImageHeight
    property string calculatedRatio: "1"
    property bool needRedraw: false
    property bool pause: false
    property bool needCaching: false
    property bool emptyCache: WebcamGlobal.emptyCache
    property bool altColour: false
    readonly property alias preview: preview

    function setPause() {}

    Calculator { id: ratioCalc }

    anchors.fill: parent
    radius: 4
    border.width: 1
    border.color: "#2a2a2a"
    clip: true
    color: altColour ? "#191918" : "#191919"
    onEmptyCacheChanged: preview.clearCache()

    Rectangle {
        id: frame
        anchors.centerIn: parent
        width: preview.width + 2
        height: preview.height + 2
        color: "#232323"
        border.color: "#383838"
        onWidthChanged: blink.restart()
        onHeightChanged: blink.restart()
        SequentialAnimation {
            id: blink
            PropertyAction { target: frame; property: "border.color"; value: activeColor }
            PauseAnimation { duration: 200 }
            ColorAnimation { target: frame; property: "border.color"; to: "#383838"; duration: 200 }
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: frame.top
        anchors.bottomMargin: 4
        text: qsTr("RAM Preview")
        color: FramesModel.playing ? LinkColor : controlsTextColor
        font.pixelSize: 11
    }
    CRamPreview {
        id: preview
        anchors.centerIn: parent
        smooth: true
        model: FramesModel
        asynchronous: !FramesModel.playing
        renderCaprured: FramesModel.playingCaptured
        renderAllowed: WebcamGlobal.currentActiveTab === Ek.TimingTab && !WebcamGlobal.ramPaused
                       && MainWindow.currentRobotJob === Ek.NoJob
        imagesDir: (FramesModel.playingCaptured ? MainWindow.capFullDirPath : MainWindow.refFullDirPath) ?? ""
        imageWidth: WebcamGlobal.ramPreviewWidth
        imageHeight: WebcamGlobal.ramPreviewHeight
        state: FramesModel.threading ? "" : "connected"
        states: State {
            name: "connected"
            PropertyChanges { target: preview; currentIndex: FramesModel.currentIndex; restoreEntryValues: false }
        }
        onPictureSizeChanged: player.altColour = !player.altColour
        onCacheUsedPercentChanged: WebcamGlobal.ramCacheUsedPercent = cacheUsedPercent
        onCachingChanged: {
            if (caching)
                cachingTimer.restart()
            WebcamGlobal.ramPreviewCaching = caching
        }
        onWidthChanged: player.calculatedRatio = ratioCalc.calcRatio(width, height)
        onHeightChanged: player.calculatedRatio = ratioCalc.calcRatio(width, height)
        onCacheUsedChanged: player.needCaching = true

        Timer {
            id: cachingTimer
            interval: 500
            onTriggered: preview.caching = false
        }
        Item {
            anchors.centerIn: parent
            visible: player.needCaching || preview.caching
            width: busy.width + busyText.width + 4
            height: busy.height
            BusyIndicator {
                id: busy
                active: parent.visible
            }
            Text {
                id: busyText
                anchors.left: parent.left
                anchors.leftMargin: 36
                anchors.verticalCenter: parent.verticalCenter
                text: player.needCaching ? qsTr("Need caching") : qsTr("Caching")
                color: "white"
                font.pixelSize: 11
            }
        }
        Rectangle {
            anchors.fill: parent
            color: "#282828"
            visible: MainWindow.currentRobotJob !== Ek.NoJob
        }
    }
    AlignGrid {
        objectName: "ramPreviewGrid"
        anchors.fill: preview
        scaleFactor: preview.imageScale
        reportsCropArea: false
    }
    OnscreenLabel {
        x: preview.x
        y: preview.y
        visible: WebcamGlobal.techInfoOn
        valueOne: player.sourceImageWidth + "x" + player.sourceImageHeight
        valueOneTooltip: qsTr("Frame size")
        valueTwo: "[" + Math.round(preview.width) + "x" + Math.round(preview.height) + "]"
        valueTwoTooltip: qsTr("Displayed size")
        valueThree: player.calculatedRatio
    }
    Connections {
        target: FramesModel
        function onChanged() {
            if (WebcamGlobal.currentActiveTab === Ek.TimingTab && MainWindow.currentRobotJob === Ek.NoJob
                    && MainWindow.projectLoaded)
                preview.updateRendered()
        }
    }
}
