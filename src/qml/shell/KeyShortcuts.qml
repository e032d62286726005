import QtQuick

// Interim placeholder: the keyboard shortcut handler; holds the keyboard focus.
Item {
    focus: true
}
