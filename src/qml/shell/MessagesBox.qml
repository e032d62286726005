import QtQuick

// The message box: the newest message's icon; opened, the list of messages over the window.
Item {
    id: messagesBox
    property var contentModel: null
    property bool open: false
    property int itemHeight: 20
    property int maxItems: 23
    readonly property real listHeight: list.count > 0 ? list.contentHeight : itemHeight
    readonly property real maxListHeight: Math.min(listHeight, 600)
    readonly property int count: contentModel ? contentModel.count : 0
    readonly property int openWidth: 312

    function iconOf(type) {
        return "images/" + WebcamGlobal.stringIconName(type) + ".png"
    }
    function openBox() {
        if (count === 0)
            return
        var top = messagesBox.Window.contentItem
        if (top) {
            var p = messagesBox.mapToItem(top, 0, 0)
            panel.parent = top
            // It grows from the sign to the left as far as it must to stay inside the window.
            panel.x = Qt.binding(function() { return Math.max(0, Math.min(p.x, top.width - panel.width - 4)) })
            panel.y = p.y
        }
        open = true
    }
    function closeBox() {
        open = false
        list.positionViewAtBeginning()
        panel.parent = messagesBox
        panel.x = 0
        panel.y = 0
    }
    function clear() {
        closeBox()
        if (contentModel)
            contentModel.clear()
    }

    width: 24 + 2 + cleanButton.width
    height: 20

    Connections {
        target: WebcamGlobal
        function onGlobalDismiss() { if (messagesBox.open) messagesBox.closeBox() }
    }

    Rectangle {
        id: panel
        objectName: "messagesPanel"
        z: 2000
        width: messagesBox.open ? messagesBox.openWidth : 24
        height: messagesBox.open ? messagesBox.maxListHeight + closeBar.height + 1 : 20
        color: "#333333"
        border.color: "#282828"
        clip: true
        Behavior on width { NumberAnimation { duration: 300 } }
        Behavior on height { NumberAnimation { duration: 300 } }

        Image {
            x: 2
            y: 2
            visible: !messagesBox.open && messagesBox.count > 0
            source: messagesBox.count > 0 ? messagesBox.iconOf(messagesBox.contentModel.get(0).type) : ""
        }
        MouseArea {
            width: 20
            height: 20
            visible: !messagesBox.open
            onClicked: messagesBox.openBox()
        }
        ListView {
            id: list
            visible: messagesBox.open
            width: parent.width
            height: messagesBox.maxListHeight
            clip: true
            model: messagesBox.contentModel
            delegate: InfoElement {
                width: list.width
                minHeight: messagesBox.itemHeight
                image: messagesBox.iconOf(model.type)
                text: model.comment
            }
        }
        Button {
            id: closeBar
            visible: messagesBox.open
            anchors.bottom: parent.bottom
            width: parent.width
            height: 18
            rezin: false
            flat: true
            emitGlobalSignal: false
            icon: "images/up.png"
            onButtonClick: messagesBox.closeBox()
        }
    }
    Button {
        id: cleanButton
        x: 26
        width: 22
        height: 20
        rezin: false
        flat: true
        icon: "images/garbage.png"
        toolTip: qsTr("Clean messages")
        prefereTooltipSide: 2
        enabled: messagesBox.count > 0
        onButtonClick: messagesBox.clear()
    }
}
