import QtQuick
import Ek 1.0

// The frame of every device control panel: compact connect box, a scrolling column of the
// panel's controls and the histograms at the bottom.
Item {
    id: pane
    default property alias kids: column.data
    property int dropDownWidth: 232
    readonly property var deviceObject: typeof appWindow !== "undefined" ? appWindow.capturingDeviceObject : null
    readonly property alias histogramBox: histogramBox
    readonly property alias connectBox: connectBox

    anchors.fill: parent

    WebCameraConnectBox {
        id: connectBox
        compact: true
        anchors.top: parent.top
        anchors.topMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Rectangle {
        id: topLine
        anchors.top: connectBox.bottom
        anchors.topMargin: 6
        width: parent.width
        height: 1
        color: "#404040"
        visible: MainWindow.isPellar
    }
    Flickable {
        id: flick
        anchors.top: topLine.bottom
        anchors.bottom: histogramBar.top
        width: parent.width
        clip: true
        contentHeight: column.height + 12
        boundsBehavior: Flickable.StopAtBounds
        // Clear of the scroll bar on the right.
        Column {
            id: column
            x: 8
            width: flick.width - 20
            spacing: MainWindow.isPellar ? 3 : (MainWindow.isLisk ? 4 : 6)
            move: Transition { NumberAnimation { properties: "y"; easing.type: Easing.InOutCubic } }
        }
    }
    Rectangle {
        anchors.top: flick.top
        width: parent.width
        height: 12
        visible: MainWindow.isPellar && flick.contentY > 0
        gradient: Gradient {
            GradientStop { position: 0; color: "#55000000" }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        anchors.bottom: flick.bottom
        width: parent.width
        height: 8
        visible: MainWindow.isPellar
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: "#55000000" }
        }
    }
    ScrollBarG {
        anchors.right: flick.right
        anchors.top: flick.top
        anchors.bottom: flick.bottom
        width: 8
        target: flick
        visible: MainWindow.isPellar
    }
    Button {
        id: histogramBar
        anchors.bottom: histogramBox.top
        width: parent.width
        height: 16
        rezin: false
        flat: true
        icon: WebcamGlobal.histogramOn ? "images/down_x.png" : "images/up.png"
        onButtonClick: WebcamGlobal.histogramOn = !WebcamGlobal.histogramOn
    }
    HistogramBox {
        id: histogramBox
        anchors.bottom: parent.bottom
        width: parent.width
        target: pane.deviceObject
    }
}
