import QtQuick

// The panel that dialogs are built on.
Rectangle {
    width: 590
    height: 432
    radius: 6
    gradient: Gradient {
        GradientStop { position: 0; color: "#323232" }
        GradientStop { position: 0.7; color: "#181818" }
    }
}
