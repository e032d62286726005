import QtQuick
import QtWebEngine

// The documentation tab's web view, loaded only while the tab is shown. Scripts, plug-ins and
// storage are off; local pages reach neither remote addresses nor other local files through
// scripts, but show their pictures and follow their links.
WebEngineView {
    settings.autoLoadImages: true
    settings.pluginsEnabled: false
    settings.javascriptEnabled: false
    settings.javascriptCanAccessClipboard: false
    settings.javascriptCanOpenWindows: false
    settings.javascriptCanPaste: false
    settings.localStorageEnabled: false
    settings.printElementBackgrounds: false
    settings.localContentCanAccessRemoteUrls: false
    settings.localContentCanAccessFileUrls: false
    backgroundColor: "#414141"
}
