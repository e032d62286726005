import QtQuick

// Interim placeholder: the video player.
Item {
    anchors.fill: parent
}
