import QtQuick

// Interim placeholder: the capture display.
Item {
    function capturePreviewOn() {}
    width: 640
    height: 480
}
