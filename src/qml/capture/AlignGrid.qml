import QtQuick

// Composition overlays over the live picture: darkened margins around the crop frame, the crop
// frame with its size label, the grid and the cross.
Item {
    id: grid
    property bool marginsOn: WebcamGlobal.marginsOn
    property bool gridOn: WebcamGlobal.gridOn
    property bool crossOn: WebcamGlobal.crossOn
    property bool guidesOn: WebcamGlobal.guidesOn
    property color gridStrokeColor: "#4400DD99"
    property color crosStrokeColor: activeColor
    property int strokeWidth: 1
    property real scaleFactor: 1
    property real hSpacing: WebcamGlobal.gridHStep * scaleFactor
    property real vSpacing: WebcamGlobal.gridVStep * scaleFactor
    property string ratioText: ""
    // Only the capture display's grid tells the camera where the crop frame lies; a grid over a
    // player at another scale would move the webcam's crop.
    property bool reportsCropArea: true
    readonly property int verticalLines: lineCount(width, hSpacing)
    readonly property int horizontalLines: lineCount(height, vSpacing)
    readonly property alias cropFrame: cropFrame

    // Lines in one direction: size / step rounded down, raised to the next odd number, so that
    // one line passes through the centre; none for a step of 0.
    function lineCount(size, step) {
        if (!(step > 0) || !(size > 0))
            return 0
        var n = Math.floor(size / step)
        return n % 2 === 0 ? n + 1 : n
    }
    function updateRatio() {
        ratioText = typeof calc !== "undefined" ? calc.calcRatio(WebcamGlobal.cropAreaW, WebcamGlobal.cropAreaH) : ""
    }

    anchors.fill: parent
    Component.onCompleted: updateRatio()
    Connections {
        target: WebcamGlobal
        function onCropAreaWChanged() { grid.updateRatio() }
        function onCropAreaHChanged() { grid.updateRatio() }
    }

    // Margins: above, below, and left and right between those two; on whole pixels, so that
    // neighbouring margins never overlap and darken a line twice.
    Item {
        id: margins
        readonly property int topEdge: Math.round(cropFrame.y)
        readonly property int bottomEdge: Math.round(cropFrame.y + cropFrame.height)
        readonly property int leftEdge: Math.round(cropFrame.x)
        readonly property int rightEdge: Math.round(cropFrame.x + cropFrame.width)
        anchors.fill: parent
        visible: grid.marginsOn
        z: 4
        Rectangle { color: "black"; opacity: WebcamGlobal.marginsOpacity; x: 0; y: 0; width: parent.width; height: Math.max(0, margins.topEdge) }
        Rectangle { color: "black"; opacity: WebcamGlobal.marginsOpacity; x: 0; y: margins.bottomEdge; width: parent.width; height: Math.max(0, parent.height - y) }
        Rectangle { color: "black"; opacity: WebcamGlobal.marginsOpacity; x: 0; y: Math.max(0, margins.topEdge); width: Math.max(0, margins.leftEdge); height: Math.min(parent.height, margins.bottomEdge - margins.topEdge) }
        Rectangle { color: "black"; opacity: WebcamGlobal.marginsOpacity; x: margins.rightEdge; y: Math.max(0, margins.topEdge); width: Math.max(0, parent.width - x); height: Math.min(parent.height, margins.bottomEdge - margins.topEdge) }
    }

    Rectangle {
        id: cropFrame
        z: 5
        visible: WebcamGlobal.cropAreaOn
        width: WebcamGlobal.cropAreaW * grid.scaleFactor
        height: WebcamGlobal.cropAreaH * grid.scaleFactor
        x: (grid.width - width) / 2
        y: (grid.height - height) / 2
        color: "transparent"
        border.width: 1
        border.color: "#02a1fd"
        onXChanged: if (grid.reportsCropArea) WebcamGlobal.cropAreaX = x
        onYChanged: if (grid.reportsCropArea) WebcamGlobal.cropAreaY = y
        Component.onCompleted: {
            if (!grid.reportsCropArea)
                return
            WebcamGlobal.cropAreaX = x
            WebcamGlobal.cropAreaY = y
        }
        OnscreenLabel {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 4
            visible: WebcamGlobal.techInfoOn
            valueOneName: qsTr("Frame size")
            valueOne: WebcamGlobal.cropAreaW + "x" + WebcamGlobal.cropAreaH
            valueTwo: "[" + Math.floor(cropFrame.width) + "x" + Math.floor(cropFrame.height) + "]"
            valueTwoTooltip: qsTr("Displayed size")
            valueTwoVisible: Math.floor(cropFrame.width) !== WebcamGlobal.cropAreaW && Math.floor(cropFrame.height) !== WebcamGlobal.cropAreaH
            valueThree: grid.ratioText
        }
        Image {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            source: "images/cutframe.png"
            visible: WebcamGlobal.crop
        }
    }

    // Grid, centred: the middle line of each direction passes through the centre.
    Item {
        id: gridLines
        anchors.fill: parent
        visible: grid.gridOn
        z: 3
        Repeater {
            id: vLines
            model: grid.gridOn ? grid.verticalLines : 0
            Rectangle {
                width: grid.strokeWidth
                height: grid.height
                color: grid.gridStrokeColor
                x: Math.round(grid.width / 2 + (index - (grid.verticalLines - 1) / 2) * grid.hSpacing)
            }
        }
        Repeater {
            id: hLines
            model: grid.gridOn ? grid.horizontalLines : 0
            Rectangle {
                height: grid.strokeWidth
                width: grid.width
                color: grid.gridStrokeColor
                y: Math.round(grid.height / 2 + (index - (grid.horizontalLines - 1) / 2) * grid.vSpacing)
            }
        }
    }

    Item {
        anchors.fill: parent
        visible: grid.crossOn
        z: 6
        Rectangle { x: Math.round(grid.width / 2); width: grid.strokeWidth; height: grid.height; color: grid.crosStrokeColor }
        Rectangle { y: Math.round(grid.height / 2); height: grid.strokeWidth; width: grid.width; color: grid.crosStrokeColor }
    }
}
