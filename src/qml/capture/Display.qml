import QtQuick
import Ek 1.0
import CRamPreview 1.0
import CursorShapeArea 1.0

// The picture area of the capture tab: live view, captured and reference picture, overlays,
// onion skin and flip-flop in one scrollable box, and the three layer tabs under it.
Rectangle {
    id: display
    property bool showConnectionsBox: true
    property alias source: deviceLoader.source
    readonly property bool isInCaptureMode: WebcamGlobal.connected && WebcamGlobal.currentActiveTab === Ek.CaptureTab
    readonly property bool stackOn: FramesModel.framesCount > 0 && WebcamGlobal.stackMode !== Ek.NoStack
    readonly property bool flipFlopRunning: FramesModel.flipFlopRunning
    readonly property int flipMinDuration: 500
    readonly property int flipMaxDuration: 3000
    readonly property int flipFlopType: FramesModel.flipFlop
    readonly property real scaledWidth: WebcamGlobal.width * WebcamGlobal.displayScale
    readonly property real scaledHeight: WebcamGlobal.height * WebcamGlobal.displayScale
    readonly property bool doubleDecker: FramesModel.doubleDecker
    property alias scrollLocked: flick.interactive
    readonly property int defTabWidth: 200
    readonly property int tabsLineHeight: 38
    readonly property int paddingsH: 8
    readonly property bool previewsOn: WebcamGlobal.connected && MainWindow.projectLoaded
                                       && WebcamGlobal.currentActiveTab === Ek.CaptureTab
    property bool referenceWasDisabled: false
    readonly property real availW: typeof appWindow !== "undefined" ? appWindow.availWidth : width
    readonly property real availH: typeof appWindow !== "undefined" ? appWindow.availHeight : height

    // Items the tests and the other screens look at.
    readonly property alias tabsRow: tabsRow
    readonly property alias capturedTab: capturedTab
    readonly property alias referenceTab: referenceTab
    readonly property alias liveViewTab: liveViewTab
    readonly property alias capturedLayer: capturedLayer
    readonly property alias referenceLayer: referenceLayer
    readonly property alias liveViewLayer: liveViewLayer
    readonly property alias alignGrid: alignGrid
    readonly property alias stack: stack
    readonly property alias deviceLoader: deviceLoader
    readonly property alias busyIndicator: busyIndicator
    readonly property alias rightClickPanel: rightClickPanel
    readonly property alias cambox: cambox
    readonly property alias fadeAnimation: fadeAnimation
    readonly property alias flashAnimation: flashAnimation

    function validateFreq(val) {
        return val >= 500 && val <= 3000 ? val : 3000
    }
    function capturePreviewOn() {
        tabsRow.state = "capturePreviewIsOn"
    }
    function centralize() {
        flick.contentX = Math.max(0, (flick.contentWidth - flick.width) / 2)
        flick.contentY = Math.max(0, (flick.contentHeight - flick.height) / 2)
    }
    function tabWidth() {
        return tabsRow.width < 600 ? tabsRow.width / 3 : defTabWidth
    }
    // Gives the captured layer back its tab's opacity after an animation wrote it.
    function restoreCapturedOpacity() {
        capturedLayer.opacity = Qt.binding(function() { return display.stackOn ? 1 : capturedTab.value / 100 })
    }
    function applyStack() {
        if (stackOn && !MainWindow.isLisk) {
            tabsRow.state = "liveViewPreviewIsOn"
            liveViewTab.value = 33
            referenceTab.active = false
        } else {
            liveViewTab.value = 100
            referenceTab.active = true
        }
    }

    color: "#343434"
    radius: 4
    width: flick.width + 8
    height: flick.height + 8 + tabsLineHeight
    anchors.centerIn: parent

    onDoubleDeckerChanged: if (tabsRow.state === "referencePreviewIsOn") tabsRow.state = "capturePreviewIsOn"
    onStackOnChanged: applyStack()
    onFlipFlopRunningChanged: {
        if (MainWindow.isLisk)
            return
        if (flipFlopRunning) {
            tabsRow.state = "capturePreviewIsOn"
            referenceWasDisabled = !referenceTab.enabled
            if (!referenceTab.enabled)
                referenceTab.enabled = true
            referenceTab.active = false
        } else {
            referenceTab.active = true
            if (referenceWasDisabled)
                referenceTab.enabled = false
            referenceWasDisabled = false
        }
    }

    Connections {
        target: WebcamGlobal
        function onNeedRedraw() {
            cambox.color = "#282829"
            cambox.color = "#282828"
        }
        function onDisplayRightClick() {
            rightClickPanel.visible = !rightClickPanel.visible && WebcamGlobal.connected
        }
        function onReadyChanged() { busyIndicator.active = !WebcamGlobal.ready }
        function onPausedChanged() { busyIndicator.active = WebcamGlobal.paused }
        function onConnectedChanged() { if (!WebcamGlobal.connected) rightClickPanel.visible = false }
    }

    BorderImage {
        anchors.fill: parent
        anchors.margins: -4
        source: "images/BorderImageShadow.png"
        border { left: 11; top: 11; right: 11; bottom: 11 }
        horizontalTileMode: BorderImage.Repeat
        verticalTileMode: BorderImage.Repeat
        z: -1
    }

    Flickable {
        id: flick
        x: 4
        y: 4
        width: WebcamGlobal.connected ? Math.min(display.scaledWidth, display.availW) : display.availW
        height: WebcamGlobal.connected ? Math.min(display.scaledHeight, display.availH) : display.availH
        contentWidth: cambox.width
        contentHeight: cambox.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Rectangle {
            id: cambox
            width: WebcamGlobal.connected ? display.scaledWidth : display.availW
            height: WebcamGlobal.connected ? display.scaledHeight : display.availH
            color: "#282828"
            clip: true

            // Overlays
            AlignGrid {
                id: alignGrid
                z: 3
                visible: WebcamGlobal.connected && !WebcamGlobal.cameraZoomed
                scaleFactor: WebcamGlobal.coordSystemScale
            }

            // Captured picture with the onion skin
            Rectangle {
                id: capturedLayer
                anchors.fill: parent
                color: display.stackOn ? "#00191919" : "#282828"
                opacity: display.stackOn ? 1 : capturedTab.value / 100
                Image {
                    anchors.centerIn: parent
                    source: DefaultImgPath
                    visible: WebcamGlobal.connected && !FramesModel.hasCaptured
                }
                CRamPreview {
                    id: capturedPreview
                    anchors.fill: parent
                    model: FramesModel
                    renderCaprured: true
                    asynchronous: true
                    smooth: true
                    visible: display.previewsOn
                    renderAllowed: display.previewsOn
                    currentIndex: FramesModel.currentIndex
                    scaleFactor: WebcamGlobal.coordSystemScale
                    imageWidth: WebcamGlobal.ramPreviewWidth
                    imageHeight: WebcamGlobal.ramPreviewHeight
                    imagesDir: MainWindow.capFullDirPath
                    onCachingChanged: busyIndicator.active = caching
                }
                Stack {
                    id: stack
                    anchors.fill: parent
                    scaleFactor: WebcamGlobal.coordSystemScale
                }

                SequentialAnimation {
                    id: fadeAnimation
                    running: FramesModel.flipFlop === Ek.FadeFlipFlop && display.flipFlopRunning
                    paused: running && WebcamGlobal.paused
                    loops: Animation.Infinite
                    alwaysRunToEnd: true
                    NumberAnimation { target: capturedLayer; property: "opacity"; from: 1; to: 0; duration: display.validateFreq(FramesModel.flipFlopDuartion) }
                    NumberAnimation { target: capturedLayer; property: "opacity"; from: 0; to: 1; duration: display.validateFreq(FramesModel.flipFlopDuartion) }
                    onStopped: display.restoreCapturedOpacity()
                }
                SequentialAnimation {
                    id: flashAnimation
                    running: FramesModel.flipFlop === Ek.FlashFlipFlop && display.flipFlopRunning
                    paused: running && WebcamGlobal.paused
                    loops: Animation.Infinite
                    alwaysRunToEnd: true
                    PropertyAction { target: capturedLayer; property: "opacity"; value: 0 }
                    PauseAnimation { duration: display.validateFreq(FramesModel.flipFlopDuartion) }
                    PropertyAction { target: capturedLayer; property: "opacity"; value: 1 }
                    PauseAnimation { duration: display.validateFreq(FramesModel.flipFlopDuartion) }
                    onStopped: display.restoreCapturedOpacity()
                }
            }

            // Reference picture
            Rectangle {
                id: referenceLayer
                anchors.fill: parent
                color: "transparent"
                visible: !MainWindow.isLisk
                opacity: referenceTab.value / 100
                Image {
                    anchors.centerIn: parent
                    source: DefaultImgPath
                    visible: WebcamGlobal.connected && !FramesModel.hasReference
                }
                CRamPreview {
                    id: referencePreview
                    anchors.fill: parent
                    model: FramesModel
                    renderCaprured: false
                    asynchronous: true
                    smooth: true
                    visible: display.previewsOn
                    renderAllowed: display.previewsOn
                    currentIndex: FramesModel.currentIndex
                    scaleFactor: WebcamGlobal.coordSystemScale
                    imageWidth: WebcamGlobal.ramPreviewWidth
                    imageHeight: WebcamGlobal.ramPreviewHeight
                    imagesDir: MainWindow.refFullDirPath
                    onCachingChanged: busyIndicator.active = caching
                }
            }

            // Live view
            Item {
                id: liveViewLayer
                anchors.fill: parent
                opacity: liveViewTab.value / 100
                Item {
                    anchors.centerIn: parent
                    width: WebcamGlobal.connected ? display.scaledWidth : parent.width
                    height: WebcamGlobal.connected ? display.scaledHeight : parent.height
                    Loader {
                        id: deviceLoader
                        anchors.centerIn: parent
                        source: typeof appWindow !== "undefined" && appWindow.cameraQML ? appWindow.cameraQML.window : ""
                    }
                }
            }
        }
    }

    CursorShapeArea {
        anchors.fill: flick
        cursorShape: WebcamGlobal.resize ? Qt.ArrowCursor : (flick.moving ? Qt.ClosedHandCursor : Qt.OpenHandCursor)
    }

    AreaViewBox {
        anchors.right: flick.right
        anchors.bottom: flick.bottom
        anchors.margins: 8
        flipable: flick
        targetWidth: cambox.width
        targetHeight: cambox.height
        z: 100
    }

    Loader {
        anchors.centerIn: flick
        z: 50
        source: display.showConnectionsBox ? "ConnectionsBox.qml" : ""
    }

    BusyIndicator {
        id: busyIndicator
        anchors.centerIn: flick
        z: 110
    }

    // Right-click panel
    Rectangle {
        id: rightClickPanel
        anchors.centerIn: flick
        z: 120
        visible: false
        width: panelColumn.width + 24
        height: panelColumn.height + 24
        radius: 4
        color: "#DD202020"
        border.color: "#404040"
        Column {
            id: panelColumn
            anchors.centerIn: parent
            spacing: 6
            Button {
                width: 148
                rezin: false
                icon: "images/connect.png"
                text: qsTr("Disconnect camera")
                onButtonClick: {
                    rightClickPanel.visible = false
                    appWindow.camDisconnectConfirmBox()
                }
            }
            Button {
                width: 148
                rezin: false
                text: qsTr("Show camera settings")
                visible: typeof appWindow !== "undefined" && appWindow.cameraQML
                         && appWindow.cameraQML.window === "WebCameraWindow.qml"
                onButtonClick: {
                    rightClickPanel.visible = false
                    WebcamGlobal.showCamSettings()
                }
            }
            Button {
                width: 148
                rezin: false
                text: qsTr("Cancel")
                onButtonClick: rightClickPanel.visible = false
            }
        }
    }

    // Tab row
    Rectangle {
        anchors.bottom: tabsRow.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 38
        opacity: 0.5
        gradient: Gradient {
            GradientStop { position: 0; color: "#343434" }
            GradientStop { position: 1; color: "#4d4d4d" }
        }
        visible: false
    }
    Row {
        id: tabsRow
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        width: Math.min(parent.width - 8, 3 * display.defTabWidth)
        height: display.tabsLineHeight
        state: "liveViewPreviewIsOn"

        DisplayTab {
            id: capturedTab
            width: display.tabWidth()
            height: parent.height
            propertyName: "capPreviewOpacity"
            label: qsTr("Captured")
            valueOne: WebcamGlobal.connected && FramesModel.hasCaptured
                      ? capturedPreview.sourceImageWidth + "x" + capturedPreview.sourceImageHeight : ""
            valueOneTooltip: qsTr("Image size")
            onSliderButtonClick: tabsRow.state = "capturePreviewIsOn"
        }
        DisplayTab {
            id: referenceTab
            width: display.tabWidth()
            height: parent.height
            visible: !MainWindow.isLisk
            propertyName: "refPreviewOpacity"
            label: qsTr("Reference")
            valueOne: WebcamGlobal.connected && FramesModel.hasReference
                      ? referencePreview.sourceImageWidth + "x" + referencePreview.sourceImageHeight : ""
            valueOneTooltip: qsTr("Image size")
            onSliderButtonClick: tabsRow.state = "referencePreviewIsOn"
        }
        DisplayTab {
            id: liveViewTab
            width: display.tabWidth()
            height: parent.height
            propertyName: "liveViewOpacity"
            label: qsTr("Live View")
            valueOne: WebcamGlobal.coordSystemWidth + "x" + WebcamGlobal.coordSystemHeight
            valueOneTooltip: qsTr("Camera resolution")
            valueTwo: "[" + Math.round(display.scaledWidth) + "x" + Math.round(display.scaledHeight) + "]"
            valueTwoTooltip: qsTr("Displayed size")
            valueTwoVisible: WebcamGlobal.coordSystemScale !== 1
            valueThree: "" + WebcamGlobal.fps
            valueThreeName: qsTr("FPS")
            valueThreeTooltip: qsTr("Frames per Second")
            onSliderButtonClick: {
                tabsRow.state = "liveViewPreviewIsOn"
                if (FramesModel.flipFlop !== Ek.NoFlipFlop)
                    FramesModel.flipFlop = Ek.NoFlipFlop
            }
        }

        states: [
            State {
                name: "capturePreviewIsOn"
                PropertyChanges { target: capturedTab; isToggled: true }
                PropertyChanges { target: capturedLayer; z: 2 }
                PropertyChanges { target: referenceLayer; z: 1 }
                PropertyChanges { target: liveViewLayer; z: 0 }
            },
            State {
                name: "liveViewPreviewIsOn"
                PropertyChanges { target: liveViewTab; isToggled: true }
                PropertyChanges { target: capturedLayer; z: 0 }
                PropertyChanges { target: referenceLayer; z: 1 }
                PropertyChanges { target: liveViewLayer; z: 2 }
            },
            State {
                name: "referencePreviewIsOn"
                PropertyChanges { target: referenceTab; isToggled: true }
                PropertyChanges { target: capturedLayer; z: 0 }
                PropertyChanges { target: referenceLayer; z: 2 }
                PropertyChanges { target: liveViewLayer; z: 1 }
            }
        ]
    }
}
