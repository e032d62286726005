import QtQuick
import Ek 1.0

// One entry of a menu or of the drop-down list's grid.
Button {
    id: item
    property string comment: ""
    property string key: ""
    readonly property color entryColor: isHover ? LinkColor : "#cdcdcd"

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
