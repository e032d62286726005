import QtQuick

// A question with two answers, "Ok" and "Cancel" unless named otherwise; the base of the save
// and camera confirmations.
DialogDarkBox {
    id: confirm
    property alias text: question.text
    property alias confirmText: okButton.text
    property alias cancelText: cancelButton.text
    property int focusedButton: 0

    signal buttonConfirmed()
    signal buttonCanceled()

    width: 382
    height: 100

    Connections {
        target: WebcamGlobal
        function onTab() { confirm.focusedButton = 1 - confirm.focusedButton }
        function onGlobalConfirm() {
            if (confirm.focusedButton === 0)
                okButton.click(Qt.LeftButton)
            else
                cancelButton.click(Qt.LeftButton)
        }
    }

    Image {
        id: editionIcon
        x: 18
        y: 8
        source: "images/installicon/" + appType + "_install_icon_64x64.png"
    }
    Text {
        id: question
        anchors.left: editionIcon.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: editionIcon.verticalCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        color: "#CFCFCF"
        font.pixelSize: 11
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        spacing: 22
        Button {
            id: okButton
            objectName: "confirmButton"
            width: 128
            height: 28
            rezin: false
            showIcon: false
            text: qsTr("Ok")
            border.color: confirm.focusedButton === 0 ? LinkColor2 : "#252525"
            onButtonClick: confirm.buttonConfirmed()
        }
        Button {
            id: cancelButton
            objectName: "cancelButton"
            width: 128
            height: 28
            rezin: false
            showIcon: false
            text: qsTr("Cancel")
            border.color: confirm.focusedButton === 1 ? LinkColor2 : "#252525"
            onButtonClick: confirm.buttonCanceled()
        }
    }
}
