import QtQuick

// Interim placeholder: the timeline strip; the root places, compacts and scrolls it.
Item {
    property bool rangeControl: false
    property bool compact: false
    function scrollToEnd() {}
    function scrollToCurrent() {}
    height: 170
}
