import QtQuick

// The description of one capturing device: its name, window QML and control panel QML.
QtObject {
    property string name: ""
    property string window: ""
    property string controls: ""
}
