import QtQuick

// A list of file entries with a scroll bar, a frame and a notice while it is empty.
Item {
    id: fileList
    property alias model: list.model
    property alias delegate: list.delegate
    readonly property ListView listView: list
    property string emptyListMessage: ""
    property bool loading: false
    property bool transparentBackground: false
    property bool showScrollBar: true
    property int scrollBarWidth: 14
    // A list model's own count follows every change at once; the view's waits for its next layout.
    readonly property int itemCount: model && model.count !== undefined ? model.count : list.count

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: fileList.transparentBackground ? "#18AAAAAA" : "#303030"
    }
    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: 2
        anchors.rightMargin: fileList.showScrollBar ? fileList.scrollBarWidth + 2 : 2
        clip: true
        spacing: 0
        boundsBehavior: Flickable.StopAtBounds
    }
    ScrollBarG {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: fileList.scrollBarWidth
        target: list
        visible: fileList.showScrollBar
    }
    BorderImage {
        anchors.fill: parent
        source: "images/BorderImageSquare.png"
        border { left: 5; top: 5; right: 5; bottom: 5 }
        horizontalTileMode: BorderImage.Repeat
        verticalTileMode: BorderImage.Repeat
    }
    Column {
        anchors.centerIn: parent
        spacing: 6
        visible: fileList.itemCount === 0
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: fileList.loading
            active: fileList.loading
        }
        Text {
            objectName: "emptyListMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            text: fileList.emptyListMessage
            textFormat: Text.PlainText
            color: "#A0A0A0"
            font.pixelSize: 11
        }
    }
}
