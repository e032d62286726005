import QtQuick
import Ek 1.0

// Application settings, the project's author and movie texts, and the About box.
DialogDarkBox {
    id: propDialog
    objectName: "propertiesDialog"
    property bool startIndexChanged: false
    readonly property alias tabs: tabs

    function save() {
        // Every text typed reaches its property before the file is written.
        WebcamGlobal.globalSave()
        if (!MainWindow.isLisk) {
            WebcamGlobal.autosave()
            MainWindow.addSetting("autosaveDelay", MainWindow.autosaveDelay)
        }
        MainWindow.qmlDialogUrl = ""
    }
    function saveAndClose() {
        if (startIndexChanged) {
            WebcamGlobal.needRegenExpolist = true
            if (WebcamGlobal.mainTabsState === "docsUIisOn")
                appWindow.updateExpolist()
        }
        save()
    }

    width: about.width
    height: MainWindow.isPellar ? 480 : 420

    Connections {
        target: WebcamGlobal
        function onDialogClosing() { WebcamGlobal.globalSave() }
        function onGlobalConfirm() { propDialog.saveAndClose() }
    }

    Text {
        id: title
        x: 12
        y: 10
        text: qsTr("Project properties")
        textFormat: Text.PlainText
        font.pointSize: 8
        font.bold: true
        color: "#AAAAAA"
    }
    TabBox {
        id: tabs
        anchors.top: title.bottom
        anchors.topMargin: 6
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: saveButton.top
        anchors.bottomMargin: 10

        Tab {
            id: settingsTab
            label: qsTr("Application settings")
            Column {
                x: 16
                y: 8
                spacing: 10
                // Choosing a device saves and closes the dialog.
                CaptureDeviceSwitch {
                    objectName: "deviceSwitch"
                    width: tabs.width - 32
                }
                Row {
                    spacing: 12
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Interface language")
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.bold: true
                        color: "#D48701"
                    }
                    CheckBox {
                        objectName: "russianCheck"
                        anchors.verticalCenter: parent.verticalCenter
                        checkType: "group"
                        label: "Русский"
                        checked: MainWindow.localeName === "ru_RU"
                        onCheckBoxClick: { MainWindow.localeName = "ru_RU"; notice.blink() }
                    }
                    CheckBox {
                        objectName: "englishCheck"
                        anchors.verticalCenter: parent.verticalCenter
                        checkType: "group"
                        label: "English"
                        checked: MainWindow.localeName === "en_US"
                        onCheckBoxClick: { MainWindow.localeName = "en_US"; notice.blink() }
                    }
                    Button {
                        objectName: "autoLocaleButton"
                        anchors.verticalCenter: parent.verticalCenter
                        showIcon: false
                        text: qsTr("Auto")
                        onButtonClick: {
                            MainWindow.clearSetting(LanguageLocaleKey)
                            MainWindow.localeName = Qt.locale().name
                            notice.blink()
                        }
                    }
                }
                // Under the language row: beside it the notice does not fit the dialog's width.
                ChangesWillTakeEffect { id: notice }
                Row {
                    spacing: 12
                    visible: !MainWindow.isLisk
                    CheckBox {
                        objectName: "autosaveCheck"
                        anchors.verticalCenter: parent.verticalCenter
                        label: qsTr("Autosave")
                        checked: MainWindow.performAutosave
                        toolTip: MainWindow.performAutosave ? qsTr("Disable autosave") : qsTr("Enable autosave")
                        onCheckBoxClick: MainWindow.performAutosave = !MainWindow.performAutosave
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Interval")
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: "#CDCDCD"
                    }
                    NumberInput3 {
                        objectName: "autosaveInterval"
                        anchors.verticalCenter: parent.verticalCenter
                        editable: true
                        showButtons: true
                        minimum: Math.ceil(MainWindow.autosaveDelayMin / 60000)
                        maximum: Math.floor(MainWindow.autosaveDelayMax / 60000)
                        step: 1
                        value: Math.round(MainWindow.autosaveDelay / 60000)
                        onValueChangedManually: MainWindow.autosaveDelay = Math.round(value) * 60000
                        onValueChangedByEnter: MainWindow.autosaveDelay = Math.round(value) * 60000
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("min.")
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: "#CDCDCD"
                    }
                }
                CheckBox {
                    objectName: "tooltipsCheck"
                    label: qsTr("Show tooltips")
                    checked: WebcamGlobal.showToolTips
                    toolTip: WebcamGlobal.showToolTips ? qsTr("Disable Tooltips") : qsTr("Enable Tooltips")
                    onCheckBoxClick: WebcamGlobal.showToolTips = !WebcamGlobal.showToolTips
                }
                Row {
                    spacing: 12
                    visible: !MainWindow.isLisk
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Lightbox window displays")
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: "#CDCDCD"
                    }
                    CheckBox {
                        objectName: "lightboxPictureCheck"
                        anchors.verticalCenter: parent.verticalCenter
                        checkType: "group"
                        label: qsTr("Reference")
                        checked: MainWindow.lightboxMode === Ek.LightboxModePicture
                        onCheckBoxClick: MainWindow.lightboxMode = Ek.LightboxModePicture
                    }
                    CheckBox {
                        objectName: "lightboxColorCheck"
                        anchors.verticalCenter: parent.verticalCenter
                        checkType: "group"
                        label: qsTr("Color")
                        checked: MainWindow.lightboxMode === Ek.LightboxModeColor
                        onCheckBoxClick: MainWindow.lightboxMode = Ek.LightboxModeColor
                    }
                }
                Row {
                    spacing: 12
                    visible: !MainWindow.isLisk
                    Text {
                        width: 300
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Delete all frames (image files) in project folder which not listed in project")
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.pixelSize: 11
                        color: "#CDCDCD"
                    }
                    Button {
                        objectName: "cleanupButton"
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "images/cleanup.png"
                        text: qsTr("Cleanup project")
                        enabled: MainWindow.projectLoaded
                        onButtonClick: WebcamGlobal.saveAndCleanup()
                    }
                }
            }
        }
        Tab {
            id: projectTab
            label: qsTr("Project properties")
            Column {
                x: 16
                y: 48
                spacing: 10
                Text {
                    text: qsTr("Author")
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.bold: true
                    color: "#AAAAAA"
                }
                Repeater {
                    model: [
                        { name: qsTr("Surname"), property: "authorSurname" },
                        { name: qsTr("Name"), property: "authorName" },
                        { name: qsTr("Middle name"), property: "authorMiddleName" }
                    ]
                    delegate: TextPropertyInput {
                        objectName: "field_" + modelData.property
                        x: 12
                        targetObject: WebcamGlobal
                        targetProperty: modelData.property
                        name: modelData.name
                        onDismissed: WebcamGlobal.dialogClosing()
                    }
                }
                Text {
                    text: qsTr("Movie")
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.bold: true
                    color: "#AAAAAA"
                }
                Repeater {
                    model: [
                        { name: qsTr("Title"), property: "movieTitle" },
                        { name: qsTr("Director"), property: "movieDirector" },
                        { name: qsTr("Scene"), property: "movieScene" },
                        { name: qsTr("Layer"), property: "movieLayer" }
                    ]
                    delegate: TextPropertyInput {
                        objectName: "field_" + modelData.property
                        x: 12
                        targetObject: WebcamGlobal
                        targetProperty: modelData.property
                        name: modelData.name
                        onDismissed: WebcamGlobal.dialogClosing()
                    }
                }
                Row {
                    spacing: 12
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("First frame index")
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.bold: true
                        color: "#D48701"
                    }
                    NumberInput3 {
                        objectName: "startIndexInput"
                        anchors.verticalCenter: parent.verticalCenter
                        editable: true
                        showButtons: true
                        active: MainWindow.projectLoaded
                        minimum: 0
                        maximum: startIndexMax
                        step: 1
                        value: FramesModel.startIndex
                        onValueChangedManually: {
                            FramesModel.startIndex = Math.round(value)
                            propDialog.startIndexChanged = true
                        }
                        onValueChangedByEnter: {
                            FramesModel.startIndex = Math.round(value)
                            propDialog.startIndexChanged = true
                        }
                    }
                }
            }
        }
        Tab {
            id: aboutTab
            label: qsTr("About this software")
            // The About box is taller than the page: it scrolls.
            Flickable {
                id: aboutScroll
                width: about.width
                height: parent.height
                clip: true
                contentWidth: width
                contentHeight: about.height
                boundsBehavior: Flickable.StopAtBounds
                About { id: about; maxPictureHeight: aboutScroll.height - infoHeight }
            }
            // Narrow enough to stay in the About box's right margin.
            ScrollBarG {
                anchors.right: aboutScroll.right
                anchors.top: aboutScroll.top
                width: 10
                target: aboutScroll
            }
        }
    }
    Button {
        id: saveButton
        objectName: "saveAndCloseButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        width: 168
        height: 28
        rezin: false
        showIcon: false
        text: qsTr("Save and close")
        onButtonClick: propDialog.saveAndClose()
    }
}
