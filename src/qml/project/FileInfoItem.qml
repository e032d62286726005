import QtQuick
import Ek 1.0

// One file entry of a FileInfoList: icon, name, path, date, frames, size and the find and delete buttons.
Item {
    id: entry
    property bool cacheIcon: true
    property bool highlightable: true
    property bool currentIsInactive: true
    property bool showFullPath: false
    property bool isSpecial: false
    property bool deletable: false
    property bool isCurrent: false
    property bool disabled: false
    property bool armed: false
    // The icon is loaded at most this large.
    property size iconSize: Qt.size(88, 66)
    readonly property bool pathOk: appWindow.ok(model.path)
    readonly property bool clickable: highlightable && pathOk && !(isCurrent && currentIsInactive) && !disabled

    signal itemClick()
    signal removedSourceFile()
    signal fileNotFound()

    function sizeText(bytes) {
        // A delegate being refilled may see no size for a moment.
        if (typeof bytes !== "number" || isNaN(bytes))
            return ""
        if (bytes < 1024 * 1024)
            return (bytes / 1024).toFixed(2) + " " + qsTr("Kb")
        return (bytes / (1024 * 1024)).toFixed(2) + " " + qsTr("Mb")
    }
    function suffixColor(suffix) {
        if (suffix === "ogv")
            return "#3973ee"
        if (suffix === "avi")
            return "#7e4e73"
        return "#64b7f3"
    }
    function deleteClick() {
        if (!armed) {
            armed = true
            return
        }
        armed = false
        if (MainWindow.fileExists(model.path)) {
            MainWindow.deleteFile(model.path)
            removedSourceFile()
        } else {
            fileNotFound()
        }
    }

    width: ListView.view ? ListView.view.width : 300
    height: pathOk ? Math.max(icon.height, texts.height) + 30 : 0
    visible: pathOk

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: entry.isCurrent ? "#77000000" : (mouse.containsMouse && entry.clickable ? "#BB5F5F5F" : "transparent")
            }
            GradientStop { position: 1; color: entry.isCurrent ? "#77000000" : "transparent" }
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: entry.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (entry.clickable) entry.itemClick()
    }
    Image {
        id: icon
        x: 8
        y: 8
        cache: entry.cacheIcon
        source: model.icon !== undefined ? model.icon : ""
        sourceSize: entry.iconSize
        fillMode: Image.PreserveAspectFit
    }
    Column {
        id: texts
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 34
        y: 8
        spacing: 2
        Text {
            width: parent.width
            text: model.name !== undefined ? model.name : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            color: entry.isSpecial ? activeColor : LinkColor
        }
        TextEdit {
            width: parent.width
            visible: entry.showFullPath
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.WrapAnywhere
            textFormat: TextEdit.PlainText
            text: model.path !== undefined ? model.path : ""
            font.pixelSize: 10
            color: "#A0A0A0"
        }
        Text {
            visible: text !== ""
            text: [model.lastModifiedDate, model.lastModifiedTime].filter(function(v) { return v !== undefined && v !== "" }).join("  ")
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: "#A0A0A0"
        }
        // An entry without a file (an error entry) has no facts to show; the facts wrap into
        // the entry's width, each as high as the find button.
        Flow {
            width: parent.width
            spacing: 10
            visible: model.path !== undefined && model.path !== ""
            Text {
                visible: model.frames !== undefined
                text: qsTr("Frames") + " " + model.frames
                textFormat: Text.PlainText
                font.pixelSize: 10
                height: 18
                verticalAlignment: Text.AlignVCenter
                color: "#CDCDCD"
            }
            Text {
                visible: model.framesize !== undefined
                text: qsTr("Frame size") + " " + model.framesize
                textFormat: Text.PlainText
                font.pixelSize: 10
                height: 18
                verticalAlignment: Text.AlignVCenter
                color: "#CDCDCD"
            }
            Text {
                visible: model.suffix !== undefined && model.suffix !== ""
                text: model.suffix !== undefined ? String(model.suffix).toUpperCase() : ""
                textFormat: Text.PlainText
                font.pixelSize: 10
                height: 18
                verticalAlignment: Text.AlignVCenter
                font.bold: true
                color: entry.suffixColor(model.suffix)
            }
            Text {
                visible: model.imageWidth !== undefined && model.imageWidth > 0
                text: visible ? model.imageWidth + " x " + model.imageHeight : ""
                textFormat: Text.PlainText
                font.pixelSize: 10
                height: 18
                verticalAlignment: Text.AlignVCenter
                color: "#CDCDCD"
            }
            Text {
                visible: text !== ""
                text: entry.sizeText(model.size)
                textFormat: Text.PlainText
                font.pixelSize: 10
                height: 18
                verticalAlignment: Text.AlignVCenter
                color: "#CDCDCD"
            }
            Button {
                objectName: "findButton"
                height: 18
                flat: true
                showIcon: false
                fontSize: 7
                text: qsTr("Find")
                toolTip: qsTr("Find this file in folder")
                visible: entry.pathOk && model.path !== ""
                onButtonClick: MainWindow.showInGraphicalShell(model.path)
            }
        }
    }
    Button {
        objectName: "deleteButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        width: 24
        height: 24
        rezin: false
        flat: true
        showText: false
        icon: "images/quit.png"
        confirmState: entry.armed
        visible: entry.deletable && entry.pathOk && !entry.isCurrent
        toolTip: entry.armed ? qsTr("Confirm deletion. Right Click to cancel") : qsTr("Delete file")
        onButtonClick: entry.deleteClick()
        onButtonCancel: entry.armed = false
    }
}
