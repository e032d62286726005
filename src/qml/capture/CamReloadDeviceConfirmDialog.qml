import QtQuick

// Confirmation shown through the dialog host; both answers close it first.
ConfirmDialog {
    text: qsTr("Reload device connection subsystem?")
    onButtonConfirmed: {
        MainWindow.qmlDialogUrl = ""
        WebcamGlobal.reloadCapturingDevice()
    }
    onButtonCanceled: MainWindow.qmlDialogUrl = ""
}
