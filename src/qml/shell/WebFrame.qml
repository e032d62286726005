import QtQuick
import Ek 1.0

// The documentation tab: the user documentation and the project's exposure sheet in a web view,
// with bookmarks, printing and PDF output.
Rectangle {
    id: webFrame
    property bool readyToBookmark: true
    property string docsHomepage: prfx + MainWindow.docsDir + "index.html"
    property string currUrlToDisplay: ""
    property int __maxBkmrks: 30
    property bool navigationExpanded: false
    property ListModel bookmarks: typeof bookmarksModel !== "undefined" ? bookmarksModel : ownBookmarks
    readonly property var view: viewLoader.item
    readonly property string shownUrl: view ? view.url.toString() : ""
    readonly property int loadProgress: view ? view.loadProgress : 0
    property string pendingUrl: ""
    property string loadedUrl: ""
    property bool reentering: false
    // The sheet shown has fallen behind the project: it is built again, at once or once the
    // operation running has ended.
    readonly property bool sheetStale: WebcamGlobal.currentActiveTab === Ek.DocsTab && state === "Expolists"
                                       && WebcamGlobal.needRegenExpolist && MainWindow.projectLoaded
                                       && MainWindow.currentThreadOperation === Ek.ONoOperation
    // A print or PDF of the sheet asked for while it is being built again waits for it.
    property int pendingPrint: -1
    readonly property bool sheetCurrent: !WebcamGlobal.needRegenExpolist
                                         && MainWindow.currentThreadOperation !== Ek.OMakeExpolist
    // A page asked for while a navigation is on its way, which may have read the file before.
    property bool reloadWhenLoaded: false

    function scheme(address) {
        var colon = address.indexOf(":")
        return colon > 0 ? address.substring(0, colon).toLowerCase() : ""
    }
    function decoded(address) {
        try {
            return decodeURIComponent(address)
        } catch (e) {
            return address
        }
    }
    // Every scheme but "file" is a web page; a bare path is local.
    function isWebUrl(address) {
        var s = scheme(address)
        return s !== "" && s !== "file"
    }
    function isBlank(address) {
        return address === "" || address === "about:blank"
    }
    function isExpolist(address) {
        return MainWindow.expolistPath !== "" && decoded(address).indexOf(MainWindow.expolistPath) >= 0
    }
    function displayText(address) {
        if (isBlank(address))
            return ""
        if (isWebUrl(address))
            return address
        var text = decoded(address)
        if (isExpolist(address))
            return qsTr("Exposure sheet")
        if (MainWindow.docsDir !== "" && text.indexOf(MainWindow.docsDir) >= 0)
            return qsTr("Docs") + ": " + text.replace(prfx, "").replace(MainWindow.docsDir, "")
        return address
    }
    function show(address) {
        pendingUrl = address
        if (view)
            view.url = address
    }
    // Loads the address again even when it is shown already.
    // A navigation still pending reads the new file anyway; reload() would reload the page
    // committed before it.
    function freshLoad(address) {
        if (view && view.url.toString() === address) {
            if (view.loading || loadedUrl !== address)
                reloadWhenLoaded = true
            else
                view.reload()
        } else {
            show(address)
        }
    }
    function expolistUrl() {
        return prfx + MainWindow.expolistPath
    }
    function enterOrLeaveTab() {
        if (WebcamGlobal.currentActiveTab !== Ek.DocsTab)
            return
        if (WebcamGlobal.lastVisitedWebUrl === "")
            WebcamGlobal.lastVisitedWebUrl = docsHomepage
        // The page switch opens the page; nothing else navigates.
        WebcamGlobal.webFrameTab = WebcamGlobal.lastWebFrameTab
        // The build clears the mark when it takes the project.
        if (WebcamGlobal.needRegenExpolist)
            WebcamGlobal.updateExpolist()
    }
    function switchPage() {
        WebcamGlobal.lastWebFrameTab = WebcamGlobal.webFrameTab
        if (WebcamGlobal.webFrameTab === 1) {
            state = "Expolists"
            show(expolistUrl())
        } else {
            state = "Docs"
            var last = WebcamGlobal.lastVisitedWebUrl
            show(last !== "" && !isExpolist(last) ? last : docsHomepage)
        }
    }
    // The mark was cleared when the build took the project; a change since then keeps it.
    function expolistGenerated() {
        if (MainWindow.fileExists(MainWindow.expolistPath))
            freshLoad(expolistUrl())
        else
            console.debug("Expolist not found " + MainWindow.expolistPath)
    }
    function rebuildStaleSheet() {
        if (sheetStale)
            WebcamGlobal.updateExpolist()
    }
    // The page shown printed; the sheet once it shows the project as it is.
    function printShown(printType) {
        if (state === "Expolists" && MainWindow.projectLoaded && !sheetCurrent) {
            pendingPrint = printType
            return
        }
        MainWindow.printPage(printType, shownUrl)
    }
    function printPending() {
        if (pendingPrint < 0 || !sheetCurrent)
            return
        var printType = pendingPrint
        pendingPrint = -1
        MainWindow.printPage(printType, expolistUrl())
    }
    function urlChanged() {
        checkBookmarks()
        currUrlToDisplay = displayText(shownUrl)
    }
    function loadFinished(succeeded) {
        var address = shownUrl
        loadedUrl = address
        if (reloadWhenLoaded && view) {
            reloadWhenLoaded = false
            view.reload()
            return
        }
        if (isBlank(address)) {
            // The page went empty: the tab logic runs once more, never from within itself.
            if (!reentering && WebcamGlobal.currentActiveTab === Ek.DocsTab) {
                reentering = true
                WebcamGlobal.currentActiveTabChanged()
                reentering = false
            }
            return
        }
        if (succeeded && !isExpolist(address))
            WebcamGlobal.lastVisitedWebUrl = address
    }

    // ---- bookmarks: settings group BookmarksGroupKey, key = title, value = address

    function loadBookmarks() {
        bookmarks.clear()
        var group = MainWindow.getGroupSetting(BookmarksGroupKey)
        for (var key in group) {
            var address = "" + group[key]
            if (isWebUrl(address))
                bookmarks.append({ icon: "images/web.png", title: key, url: address, key: key })
            else if (MainWindow.fileExists(address))
                bookmarks.append({ icon: "images/localpage.png", title: key, url: address, key: key })
            else
                MainWindow.clearSetting(BookmarksGroupKey + "/" + key)
        }
        checkBookmarks()
    }
    function hasKey(key) {
        for (var i = 0; i < bookmarks.count; ++i) {
            if (bookmarks.get(i).key === key)
                return true
        }
        return false
    }
    // Keys are unique: an empty or repeated title falls back to the address, then to a number.
    function bookmarkKey(title, address) {
        var key = MainWindow.cleanStr(title, false, false)
        if (key === "" || hasKey(key))
            key = MainWindow.cleanStr(address, false, false)
        var base = key
        for (var n = 2; key === "" || hasKey(key); ++n)
            key = base + " " + n
        return key
    }
    function checkBookmarks() {
        var ready = !isBlank(shownUrl) && !isExpolist(shownUrl)
        if (bookmarks.count >= 1 && bookmarks.count <= __maxBkmrks) {
            for (var i = 0; i < bookmarks.count; ++i) {
                if (bookmarks.get(i).url === shownUrl)
                    ready = false
            }
        }
        readyToBookmark = ready
    }
    function addBookmark() {
        if (!readyToBookmark || !view)
            return
        var address = shownUrl
        var key = bookmarkKey(view.title, address)
        bookmarks.append({ icon: isWebUrl(address) ? "images/web.png" : "images/localpage.png",
                           title: key, url: address, key: key })
        readyToBookmark = false
        MainWindow.setGroupSetting(BookmarksGroupKey, key, address)
    }
    function removeBookmark(index) {
        var key = bookmarks.get(index).key
        bookmarks.remove(index)
        MainWindow.clearSetting(BookmarksGroupKey + "/" + key)
        checkBookmarks()
    }
    function openBookmark(index) {
        var address = bookmarks.get(index).url
        WebcamGlobal.lastVisitedWebUrl = address
        WebcamGlobal.webFrameTab = 0
    }
    function clearWebMessage() {
        if (typeof appWindow !== "undefined")
            appWindow.webMessageText = ""
    }

    objectName: "webFrame"
    color: "#393939"
    state: "Docs"
    Component.onCompleted: loadBookmarks()
    onShownUrlChanged: urlChanged()
    onSheetStaleChanged: if (sheetStale) Qt.callLater(rebuildStaleSheet)
    onSheetCurrentChanged: printPending()

    states: [
        State { name: "Docs" },
        State { name: "Expolists" }
    ]

    ListModel { id: ownBookmarks }

    Connections {
        target: WebcamGlobal
        function onCurrentActiveTabChanged() { webFrame.enterOrLeaveTab() }
        function onWebFrameTabChanged() { webFrame.switchPage() }
        function onWebPaneReload() { if (webFrame.view) webFrame.view.reload() }
        function onWebPaneGoBack() { if (webFrame.view) webFrame.view.goBack() }
        function onCurrentWebUrlChanged() { if (webFrame.view) webFrame.view.reload() }
        function onWebPaneExpand() { webFrame.navigationExpanded = !webFrame.navigationExpanded }
    }
    Connections {
        target: MainWindow
        function onExpolistGenerated() { webFrame.expolistGenerated() }
    }

    // ---- address bar

    Rectangle {
        id: addressBar
        width: parent.width
        height: 36
        gradient: Gradient {
            GradientStop { position: 0; color: "#373737" }
            GradientStop { position: 1; color: "#282828" }
        }
        Row {
            id: addressTools
            x: 4
            spacing: 4
            anchors.verticalCenter: parent.verticalCenter
            Button {
                id: expolistTabButton
                text: qsTr("Exposure sheet preview")
                isToggled: webFrame.state === "Expolists"
                enabled: MainWindow.projectLoaded
                onButtonClick: {
                    webFrame.clearWebMessage()
                    WebcamGlobal.webFrameTab = 1
                    WebcamGlobal.updateExpolist()
                }
            }
            Button {
                id: docsTabButton
                text: qsTr("User documentation")
                isToggled: webFrame.state === "Docs"
                onButtonClick: {
                    webFrame.clearWebMessage()
                    WebcamGlobal.webFrameTab = 0
                }
            }
            Button {
                id: reloadButton
                width: 30
                rezin: false
                flat: true
                icon: webFrame.view && webFrame.view.loading ? "images/stop.png" : "images/reload.png"
                toolTip: qsTr("Reload page")
                onButtonClick: {
                    if (!webFrame.view)
                        return
                    if (webFrame.view.loading) {
                        webFrame.view.stop()
                        return
                    }
                    webFrame.view.reload()
                    if (webFrame.state === "Expolists" && WebcamGlobal.needRegenExpolist)
                        WebcamGlobal.updateExpolist()
                }
            }
            Button {
                id: homeButton
                width: 30
                rezin: false
                flat: true
                icon: "images/home.png"
                toolTip: qsTr("Go to Docs home page")
                visible: webFrame.state === "Docs"
                onButtonClick: webFrame.show(webFrame.docsHomepage)
            }
        }
        Field {
            id: addressField
            anchors.left: addressTools.right
            anchors.leftMargin: 48
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: webFrame.currUrlToDisplay
            readOnly: true
            active: true
            Text {
                x: -44
                width: 36
                horizontalAlignment: Text.AlignRight
                anchors.verticalCenter: parent.verticalCenter
                text: Math.round(webFrame.loadProgress) + "%"
                visible: webFrame.view !== null && webFrame.view.loading
                color: "#999999"
                font.pixelSize: 10
            }
        }
    }

    // ---- left column

    Column {
        id: leftColumn
        y: addressBar.height + 4
        width: 42
        spacing: 2
        Button {
            id: makeExpolistButton
            width: 42; height: 42; rezin: false; flat: true
            icon: "images/exposure_list.png"
            toolTip: qsTr("Generate exposure sheet for current project and view it in the webbrowser window")
            prefereTooltipSide: Ek.OnRight
            toolTipStartDelay: 0
            visible: webFrame.state === "Expolists"
            enabled: MainWindow.projectLoaded
            onButtonClick: {
                WebcamGlobal.needRegenExpolist = true
                WebcamGlobal.updateExpolist()
            }
        }
        Button {
            id: showExpolistButton
            width: 42; height: 42; rezin: false; flat: true
            icon: "images/show_in_file_browser.png"
            toolTip: qsTr("Show exposure sheet in file browser")
            prefereTooltipSide: Ek.OnRight
            toolTipStartDelay: 0
            visible: webFrame.state === "Expolists"
            enabled: MainWindow.projectLoaded
            onButtonClick: MainWindow.showInGraphicalShell(MainWindow.expolistPath)
        }
        Button {
            id: printButton
            width: 42; height: 42; rezin: false; flat: true
            icon: "images/printer.png"
            toolTip: qsTr("Print page")
            prefereTooltipSide: Ek.OnRight
            toolTipStartDelay: 0
            isToggled: MainWindow.printDialogOn === Ek.PrintToPrinter
            onButtonClick: webFrame.printShown(Ek.PrintToPrinter)
        }
        Button {
            id: pdfButton
            width: 42; height: 42; rezin: false; flat: true
            icon: "images/save_pdf.png"
            toolTip: qsTr("Save as PDF")
            prefereTooltipSide: Ek.OnRight
            toolTipStartDelay: 0
            isToggled: MainWindow.printDialogOn === Ek.PrintToPDF
            onButtonClick: webFrame.printShown(Ek.PrintToPDF)
        }
        Button {
            id: lastPdfButton
            width: 42; height: 42; rezin: false; flat: true
            icon: "images/show_last_pdf.png"
            toolTip: qsTr("Show last saved PDF in file browser")
            prefereTooltipSide: Ek.OnRight
            toolTipStartDelay: 0
            enabled: WebcamGlobal.lastCreatedPDF !== ""
            onButtonClick: MainWindow.showInGraphicalShell(WebcamGlobal.lastCreatedPDF)
        }
    }
    AboutAndProperties {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        x: 1
    }

    // ---- web view, scroll bar, navigation panel

    Rectangle {
        id: viewArea
        x: leftColumn.width + 4
        y: addressBar.height + 4
        width: parent.width - x - navigation.width - scrollBar.width - 8
        height: parent.height - y - 4
        color: "#414141"
        clip: true
        Loader {
            id: viewLoader
            anchors.fill: parent
            anchors.margins: 2
            active: MainWindow.webViewsAvailable && WebcamGlobal.currentActiveTab === Ek.DocsTab
            source: "WebFrameView.qml"
            onLoaded: {
                if (webFrame.pendingUrl !== "")
                    item.url = webFrame.pendingUrl
            }
        }
        Connections {
            target: webFrame.view
            ignoreUnknownSignals: true
            function onLoadingChanged(info) {
                if (info.status === 2 /* LoadSucceededStatus */ || info.status === 3 /* LoadFailedStatus */)
                    webFrame.loadFinished(info.status === 2)
            }
        }
        BorderImage {
            anchors.fill: parent
            source: "images/BorderImageSquare.png"
            border { left: 3; top: 3; right: 3; bottom: 3 }
        }
        InnerDarkLabel {
            id: webMessage
            anchors.centerIn: parent
            text: typeof appWindow !== "undefined" ? appWindow.webMessageText : ""
            visible: text !== ""
            onTextChanged: if (text !== "") messageTimer.restart()
        }
        Timer {
            id: messageTimer
            interval: 2000
            onTriggered: webFrame.clearWebMessage()
        }
        Button {
            id: expandButton
            width: 18; height: 80; rezin: false; flat: true
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon: webFrame.navigationExpanded ? "images/right.png" : "images/left.png"
            onButtonClick: WebcamGlobal.webPaneExpand()
        }
    }
    // The view scrolls itself: the bar follows its position and contents size, and moving the
    // bar scrolls the page.
    Flickable {
        id: scrollProxy
        objectName: "webScrollProxy"
        property bool following: false
        function follow() {
            following = true
            contentY = webFrame.view ? webFrame.view.scrollPosition.y : 0
            following = false
        }
        visible: false
        interactive: false
        width: viewLoader.width
        height: viewLoader.height
        contentHeight: webFrame.view ? webFrame.view.contentsSize.height : 0
        onContentYChanged: {
            if (!following && webFrame.view && Math.round(contentY) !== Math.round(webFrame.view.scrollPosition.y))
                webFrame.view.scrollToY(contentY)
        }
        Connections {
            target: webFrame
            function onViewChanged() { scrollProxy.follow() }
        }
        Connections {
            target: webFrame.view
            ignoreUnknownSignals: true
            function onScrollPositionChanged() { scrollProxy.follow() }
        }
    }
    ScrollBarG {
        id: scrollBar
        objectName: "webScrollBar"
        target: scrollProxy
        anchors.left: viewArea.right
        y: viewArea.y
        width: 12
        height: viewArea.height
    }
    Rectangle {
        id: navigation
        objectName: "navigation"
        anchors.right: parent.right
        y: viewArea.y
        width: webFrame.navigationExpanded ? 200 : 1
        height: viewArea.height
        color: "#313131"
        clip: true
        Behavior on width { NumberAnimation { duration: 300 } }
        Button {
            id: addBookmarkButton
            x: 6; y: 6
            icon: "images/plus.png"
            text: qsTr("Add bookmark")
            toolTip: qsTr("Add current page to list of bookmarks")
            visible: webFrame.navigationExpanded
            enabled: webFrame.readyToBookmark && webFrame.state === "Docs"
            onButtonClick: webFrame.addBookmark()
        }
        Text {
            anchors.centerIn: parent
            text: qsTr("No bookmarks")
            visible: webFrame.navigationExpanded && webFrame.bookmarks.count === 0
            color: "#777777"
            font.pixelSize: 11
        }
        ListView {
            id: bookmarkList
            anchors.top: addBookmarkButton.bottom
            anchors.topMargin: 6
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            visible: webFrame.navigationExpanded
            model: webFrame.bookmarks
            delegate: Item {
                width: bookmarkList.width
                height: 26
                Button {
                    width: parent.width - 26
                    height: 24
                    rezin: false
                    flat: true
                    alignLeft: true
                    icon: model.icon
                    text: model.title
                    cursorShape: Qt.PointingHandCursor
                    onButtonClick: webFrame.openBookmark(index)
                }
                Button {
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16; height: 16; rezin: false; flat: true
                    icon: "images/check.png"
                    onButtonClick: webFrame.removeBookmark(index)
                }
            }
        }
    }
}
