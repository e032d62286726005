import QtQuick

// A button with a panel that opens below it.
Button {
    id: dropButton
    property bool expandOnClick: true
    property bool showCloseBtn: true
    property int contentPadding: 12
    property real contentH: kidsItem.childrenRect.height
    default property alias kids: kidsItem.data
    readonly property bool panelOpen: panel.visible

    function showToolBox() { panel.visible = true }
    function hideToolBox() { panel.visible = false }
    function toggleToolBox() { panel.visible = !panel.visible }

    icon: "images/plus.png"
    z: panel.visible ? 100 : 0
    isToggled: panel.visible
    flat: !panel.visible
    emitGlobalSignal: !panel.visible
    onButtonClick: if (expandOnClick) toggleToolBox()

    Connections {
        target: WebcamGlobal
        function onGlobalDismiss() { dropButton.hideToolBox() }
    }

    Item {
        id: panel
        visible: false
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
            width: dropButton.width
            height: 10
            color: "#3a3a3a"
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
