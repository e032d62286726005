import QtQuick

// Interim placeholder: the device controls.
Item {
    width: 260
    height: 400
}
