import QtQuick

// Interim placeholder: a camera confirmation dialog.
DialogDarkBox {
    width: 382
    height: 100
}
