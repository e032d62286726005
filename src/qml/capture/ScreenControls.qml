import QtQuick

// Interim placeholder: the bar of screen controls.
Item {
    property string comment: ""
    property real referenceWidth: 0
    property real referenceHeight: 0
    height: 28
}
