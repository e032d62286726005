import QtQuick
import Ek 1.0

// Width and height inputs of a target's two size properties, with fixed ratios and a check
// against limits.
Item {
    id: size
    property var target: null
    property string widthProperty: ""
    property string heightProperty: ""
    property string errorMessage: ""
    property int sizeWidth: target && widthProperty !== "" ? target[widthProperty] : 0
    property int sizeHeight: target && heightProperty !== "" ? target[heightProperty] : 0
    property int limitW: 0
    property int limitH: 0
    property int inputAreaWidth: 38
    property string label: ""
    property bool error: false
    property bool active: true
    property bool doChecks: false
    property bool vertical: false
    property real proportionW: 16
    property real proportionH: 9
    property bool maximized: false
    readonly property bool fixedRatio: ratios.selectedIndex > 0
    readonly property int maxW: typeof MaxFrameWidth !== "undefined" ? MaxFrameWidth : 10000
    readonly property int maxH: typeof MaxFrameHeight !== "undefined" ? MaxFrameHeight : 10000
    readonly property alias ratios: ratios
    readonly property alias widthInput: widthInput
    readonly property alias heightInput: heightInput

    // A limit back at 0 leaves no check, so a stale error is cleared.
    function checkFrame() {
        if (limitW > 0 && limitH > 0)
            error = sizeWidth > limitW || sizeHeight > limitH
        else
            error = false
    }
    function recalculate(widthScale, heightScale) {
        proportionW = widthScale
        proportionH = heightScale
        updateSizeInFixedProportion()
    }
    function updateSizeInFixedProportion() {
        var h = Math.floor(sizeWidth / proportionW * proportionH)
        target[heightProperty] = h
        target[widthProperty] = sizeWidth
        heightInput.valueChangedManually()
    }
    function chooseRatio(index) {
        ratios.selectedIndex = index
        var table = [null, [16, 9], [4, 3], [1.37, 1], [1.85, 1], [2.35, 1]]
        if (index > 0 && index < table.length)
            recalculate(table[index][0], table[index][1])
    }

    width: layout.width
    height: layout.height
    // The open ratio panel lies over the items after this one.
    z: ratioPanel.panelOpen ? 100 : 0
    onLimitWChanged: checkFrame()
    onLimitHChanged: checkFrame()
    onSizeWidthChanged: if (doChecks) checkFrame()
    onSizeHeightChanged: if (doChecks) checkFrame()
    onDoChecksChanged: if (doChecks) checkFrame()

    Connections {
        target: MainWindow
        ignoreUnknownSignals: true
        function onBeginLoadProject() { ratios.selectedIndex = 0 }
    }
    Connections {
        target: WebcamGlobal
        function onUnlockScreenSize() { ratios.selectedIndex = 0 }
    }

    ListModel {
        id: ratiosModel
        ListElement { name: ""; icon: "images/scroll_unlock.png"; tooltip: qsTr("Turn off fixed ratio") }
        ListElement { name: "16:9"; icon: ""; tooltip: qsTr("HD") }
        ListElement { name: "4:3"; icon: ""; tooltip: qsTr("TV, Video") }
        ListElement { name: "1.37:1"; icon: ""; tooltip: qsTr("35 mm") }
        ListElement { name: "1.85:1"; icon: ""; tooltip: qsTr("Widescreen") }
        ListElement { name: "2.35:1"; icon: ""; tooltip: qsTr("Sinemascope") }
    }

    Grid {
        id: layout
        columns: size.vertical ? 1 : 2
        spacing: 4
        Text {
            text: size.label
            color: controlsTextColor
            font.pointSize: 8
        }
        Row {
            spacing: 2
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: "images/width.png"
            }
            NumberInput3 {
                id: widthInput
                inputAreaWidth: size.inputAreaWidth
                minimum: 10
                maximum: size.maxW
                editable: true
                active: size.active
                value: size.sizeWidth
                toolTip: qsTr("Width")
                onValueChangedManually: {
                    size.target[size.widthProperty] = value
                    if (size.fixedRatio)
                        size.updateSizeInFixedProportion()
                }
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: "images/height.png"
                opacity: heightInput.opacity
            }
            NumberInput3 {
                id: heightInput
                inputAreaWidth: size.inputAreaWidth
                minimum: 10
                maximum: size.maxH
                editable: size.active && !size.fixedRatio
                active: size.active && !size.fixedRatio
                value: size.sizeHeight
                toolTip: qsTr("Height")
                onValueChangedManually: if (!size.fixedRatio) size.target[size.heightProperty] = value
            }
            ButtonDropPanel {
                id: ratioPanel
                objectName: "ratioPanel"
                visible: !size.maximized
                width: 58
                rezin: false
                text: ratiosModel.get(ratios.selectedIndex).name
                icon: size.doChecks && size.error ? "images/warn.png"
                      : (size.fixedRatio ? "images/scroll_lock.png" : "images/scroll_unlock.png")
                toolTip: size.doChecks && size.error ? size.errorMessage : qsTr("Click to set fixed size ratio")
                ButtonRow {
                    id: ratios
                    model: ratiosModel
                    onManually: (index) => size.chooseRatio(index)
                }
            }
        }
    }
}
