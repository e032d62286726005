import QtQuick
import QtWebEngine

// The documentation tab's web view, loaded only while the tab is shown. Scripts, plug-ins and
// storage are off and local pages reach no remote address. Local pages may reach file URLs:
// without that this view loads neither their pictures nor their style sheets, and with page
// scripts off no script can read a file.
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
    settings.localContentCanAccessFileUrls: true
    backgroundColor: "#414141"
    // The tab's own scroll bar stands beside the view.
    settings.showScrollBars: false

    // A click in the page would keep the keys there: the program's keys (Backspace, F5, F6 and the
    // rest) go back to the key handler, the page needs none.
    onActiveFocusChanged: if (activeFocus && typeof keyHandler !== "undefined") keyHandler.forceActiveFocus()

    // Page scripts stay off; this runs in the application's own script world.
    function scrollToY(y) {
        runJavaScript("window.scrollTo(window.scrollX, " + Math.max(0, Math.round(y)) + ")",
                      WebEngineScript.ApplicationWorld)
    }
}
