import QtQuick

// Interim placeholder: the About dialog.
DialogDarkBox {
    width: 590
    height: 432
}
