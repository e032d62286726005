import QtQuick
import Ek 1.0

// One entry of a menu or of the drop-down list's grid.
Button {
    id: item
    property string comment: ""
    property string key: ""
    readonly property color entryColor: isHover ? LinkColor : "#cdcdcd"
    // The width at which the centred text and the comment and key at the sides all show whole.
    readonly property real neededWidth: naturalWidth + 2 * Math.max(commentText.visible ? commentText.implicitWidth + 10 : 0,
                                                                    keyText.visible ? keyText.implicitWidth + 10 : 0)

    flat: true
    cursorShape: Qt.PointingHandCursor
    toggleType: Ek.ToggleAsTab
    isToggled: isCurrent
    fontColor: entryColor

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: item.isCurrent ? "#303030" : "#464646"
    }
    Text {
        id: commentText
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: item.comment
        textFormat: Text.PlainText
        visible: text !== ""
        color: item.entryColor
        font.pointSize: 7
    }
    Text {
        id: keyText
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: item.key
        textFormat: Text.PlainText
        visible: text !== ""
        color: item.entryColor
        font.pointSize: 7
    }
}
