import QtQuick
import Ek 1.0

// What the display shows over the picture while no camera is connected: the device button, the
// last camera message, the connect box and a hint.
Column {
    id: box
    readonly property bool isCanon: typeof appWindow !== "undefined" && appWindow.cameraQML
                                    && appWindow.cameraQML.window === "CanonCameraWindow.qml"
    readonly property string messageText: typeof appWindow !== "undefined" ? appWindow.cameraMessageText : ""
    readonly property alias notConnectedLabel: notConnected

    width: 232
    spacing: 8

    onMessageTextChanged: messageTimer.restart()
    Timer {
        id: messageTimer
        interval: 3500
        onTriggered: if (typeof appWindow !== "undefined") appWindow.cameraMessageText = ""
    }
    Connections {
        target: WebcamGlobal
        function onAccessToUnavailFeature() { if (MainWindow.projectLoaded) notConnected.blink() }
        // The picture is live: what was said on the way there is done with.
        function onConnectedChanged() {
            if (WebcamGlobal.connected && typeof appWindow !== "undefined")
                appWindow.cameraMessageText = ""
        }
    }

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 132
        height: 90
        visible: !WebcamGlobal.connected
        Image {
            anchors.centerIn: parent
            source: "images/light.png"
        }
        Button {
            anchors.fill: parent
            rezin: false
            flat: true
            cursorShape: Qt.PointingHandCursor
            icon: box.isCanon ? "images/photocam.png" : "images/webcam.png"
            toolTip: MainWindow.isPellar ? qsTr("Set capturing device") : ""
            onButtonClick: appWindow.propertiesBox()
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        visible: box.messageText !== ""
        text: box.messageText
        textFormat: Text.PlainText
        color: activeColor
    }
    InnerDarkLabel {
        id: notConnected
        anchors.horizontalCenter: parent.horizontalCenter
        fixedWidth: 320
        visible: !WebcamGlobal.connected
        showKids: true
        text: qsTr("Camera is not connected. Click 'Connect' to enable ") + WebcamGlobal.cameraName
        WebCameraConnectBox {
            width: 320
        }
    }
    InnerDarkLabel {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: notConnected.visible && FramesModel.framesCount > 0 && !MainWindow.isLisk
        text: qsTr("Click the Timing tab to enable ram-preview, export images or video")
    }
    move: Transition { NumberAnimation { properties: "y"; duration: 800 } }
}
