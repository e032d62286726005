import QtQuick
import QtMultimedia
import Ek 1.0

// The video player of the video tab.
Rectangle {
    id: playerBox
    property bool manualPause: false
    property bool fitToBox: true
    property bool loop: false
    property int reopenings: 0
    property real barDuration: -1
    readonly property alias player: player
    readonly property alias position: player.position
    readonly property alias duration: player.duration
    readonly property bool endReached: player.mediaStatus === MediaPlayer.EndOfMedia
    readonly property bool mediaLoaded: [MediaPlayer.LoadedMedia, MediaPlayer.BufferingMedia, MediaPlayer.BufferedMedia,
                                         MediaPlayer.EndOfMedia].indexOf(player.mediaStatus) >= 0
    readonly property size nativeSize: player.metaData.value(MediaMetaData.Resolution) !== undefined
                                       ? player.metaData.value(MediaMetaData.Resolution) : Qt.size(0, 0)

    function pad2(n) { return n < 10 ? "0" + n : "" + n }
    function hms(ms) {
        var s = Math.floor(Math.max(0, ms) / 1000)
        return pad2(Math.floor(s / 3600)) + ":" + pad2(Math.floor(s / 60) % 60) + ":" + pad2(s % 60)
    }
    // A length in whole seconds, the nearest one, and never none for a video that lasts; "?" for
    // a loaded video whose length the player does not know.
    function lengthText(ms) {
        if (ms > 0)
            return hms(Math.max(1000, Math.round(ms / 1000) * 1000))
        return mediaLoaded ? wrong : hms(0)
    }
    function play() {
        if (MainWindow.fileExists(WebcamGlobal.playerSource)) {
            WebcamGlobal.playerPaused = false
            WebcamGlobal.playerPlaying = true
        } else {
            var missing = WebcamGlobal.playerSource
            WebcamGlobal.playerSource = ""
            WebcamGlobal.playerPlaying = false
            WebcamGlobal.appendMessage(Ek.VideoPlayerMessage, Ek.Warning, qsTr("File '%1' not found").arg(missing))
        }
    }
    function stop() {
        WebcamGlobal.playerPaused = false
        WebcamGlobal.playerPlaying = false
        player.stop()
        WebcamGlobal.playerSource = ""
        color = color === "#191919" ? "#191918" : "#191919"
    }
    function togglePlayPause() {
        if (WebcamGlobal.playerPlaying && WebcamGlobal.playerPaused) {
            manualPause = false
            play()
        } else if (WebcamGlobal.playerPlaying) {
            WebcamGlobal.playerPaused = true
            manualPause = true
        } else if (WebcamGlobal.playerSource !== "") {
            play()
        } else if (WebcamGlobal.lastRenderedPath !== "") {
            if (MainWindow.fileExists(WebcamGlobal.lastRenderedPath)) {
                WebcamGlobal.playerSource = WebcamGlobal.lastRenderedPath
                play()
            } else {
                WebcamGlobal.lastRenderedPath = ""
            }
        } else {
            var chosen = MainWindow.openFileDialog(Ek.VideoFilesFilter)
            if (chosen !== "") {
                WebcamGlobal.playerSource = chosen
                play()
            }
        }
    }
    function addError(error) {
        var texts = {}
        texts[MediaPlayer.AccessDeniedError] = qsTr("Video cannot be played due to insufficient permissions")
        texts[MediaPlayer.NetworkError] = qsTr("Video cannot be played due to network issues")
        texts[MediaPlayer.FormatError] = qsTr("Video format is not supported")
        if (WebcamGlobal.playerSource !== "")
            texts[MediaPlayer.ResourceError] = qsTr("Video cannot be played due to a problem allocating resources")
        var text = texts[error] !== undefined ? texts[error] : ""
        reportError(text)
    }
    function reportError(text) {
        if (text === "") {
            WebcamGlobal.gotVideoPlaybackError = false
            return
        }
        WebcamGlobal.videoPlaybackError = { icon: "images/warn.png", text: text }
        WebcamGlobal.gotVideoPlaybackError = true
        WebcamGlobal.appendMessage(Ek.VideoPlayerMessage, Ek.Error, text)
    }
    // After the end of the media the backend plays nothing more from a seek back to the start
    // (it reports the end again at once), so a looped video starts again from its file; its
    // last picture stays over the output until the reopened file shows its first one.
    function restartLoop() {
        videoOutput.grabToImage(function(result) {
            if (!playerBox.loop || !WebcamGlobal.playerPlaying)
                return
            loopPicture.source = result.url
            loopPicture.visible = true
            playerBox.reopenings = playerBox.reopenings + 1
        })
    }
    // A new video resets the bar; the same one opened again for a loop keeps its range. Without
    // a length the range is the whole bar.
    function resetBar() {
        barDuration = player.duration
        positionBar.rangeStart = 0
        positionBar.rangeEnd = Math.max(1, player.duration)
        if (player.duration <= 0)
            return
        WebcamGlobal.playerRangeStart = 0
        WebcamGlobal.playerRangeEnd = player.duration
    }
    // A step shows one picture: playback pauses first, as Space would pause it, so the button
    // offers Play (the backend also stops showing pictures after a seek while it plays).
    function step(forward) {
        if (WebcamGlobal.playerPlaying && !WebcamGlobal.playerPaused) {
            manualPause = true
            WebcamGlobal.playerPaused = true
        }
        var frame = 40
        player.position = Math.max(0, Math.min(player.duration, player.position + (forward ? frame : -frame)))
    }

    color: "#191919"
    radius: 4
    anchors.fill: parent

    Connections {
        target: WebcamGlobal
        function onTogglePlayerPlayPause() { playerBox.togglePlayPause() }
        function onVideoPlayerStop() { playerBox.stop() }
        function onVideoPlayerStepLeft() { playerBox.step(false) }
        function onVideoPlayerStepRight() { playerBox.step(true) }
        function onPlayerPlayingChanged() { playerBox.apply() }
        function onPlayerPausedChanged() { playerBox.apply() }
        function onPlayerSourceChanged() {
            playerBox.barDuration = -1
            playerBox.reopenings = 0
            loopPicture.visible = false
        }
    }
    // The player's source is WebcamGlobal.playerSource; a loop opens the same file again under
    // a new address. The main window gives the address, by which a file of any name plays.
    readonly property string sourcePath: WebcamGlobal.playerSource
    readonly property string sourceFragment: reopenings % 2 === 1 ? "loop" : ""
    property string openedSource: ""
    function openSource() {
        var wanted = sourcePath + "#" + sourceFragment
        if (wanted === openedSource)
            return
        openedSource = wanted
        player.source = MainWindow.playerUrl(sourcePath, sourceFragment)
    }
    onSourcePathChanged: openSource()
    onSourceFragmentChanged: openSource()
    Component.onCompleted: openSource()
    function apply() {
        if (!WebcamGlobal.playerPlaying)
            player.stop()
        else if (WebcamGlobal.playerPaused)
            player.pause()
        else
            player.play()
    }

    MediaDevices { id: devices }
    AudioOutput { id: audio; volume: volumeSlider.value / 100; muted: muteButton.isToggled }
    MediaPlayer {
        id: player
        objectName: "mediaPlayer"
        videoOutput: videoOutput
        // Without an audio device the backend would write the sound to nowhere and crash.
        audioOutput: devices.audioOutputs.length > 0 ? audio : null
        onSourceChanged: if (player.source.toString() !== "" && WebcamGlobal.playerPlaying && !WebcamGlobal.playerPaused) play()
        onErrorOccurred: function(error, errorString) { playerBox.addError(error) }
        // While a looped video opens again its length is unknown for a moment.
        onDurationChanged: if (player.duration !== playerBox.barDuration && (player.duration > 0 || playerBox.reopenings === 0)) playerBox.resetBar()
        onMediaStatusChanged: {
            if (mediaStatus !== MediaPlayer.EndOfMedia)
                return
            if (playerBox.loop) {
                playerBox.restartLoop()
            } else {
                WebcamGlobal.playerPaused = false
                WebcamGlobal.playerPlaying = false
            }
        }
    }

    Row {
        id: indicators
        x: 8
        y: 6
        spacing: 10
        Value { vname: qsTr("Duration"); value: playerBox.lengthText(player.duration) }
        Value {
            vname: qsTr("Dimensions")
            value: playerBox.nativeSize.width + "x" + playerBox.nativeSize.height
                   + (playerBox.fitToBox && (videoOutput.contentRect.width < playerBox.nativeSize.width) ? " [" + Math.round(videoOutput.contentRect.width) + "x" + Math.round(videoOutput.contentRect.height) + "]" : "")
        }
        Text { text: playerBox.fileNameOf(WebcamGlobal.playerSource); color: "#cdcdcd"; font.pixelSize: 11 }
        Button { text: qsTr("Reload Player"); height: 22; onButtonClick: { player.stop(); playerBox.reportError(qsTr("Reload Player")) } }
    }
    function fileNameOf(path) { return path.substring(path.lastIndexOf("/") + 1) }
    Button {
        x: 8
        y: 32
        width: 110
        height: 22
        text: playerBox.fitToBox ? qsTr("Normal size") : qsTr("Resize to fit")
        onButtonClick: playerBox.fitToBox = !playerBox.fitToBox
        // The picture is wider than its box.
        Image {
            objectName: "fitWarning"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 1
            width: 12
            height: 12
            source: "images/warn.png"
            visible: playerBox.nativeSize.width > videoOutput.width
        }
    }
    VideoOutput {
        id: videoOutput
        x: 8
        y: 58
        width: parent.width - 16
        height: controls.y - y - 6
        fillMode: playerBox.fitToBox ? VideoOutput.PreserveAspectFit : VideoOutput.Pad
    }
    // The alignment grid over the picture, at the scale the picture is shown.
    Item {
        x: videoOutput.x
        y: videoOutput.y
        width: videoOutput.width
        height: videoOutput.height
        clip: true
        visible: WebcamGlobal.playerPlaying || WebcamGlobal.playerPaused
        z: 1
        AlignGrid {
            objectName: "playerGrid"
            anchors.fill: undefined
            x: videoOutput.contentRect.x
            y: videoOutput.contentRect.y
            width: videoOutput.contentRect.width
            height: videoOutput.contentRect.height
            scaleFactor: playerBox.nativeSize.width > 0 ? videoOutput.contentRect.width / playerBox.nativeSize.width : 1
            reportsCropArea: false
        }
    }
    Image {
        id: loopPicture
        x: videoOutput.x
        y: videoOutput.y
        width: videoOutput.width
        height: videoOutput.height
        visible: false
        cache: false
    }
    Connections {
        target: videoOutput.videoSink
        function onVideoFrameChanged() {
            if (loopPicture.visible && videoOutput.videoSink.videoSize.width > 0)
                loopPicture.visible = false
        }
    }
    VideoError2 {
        id: durationWarning
        width: videoOutput.width
        x: videoOutput.x
        y: videoOutput.y
        message: qsTr("Player cannot determine video duration. Probably your system is missing some codecs")
        Component.onCompleted: check(false)
    }
    Connections {
        target: player
        function onPositionChanged() { durationWarning.check(player.duration > 0 && (player.duration < 1000 || player.position > player.duration)) }
    }
    Button {
        anchors.centerIn: videoOutput
        width: 120
        height: 90
        visible: !WebcamGlobal.playerPlaying && !WebcamGlobal.playerPaused
        icon: "images/hlopushka_16x16.png"
        iconScale: 3
        showText: false
        toolTip: WebcamGlobal.playerSource
        onButtonClick: playerBox.togglePlayPause()
        Text {
            anchors.top: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            visible: MainWindow.fileExists(WebcamGlobal.playerSource !== "" ? WebcamGlobal.playerSource : WebcamGlobal.lastRenderedPath)
            text: qsTr("Click Play button or press Spacebar")
            color: "#8a8a8a"
            font.pixelSize: 11
        }
    }
    Row {
        id: controls
        x: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        spacing: 6
        Button { id: playButton; text: WebcamGlobal.playerPlaying && !WebcamGlobal.playerPaused ? qsTr("Pause") : qsTr("Play"); height: 24; onButtonClick: playerBox.togglePlayPause() }
        Button { id: stopButton; text: qsTr("Stop"); height: 24; onButtonClick: WebcamGlobal.videoPlayerStop() }
        // The bar takes the room the buttons leave; its handles and labels reach past its ends.
        Item {
            width: positionBar.width + 2 * positionBar.x
            // The range handles hang below the bar.
            height: positionBar.y + positionBar.height + 18
            ProgressControl {
                id: positionBar
                x: 36
                y: 2
                width: Math.max(100, playerBox.width - 16 - 2 * x - 6 * controls.spacing - playButton.width - stopButton.width
                                - durationText.width - loopButton.width - volumeSlider.width - muteButton.width)
                total: Math.max(1, player.duration)
                currentLabel: playerBox.hms(player.position)
                rangeStartLabel: playerBox.hms(rangeStart)
                rangeEndLabel: playerBox.hms(rangeEnd)
                Binding on current { when: !positionBar.currentInteractive; value: Math.min(player.position, positionBar.total) }
                Component.onCompleted: playerBox.resetBar()
                onCurrentChanged: if (currentInteractive) player.pause()
                onUninteractiveChanged: {
                    if (!uninteractive)
                        return
                    player.position = current
                    WebcamGlobal.playerRangeStart = rangeStart
                    WebcamGlobal.playerRangeEnd = rangeEnd
                    if (!playerBox.manualPause && WebcamGlobal.playerPlaying)
                        player.play()
                }
            }
        }
        Text { id: durationText; text: playerBox.lengthText(player.duration); color: "#cdcdcd"; font.pixelSize: 11; height: 24; verticalAlignment: Text.AlignVCenter }
        Button { id: loopButton; text: qsTr("Loop"); height: 24; toggleType: Ek.ToggleAsButton; isToggled: playerBox.loop; onButtonClick: playerBox.loop = !playerBox.loop }
        Slider { id: volumeSlider; y: 5; width: 80; minimum: 0; maximum: 100; value: 40 }
        Button { id: muteButton; text: qsTr("Toggle sound"); height: 24; toggleType: Ek.ToggleAsButton; onButtonClick: isToggled = !isToggled }
    }
}
