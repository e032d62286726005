/*
 * Drives MainWindow::resetProject() in modes 0, 1 and 2 and checks three things: what is emptied,
 * what passes from the old WebcamGlobal object to the new one, and who is told about the swap. A
 * reset replaces the WebcamGlobal but keeps the FramesModel, so the tests fetch the former again
 * afterwards and go on using the same model pointer. Each test function builds its own MainWindow
 * after init() has cleared the stored settings. The last test leaves the reset aside and covers
 * the progress setters and stopProgress().
 */
#include "frames/framesmodel.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/subwindow.h"
#include "shell/webcamglobal.h"
#include "qmlwarnings.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The 29 values a reset carries over, each set away from its default.
const QList<QPair<const char *, QVariant>> carried = {
    {"connected", true},
    {"camindex", 3},
    {"cameraName", QStringLiteral("EOS 5D")},
    {"connectedCamIndex", 2},
    {"frameWidth", 1920},
    {"frameHeight", 1080},
    {"maxScreenWidth", 800},
    {"maxScreenHeight", 450},
    {"ready", true},
    {"paused", true},
    {"camScale", 0.5f},
    {"width", 640},
    {"height", 360},
    {"currentActiveTab", int(Ek::TimingTab)},
    {"grayscale", true},
    {"montageMode", true},
    {"crossOn", true},
    {"cropAreaOn", true},
    {"marginsOn", true},
    {"marginsOpacity", 0.25},
    {"gridOn", true},
    {"gridHStep", 40},
    {"gridVStep", 30},
    {"techInfoOn", false},
    {"fps", 25},
    {"mainTabsState", QStringLiteral("timingUIisOn")},
    {"coordSystemWidth", 150.0},
    {"coordSystemHeight", 80.0},
    {"histogramOn", false},
};

// The QML imports just QtQuick, so WebcamGlobal, winId and SubWindow have to come from the
// window's context. The grid property is a live binding, which lets a test see which WebcamGlobal
// object the window follows.
const char *subWindowQml = R"(import QtQuick
Item {
    property bool grid: WebcamGlobal.gridOn
    property int window: winId
    width: SubWindow.windowSize.width
    height: SubWindow.windowSize.height
}
)";

} // namespace

// The project reset and the progress properties.
class TstMainWindowReset : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test, so the types are registered before a MainWindow
    // exists.
    void initTestCase() { Startup::registerQmlTypes(); }
    void init();
    void modes_data();
    void modes();
    void carriesTheCameraAndDisplayState();
    void newObjectIsWiredAndPublished();
    void openSubWindowsGetTheNewObject();
    void resetDuringStaticnessSearchEmptiesTheModel();
    void progressAndStops();

private:
    // The list holds the program name alone, so no project file is passed to the window.
    static QStringList args() { return {QStringLiteral("kelvora")}; }
    // One directory serves the whole run and is removed with the test object. Tests sharing it
    // need distinct file names.
    QTemporaryDir m_dir;
};

// QtTest calls this before each test function and again before each data row, so the three rows of
// modes() start from the same state.
void TstMainWindowReset::init()
{
    failOnQmlWarnings();
    // Settings outlive a MainWindow, so values stored by one test could otherwise show up in the
    // next.
    QSettings(vendorName, productEditionName).clear();
    // A fixed count of 4 keeps the window from depending on the machine's own thread count.
    MainWindow::setThreadCountProbe([] { return 4; });
}

void TstMainWindowReset::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("disconnects");
    QTest::addColumn<bool>("pathsCleared");
    QTest::addColumn<bool>("projPathCleared");

    // Mode 0 keeps the paths and the title, mode 1 clears both, and mode 2 clears the names and
    // directories but keeps projPath. Mode 2 is also the one that must not emit disconnectModel.
    QTest::newRow("0: before reading a project") << 0 << 1 << false << false;
    QTest::newRow("1: opened anew or abandoned") << 1 << 1 << true << true;
    QTest::newRow("2: new project") << 2 << 0 << true << false;
}

void TstMainWindowReset::modes()
{
    QFETCH(int, mode);
    QFETCH(int, disconnects);
    QFETCH(bool, pathsCleared);
    QFETCH(bool, projPathCleared);

    MainWindow window(nullptr, args());
    const QString file = m_dir.filePath("take.orvx");
    window.setProjectPathsForTest(file, m_dir.filePath("take_files"));
    window.setProjectLoaded(true);
    FramesModel *model = window.framesModel();
    model->appendFrame({{"capFull", "a.jpg"}});
    model->appendFrame({{"capFull", "b.jpg"}});
    // The range end, the index and the flip-flop time are moved off the values expected after the
    // reset (0, 0 and 1000), so the later checks can't pass on untouched state.
    model->setTimelineRangeEnd(1);
    model->setCurrentIndex(1);
    model->setFlipFlopDuartion(300.0);
    window.setProgressTotal(10);
    window.setProgressCurrent(4);
    window.stopLoadingProject();
    const QString title = window.title();
    QVERIFY(title.contains(file));

    // The spy must sit on the object in place before the reset. One made afterwards would watch
    // the replacement and miss the signal.
    QSignalSpy disconnect(window.webcamGlobal(), &WebcamGlobal::disconnectModel);
    QSignalSpy loaded(&window, &MainWindow::projLoadedChanged);
    window.resetProject(mode);

    QCOMPARE(disconnect.count(), disconnects);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(window.projectLoaded(), false);
    QCOMPARE(model->loaded(), false);
    QCOMPARE(window.keepLoading(), true);
    QCOMPARE(window.progressTotal(), 0);
    QCOMPARE(window.progressCurrent(), 0);
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(model->currentIndex(), 0);
    QCOMPARE(model->timelineRangeStart(), 0);
    QCOMPARE(model->timelineRangeEnd(), 0);
    QCOMPARE(model->flipFlopDuartion(), 1000.0);

    QCOMPARE(window.projPath(), projPathCleared ? QString() : file);
    // isNull() is stricter than comparing with QString(), because an empty but non-null string
    // would fail here.
    if (pathsCleared) {
        QVERIFY(window.projName().isNull());
        QVERIFY(window.projDirPath().isNull());
        QVERIFY(window.projContntDirPath().isNull());
        QVERIFY(window.videoDirPath().isNull());
        // In mode 2 the path survives, so the title must still hold the bracketed part; in mode 1
        // it must be gone.
        QCOMPARE(window.title().contains(" - [ "), !projPathCleared);
    } else {
        QCOMPARE(window.projName(), QStringLiteral("take"));
        QCOMPARE(window.projContntDirPath(), m_dir.filePath("take_files") + "/");
        QCOMPARE(window.title(), title);
    }
}

void TstMainWindowReset::carriesTheCameraAndDisplayState()
{
    MainWindow window(nullptr, args());
    window.setProjectLoaded(true);
    WebcamGlobal *old = window.webcamGlobal();
    const WebcamGlobal defaults;
    for (const auto &entry : carried) {
        // setProperty() returns false for a name that isn't a declared property, so a misspelt
        // entry fails here. The next check makes sure a fresh object couldn't pass for one with
        // carried values.
        QVERIFY2(old->setProperty(entry.first, entry.second), entry.first);
        QVERIFY2(old->property(entry.first) != defaults.property(entry.first), entry.first);
    }
    // The capture mode is left out of the carried list, and the new object must report the default
    // instead.
    old->setCaptureMode(Ek::CaptureModeReplace);
    window.framesModel()->setTimelineFps(12);
    // Playback is started on the old object, which the reset has to stop; the check below reads it
    // through the old pointer.
    old->setPlayerPlaying(true);
    // The setters above may have marked the old project; the new state starts clean.
    window.setProjectLoaded(true);
    const QString title = window.title().remove(QLatin1Char('*'));

    window.resetProject(0);
    WebcamGlobal *global = window.webcamGlobal();
    QVERIFY(global != old);
    // The device window binds the display size to its item, on the object now published.
    QObject *device = window.capturingDeviceObject().value<QObject *>();
    QVERIFY(device);
    for (const auto &entry : carried) {
        // For width and height the expected value is read from the device window, since its
        // binding replaces the carried 640 and 360. The other entries must match the list exactly.
        const bool bound = qstrcmp(entry.first, "width") == 0 || qstrcmp(entry.first, "height") == 0;
        QCOMPARE(global->property(entry.first), bound ? device->property(entry.first) : entry.second);
    }
    QCOMPARE(global->captureMode(), defaults.captureMode());
    QCOMPARE(old->playerPlaying(), false);
    QCOMPARE(window.framesModel()->timelineFps(), 12);
    // Carrying the values over marks nothing.
    QCOMPARE(global->projectChanged(), false);
    QCOMPARE(window.allowQuietExit(), true);
}

void TstMainWindowReset::newObjectIsWiredAndPublished()
{
    MainWindow window(nullptr, args());
    WebcamGlobal *old = window.webcamGlobal();
    window.resetProject(1);
    WebcamGlobal *global = window.webcamGlobal();
    QCOMPARE(window.rootContext()->contextProperty("WebcamGlobal").value<QObject *>(), global);

    // The signals are emitted on the window and counted on the new object. A count of 2 would mean
    // the reset had connected it twice.
    QSignalSpy messages(global, &WebcamGlobal::appendMessage);
    QSignalSpy connects(global, &WebcamGlobal::connectModel);
    emit window.appendMessage(Ek::FileMessage, Ek::Info, QStringLiteral("text"));
    emit window.connectModel();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(connects.count(), 1);

    window.setProjectLoaded(true);
    // With a project loaded, changed() on the new object must reach the window and mark the title
    // with a star.
    emit global->changed();
    QCOMPARE(global->projectChanged(), true);
    QVERIFY(window.title().endsWith("*"));
    window.setProjectLoaded(true);
    // Quiet exit is allowed first so that the false below can come only from globalSave().
    window.setAllowQuietExit(true);
    emit global->globalSave();
    QCOMPARE(window.allowQuietExit(), false);

    // A second reset connects the newest object once, and the older ones stay as they were.
    window.resetProject(1);
    QSignalSpy newest(window.webcamGlobal(), &WebcamGlobal::appendMessage);
    QSignalSpy oldest(old, &WebcamGlobal::appendMessage);
    emit window.appendMessage(Ek::FileMessage, Ek::Info, QStringLiteral("again"));
    QCOMPARE(newest.count(), 1);
    // This spy has watched the first replacement since before the second reset: one message then
    // and one now make 2. The original object's spy is new, so it counts 1. Replaced objects thus
    // remain alive and connected.
    QCOMPARE(messages.count(), 2);
    QCOMPARE(oldest.count(), 1);
}

void TstMainWindowReset::openSubWindowsGetTheNewObject()
{
    QFile qml(m_dir.filePath("SubWindowProbe.qml"));
    QVERIFY(qml.open(QIODevice::WriteOnly));
    qml.write(subWindowQml);
    // Closing flushes the text to disk before the sub-windows load the file.
    qml.close();

    MainWindow window(nullptr, args());
    window.setSubWindowSource(Ek::PreviewWindow, QUrl::fromLocalFile(qml.fileName()));
    window.setSubWindowSource(Ek::LightboxWindow, QUrl::fromLocalFile(qml.fileName()));
    window.subWindow(Ek::PreviewWindow);
    window.subWindow(Ek::LightboxWindow);
    SubWindow *preview = window.subWindowOf(Ek::PreviewWindow);
    SubWindow *lightbox = window.subWindowOf(Ek::LightboxWindow);
    QVERIFY(preview && lightbox);
    QVERIFY(preview->errors().isEmpty());
    // Both windows load the same file, so the differing ids 1 and 3 show that each has its own
    // context.
    QCOMPARE(preview->rootObject()->property("window").toInt(), 1);
    QCOMPARE(lightbox->rootObject()->property("window").toInt(), 3);

    window.resetProject(1);
    WebcamGlobal *global = window.webcamGlobal();
    for (SubWindow *sub : {preview, lightbox})
        QCOMPARE(sub->rootContext()->contextProperty("WebcamGlobal").value<QObject *>(), global);
    // Changing the new object must move both grid bindings. If they still followed the old object,
    // they would stay false.
    global->setGridOn(true);
    QCOMPARE(preview->rootObject()->property("grid").toBool(), true);
    QCOMPARE(lightbox->rootObject()->property("grid").toBool(), true);
}

void TstMainWindowReset::resetDuringStaticnessSearchEmptiesTheModel()
{
    MainWindow window(nullptr, args());
    FramesModel *model = window.framesModel();
    model->setLoaded(true);
    for (const char *name : {"a", "a", "b", "c"})
        model->appendFrame({{"capFull", QString::fromLatin1(name)}});
    // Its results come through the event loop: the search is still running at the reset.
    model->searchStaticness(-1, -1);
    // Without a search in progress the checks after the reset would prove nothing.
    QCOMPARE(model->currentAction(), int(Ek::ActSearchStaticness));
    window.resetProject(1);
    QCOMPARE(model->currentAction(), int(Ek::ActNoAction));
    QCOMPARE(model->rowCount(), 0);
    // Nothing of the old search arrives later.
    QTest::qWait(50);
    QCOMPARE(model->rowCount(), 0);
}

void TstMainWindowReset::progressAndStops()
{
    MainWindow window(nullptr, args());
    QSignalSpy current(&window, &MainWindow::progressCurrentChanged);
    QSignalSpy total(&window, &MainWindow::progressTotalChanged);
    QSignalSpy action(&window, &MainWindow::progressActionChanged);
    window.increaseProgressCurrent(); // also with no total
    // The setters notify even when the value stays the same. The increase and this call give two
    // signals, though the value ends at 1.
    window.setProgressCurrent(1);
    window.setProgressTotal(0);
    window.setProgressAction(QString());
    QCOMPARE(current.count(), 2);
    QCOMPARE(window.progressCurrent(), 1);
    QCOMPARE(total.count(), 1);
    QCOMPARE(action.count(), 1);

    QCOMPARE(window.currentRobotJob(), int(Ek::NoJob));
    QSignalSpy job(&window, &MainWindow::currentRobotJobChanged);
    window.stopProgress();
    QCOMPARE(window.keepLoading(), false);
    // The job was NoJob before and after, yet stopProgress() still emits the change signal once.
    QCOMPARE(job.count(), 1);
    QCOMPARE(window.currentRobotJob(), int(Ek::NoJob));

    // stopProgress also stops the frames model's action.
    FramesModel *model = window.framesModel();
    model->setLoaded(true);
    for (int i = 0; i < 3; ++i)
        model->appendFrame({{"capFull", QStringLiteral("x")}});
    model->searchStaticness(-1, -1);
    window.stopProgress();
    // The search may take a few turns of the event loop to end, so this polls, whereas the reset
    // must have stopped it by the time it returns.
    QTRY_COMPARE(model->currentAction(), int(Ek::ActNoAction));
}

// The generated main() runs the private slots. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstMainWindowReset)
#include "tst_mainwindow_reset.moc"
