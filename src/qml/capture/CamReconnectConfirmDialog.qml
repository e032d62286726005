import QtQuick

// Confirmation shown through the dialog host; both answers close it first.
ConfirmDialog {
    text: qsTr("Camera is already connected. Reconnect camera?")
    onButtonConfirmed: {
        MainWindow.qmlDialogUrl = ""
        WebcamGlobal.capturingDeviceConnect()
    }
    onButtonCanceled: MainWindow.qmlDialogUrl = ""
}
