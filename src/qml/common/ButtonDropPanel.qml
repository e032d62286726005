import QtQuick

// A button with a panel that opens below it. The open panel lies in the window's root item, so
// that it stays above every later neighbour of any of the button's ancestors, under what the root
// stacks higher still (the dialog host, the tooltip).
Button {
    id: dropButton
    property bool expandOnClick: true
    property bool showCloseBtn: true
    property int contentPadding: 12
    property real contentH: kidsItem.childrenRect.height
    default property alias kids: kidsItem.data
    readonly property bool panelOpen: panel.visible

    // The root of the button's window: the ancestor just under the window's content item.
    function windowRoot() {
        var content = dropButton.Window.contentItem
        var item = dropButton
        while (content && item.parent && item.parent !== content)
            item = item.parent
        return content && item.parent === content ? item : null
    }
    function showToolBox() {
        var top = windowRoot()
        if (top) {
            var p = dropButton.mapToItem(top, 0, dropButton.height - dropButton.radius)
            panel.parent = top
            // A panel that would pass the window's right edge opens further to the left.
            panel.x = p.x + Math.min(0, top.width - p.x - panel.width - 4)
            panel.y = p.y
        }
        panel.visible = true
    }
    function hideToolBox() {
        panel.visible = false
        panel.parent = dropButton
        panel.x = 0
        panel.y = dropButton.height - dropButton.radius
    }
    function toggleToolBox() {
        if (panel.visible)
            hideToolBox()
        else
            showToolBox()
    }

    icon: "images/plus.png"
    z: panel.visible ? 100 : 0
    isToggled: panel.visible
    flat: !panel.visible
    emitGlobalSignal: !panel.visible
    onButtonClick: if (expandOnClick) toggleToolBox()
    // Away from its button the panel would stay on screen by itself.
    onVisibleChanged: if (!visible && panel.visible) hideToolBox()

    Connections {
        target: WebcamGlobal
        function onGlobalDismiss() { dropButton.hideToolBox() }
    }

    Item {
        id: panel
        objectName: "dropPanel"
        visible: false
        z: 4000
        y: dropButton.height - dropButton.radius
        width: kidsItem.childrenRect.width + (dropButton.showCloseBtn ? 26 : 2 * dropButton.contentPadding)
        height: dropButton.contentH + 2 * dropButton.contentPadding

        BorderImage {
            anchors.fill: parent
            anchors.margins: -5
            source: "images/BorderImageShadowSquare.png"
            border { left: 11; top: 11; right: 11; bottom: 11 }
        }
        Rectangle {
            anchors.fill: parent
            border.color: dropButton.border.color
            gradient: Gradient {
                GradientStop { position: 0.2; color: "#3a3a3a" }
                GradientStop { position: 1; color: "#232323" }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: dropButton.hideToolBox()
            }
        }
        Rectangle {
            x: -panel.x
            width: dropButton.width
            height: 10
            color: "#3a3a3a"
        }
        // A click among the content (a slider's track, a label, the gaps between buttons) is
        // meant for the content: only the background around it closes the panel.
        MouseArea {
            anchors.fill: kidsItem
        }
        Item {
            id: kidsItem
            x: dropButton.contentPadding
            y: dropButton.contentPadding
            width: childrenRect.width
            height: childrenRect.height
        }
        Button {
            width: 24
            height: 24
            rezin: false
            flat: true
            anchors.top: parent.top
            anchors.right: parent.right
            icon: "images/quit.png"
            visible: dropButton.showCloseBtn
            onButtonClick: dropButton.hideToolBox()
        }
    }
}
