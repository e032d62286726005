import QtQuick

// Interim placeholder: the preview window.
Rectangle {
    color: "#393939"
    width: 640
    height: 480
}
