import QtQuick

// A progress bar with a marker holding the percentage, and optionally the numbers.
Item {
    id: bar
    property bool animated: false
    property int animatedDuration: 1000
    property bool showNumbers: false
    property real progressCurrent: 0
    property real progressTotal: 0
    readonly property real percent: progressTotal !== 0 ? progressCurrent / progressTotal * 100 : 0
    readonly property real textWidth: numbers.visible ? numbers.implicitWidth + 6 : 0
    readonly property real stripeWidth: progressTotal !== 0 ? Math.round(track.width * progressCurrent / progressTotal) : 0

    width: 200
    height: 16

    Rectangle {
        id: track
        anchors.verticalCenter: parent.verticalCenter
        width: bar.width - bar.textWidth
        height: 7
        gradient: Gradient {
            GradientStop { position: 0; color: "#202020" }
            GradientStop { position: 0.7; color: "#262626" }
            GradientStop { position: 1; color: "#383838" }
        }
        Rectangle {
            id: stripe
            height: parent.height
            width: Math.max(0, Math.min(bar.stripeWidth, track.width))
            gradient: Gradient {
                GradientStop { position: 0; color: "#0168b8" }
                GradientStop { position: 1; color: "#013d6b" }
            }
            Behavior on width {
                enabled: bar.animated
                NumberAnimation { duration: bar.animatedDuration }
            }
        }
        Rectangle {
            id: marker
            visible: bar.progressTotal !== 0
            width: 16
            height: 16
            radius: 8
            color: "#013d6b"
            anchors.verticalCenter: parent.verticalCenter
            x: stripe.width - width / 2
            Text {
                anchors.centerIn: parent
                visible: bar.progressCurrent !== 100
                text: Math.round(bar.percent)
                color: "white"
                font.pixelSize: 10
            }
            BusyIndicator {
                anchors.fill: parent
                active: bar.progressCurrent !== 100 && marker.visible
            }
        }
    }
    Text {
        id: numbers
        anchors.left: track.right
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.showNumbers && bar.progressCurrent > 0
        text: bar.progressCurrent + " [" + bar.progressTotal + "]"
        color: "#A0A0A0"
        font.pixelSize: 9
    }
}
