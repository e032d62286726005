import QtQuick

// A drop-down list over a model with the roles name, value, key and comment. The open list
// lies over the whole window; choosing an entry belongs to the project (WebcamGlobal.changed).
Control {
    id: dropDown
    property real fontSize: 8
    property int leftPadding: 28
    property bool alignTextLeft: false
    property int columns: 3
    property int currentIndex: -1
    property bool autoSetDefault: false
    property bool autoSetValue: true
    property bool busy: false
    property string text: ""
    property var listModel: null
    property var currentItem: null
    property int contentAreaHeight: 26
    property int contentAreaWidth: 160
    property var selectedValue: ""
    property color selectedTextColor: "#cdcdcd"
    property string selectedText: ""
    // How an entry's name reads on screen (a translation of names the model keeps as they are).
    property var nameOf: null
    readonly property bool listOpen: list.visible
    readonly property int count: listModel ? listModel.count : 0

    signal newValueSet()

    function setCurrentIndex(ind) {
        if (!(ind < count))
            return
        var entry = listModel.get(ind)
        if (entry === undefined || entry === null) {
            console.debug("setCurrentIndex: tried to access undefined list item " + ind)
            return
        }
        currentIndex = ind
        currentItem = entry
        if (autoSetValue)
            selectedText = entry.name
        selectedValue = entry.value
    }
    function openList() {
        var top = dropDown.Window.contentItem
        if (top) {
            list.parent = top
            var p = box.mapToItem(top, 0, box.height)
            // Kept inside the window: further left where it would pass the right edge, above the
            // box where it would pass the bottom.
            list.x = Qt.binding(function() { return Math.max(0, Math.min(p.x + 4, top.width - list.width - 4)) })
            list.y = Qt.binding(function() {
                return p.y + list.height <= top.height || p.y - box.height < list.height ? p.y : p.y - box.height - list.height
            })
        }
        list.visible = true
        WebcamGlobal.needRedraw()
    }
    function closeList() {
        list.visible = false
        list.parent = dropDown
        list.x = 0
        list.y = 0
    }
    function choose(ind) {
        closeList()
        setCurrentIndex(ind)
        newValueSet()
        MainWindow.refresh()
    }

    onNewValueSet: WebcamGlobal.changed()
    width: contentAreaWidth
    height: caption.height + contentAreaHeight + (caption.visible ? 2 : 0)
    enabled: count > 0
    opacity: count > 0 ? 1 : 0.6
    Component.onCompleted: if (autoSetDefault) setCurrentIndex(currentIndex)

    Connections {
        target: dropDown.listModel
        ignoreUnknownSignals: true
        function onAboutToChange() { cells.model = null }
        function onChangesDone() { cells.model = dropDown.listModel }
    }

    Text {
        id: caption
        text: dropDown.text
        textFormat: Text.PlainText
        visible: text !== ""
        height: visible ? implicitHeight : 0
        color: "#888888"
        font.pointSize: 8
        font.bold: true
    }
    Rectangle {
        id: box
        y: caption.height + (caption.visible ? 2 : 0)
        width: dropDown.contentAreaWidth
        height: dropDown.contentAreaHeight
        radius: 4
        gradient: Gradient {
            GradientStop { position: 0; color: "#292929" }
            GradientStop { position: 1; color: "#393939" }
        }
        BorderImage {
            anchors.fill: parent
            source: "images/BorderImage.png"
            border { left: 5; top: 5; right: 5; bottom: 5 }
        }
        Text {
            anchors.fill: parent
            anchors.leftMargin: dropDown.leftPadding
            anchors.rightMargin: 20
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: dropDown.alignTextLeft ? Text.AlignLeft : Text.AlignHCenter
            text: dropDown.nameOf ? dropDown.nameOf(dropDown.selectedText) : dropDown.selectedText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: dropDown.selectedTextColor
            font.pointSize: dropDown.fontSize
        }
        Image {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            source: "images/down_x.png"
        }
        MouseArea {
            id: boxMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: list.visible ? dropDown.closeList() : dropDown.openList()
            onEntered: {
                leaveTimer.stop()
                dropDown.registerHover()
            }
            onExited: {
                dropDown.unregisterHover()
                if (list.visible)
                    leaveTimer.restart()
            }
        }
    }

    Timer {
        id: leaveTimer
        interval: 500
        onTriggered: {
            if (!listMouse.containsMouse && list.visible) {
                dropDown.closeList()
                WebcamGlobal.needRedraw()
                MainWindow.refresh()
            }
        }
    }

    Rectangle {
        id: list
        objectName: "dropDownList"
        // The cells grow to their widest entry, so that every value can be read.
        readonly property real widestCell: {
            var widest = 0
            for (var k = 0; k < cells.count; ++k) {
                var cell = cells.itemAt(k)
                if (cell)
                    widest = Math.max(widest, cell.neededWidth)
            }
            return widest
        }
        visible: false
        z: 1000
        width: Math.max(dropDown.contentAreaWidth - 8, Math.ceil(widestCell) * dropDown.columns)
        height: grid.height
        color: "#474747"
        border.color: "#252525"
        MouseArea {
            id: listMouse
            anchors.fill: parent
            hoverEnabled: true
            onExited: leaveTimer.restart()
            onEntered: leaveTimer.stop()
        }
        Grid {
            id: grid
            columns: dropDown.columns
            width: parent.width
            Repeater {
                id: cells
                model: dropDown.listModel
                delegate: MenuItem {
                    width: grid.width / dropDown.columns
                    height: 22
                    rezin: false
                    text: model.name === undefined ? "" : dropDown.nameOf ? dropDown.nameOf(model.name) : model.name
                    key: model.key !== undefined ? model.key : ""
                    comment: model.comment !== undefined ? model.comment : ""
                    isCurrent: index === dropDown.currentIndex
                    emitGlobalSignal: false
                    onButtonEntered: leaveTimer.stop()
                    onButtonClick: dropDown.choose(index)
                }
            }
        }
    }
}
