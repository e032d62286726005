import QtQuick
import Ek 1.0

// The dialog host: darkens the scene and shows the dialog file named by MainWindow.qmlDialogUrl.
// The file is loaded only once the fade-in has finished and unloaded after the fade-out.
Item {
    id: host
    readonly property bool active: MainWindow.qmlDialogUrl !== ""
    property bool hideOnClick: false
    // An item of the window that a click still reaches through the backdrop (and the empty
    // frame shown while the dialog fades), where the dialog itself does not cover it: the
    // running time-lapse's Stop button, which a shot's progress dialog would otherwise hide from
    // every click while the camera shoots.
    property Item reachableItem: null
    readonly property alias loader: loader
    readonly property alias closeButton: closeButton
    readonly property alias backdropOpacity: backdrop.opacity

    signal fadingCompleted()

    function close() {
        if (MainWindow.currentRobotJob === Ek.NoJob)
            MainWindow.qmlDialogUrl = ""
        WebcamGlobal.dialogClosing()
        if (WebcamGlobal.afterConfirmAction !== Ek.NoAfterConfirmAction)
            WebcamGlobal.afterConfirmAction = Ek.NoAfterConfirmAction
    }
    function passesThrough(point) {
        var item = reachableItem
        if (!item || !item.visible || !item.enabled)
            return false
        var shown = loader.item
        return item.contains(item.mapFromItem(backdrop, point.x, point.y))
                && !(shown && shown.contains(shown.mapFromItem(backdrop, point.x, point.y)))
    }
    function fadeFinished() {
        if (opacity === 0) {
            visible = false
            loader.source = ""
        } else {
            visible = true
            loader.source = MainWindow.qmlDialogUrl
        }
        fadingCompleted()
    }

    anchors.fill: parent
    visible: false
    opacity: 0
    state: MainWindow.qmlDialogVisible ? "visible" : "hide"
    onStateChanged: if (state === "visible") visible = true

    states: [
        State { name: "visible"; PropertyChanges { target: host; opacity: 1 } },
        State { name: "hide"; PropertyChanges { target: host; opacity: 0 } }
    ]
    transitions: Transition {
        SequentialAnimation {
            NumberAnimation { target: host; property: "opacity"; duration: 200 }
            ScriptAction { script: host.fadeFinished() }
        }
    }

    Connections {
        target: WebcamGlobal
        function onDialogClosing() {
            MainWindow.qmlDialogUrl = ""
            if (typeof keyHandler !== "undefined")
                keyHandler.forceActiveFocus()
        }
    }
    // A new dialog named while one is shown replaces it; the same name does not reload it.
    Connections {
        target: MainWindow
        function onQmlDialogUrlChanged() {
            if (host.opacity === 1 && MainWindow.qmlDialogUrl !== "" && loader.source.toString() !== ""
                    && !loader.source.toString().endsWith(MainWindow.qmlDialogUrl))
                loader.source = MainWindow.qmlDialogUrl
        }
    }

    Rectangle {
        id: backdrop
        anchors.fill: parent
        color: "black"
        opacity: WebcamGlobal.capturingInprogress >= 0 ? 0.65 : 0.2
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
            hoverEnabled: true
            containmentMask: QtObject {
                function contains(point: point) : bool { return !host.passesThrough(point) }
            }
        }
    }
    BorderImage {
        anchors.fill: outer
        anchors.margins: -6
        source: "images/BorderImageShadow.png"
        border { left: 11; top: 11; right: 11; bottom: 11 }
        horizontalTileMode: BorderImage.Repeat
        verticalTileMode: BorderImage.Repeat
    }
    Rectangle {
        id: outer
        anchors.centerIn: box
        width: box.width + 28
        height: box.height + 28
        radius: 6
        color: "#788F8F8F"
        border.color: "#72AFAFAF"
    }
    Rectangle {
        id: box
        anchors.centerIn: parent
        width: loader.item ? loader.item.width : 600
        height: loader.item ? loader.item.height : 338
        radius: 6
        color: "#333333"
        clip: true
        Loader {
            id: loader
            focus: true
        }
        Column {
            anchors.centerIn: parent
            visible: loader.status !== Loader.Ready
            spacing: 6
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                active: parent.visible
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Loading...")
                color: "#cdcdcd"
                font.pointSize: 8
            }
        }
    }
    Button {
        id: closeButton
        width: 32
        height: 32
        radius: 16
        rezin: false
        icon: "images/quit.png"
        visible: !host.hideOnClick
        x: box.x + box.width - width / 2 + width / 3
        y: box.y - height / 2 - height / 3
        onButtonClick: host.close()
    }
}
