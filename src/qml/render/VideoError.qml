import QtQuick

// The player's error box, placed by the root.
Rectangle {
    id: box
    height: 28
    width: row.width + 16
    radius: 4
    color: "#33000000"
    readonly property string errorText: WebcamGlobal.videoPlaybackError && WebcamGlobal.videoPlaybackError.text !== undefined
                                        ? WebcamGlobal.videoPlaybackError.text : ""
    opacity: errorText === "" ? 0 : 1
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 600 } }
    Row {
        id: row
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Image { source: WebcamGlobal.videoPlaybackError && WebcamGlobal.videoPlaybackError.icon ? WebcamGlobal.videoPlaybackError.icon : "" }
        Text { text: box.errorText; color: "#ababab"; font.pixelSize: 10; anchors.verticalCenter: parent.verticalCenter }
    }
}
