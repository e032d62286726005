import QtQuick
import Ek 1.0

// One frame card of the timeline: captured and reference thumbnails, number, marks.
Item {
    id: card
    property var owner: null
    readonly property int frameIndex: index
    readonly property bool selected: model.ingroup === true
    readonly property bool current: ListView.isCurrentItem
    readonly property int staticValue: model["static"] === undefined ? -1 : model["static"]
    readonly property bool bandEnd: owner !== null && owner.bandActive
                                    && (owner.bandLeft === index || owner.bandRight === index)
    property bool pressed: mouse.pressed

    // A frame keeps the names of pictures that went away: their cards show the empty frame.
    function thumbSource(dir, name) {
        return name === undefined || name === "" || !MainWindow.fileExists(dir + name) ? emptyFrameImage
                                                                                      : prfx + dir + name
    }

    // The thumbnails fit the strip's height: two rows in the double-decker mode, one otherwise.
    readonly property real thumbHeight: Math.max(16, Math.min(thumbSize.height,
                                        (height - 36) / (FramesModel.doubleDecker ? 2 : 1)))
    width: Math.min(thumbSize.width, Math.round(thumbHeight * 4 / 3)) + 8
    height: ListView.view ? ListView.view.height : 180

    Rectangle {
        id: box
        objectName: "cardBox"
        x: 2
        y: 4
        width: parent.width - 4
        height: capThumb.height + refThumb.height + 22
        radius: 3
        border.color: card.bandEnd ? "#b0b0b0" : "#202020"
        gradient: Gradient {
            GradientStop { position: 0; color: card.current || card.pressed ? "#a8a8a8" : (card.selected ? "#7a7a7a" : "#3a3a3a") }
            GradientStop { position: 1; color: card.current || card.pressed ? "#8c8c8c" : (card.selected ? "#646464" : "#2e2e2e") }
        }

        Image {
            id: capThumb
            objectName: "capThumb"
            x: 2
            y: 2
            width: parent.width - 4
            height: card.thumbHeight
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
            source: card.thumbSource(MainWindow.capTumbDirPath, model.capTumb)
            mirror: model.mirrored === true
            BusyIndicator {
                anchors.centerIn: parent
                active: WebcamGlobal.capturingInprogress === card.frameIndex
                visible: active
            }
        }
        Image {
            id: refThumb
            objectName: "refThumb"
            x: 2
            anchors.top: capThumb.bottom
            anchors.topMargin: visible ? 2 : 0
            width: capThumb.width
            height: FramesModel.doubleDecker ? capThumb.height : 0
            visible: FramesModel.doubleDecker
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
            source: card.thumbSource(MainWindow.refTumbDirPath, model.refTumb)
        }
        Rectangle {
            objectName: "numberBadge"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 3
            anchors.horizontalCenter: parent.horizontalCenter
            width: numberText.implicitWidth + 8
            height: 14
            radius: 2
            color: card.selected ? "#9A0101" : "#202020"
            Text {
                id: numberText
                anchors.centerIn: parent
                text: card.frameIndex + FramesModel.startIndex
                color: "#dedede"
                font.pixelSize: 10
            }
        }
        StaticLabel {
            objectName: "staticLabel"
            visible: card.staticValue === 0
            phase: model.phase === undefined ? DefaultPhase : model.phase
            x: 4
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 3
        }
        Image {
            objectName: "mirrorMark"
            visible: model.mirrored === true
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 3
            source: "images/BorderImageSquare.png"
            width: 12
            height: 12
        }
        Row {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 4
            spacing: 2
            WarningIcon {
                visible: model.capfullmissing === true && model.capTumb !== ""
                toolTip: qsTr("Captured image is missing")
            }
            WarningIcon {
                visible: model.reffullmissing === true && model.refTumb !== ""
                toolTip: qsTr("Reference image is missing")
            }
        }
    }
    // Runs of identical frames are drawn as one bracket.
    Rectangle {
        objectName: "staticBracket"
        visible: card.staticValue >= 0 && card.staticValue <= 2
        x: card.staticValue === 0 ? 2 : 0
        width: card.width - (card.staticValue === 0 ? 2 : 0) - (card.staticValue === 2 ? 2 : 0)
        y: box.y + box.height + 2
        height: 2
        color: staticFrameColor
    }
    Rectangle {
        visible: card.staticValue === 2
        x: card.width - 4
        y: box.y + box.height - 4
        width: 2
        height: 8
        color: staticFrameColor
    }
    TimelineMarkers {
        objectName: "rangeMarkers"
        index: card.frameIndex
        visible: !MainWindow.isLisk && WebcamGlobal.montageMode && inRange
        width: card.width
        y: box.y + box.height + 6
    }

    MouseArea {
        id: mouse
        anchors.fill: box
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: function(event) {
            if (event.button === Qt.RightButton) {
                FramesModel.currentIndex = card.frameIndex
                if (card.owner)
                    card.owner.framePropertiesRequested()
                return
            }
            WebcamGlobal.globalDismiss()
            // The keyboard shortcuts keep working on the frame just clicked.
            if (typeof keyHandler !== "undefined")
                keyHandler.forceActiveFocus()
            if (event.modifiers & Qt.ShiftModifier) {
                if (FramesModel.currentIndex !== card.frameIndex)
                    FramesModel.addRangeToGroup(FramesModel.currentIndex, card.frameIndex)
            } else if (event.modifiers & Qt.ControlModifier) {
                FramesModel.switchSelectionOnSingleFrame(card.frameIndex)
            } else {
                FramesModel.currentIndex = card.frameIndex
            }
        }
    }
}
