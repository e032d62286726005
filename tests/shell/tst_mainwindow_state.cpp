/*
 * Checks the window's title, the signals and stored values of its setters, and the ways it closes:
 * asking first, quitting quietly, or waiting for a connected camera. Signal spies are created
 * after the starting state is set, so they count just the step under test. Closing tests run a
 * real event loop and judge by its exit code whether the window ended it. Settings are cleared and
 * the thread count probe is set before a test, and the probe is removed after it, because both
 * outlive the window.
 */
#include "frames/framesmodel.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "qmlwarnings.h"

#include <QSettings>
#include <QTimer>
#include <QtTest>

// The main window's title, setters and close flow.
class TstMainWindowState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::registerQmlTypes(); }
    void init();
    void cleanup();
    void title_data();
    void title();
    void projectChangedMarksOnlyALoadedProject();
    void autosaveDelayRange_data();
    void autosaveDelayRange();
    void qmlDialogUrlSteps_data();
    void qmlDialogUrlSteps();
    void localeName_data();
    void localeName();
    void settersThatEmitOnEveryWrite();
    void closeAsksWhenTheProjectMayNotBeLeftQuietly();
    void quietCloseStoresWindowSettingsAndQuits();
    void connectedCameraDisconnectsFirst();
    void secondCloseQuitsBeforeTheCameraAnswers();

private:
    static QStringList args() { return {QStringLiteral("kelvora")}; }
    // Runs the event loop until the window quits it; false when it does not within a while.
    static bool quitsEventLoop(const std::function<void()> &action)
    {
        // The exit code tells the two endings apart: an ordinary quit gives 0, while the watchdog
        // ends the loop with 99 after 5 seconds, so a window that never quits fails the test
        // instead of hanging it.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(5000);
        // Queued rather than called here, because a quit requested before exec() has started would
        // be lost.
        QTimer::singleShot(0, action);
        return QCoreApplication::exec() == 0;
    }
};

void TstMainWindowState::init()
{
    failOnQmlWarnings();
    QSettings(vendorName, productEditionName).clear();
    MainWindow::setThreadCountProbe([] { return 4; });
}

void TstMainWindowState::cleanup()
{
    // The probe is static, so one set by title() would otherwise stay in force after its test.
    MainWindow::setThreadCountProbe(nullptr);
}

void TstMainWindowState::title_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("projPath");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("expected");

    // The title is this text, the device in brackets, the thread count in brackets, and then the
    // project part. The parts bring their own spaces, which explains the double space before the
    // dash and the trailing one without a project.
    const QString v = QStringLiteral("Kelvora Pellar 3.7.3.0 ");
    QTest::newRow("dslr, project") << 4 << 2 << "/p/take.orvx" << false << v + "[DSLR] [4]  - [ /p/take.orvx ]";
    QTest::newRow("dslr, modified") << 4 << 2 << "/p/take.orvx" << true << v + "[DSLR] [4]  - [ /p/take.orvx ]*";
    QTest::newRow("webcam, project") << 16 << 1 << "/p/a b.orvx" << false << v + "[Webcam] [16]  - [ /p/a b.orvx ]";
    QTest::newRow("no device, project") << 8 << 0 << "/p/x.orvx" << true << v + "[] [8]  - [ /p/x.orvx ]*";
    // A thread count of -1 leaves its brackets out altogether, while 0 in the last row is shown as
    // [0].
    QTest::newRow("no thread count, project") << -1 << 2 << "/p/x.orvx" << false << v + "[DSLR]  - [ /p/x.orvx ]";
    QTest::newRow("no project") << 4 << 2 << "" << false << v + "[DSLR] [4] ";
    // An unknown device number gives empty brackets, as device 0 does.
    QTest::newRow("unknown device") << 0 << 3 << "" << false << v + "[] [0] ";
}

void TstMainWindowState::title()
{
    QFETCH(int, threads);
    QFETCH(int, device);
    QFETCH(QString, projPath);
    QFETCH(bool, modified);
    QFETCH(QString, expected);

    // Replaces the probe from init() and has to come before the window is built.
    MainWindow::setThreadCountProbe([threads] { return threads; });
    MainWindow window(nullptr, args());
    // Sets the path without opening a file, so the paths in the rows need not exist.
    window.setProjectPathsForTest(projPath, QString());
    window.setCurrentCapturingDevice(device);
    if (modified) {
        // Needed first: a change is ignored while no project is loaded, and the title would get no
        // star.
        window.setProjectLoaded(true);
        window.projectChanged();
    }
    QCOMPARE(window.title(), expected);
    QCOMPARE(window.isWindowModified(), modified);
}

void TstMainWindowState::projectChangedMarksOnlyALoadedProject()
{
    MainWindow window(nullptr, args());
    WebcamGlobal *global = window.webcamGlobal();
    QSignalSpy quiet(&window, &MainWindow::allowQuietExitChanged);
    QSignalSpy pause(&window, &MainWindow::pauseAutosaveChanged);

    // No project is loaded yet, so this must leave flag, signal and title alone.
    window.projectChanged();
    QCOMPARE(quiet.count(), 0);
    QCOMPARE(global->projectChanged(), false);
    QCOMPARE(window.isWindowModified(), false);

    QSignalSpy loaded(&window, &MainWindow::projLoadedChanged);
    window.setProjectLoaded(true);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(window.framesModel()->loaded(), true);
    // Loading allows a quiet exit again (the root also marks the loaded project saved).
    QVERIFY(quiet.count() >= 1);
    QCOMPARE(window.allowQuietExit(), true);
    QCOMPARE(window.isWindowModified(), false);
    // Loading may emit more than once, so later counts are compared with this number and not with
    // a fixed one.
    const int afterLoading = int(quiet.count());

    // Changes in the frames model and in the global object both have to arrive at the window as
    // project changes, without a direct call to projectChanged().
    emit window.framesModel()->changed();
    emit global->changed();
    QCOMPARE(global->projectChanged(), true);
    QCOMPARE(window.allowQuietExit(), false);
    QCOMPARE(quiet.count(), afterLoading + 2); // on every change
    QCOMPARE(pause.count(), 1); // only once: the autosave starts on the first change
    QCOMPARE(window.pauseAutosave(), false);
    QVERIFY(window.title().endsWith("*"));

    // Unloading tells the frames model but emits no further quiet exit signal.
    window.setProjectLoaded(false);
    QCOMPARE(window.framesModel()->loaded(), false);
    QCOMPARE(quiet.count(), afterLoading + 2);
}

// A value outside the range is rejected, not moved to the nearest limit: 179999 leaves the old
// 200000 in place rather than giving 180000.
void TstMainWindowState::autosaveDelayRange_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");

    // From 200000:
    QTest::newRow("below the minimum") << 179999 << 200000;
    QTest::newRow("the minimum") << 180000 << 180000;
    QTest::newRow("the maximum") << 86400000 << 86400000;
    QTest::newRow("above the maximum") << 86400001 << 200000;
    QTest::newRow("negative") << -1 << 200000;
    QTest::newRow("unchanged") << 200000 << 200000;
}

void TstMainWindowState::autosaveDelayRange()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    MainWindow window(nullptr, args());
    // Inside the range and different from both limits, so it is clear whether a later value was
    // taken. The spy comes after it and does not count it.
    window.setAutosaveDelay(200000);
    QSignalSpy spy(&window, &MainWindow::autosaveDelayChanged);
    window.setAutosaveDelay(value);
    QCOMPARE(window.autosaveDelay(), expected);
    // Rejected and unchanged values both leave 200000 and must be silent.
    QCOMPARE(spy.count(), expected == 200000 ? 0 : 1);
    QCOMPARE(window.autosaveDelayMin(), 180000);
    QCOMPARE(window.autosaveDelayMax(), 86400000);
}

// The URL signal comes with a real change only, but the visibility signal with every write, even
// from empty to empty. The dialog counts as visible while the URL is not empty.
void TstMainWindowState::qmlDialogUrlSteps_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("urlSignals");
    QTest::addColumn<int>("visibleSignals");
    QTest::addColumn<bool>("visible");

    QTest::newRow("empty to empty") << "" << "" << 0 << 1 << false;
    QTest::newRow("open") << "" << "About.qml" << 1 << 1 << true;
    QTest::newRow("same again") << "About.qml" << "About.qml" << 0 << 1 << true;
    QTest::newRow("another") << "About.qml" << "LoadDialog.qml" << 1 << 1 << true;
    QTest::newRow("close") << "About.qml" << "" << 1 << 1 << false;
}

void TstMainWindowState::qmlDialogUrlSteps()
{
    QFETCH(QString, start);
    QFETCH(QString, next);
    QFETCH(int, urlSignals);
    QFETCH(int, visibleSignals);
    QFETCH(bool, visible);

    MainWindow window(nullptr, args());
    // Set before the spies exist, so the signals of this first step are not counted.
    window.setQmlDialogUrl(start);
    QSignalSpy url(&window, &MainWindow::qmlDialogUrlChanged);
    QSignalSpy shown(&window, &MainWindow::qmlDialogVisibleChanged);
    window.setQmlDialogUrl(next);
    QCOMPARE(window.qmlDialogUrl(), next);
    QCOMPARE(url.count(), urlSignals);
    QCOMPARE(shown.count(), visibleSignals);
    QCOMPARE(window.qmlDialogVisible(), visible);
}

void TstMainWindowState::localeName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("emits");
    QTest::addColumn<QString>("stored");

    // Writing the same known locale twice emits and stores twice.
    QTest::newRow("known twice") << QStringList{"en_US", "en_US"} << 2 << "en_US";
    QTest::newRow("russian") << QStringList{"ru_RU"} << 1 << "ru_RU";
    QTest::newRow("unknown") << QStringList{"de_DE"} << 0 << "";
    QTest::newRow("empty") << QStringList{""} << 0 << "";
    // "ru" is not a known name: it is refused, and the ru_RU accepted before it stays.
    QTest::newRow("known, then unknown") << QStringList{"ru_RU", "ru"} << 1 << "ru_RU";
}

void TstMainWindowState::localeName()
{
    QFETCH(QStringList, names);
    QFETCH(int, emits);
    QFETCH(QString, stored);

    MainWindow window(nullptr, args());
    const QString before = window.localeName();
    const QString docsBefore = window.docsDir();
    QSignalSpy spy(&window, &MainWindow::localeNameChanged);
    // A second object on the same store, which sees the window's writes within the process.
    QSettings settings(vendorName, productEditionName);
    int writes = 0;
    for (const QString &name : names) {
        // The message is expected for unknown names alone; registering it for a known one would
        // fail the test, as it would never come.
        if (!knownLocales.contains(name))
            QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("setLocaleName: Wrong locale '%1'").arg(name)));
        // Removed before the call, so finding the key afterwards proves that this very call stored
        // it. For en_US twice that makes writes = 2.
        settings.remove(QStringLiteral("localename"));
        window.setLocaleName(name);
        writes += settings.contains(QStringLiteral("localename")) ? 1 : 0;
    }
    QCOMPARE(spy.count(), emits);
    QCOMPARE(writes, emits); // each accepted write is stored, also an unchanged one
    // If no name was accepted, the window keeps the locale it started with.
    QCOMPARE(window.localeName(), stored.isEmpty() ? before : stored);
    // The documentation folder stays until the next start.
    QCOMPARE(window.docsDir(), docsBefore);
}

void TstMainWindowState::settersThatEmitOnEveryWrite()
{
    MainWindow window(nullptr, args());
    QSignalSpy quiet(&window, &MainWindow::allowQuietExitChanged);
    QSignalSpy device(&window, &MainWindow::currentCapturingDeviceChanged);
    QSignalSpy rect(&window, &MainWindow::previewRectChanged);
    QSignalSpy autosave(&window, &MainWindow::performAutosaveChanged);
    window.setAllowQuietExit(true);
    window.setAllowQuietExit(true);
    window.setCurrentCapturingDevice(2);
    window.setCurrentCapturingDevice(2);
    // This is the starting value, so the write below changes nothing and must still emit once.
    QCOMPARE(window.previewRect(), QVariant(QRect(0, 0, 100, 100)));
    window.setPreviewRect(QRect(0, 0, 100, 100));
    QCOMPARE(quiet.count(), 2);
    QCOMPARE(device.count(), 2);
    QCOMPARE(rect.count(), 1);

    // performAutosave emits and stores only a change.
    window.setPerformAutosave(true);
    // The flag is on by default, so switching it on is no change.
    QCOMPARE(autosave.count(), 0);
    window.setPerformAutosave(false);
    QCOMPARE(autosave.count(), 1);
    QCOMPARE(QSettings(vendorName, productEditionName).value("performAutosave").toBool(), false);
}

void TstMainWindowState::closeAsksWhenTheProjectMayNotBeLeftQuietly()
{
    MainWindow window(nullptr, args());
    window.setProjectLoaded(true);
    // A loaded project with a change may not be left quietly, which is what makes quit() ask.
    window.projectChanged();
    QSignalSpy confirm(&window, &MainWindow::confirmClose);

    window.quit();
    QCOMPARE(confirm.count(), 1);
    // Tells the confirmation dialog what to carry on with once the user has answered.
    QCOMPARE(window.webcamGlobal()->afterConfirmAction(), int(Ek::QuitAfterConfirm));
    // The window's own close button takes the same road.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // close() returns false when the window refuses the close event.
    QVERIFY(!window.close());
    QCOMPARE(confirm.count(), 2);
    // Window settings are stored by a close that goes through, not by one that is still waiting
    // for an answer.
    QVERIFY(!QSettings(vendorName, productEditionName).contains("mainwindow/geometry"));
}

void TstMainWindowState::quietCloseStoresWindowSettingsAndQuits()
{
    MainWindow window(nullptr, args());
    window.setProjectLoaded(true);
    window.projectChanged();
    // Flip-flop, stack mode and preview window are moved off their defaults, so the resets and the
    // stored flag below mean something.
    window.framesModel()->setFlipFlop(Ek::FadeFlipFlop);
    window.webcamGlobal()->setStackMode(Ek::StackPast);
    window.setPrevWndwVisible(true);
    QSignalSpy confirm(&window, &MainWindow::confirmClose);

    // The save confirmation declined: quit(true) skips asking again.
    QVERIFY(quitsEventLoop([&window] { window.quit(true); }));
    // The project is still changed here, so a quit without the argument would have asked.
    QCOMPARE(confirm.count(), 0);
    QSettings settings(vendorName, productEditionName);
    QCOMPARE(settings.value("previewWindowVisible").toBool(), true);
    QCOMPARE(settings.value("lightboxWindowVisible").toBool(), false);
    QVERIFY(!settings.value("mainwindow/geometry").toByteArray().isEmpty());
    QCOMPARE(settings.value("mainwindow/maximized").toBool(), false);
    QCOMPARE(settings.value("mainwindow/screenNumber").toInt(), 0);
    // The shutdown switches off the running display modes and pauses the global object.
    QCOMPARE(window.framesModel()->flipFlop(), int(Ek::NoFlipFlop));
    QCOMPARE(window.webcamGlobal()->stackMode(), int(Ek::NoStack));
    QCOMPARE(window.webcamGlobal()->paused(), true);

    // Once the shutdown started, a further close quits at once.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(quitsEventLoop([&window] { window.close(); }));
}

void TstMainWindowState::connectedCameraDisconnectsFirst()
{
    MainWindow window(nullptr, args());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WebcamGlobal *global = window.webcamGlobal();
    // Connects the simulated camera. The test goes on once it is both connected and ready, so that
    // the quit meets a working device.
    global->capturingDeviceConnect();
    QTRY_VERIFY_WITH_TIMEOUT(global->connected() && global->ready(), 15000);
    QSignalSpy disconnect(global, &WebcamGlobal::capturingDeviceDisconnect);

    // The quit waits for the simulated camera: the loop ends once it has reported the disconnect.
    QTest::ignoreMessage(QtDebugMsg, "Quit only after disconnect");
    // Read inside the action, straight after quit(). By the time the loop has ended the camera is
    // disconnected, and the check could no longer show that the quit had waited.
    bool connectedAtRequest = false;
    QVERIFY(quitsEventLoop([&] {
        window.quit();
        connectedAtRequest = global->connected();
    }));
    QVERIFY(connectedAtRequest);
    QCOMPARE(disconnect.count(), 1);
    // The flag that lets the camera's later disconnect report finish the close.
    QCOMPARE(global->closeWhenDisconnected(), true);
    QCOMPARE(global->connected(), false);
    QVERIFY(QSettings(vendorName, productEditionName).contains("mainwindow/geometry"));
}

void TstMainWindowState::secondCloseQuitsBeforeTheCameraAnswers()
{
    MainWindow window(nullptr, args());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WebcamGlobal *global = window.webcamGlobal();
    global->capturingDeviceConnect();
    QTRY_VERIFY_WITH_TIMEOUT(global->connected() && global->ready(), 15000);
    QSignalSpy disconnect(global, &WebcamGlobal::capturingDeviceDisconnect);
    QTest::ignoreMessage(QtDebugMsg, "Quit only after disconnect");
    // Both calls run in one action, with no return to the event loop in between. The first asks
    // the camera to disconnect and waits; the second ends the loop without waiting.
    QVERIFY(quitsEventLoop([&window] {
        window.quit();
        window.quit();
    }));
    // The second quit must not send another disconnect request.
    QCOMPARE(disconnect.count(), 1);
    // Keeps the window alive until the camera has really disconnected, so it is not destroyed
    // halfway through.
    QTRY_VERIFY_WITH_TIMEOUT(!global->connected(), 10000);
}

QTEST_MAIN(TstMainWindowState)
#include "tst_mainwindow_state.moc"
