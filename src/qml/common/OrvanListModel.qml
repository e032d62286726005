import QtQuick

// A list model that native code or a script refills between aboutToChange() and changesDone();
// views detach from it meanwhile.
ListModel {
    signal aboutToChange()
    signal changesDone()
}
