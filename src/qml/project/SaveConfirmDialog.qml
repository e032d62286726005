import QtQuick

// Interim placeholder: a project dialog.
DialogDarkBox {
    width: 382
    height: 100
}
