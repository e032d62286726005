import QtQuick

// Interim placeholder: the device window.
Item {
    width: 640
    height: 480
}
