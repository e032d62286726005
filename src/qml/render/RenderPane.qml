import QtQuick

// Interim placeholder: the render pane.
Item {
    width: 260
    height: 400
}
