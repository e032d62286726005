import QtQuick

// One message entry: its icon and its text, expandable when the text has several lines.
Rectangle {
    id: element
    property string image: ""
    property string text: ""
    property int padd: 3
    property int minHeight: 22
    property int maxHeight: 300
    property bool expanded: false
    readonly property bool cut: label.truncated
    // A cut text can be read whole in the tooltip (or by a click, which expands it).
    readonly property string toolTip: cut ? text : ""
    readonly property int tooltipWordWrap: Text.Wrap

    function toggle() {
        if (expanded) {
            expanded = false
            height = minHeight
        } else if (measure.lineCount > 1 || label.truncated) {
            expanded = true
            height = Math.min(measure.paintedHeight + 3 * padd, maxHeight)
        }
    }

    width: 300
    height: minHeight
    clip: true
    gradient: Gradient {
        GradientStop { position: 0; color: "#414141" }
        GradientStop { position: 1; color: "#2F2F2F" }
    }
    Behavior on height { NumberAnimation { duration: 300 } }

    Image {
        id: icon
        x: element.padd
        y: (element.minHeight - height) / 2
        source: element.image
    }
    Text {
        id: measure
        visible: false
        width: label.width
        text: element.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 10
    }
    Text {
        id: label
        anchors.left: icon.right
        anchors.leftMargin: element.padd
        anchors.right: parent.right
        anchors.rightMargin: element.padd
        y: element.expanded ? element.padd : (element.minHeight - height) / 2
        text: element.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        wrapMode: element.expanded ? Text.Wrap : Text.NoWrap
        maximumLineCount: element.expanded ? 100 : 1
        color: element.expanded || !truncated ? "#CDCDCD" : "#02a1fd"
        font.pixelSize: 10
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: label.truncated ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: element.toggle()
        onEntered: {
            if (WebcamGlobal.showToolTips) {
                WebcamGlobal.hoveredItem = element
                WebcamGlobal.currWinId = winId
            }
        }
        onExited: {
            if (WebcamGlobal.hoveredItem === element)
                WebcamGlobal.hoveredItem = null
        }
    }
}
