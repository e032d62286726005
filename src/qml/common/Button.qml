import QtQuick
import Ek 1.0

// The program's push button: icon and text, toggle modes, a confirm state and a busy icon.
Control {
    id: button
    property string text: ""
    property real fontSize: 8
    property bool fontBold: false
    property color fontColor: "#cdcdcd"
    property color btnHoverColor: "#AA525252"
    property bool alignLeft: false
    property real iconScale: 1
    property string toggledIcon: ""
    property bool rezin: true
    property bool flat: false
    property bool emitGlobalSignal: true
    property bool dispatchFocusOnClick: false
    property bool confirmable: false
    property bool confirmState: false
    property bool inprogress: false
    property int paddings: 26
    readonly property bool containsMouse: mouse.containsMouse
    // The width at which the icon and the whole text fit between the paddings.
    readonly property real naturalWidth: (iconImage.visible ? iconImage.width : 0) + (label.visible ? label.implicitWidth : 0)
                                         + content.spacing + paddings
    property bool isHover: false

    signal buttonClick()
    signal buttonCancel()
    signal buttonPress()
    signal buttonRelease()
    signal buttonPressAndHold()
    signal buttonEntered()
    signal buttonExited()

    readonly property color topColor: flat ? (isToggled ? "#CC363636" : "#33363636")
                                           : (isToggled ? "#505050" : "#454545")

    function click(mouseButton) {
        if (emitGlobalSignal)
            WebcamGlobal.globalDismiss()
        if (dispatchFocusOnClick && typeof keyHandler !== "undefined")
            keyHandler.forceActiveFocus()
        if (toggleType === Ek.ToggleAsButton)
            isToggled = !isToggled
        if (mouseButton === Qt.RightButton)
            buttonCancel()
        else
            buttonClick()
    }

    implicitWidth: rezin ? content.width + paddings : 120
    implicitHeight: rezin ? content.height + 16 : 30
    width: implicitWidth
    height: implicitHeight
    opacity: enabled ? 1 : 0.33
    border.width: flat ? 0 : 1
    border.color: confirmState ? activeColor : (activeFocus ? LinkColor2 : (isToggled ? "#2e2e2e" : "#252525"))
    gradient: Gradient {
        GradientStop { position: 0; color: button.isHover && !mouse.pressed ? (button.flat ? button.btnHoverColor : "#505050") : button.topColor }
        GradientStop { position: 0.5; color: button.flat ? (button.isToggled ? "#CC222222" : "#33292929") : (button.isToggled ? "#434343" : "#292929") }
        GradientStop { position: 1; color: button.flat ? (button.isToggled ? "#CC202020" : "#00222222") : (button.isToggled ? "#393939" : "#202020") }
    }

    onEnabledChanged: {
        if (!enabled) {
            WebcamGlobal.hoveredItem = null
            isHover = false
        }
    }

    BorderImage {
        anchors.fill: parent
        source: "images/BorderImage.png"
        border { left: 5; top: 5; right: 5; bottom: 5 }
        visible: button.isToggled && button.toggleType !== Ek.NoToggle
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: button.radius
        color: "transparent"
        border.width: 1
        border.color: "#18FFFFFF"
        visible: button.isHover
    }
    Rectangle {
        anchors.fill: parent
        radius: button.radius
        color: "transparent"
        border.width: 2
        border.color: activeColor
        visible: button.confirmState
    }

    Row {
        id: content
        anchors.verticalCenter: parent.verticalCenter
        anchors.horizontalCenter: button.alignLeft ? undefined : parent.horizontalCenter
        x: button.alignLeft ? button.paddings / 2 : 0
        spacing: label.visible && iconImage.visible ? 4 : 0
        Image {
            id: iconImage
            anchors.verticalCenter: parent.verticalCenter
            source: button.isToggled && button.toggledIcon !== "" ? button.toggledIcon : button.icon
            visible: button.showIcon && source.toString() !== ""
            scale: button.iconScale
            RotationAnimation on rotation {
                running: button.inprogress
                loops: Animation.Infinite
                from: 0
                to: 360
                duration: 800
            }
        }
        Text {
            id: label
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.showText && text !== ""
            text: button.text + (button.confirmState ? "?" : "")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            width: button.rezin ? implicitWidth
                                : Math.min(implicitWidth, Math.max(0, button.width - button.paddings
                                                                    - (iconImage.visible ? iconImage.width + 4 : 0)))
            color: button.fontColor
            font.pointSize: button.fontSize
            font.bold: button.fontBold
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: button.cursorShape
        enabled: button.enabled
        onClicked: (event) => button.click(event.button)
        onPressed: button.buttonPress()
        onReleased: button.buttonRelease()
        onPressAndHold: button.buttonPressAndHold()
        onEntered: {
            button.isHover = true
            button.registerHover()
            button.buttonEntered()
        }
        onExited: {
            button.isHover = false
            button.unregisterHover()
            button.buttonExited()
        }
    }
}
