import QtQuick
import Ek 1.0

// The preview window: the current frame's captured and reference pictures, large.
Rectangle {
    id: preview
    readonly property url capImageUrl: FramesModel.hasCaptured
                                       ? MainWindow.fileUrl(MainWindow.capFullDirPath + FramesModel.currentCaptured) : "images/none.png"
    readonly property url refImageUrl: FramesModel.hasReference
                                       ? MainWindow.fileUrl(MainWindow.refFullDirPath + FramesModel.currentReference) : "images/none.png"
    readonly property alias capBox: capBox
    readonly property alias refBox: refBox
    readonly property alias tabRow: tabRow
    property real capOpacity: 100
    property real refOpacity: 100

    function ok(val) { return val !== undefined }
    function toggleFullscreen() {
        if (SubWindow.isFullscreen)
            SubWindow.normal()
        else
            SubWindow.fullscreen()
    }
    function centralize() {
        if (capBox.status === Image.Loading || refBox.status === Image.Loading)
            return
        flick.contentX = Math.max(0, (flick.contentWidth - flick.width) / 2)
        flick.contentY = Math.max(0, (flick.contentHeight - flick.height) / 2)
    }
    function fitScale(box) {
        if (box.implicitWidth <= 0 || box.implicitHeight <= 0)
            return 1
        return Math.min(flick.width / box.implicitWidth, flick.height / box.implicitHeight)
    }
    // Waits while playback runs; otherwise the picture reloads shortly after.
    function loadImage(box) {
        if (FramesModel.playing)
            return
        box.pending = true
        reloadTimer.restart()
    }

    width: SubWindow.windowSize.width
    height: SubWindow.windowSize.height
    color: "#3B3B3B"
    onCapImageUrlChanged: loadImage(capBox)
    onRefImageUrlChanged: loadImage(refBox)
    onWidthChanged: centralize()
    onHeightChanged: centralize()
    Connections {
        target: FramesModel
        function onPlayingChanged() {
            if (!FramesModel.playing) {
                preview.loadImage(capBox)
                preview.loadImage(refBox)
            }
        }
    }
    Timer {
        id: reloadTimer
        interval: 300
        onTriggered: {
            if (capBox.pending) {
                capBox.pending = false
                capBox.source = ""
                capBox.source = Qt.binding(function() { return FramesModel.playing ? "" : preview.capImageUrl })
            }
            if (refBox.pending) {
                refBox.pending = false
                refBox.source = ""
                refBox.source = Qt.binding(function() { return FramesModel.playing ? "" : preview.refImageUrl })
            }
        }
    }

    // ---- top line
    Rectangle {
        id: topLine
        width: parent.width
        height: 39
        gradient: Gradient {
            GradientStop { position: 0; color: "#393939" }
            GradientStop { position: 1; color: "#303030" }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 12
            gradient: Gradient {
                GradientStop { position: 0; color: "#00111111" }
                GradientStop { position: 1; color: "#44111111" }
            }
        }
        Row {
            id: tabRow
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            state: "capturePreviewIsOn"
            states: [
                State { name: "capturePreviewIsOn"; PropertyChanges { target: capBox; z: 2 } PropertyChanges { target: refBox; z: 1 } },
                State { name: "referencePreviewIsOn"; PropertyChanges { target: capBox; z: 1 } PropertyChanges { target: refBox; z: 2 } }
            ]
            Button {
                objectName: "capturedTab"
                text: qsTr("Captured"); height: 26
                toggleType: Ek.ToggleAsTab
                isToggled: tabRow.state === "capturePreviewIsOn"
                onButtonClick: tabRow.state = "capturePreviewIsOn"
            }
            Slider { width: 70; minimum: 0; maximum: 100; value: preview.capOpacity; onChangedManually: preview.capOpacity = value; anchors.verticalCenter: parent.verticalCenter }
            Button {
                objectName: "referenceTab"
                text: qsTr("Reference"); height: 26
                toggleType: Ek.ToggleAsTab
                isToggled: tabRow.state === "referencePreviewIsOn"
                onButtonClick: tabRow.state = "referencePreviewIsOn"
            }
            Slider { width: 70; minimum: 0; maximum: 100; value: preview.refOpacity; onChangedManually: preview.refOpacity = value; anchors.verticalCenter: parent.verticalCenter }
            CheckBox {
                label: qsTr("Scale")
                checked: WebcamGlobal.previewImageScaled
                onCheckBoxClick: WebcamGlobal.previewImageScaled = !WebcamGlobal.previewImageScaled
                anchors.verticalCenter: parent.verticalCenter
            }
            Button {
                width: 34; height: 26
                icon: "images/point.png"; showText: false
                toolTip: qsTr("Center image")
                enabled: !WebcamGlobal.previewImageScaled
                onButtonClick: preview.centralize()
            }
        }
        Button {
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 32; height: 26; showText: false
            toggleType: Ek.ToggleAsTab
            isToggled: SubWindow.isFullscreen
            icon: "images/fullscreen.png"
            toolTip: qsTr("Fullscreen") + " [F11]"
            onButtonClick: preview.toggleFullscreen()
        }
    }

    // ---- pictures
    Flickable {
        id: flick
        y: topLine.height + 5
        width: parent.width
        height: parent.height - y - 6
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: !WebcamGlobal.previewImageScaled
        contentWidth: Math.max(width, capBox.implicitWidth, refBox.implicitWidth)
        contentHeight: Math.max(height, capBox.implicitHeight, refBox.implicitHeight)
        Item {
            id: box
            width: Math.max(capBox.implicitWidth, refBox.implicitWidth)
            height: Math.max(capBox.implicitHeight, refBox.implicitHeight)
            anchors.centerIn: parent
            scale: WebcamGlobal.previewImageScaled ? Math.min(preview.fitScale(capBox), preview.fitScale(refBox)) : 1
            Image {
                id: capBox
                objectName: "capturedPicture"
                property bool pending: false
                anchors.centerIn: parent
                z: 1
                asynchronous: true
                cache: false
                source: FramesModel.playing ? "" : preview.capImageUrl
                opacity: preview.capOpacity / 100
                mirror: FramesModel.currentMirrored
                onStatusChanged: if (status === Image.Ready) preview.centralize()
            }
            Image {
                id: refBox
                objectName: "referencePicture"
                property bool pending: false
                anchors.centerIn: parent
                z: 0
                asynchronous: true
                cache: false
                source: FramesModel.playing ? "" : preview.refImageUrl
                opacity: preview.refOpacity / 100
                onStatusChanged: if (status === Image.Ready) preview.centralize()
            }
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            cursorShape: flick.moving && !WebcamGlobal.previewImageScaled ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        }
    }

    Calculator { id: calculator }
    ToolTip { id: toolTip; root: preview; z: 6000 }
    KeyShortcuts { id: keyHandler; focus: true }
}
