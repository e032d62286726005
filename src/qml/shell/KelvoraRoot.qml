import QtQuick

Rectangle {
    color: globalFonColor
}
