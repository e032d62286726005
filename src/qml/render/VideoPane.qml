import QtQuick

// Interim placeholder: the video pane.
Item {
    width: 260
    height: 400
}
