import QtQuick

// Interim placeholder: the lightbox window.
Rectangle {
    color: "white"
    width: 640
    height: 480
}
