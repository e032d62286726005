import QtQuick

// Interim placeholder: the capture controls pane.
Item {
    width: 260
    height: 400
}
