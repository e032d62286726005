import QtQuick

// Interim placeholder: the documentation tab.
Item {
    width: 1024
    height: 700
}
