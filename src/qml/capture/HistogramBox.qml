import QtQuick
import Histogram 1.0

// The four histograms of the current camera item (Y, R, G, B) under the capture pane.
Rectangle {
    id: box
    property var target: null
    readonly property int graphHeight: WebcamGlobal.histogramOn ? 68 : 0
    readonly property int headerMargin: 14
    readonly property var emptyList: [0, 0]
    readonly property alias yHistogram: yHist
    readonly property alias rHistogram: rHist
    readonly property alias gHistogram: gHist
    readonly property alias bHistogram: bHist
    readonly property alias channelY: checkY
    readonly property alias channelR: checkR
    readonly property alias channelG: checkG
    readonly property alias channelB: checkB

    function listOf(name) {
        return box.target && box.target[name] !== undefined ? box.target[name] : emptyList
    }
    function peak(list) {
        return list && list.length > 256 ? Number(list[256]) : 0
    }

    height: graphArea.height + 21 + headerMargin
    gradient: Gradient {
        GradientStop { position: 0; color: "#292929" }
        GradientStop { position: 1; color: "#333333" }
    }

    Row {
        id: header
        y: box.headerMargin
        x: 8
        spacing: 8
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Histogram")
            color: "#888888"
            font.bold: true
            font.pointSize: 8
        }
        CheckBox {
            id: checkY
            label: "Y"
            active: WebcamGlobal.histogramOn
            checkedEyeColor: "#CDCDCD"
            Component.onCompleted: checked = MainWindow.getSetting("histogramYChannelOn", true) === true || MainWindow.getSetting("histogramYChannelOn", true) === "true"
            onCheckBoxClick: MainWindow.addSetting("histogramYChannelOn", checked)
        }
        CheckBox {
            id: checkR
            label: "R"
            active: WebcamGlobal.histogramOn
            checkedEyeColor: WebcamGlobal.histogramOn ? "#FF0000" : "#CDCDCD"
            Component.onCompleted: checked = MainWindow.getSetting("histogramRChannelOn", true) === true || MainWindow.getSetting("histogramRChannelOn", true) === "true"
            onCheckBoxClick: MainWindow.addSetting("histogramRChannelOn", checked)
        }
        CheckBox {
            id: checkG
            label: "G"
            active: WebcamGlobal.histogramOn
            checkedEyeColor: WebcamGlobal.histogramOn ? "#93e308" : "#CDCDCD"
            Component.onCompleted: checked = MainWindow.getSetting("histogramGChannelOn", true) === true || MainWindow.getSetting("histogramGChannelOn", true) === "true"
            onCheckBoxClick: MainWindow.addSetting("histogramGChannelOn", checked)
        }
        CheckBox {
            id: checkB
            label: "B"
            active: WebcamGlobal.histogramOn
            checkedEyeColor: WebcamGlobal.histogramOn ? "#33aadd" : "#CDCDCD"
            Component.onCompleted: checked = MainWindow.getSetting("histogramBChannelOn", true) === true || MainWindow.getSetting("histogramBChannelOn", true) === "true"
            onCheckBoxClick: MainWindow.addSetting("histogramBChannelOn", checked)
        }
    }

    Item {
        id: graphArea
        anchors.top: header.bottom
        anchors.topMargin: 4
        width: box.width - 1
        height: box.graphHeight
        clip: true
        Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.InCubic } }

        Histogram {
            id: yHist
            anchors.fill: parent
            visible: checkY.checked
            running: WebcamGlobal.connected && checkY.checked && !WebcamGlobal.paused
            histogramData: checkY.checked ? box.listOf("histogramDataY") : box.emptyList
            bodyColor: WebcamGlobal.histogramOn ? "#AAAFAFAF" : "#66212121"
            z: box.peak(checkY.checked ? box.listOf("histogramDataY") : box.emptyList) * 100
        }
        Histogram {
            id: rHist
            anchors.fill: parent
            visible: checkR.checked
            running: WebcamGlobal.connected && checkR.checked && !WebcamGlobal.paused
            histogramData: checkR.checked ? box.listOf("histogramDataR") : box.emptyList
            bodyColor: WebcamGlobal.histogramOn ? "#AAFF0000" : "#66212121"
            z: box.peak(checkR.checked ? box.listOf("histogramDataR") : box.emptyList) * 100
        }
        Histogram {
            id: gHist
            anchors.fill: parent
            visible: checkG.checked
            running: WebcamGlobal.connected && checkG.checked && !WebcamGlobal.paused
            histogramData: checkG.checked ? box.listOf("histogramDataG") : box.emptyList
            bodyColor: WebcamGlobal.histogramOn ? "#AA93e308" : "#66212121"
            z: box.peak(checkG.checked ? box.listOf("histogramDataG") : box.emptyList) * 100
        }
        Histogram {
            id: bHist
            anchors.fill: parent
            visible: checkB.checked
            running: WebcamGlobal.connected && checkB.checked && !WebcamGlobal.paused
            histogramData: checkB.checked ? box.listOf("histogramDataB") : box.emptyList
            bodyColor: WebcamGlobal.histogramOn ? "#AA33aadd" : "#66212121"
            z: box.peak(checkB.checked ? box.listOf("histogramDataB") : box.emptyList) * 100
        }
    }
    Rectangle {
        anchors.top: graphArea.bottom
        width: graphArea.width
        height: 3
        visible: WebcamGlobal.histogramOn
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "white" }
            GradientStop { position: 1; color: "black" }
        }
    }
}
