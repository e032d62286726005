import QtQuick
import Ek 1.0

// The About dialog: the edition's picture, the program's version and the libraries it uses.
DialogDarkBox {
    id: about
    readonly property var info: MainWindow.appInfo
    readonly property string linkStyle: "<style>a { color: #3396FF; }</style>"
    // A page lower than the whole box shows the picture smaller, so that the program's name,
    // version and build date under it are seen whole without scrolling.
    property real maxPictureHeight: 312
    readonly property real infoHeight: info.height

    objectName: "aboutDialog"
    width: splash.width
    height: content.height

    Column {
        id: content
        width: parent.width

        Image {
            id: splash
            width: 520
            height: Math.min(312, about.maxPictureHeight)
            fillMode: Image.PreserveAspectFit
            source: "images/" + about.info.appType.toLowerCase() + "/splash.png"

            // The picture's subtitle, in the user's language, where the picture leaves room for it.
            Text {
                readonly property real scale: splash.paintedWidth / 600
                objectName: "subtitle"
                x: (splash.width - splash.paintedWidth) / 2 + 44 * scale
                y: (splash.height - splash.paintedHeight) / 2 + 335 * scale - baselineOffset
                text: qsTr("stop-motion animation")
                textFormat: Text.PlainText
                font.family: "DejaVu Sans"
                font.pixelSize: Math.round(14 * scale)
                color: "#888888"
            }
        }
        Rectangle {
            id: info
            width: parent.width
            height: 64
            gradient: Gradient {
                GradientStop { position: 0; color: "#212121" }
                GradientStop { position: 1; color: "#181818" }
            }
            Image {
                id: logo
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 29
                height: 29
                source: "images/vendor_logo.png"
            }
            Text {
                id: versionText
                objectName: "versionText"
                anchors.left: logo.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.RichText
                font.pixelSize: 11
                color: "#9A9A9A"
                text: about.info.vendorName + "<br/>" + about.info.appName + " " + about.info.appType + " "
                      + about.info.appVersion
            }
            Text {
                anchors.left: versionText.right
                anchors.leftMargin: 24
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.RichText
                font.pixelSize: 10
                color: "#666666"
                text: qsTr("Build date") + "<br/>" + about.info.buildDate
            }
            Button {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                fontColor: LinkColor2
                text: about.info.appWebsite
                toolTip: qsTr("Project website. Project news and updates")
                prefereTooltipSide: Ek.OnTop
                onButtonClick: MainWindow.openInDefaultBrowser(about.info.appWebsite)
            }
        }
        Grid {
            id: libraries
            x: 12
            columns: 4
            topPadding: 10
            bottomPadding: 6
            Repeater {
                model: [
                    { icon: "images/Qt.png", link: "https://www.qt.io",
                      text: "Qt " + about.info.qtVersion + "<br/>" + qsTr("released under GNU LGPL version 2.1") },
                    { icon: "images/opencv.png", link: "https://opencv.org",
                      text: "OpenCV " + about.info.openCV + "<br/>" + qsTr("released under a BSD license") },
                    { icon: "images/Ffmpeg-logo.png", link: "https://ffmpeg.org",
                      text: qsTr("This software uses libraries from the FFmpeg project under GNU LGPL version 2.1") },
                    { icon: "images/xiph.png", link: "https://xiph.org",
                      text: qsTr("This software uses libraries from the Theora, Vorbis and Ogg projects under BSD-like license") }
                ]
                delegate: Column {
                    width: 122
                    spacing: 3
                    Row {
                        spacing: 4
                        Image { source: modelData.icon; width: 24; height: 24 }
                        Text {
                            width: 90
                            textFormat: Text.RichText
                            wrapMode: Text.WordWrap
                            font.pixelSize: 9
                            color: "#909090"
                            text: modelData.text
                        }
                    }
                    Button {
                        flat: true
                        fontSize: 7
                        fontColor: LinkColor2
                        text: modelData.link.replace("https://", "")
                        onButtonClick: MainWindow.openInDefaultBrowser(modelData.link)
                    }
                }
            }
        }
        Text {
            x: 12
            width: parent.width - 24
            bottomPadding: 12
            wrapMode: Text.WordWrap
            textFormat: Text.RichText
            font.pixelSize: 9
            color: "#c0c0c0"
            text: about.linkStyle + qsTr("The sources of the Qt framework and the instructions to build it are published at <a href=\"https://download.qt.io\">download.qt.io</a>, those of FFmpeg at <a href=\"https://ffmpeg.org/download.html\">ffmpeg.org</a>. The libraries are used under the <a href=\"https://www.gnu.org/licenses/old-licenses/lgpl-2.1.html\">GNU Lesser General Public License version 2.1</a>.")
            onLinkActivated: function(link) { MainWindow.openInDefaultBrowser(link) }
        }
    }
}
