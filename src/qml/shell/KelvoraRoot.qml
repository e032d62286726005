import QtQuick

// Interim root: shows the published objects until the full shell stands.
Rectangle {
    id: root
    color: globalFonColor

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: MainWindow.title
            textFormat: Text.PlainText
            color: activeColor
            font.pixelSize: 22
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Frames: %1").arg(FramesModel.framesCount)
            textFormat: Text.PlainText
            color: controlsTextColor
            font.pixelSize: 16
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: WebcamGlobal.showToolTips
            text: appType
            textFormat: Text.PlainText
            color: controlsTextColor
            font.pixelSize: 12
        }
    }
}
