import QtQuick

// A labelled text field bound to a property while saved; edits reach the property on Enter or
// on the next global save.
Row {
    id: input
    property var targetObject: null
    property string targetProperty: ""
    property string name: ""
    property alias text: field.text
    property int labelWidth: 90
    property int fieldWidth: 320
    property int charLimit: 200
    property bool saved: true
    property bool armed: false
    readonly property alias field: field

    signal dismissed()

    function commit() {
        if (!saved && targetObject && targetProperty !== "")
            targetObject[targetProperty] = field.text
        saved = true
    }

    spacing: 6
    height: 24

    Connections {
        target: WebcamGlobal
        function onGlobalSave() { input.commit() }
    }
    // While saved the field shows the property; a changed property refreshes it.
    Binding {
        target: field
        property: "text"
        value: input.targetObject && input.targetProperty !== "" ? input.targetObject[input.targetProperty] : ""
        when: input.saved
        restoreMode: Binding.RestoreNone
    }

    Text {
        width: input.labelWidth
        anchors.verticalCenter: parent.verticalCenter
        text: input.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 11
        font.bold: true
        color: "#D48701"
    }
    Field {
        id: field
        width: input.fieldWidth
        height: 22
        anchors.verticalCenter: parent.verticalCenter
        charLimit: input.charLimit
        active: input.saved
        readOnly: false
        onAccepted: input.commit()
        // Keys the text input leaves unhandled reach the field.
        Keys.onEscapePressed: {
            input.saved = false
            input.dismissed()
        }
    }
    Connections {
        target: field.textField
        function onTextEdited() { input.saved = false }
    }
    Button {
        objectName: "clearButton"
        width: 26
        height: 22
        rezin: false
        flat: true
        showText: false
        icon: "images/quit.png"
        confirmState: input.armed
        toolTip: input.armed ? qsTr("Confirm deletion. Right Click to cancel") : qsTr("Clean field")
        onButtonClick: {
            if (!input.armed) {
                input.armed = true
                return
            }
            input.armed = false
            input.saved = false
            field.text = ""
        }
        onButtonCancel: input.armed = false
    }
}
