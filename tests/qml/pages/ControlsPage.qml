import QtQuick
import Ek 1.0
import "qrc:/"

// Every common control laid out on one page, for a screenshot.
Rectangle {
    width: 1000
    height: 700
    color: globalFonColor

    ListModel {
        id: choices
        ListElement { name: "JPEG"; value: 0; key: "1"; comment: "" }
        ListElement { name: "PNG"; value: 1; key: "2"; comment: "" }
        ListElement { name: "TIFF"; value: 2; key: "3"; comment: "" }
    }
    ListModel {
        id: rowModel
        ListElement { name: "Append" }
        ListElement { name: "Replace" }
        ListElement { name: "Off" }
    }
    ListModel {
        id: infoModel
        ListElement { type: 1; comment: "File: a message that is much too long to fit into one line of the box" }
        ListElement { type: 3; comment: "Camera: connected" }
    }

    Column {
        x: 20
        y: 20
        spacing: 14
        Row {
            spacing: 10
            Button { text: "Button" }
            Button { text: "Toggled"; toggleType: Ek.ToggleAsButton; isToggled: true }
            Button { text: "Flat"; flat: true }
            Button { text: "Confirm"; confirmState: true }
            Button { text: "Disabled"; enabled: false }
            Button { icon: "images/capture.png"; text: "With icon" }
            MenuItem { text: "Menu item"; comment: "c"; key: "K"; rezin: false; width: 160 }
        }
        Row {
            spacing: 20
            CheckBox { label: "Checked"; checked: true }
            CheckBox { label: "Unchecked" }
            CheckBox { label: "Inactive"; active: false }
            ButtonRow { model: rowModel; selectedIndex: 1 }
            DropDown2 { text: "Format"; listModel: choices; autoSetDefault: true; currentIndex: 1 }
        }
        Row {
            spacing: 20
            NumberInput3 { value: 25; showButtons: true; editable: true }
            Field { width: 160; text: "A field"; active: true }
            PropertySlider { label: "Property"; minimum: 0; maximum: 100; postFix: "%"; checkable: true }
            Slider { itemWidth: 200 }
        }
        Row {
            spacing: 20
            SliderButton { label: "Slider button"; Text { text: "content"; color: "white"; anchors.centerIn: parent } }
            LevelIndicator { text: "Battery"; level: 64 }
            LevelIndicator { text: "Power"; level: 200 }
            ColoredValue { label: "ISO"; value: "400" }
            ColoredValue { label: "Tv"; value: "1/60"; coloredType: 1 }
        }
        Row {
            spacing: 20
            Value { vname: "Name"; value: "Value" }
            OnscreenLabel { valueOne: "1920x1080"; valueTwo: "[800x450]"; valueThree: "16:9" }
            WarningIcon {}
            InnerDarkLabel { text: "An inner dark label with a message" }
            Item {
                width: 60
                height: 30
                Rectangle { id: anchorBox; width: 20; height: 10; y: 20; color: "#555555" }
                LabelIndicator { target: anchorBox; text: "42" }
            }
        }
        Row {
            spacing: 20
            Item {
                width: 300
                height: 120
                ListView {
                    id: infos
                    width: 285
                    height: 120
                    model: infoModel
                    delegate: InfoElement { width: 285; minHeight: 20; image: "images/" + WebcamGlobal.stringIconName(model.type) + ".png"; text: model.comment }
                }
            }
            TabBox {
                width: 300
                height: 120
                Tab { label: "First"; Text { text: "First page"; color: "white"; y: 40 } }
                Tab { label: "Second" }
                Tab { label: "Disabled"; enabled: false }
            }
            Item {
                width: 120
                height: 120
                Flickable {
                    id: flick
                    width: 100
                    height: 120
                    contentHeight: 400
                    clip: true
                    Rectangle { width: 100; height: 400; gradient: Gradient { GradientStop { position: 0; color: "#555" } GradientStop { position: 1; color: "#222" } } }
                }
                ScrollBarG { target: flick; x: 100 }
            }
        }
        Row {
            spacing: 20
            SimpleProgressBar { progressTotal: 400; progressCurrent: 150; showNumbers: true; width: 260 }
            BusyIndicator { active: true }
            ChangesWillTakeEffect {}
            Spacer { width: 80; size: 10 }
            ConfirmDialog { text: "Save the changed project?" }
        }
        ProgressControl {
            width: 600
            total: 100
            current: 40
            rangeStart: 10
            rangeEnd: 80
            showTrack: true
        }
    }
}
