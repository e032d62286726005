import QtQuick
import IntervalTimer 1.0
import Ek 1.0

// Time-lapse: captures a frame count times per chosen unit of time.
Item {
    id: zeitRaffer
    property bool running: false
    property int delayDuration: 60000
    property int currentMaximum: 30
    property alias currentFrequency: countInput.value
    readonly property int interval: Math.floor(delayDuration / Math.max(1, currentFrequency))
    readonly property string intervalText: typeof calc !== "undefined" ? calc.toHHMMSS(Math.floor(interval / 1000)) : ""
    readonly property bool timerRunning: timer.running
    readonly property alias unitsModel: unitsModel
    readonly property alias unitList: unitList
    readonly property alias countInput: countInput
    readonly property alias startButton: startButton
    readonly property alias timer: timer

    function makeList() {
        unitsModel.aboutToChange()
        unitsModel.clear()
        unitsModel.append({ name: qsTr("Min"), delayduration: 60000, frequencylimit: 30, value: 1 })
        unitsModel.append({ name: qsTr("Hour"), delayduration: 3600000, frequencylimit: 120, value: 1 })
        unitsModel.append({ name: qsTr("Day"), delayduration: 86400000, frequencylimit: 720, value: 1 })
        unitsModel.changesDone()
    }
    function valueSet() {
        var unit = unitsModel.get(Math.max(0, unitList.currentIndex))
        if (!unit)
            return
        if (countInput.value > unit.frequencylimit) {
            countInput.value = unit.frequencylimit
            countInput.valueChangedManually()
        }
        currentMaximum = unit.frequencylimit
        delayDuration = unit.delayduration
    }
    function chooseUnit(index) {
        unitList.setCurrentIndex(index)
        valueSet()
    }
    function tick() {
        if (WebcamGlobal.capturingInprogress === -1) {
            WebcamGlobal.doCaptureFrame()
            progressAnimation.restart()
        } else {
            WebcamGlobal.appendMessage(Ek.ZeitRafferMessage, Ek.Info, "Cannot capture. Try to increase interval")
            running = false
        }
    }
    // A count typed without Enter is the count shown: it is taken before it is used or stored.
    function commitCount() {
        if (countInput.text !== countInput.displayText())
            countInput.enter()
    }
    function startStop() {
        if (timer.running) {
            running = false
            return
        }
        commitCount()
        if (WebcamGlobal.captureMode === Ek.CaptureModeReplace)
            WebcamGlobal.captureMode = Ek.CaptureModeAppend
        running = true
    }

    width: 240
    height: inputs.height + startRow.height + 18
    Component.onCompleted: {
        makeList()
        countInput.value = Number(MainWindow.getSetting("zeitRafferFreq", 7))
        var type = Number(MainWindow.getSetting("zeitRafferType", 0))
        unitList.setCurrentIndex(type >= 0 && type < unitsModel.count ? type : 0)
        valueSet()
    }
    onRunningChanged: {
        if (!running) {
            progressAnimation.stop()
            progressBar.width = 0
            WebcamGlobal.appendMessage(Ek.ZeitRafferMessage, Ek.Info, qsTr("Time-lapse photography tool stopped"))
        }
    }

    Connections {
        target: WebcamGlobal
        function onSaved() {
            zeitRaffer.commitCount()
            MainWindow.addSetting("zeitRafferFreq", countInput.value)
            MainWindow.addSetting("zeitRafferType", unitList.currentIndex)
        }
        function onGlobalDismiss() { if (zeitRaffer.running) zeitRaffer.running = false }
        // The camera's start is announced twice (first frame, then the session): only losing
        // the connection stops the timer.
        function onConnectedChanged() { if (zeitRaffer.running && !WebcamGlobal.connected) zeitRaffer.running = false }
    }

    // Shots keep to the set interval by the real clock.
    IntervalTimer {
        id: timer
        interval: Math.max(1, zeitRaffer.interval)
        triggeredOnStart: true
        running: zeitRaffer.enabled && zeitRaffer.running
        onTriggered: zeitRaffer.tick()
    }
    OrvanListModel { id: unitsModel }

    // The count and its unit on the first line; Start, the count and progress bars and the
    // interval on the second, so that all of them fit the pane's width.
    Row {
        id: inputs
        x: 8
        y: 6
        spacing: 6
        NumberInput3 {
            id: countInput
            anchors.verticalCenter: parent.verticalCenter
            minimum: 1
            maximum: zeitRaffer.currentMaximum
            editable: !timer.running
            active: !timer.running
            showButtons: true
            // A count typed and left is the count the next start uses.
            takeTypedOnLeave: true
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("times per")
            color: "#666666"
            font.pixelSize: 10
        }
        DropDown2 {
            id: unitList
            anchors.verticalCenter: parent.verticalCenter
            contentAreaWidth: 76
            columns: 1
            enabled: !timer.running && count > 0
            listModel: unitsModel
            onNewValueSet: zeitRaffer.valueSet()
        }
    }
    Row {
        id: startRow
        x: 8
        anchors.top: inputs.bottom
        anchors.topMargin: 6
        width: parent.width - 16
        spacing: 8
        Button {
            id: startButton
            anchors.verticalCenter: parent.verticalCenter
            width: 66
            rezin: false
            text: timer.running ? qsTr("Stop") : qsTr("Start")
            toggleType: Ek.ToggleAsTab
            isToggled: zeitRaffer.running
            // A click's dismissal stops a running time-lapse; "Stop" would then start it again.
            emitGlobalSignal: !zeitRaffer.running
            enabled: zeitRaffer.enabled && WebcamGlobal.connected
            onButtonClick: zeitRaffer.startStop()
        }
        Column {
            objectName: "bars"
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            width: startRow.width - startButton.width - intervalLabel.width - 2 * startRow.spacing
            Rectangle {
                width: parent.width
                height: 4
                color: "#202020"
                border.color: "#262626"
                Rectangle {
                    height: parent.height
                    width: parent.width * Math.min(1, countInput.value / Math.max(1, zeitRaffer.currentMaximum))
                    color: "#555555"
                }
            }
            Rectangle {
                width: parent.width
                height: 4
                color: "#202020"
                border.color: "#262626"
                Rectangle {
                    id: progressBar
                    objectName: "progressBar"
                    height: parent.height
                    width: 0
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#BE0101" }
                        GradientStop { position: 1; color: "#650101" }
                    }
                    NumberAnimation on width {
                        id: progressAnimation
                        running: false
                        from: 0
                        to: progressBar.parent.width
                        duration: Math.max(1, zeitRaffer.interval)
                    }
                }
            }
        }
        Text {
            id: intervalLabel
            objectName: "interval"
            anchors.verticalCenter: parent.verticalCenter
            text: zeitRaffer.intervalText
            color: controlsTextColor
            font.pixelSize: 10
        }
    }
}
