import QtQuick

// Interim placeholder: the about and properties buttons.
Item {
    width: 40
    height: 64
}
