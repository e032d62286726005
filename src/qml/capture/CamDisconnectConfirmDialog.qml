import QtQuick

// Confirmation shown through the dialog host; both answers close it first.
ConfirmDialog {
    text: qsTr("Disconnect camera?")
    onButtonConfirmed: {
        MainWindow.qmlDialogUrl = ""
        WebcamGlobal.capturingDeviceDisconnect()
    }
    onButtonCanceled: MainWindow.qmlDialogUrl = ""
}
