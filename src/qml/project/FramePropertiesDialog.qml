import QtQuick

// Interim placeholder: a project dialog.
DialogDarkBox {
    width: 590
    height: 432
}
