import QtQuick

// Where the visible part of a picture lies when the picture is larger than its box.
Rectangle {
    id: box
    property Flickable flipable: null
    property real targetWidth: 1
    property real targetHeight: 1

    width: 160
    height: targetWidth > 0 ? 160 * (targetHeight / targetWidth) : 0
    color: "#33000000"
    border.width: 1
    border.color: "#44ffffff"
    visible: flipable !== null && targetWidth > flipable.width && flipable.moving

    Rectangle {
        color: "#44000000"
        border.width: 2
        border.color: "#FF0000"
        x: box.flipable && box.targetWidth > 0 ? box.flipable.contentX * 160 / box.targetWidth : 0
        y: box.flipable && box.targetHeight > 0 ? box.flipable.contentY * box.height / box.targetHeight : 0
        width: box.flipable && box.targetWidth > 0 ? box.width * box.flipable.width / box.targetWidth : 0
        height: box.flipable && box.targetHeight > 0 ? box.height * box.flipable.height / box.targetHeight : 0
    }
}
