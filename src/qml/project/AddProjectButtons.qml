import QtQuick

// Interim placeholder: the new, open and recent project buttons.
Item {
    width: 40
    height: 96
}
