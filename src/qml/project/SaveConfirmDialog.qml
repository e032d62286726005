import QtQuick

// Asks to save the project before the pending quit, open or new project. The root carries the
// answer out once the button's handler has returned: what follows may open a file dialog,
// during which this dialog goes.
ConfirmDialog {
    objectName: "saveConfirmDialog"
    text: qsTr("Save project?")
    confirmText: qsTr("Save")
    cancelText: qsTr("Don't save")

    onButtonConfirmed: appWindow.answerSaveQuestion(true)
    onButtonCanceled: appWindow.answerSaveQuestion(false)
}
