/*
 * Drives a real main window through batch jobs, picture and frame imports and the conversion of
 * legacy projects, then checks the window's state and the files on disk. The helpers write a small
 * project with real pictures into a temporary folder, and openProject() loads it into a new window
 * whose dialogs answer from queues filled by the test. Jobs run on after the call that starts
 * them, so tests check what changes at once, wait for the idle state, then check the results.
 * Settings and the temporary folder are renewed before each test and data row, so nothing carries
 * over between them.
 */
#include "frames/framesmodel.h"
#include "scripteddialogs.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "qmlwarnings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// QFile::open() does not create folders, so the parent path is made first. A failed QVERIFY here
// returns from this helper only: the test is marked failed, but its caller runs on. The file is
// flushed and closed when f goes out of scope.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The format follows the suffix of the path. n picks the fill hue in steps of 40 degrees, so 0 to
// 8 give different colours and 9 wraps round (360 % 360 = 0) to the colour of 0.
void writePicture(const QString &path, int n, QSize size = QSize(320, 280))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(n * 40 % 360, 200, 200));
    QVERIFY(img.save(path));
}

// A current project `name`.orvx in `dir` whose frames have real pictures f<i>.png (thumbnails t<i>.png).
QString makeProject(const QString &dir, const QString &name, int frames)
{
    const QString content = dir + "/" + name + "_files/";
    // Only the ref folders are made here. The cap folders appear with the first picture written,
    // so a project of 0 frames starts without them.
    QDir().mkpath(content + "ref/tmb");
    QByteArray xml = "<KelvoraProject>\n    <Version major=\"3\" minor=\"7\" bugfx=\"3\" devel=\"0\" mod=\"Pellar\"/>\n";
    for (int i = 0; i < frames; ++i) {
        const QByteArray n = QByteArray::number(i);
        xml += "    <Frame capFull=\"f" + n + ".png\" capTumb=\"t" + n
                + ".png\" refFull=\"\" refTumb=\"\" mirrored=\"0\" static=\"-1\"/>\n";
        writePicture(content + "cap/f" + n + ".png", i);
        writePicture(content + "cap/tmb/t" + n + ".png", i, QSize(88, 66));
    }
    xml += "</KelvoraProject>\n";
    writeFile(dir + "/" + name + ".orvx", xml);
    return dir + "/" + name + ".orvx";
}

// Joins the names in frame order, so that one comparison checks count, order and names together.
QString capNames(const FramesModel *m)
{
    QStringList names;
    for (const Frame &f : m->frames())
        names << f.capFull;
    return names.join(',');
}

} // namespace

// A macro and not a function, because the QTRY check leaves the function it stands in when it
// fails: this way the test itself ends. The enum is cast since QCOMPARE wants both sides of the
// same type.
#define WAIT_IDLE(w) QTRY_COMPARE_WITH_TIMEOUT((w).currentThreadOperation(), int(Ek::oNoOperation), 20000)
#define WAIT_NO_JOB(w) QTRY_COMPARE_WITH_TIMEOUT((w).currentRobotJob(), int(Ek::NoJob), 30000)

// The main window's control of batch jobs, picture and frame import and legacy conversion.
class TstMainWindowRobot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void refusals();
    void renderJob();
    void stopThenRestart();
    void stopProgressThenImport();
    void importPictures_data();
    void importPictures();
    void importFromTheProjectsOwnFolder();
    void legacyConversion_data();
    void legacyConversion();
    void frameImport();
    void frameImportRefusals();

private:
    std::unique_ptr<MainWindow> openProject(const QString &path);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    // Not owned: openProject() moves the object into the window and keeps this pointer for
    // queueing answers and reading the recorded calls. It refers to the window opened last and
    // must not be used after that window is gone.
    ScriptedDialogs *m_dialogs = nullptr;
};

// Runs once, before any window exists. The fixed probe result of 4 keeps the thread count
// independent of the machine running the tests.
void TstMainWindowRobot::initTestCase()
{
    Startup::registerQmlTypes();
    MainWindow::setThreadCountProbe([] { return 4; });
}

// Runs before each test function and each data row. Stored settings must go before a window is
// built, since importPictures() expects the first dialog to start in the project folder and not in
// a remembered one. Replacing m_dir also deletes the previous test's files.
void TstMainWindowRobot::init()
{
    failOnQmlWarnings();
    QSettings(vendorName, productEditionName).clear();
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->path();
}

// An empty path gives a window with no project. When loading takes over 20 seconds this only warns
// and still returns the window, so the failure shows up in the caller's own checks.
std::unique_ptr<MainWindow> TstMainWindowRobot::openProject(const QString &path)
{
    auto w = std::make_unique<MainWindow>(nullptr, QStringList{"kelvora"});
    auto dialogs = std::make_unique<ScriptedDialogs>();
    m_dialogs = dialogs.get();
    w->setDialogs(std::move(dialogs));
    if (!path.isEmpty()) {
        w->projectFileOpen(path);
        // Both conditions are needed: an idle window alone could also be one where no project was
        // loaded.
        if (!QTest::qWaitFor([&] { return w->currentThreadOperation() == Ek::oNoOperation && w->projectLoaded(); },
                             20000))
            qWarning("the project did not open");
        // The crop area equals the default size of writePicture(), 320 x 280.
        w->webcamGlobal()->setCropAreaW(320);
        w->webcamGlobal()->setCropAreaH(280);
        w->webcamGlobal()->setRenderTimecode(false);
    }
    return w;
}

void TstMainWindowRobot::refusals()
{
    auto w = openProject(QString());
    // An expected message must be announced before the call that logs it; the test also fails if
    // the message never comes.
    QTest::ignoreMessage(QtDebugMsg, "No project, cannot run robot");
    QVERIFY(!w->runOrvanRobot(Ek::RenderVideo));
    w->stopOrvanRobot(); // no job: nothing happens

    // The new window is fully built before the assignment destroys the old one, and m_dialogs
    // already points to the new window's dialogs.
    w = openProject(makeProject(m_root, "film", 2));
    QVERIFY(w->projectLoaded());
    QTest::ignoreMessage(QtDebugMsg, "runOrvanRobot: Unknown target");
    // The file exists, so the refusal comes from the target: a job adding thumbnails takes
    // captured or reference images, not both at once.
    QVERIFY(!w->runOrvanRobot(Ek::GenThumbnails, {m_root + "/film_files/cap/f0.png"}, Ek::CapturedAndReferenceImages));
    QVERIFY(!w->runOrvanRobot(Ek::SplitVideo));
    QCOMPARE(w->currentRobotJob(), int(Ek::NoJob));
}

void TstMainWindowRobot::renderJob()
{
    auto w = openProject(makeProject(m_root, "film", 3));
    WebcamGlobal *g = w->webcamGlobal();
    const QString file = m_root + "/film_files/video/videotest.avi";
    // A first render writes the file that the player then plays.
    QVERIFY(w->runOrvanRobot(Ek::RenderVideo));
    WAIT_NO_JOB(*w);
    QVERIFY(QFileInfo(file).size() > 0);
    g->setPlayerSource(file);
    g->setPlayerPlaying(true);
    // Created after the first render has ended, so it counts only the second job's changes: one to
    // RenderVideo and one back to NoJob.
    QSignalSpy jobs(w.get(), &MainWindow::currentRobotJobChanged);
    QVERIFY(w->runOrvanRobot(Ek::RenderVideo));
    QCOMPARE(w->currentRobotJob(), int(Ek::RenderVideo));
    // The player has let go of the file by the time the call returns, before the job is done
    // writing it again.
    QCOMPARE(g->playerSource(), QString());
    QCOMPARE(g->playerPlaying(), false);
    QCOMPARE(w->progressTotal(), 3);
    QCOMPARE(w->progressAction(), QString("Render video [ MPEG ]"));
    // No events are processed between the start of the job and this second request, which must be
    // refused without disturbing the running job.
    QTest::ignoreMessage(QtDebugMsg, "One Robot is already running");
    QVERIFY(!w->runOrvanRobot(Ek::ExportFrames));
    WAIT_NO_JOB(*w);
    QCOMPARE(jobs.count(), 2);
    QCOMPARE(g->lastRenderedPath(), file);
    QCOMPARE(w->robotErrorCount(), 0);
    QCOMPARE(w->progressTotal(), 0);
    QCOMPARE(w->progressCurrent(), 0);
    QCOMPARE(w->progressAction(), QString());
}

void TstMainWindowRobot::stopThenRestart()
{
    auto w = openProject(makeProject(m_root, "film", 12));
    WebcamGlobal *g = w->webcamGlobal();
    // A marker value: it stays until a render completes, which shows below whether the stopped job
    // still reported its result.
    g->setLastRenderedPath("earlier.avi");
    QVERIFY(w->runOrvanRobot(Ek::RenderVideo));
    // The QML's stop: the user is told, then the window is idle at once; the job ends after
    // its item in flight.
    w->stopOrvanRobot("1");
    QCOMPARE(w->currentRobotJob(), int(Ek::NoJob));
    QCOMPARE(w->progressTotal(), 0);
    QCOMPARE(w->robotErrorCount(), 1);
    QCOMPARE(w->errorString(), QString("Robot stopped"));
    // Started again at once: the stopped job is waited for and its late signals change nothing.
    QVERIFY(w->runOrvanRobot(Ek::RenderVideo));
    QCOMPARE(g->lastRenderedPath(), QString("earlier.avi"));
    QCOMPARE(w->robotErrorCount(), 1);
    WAIT_NO_JOB(*w);
    QCOMPARE(g->lastRenderedPath(), m_root + "/film_files/video/videotest.avi");
    // Still the single error from the stop: neither the restart nor the stopped job's end added
    // one, and the restart did not reset the count.
    QCOMPARE(w->robotErrorCount(), 1);
}

void TstMainWindowRobot::stopProgressThenImport()
{
    auto w = openProject(makeProject(m_root, "film", 1));
    FramesModel *m = w->framesModel();
    QStringList first;
    for (int i = 0; i < 6; ++i) {
        first << QString("%1/in/a%2.png").arg(m_root).arg(i);
        writePicture(first.last(), i);
    }
    QVERIFY(w->runOrvanRobot(Ek::GenThumbnails, first, Ek::CapturedImages));
    w->stopProgress();
    QCOMPARE(w->currentRobotJob(), int(Ek::NoJob));
    QCOMPARE(w->robotErrorCount(), 1); // "Robot stopped"
    // The job is already gone from the window's point of view, so a second stop is only logged and
    // the error count stays at 1.
    QTest::ignoreMessage(QtDebugMsg, "OrvanRobot cannot be stopped");
    w->stopOrvanRobot();
    const QString second = m_root + "/in/b.png";
    writePicture(second, 9);
    // The current frame is the one a single imported picture replaces, which is why the frame
    // count must stay the same.
    m->setCurrentIndex(0);
    const int before = m->framesCount();
    QVERIFY(w->runOrvanRobot(Ek::GenThumbnails, {second}, Ek::CapturedImages));
    WAIT_NO_JOB(*w);
    // The stopped job's item in flight applied nothing; the new job's one file replaced frame 0.
    QCOMPARE(m->framesCount(), before);
    QCOMPARE(w->robotErrorCount(), 1);
    QVERIFY(m->frames().at(0).capFull.startsWith("b_norm_"));
}

void TstMainWindowRobot::importPictures_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("mask");
    QTest::addColumn<QStringList>("chosen"); // names in the "in" folder
    QTest::addColumn<QString>("imported"); // base names of the new frames' pictures, in order

    const QStringList several{"take_3c.png", "take_1b.png"};
    QTest::newRow("several files, dialog order") << int(Ek::CapturedImages) << false << several << "take,take";
    QTest::newRow("one file") << int(Ek::CapturedImages) << false << QStringList({"take_10b.png"}) << "take";
    // Of the four files in the folder three end in "b". Choosing one of them as a mask brings in
    // three frames, not one.
    QTest::newRow("one file as mask") << int(Ek::CapturedImages) << true << QStringList({"take_10b.png"})
                                      << "take,take,take";
    QTest::newRow("reference") << int(Ek::ReferenceImages) << false << QStringList({"take_2b.png"}) << "take";
}

void TstMainWindowRobot::importPictures()
{
    QFETCH(int, target);
    QFETCH(bool, mask);
    QFETCH(QStringList, chosen);
    QFETCH(QString, imported);
    auto w = openProject(makeProject(m_root, "film", 0));
    const QString in = m_root + "/in";
    int n = 0;
    for (const char *name : {"take_1b.png", "take_2b.png", "take_10b.png", "take_3c.png"})
        writePicture(in + "/" + name, n++);
    QStringList paths;
    for (const QString &c : chosen)
        paths << in + "/" + c;
    // Answers are queued before the call because the dialog is asked for during importPictures()
    // itself.
    m_dialogs->fileListAnswers.enqueue(paths);
    w->importPictures(target, mask);
    WAIT_NO_JOB(*w);
    QCOMPARE(m_dialogs->calls.size(), 1);
    QCOMPARE(m_dialogs->calls.at(0).caption, QString("Select one or more files"));
    QCOMPARE(m_dialogs->calls.at(0).dir, w->projDirPath());
    QCOMPARE(m_dialogs->calls.at(0).filter, Ek::imagesFilter());
    // Captured and reference imports remember their last folder under separate keys.
    const QString key = target == Ek::ReferenceImages ? "lastrefimportimgdir" : "lastcapimportimgdir";
    QCOMPARE(w->settingsStore().value(key).toString(), in + "/");
    QStringList bases;
    // Reduces a stored name to its base: "take_3c_norm_..." becomes "take_3c" at the first cut and
    // "take" at the second.
    for (const Frame &f : w->framesModel()->frames())
        bases << (target == Ek::ReferenceImages ? f.refFull : f.capFull).section("_norm_", 0, 0).section('_', 0, 0);
    QCOMPARE(bases.join(','), imported);
    QCOMPARE(w->robotErrorCount(), 0);

    // The next dialog starts in the folder remembered for that kind of import.
    m_dialogs->fileListAnswers.enqueue({});
    QTest::ignoreMessage(QtDebugMsg, "importPictures: Empty files list");
    w->importPictures(target, mask);
    QCOMPARE(m_dialogs->calls.at(1).dir, in + "/");
}

// Pictures already in the project's pictures folder, one of them under a name with a control
// character (which the project file cannot hold): saved and opened again, each frame has its
// picture.
void TstMainWindowRobot::importFromTheProjectsOwnFolder()
{
    const QString path = makeProject(m_root, "film", 0);
    auto w = openProject(path);
    const QString cap = w->capFullDirPath();
    // The hex escape ends at "s", which is no hex digit, so the name holds the single character 1
    // between "own" and "shot".
    const QString odd = QString::fromUtf8("own\x01shot.png");
    writePicture(cap + odd, 1);
    writePicture(cap + "plain.png", 2);
    const QByteArray oddBytes = [&] {
        QFile f(cap + odd);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    m_dialogs->fileListAnswers.enqueue({cap + odd, cap + "plain.png"});
    w->importPictures(Ek::CapturedImages, false);
    WAIT_NO_JOB(*w);
    QCOMPARE(w->robotErrorCount(), 0);
    const QString copy = w->framesModel()->frames().at(0).capFull;
    QVERIFY2(copy.startsWith("ownshot_norm_") && copy.endsWith(".png"), qPrintable(copy));
    // A name the project file can hold is used as it is, with no copy made, while the odd one is
    // copied under a new name and its original left in place.
    QCOMPARE(w->framesModel()->frames().at(1).capFull, QString("plain.png"));
    QFile copied(cap + copy);
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), oddBytes);
    QVERIFY(QFile::exists(cap + odd));

    QVERIFY(w->saveProjectXmlFile(Ek::SaveProject));
    QCOMPARE(w->projectFileOpen(path), int(Ek::FileIsOk));
    // FileIsOk comes back before loading has finished, so the frames may be read only after this
    // wait.
    QTRY_VERIFY_WITH_TIMEOUT(w->projectLoaded() && w->currentThreadOperation() == Ek::oNoOperation, 20000);
    QCOMPARE(capNames(w->framesModel()), copy + ",plain.png");
    for (const Frame &f : w->framesModel()->frames()) {
        QVERIFY(!f.capFullMissing);
        QVERIFY(QFile::exists(w->capTumbDirPath() + f.capTumb));
    }
}

void TstMainWindowRobot::legacyConversion_data()
{
    QTest::addColumn<QStringList>("folders"); // picture folders made in the legacy content folder
    QTest::addColumn<QString>("frames"); // picture base names of the converted frames

    // The order is numeric: sorting the names as text would give 1,10,2.
    QTest::newRow("camera wins over web") << QStringList({"camera", "web"}) << "1,2,10";
    QTest::newRow("web only") << QStringList({"web"}) << "1,2,10";
}

void TstMainWindowRobot::legacyConversion()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, frames);
    const QString content = m_root + "/old_files/";
    for (const QString &folder : folders) {
        for (const char *name : {"10.jpg", "2.jpg", "1.jpg"})
            writePicture(content + folder + "/" + (folder == "web" && folders.size() > 1 ? "w" : "") + name, 1);
        // This file and the tiff below must be passed over: neither name appears in the expected
        // frames.
        writeFile(content + folder + "/skip.bmp", "BM");
        writePicture(content + folder + "/skip.tiff", 1);
    }
    writeFile(m_root + "/old.orv", "<Project><Version ver=\"2.5\"/></Project>");
    auto w = openProject(QString());
    // Opening a legacy file starts the conversion as a robot job, hence the wait for the job and
    // not just for an idle window.
    QCOMPARE(w->projectFileOpen(m_root + "/old.orv"), int(Ek::LegacyFile));
    WAIT_NO_JOB(*w);
    QStringList bases;
    for (const Frame &f : w->framesModel()->frames()) {
        bases << f.capFull.section("_norm_", 0, 0);
        QVERIFY(QFile::exists(content + "cap/" + f.capFull));
        QVERIFY(QFile::exists(content + "cap/tmb/" + f.capTumb));
    }
    QCOMPARE(bases.join(','), frames);
    QVERIFY(w->legacyProject());
    QVERIFY(w->projectLoaded());
    QVERIFY(!w->allowQuietExit()); // changed: the converted frames are in no file yet
    QCOMPARE(w->projPath(), m_root + "/old.orv");
}

void TstMainWindowRobot::frameImport()
{
    const QString target = makeProject(m_root, "film", 2);
    QDir().mkpath(m_root + "/other");
    const QString source = makeProject(m_root + "/other", "take", 3);
    const QByteArray ownPicture = [&] {
        QFile f(m_root + "/film_files/cap/f0.png");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    auto w = openProject(target);
    QCOMPARE(capNames(w->framesModel()), QString("f0.png,f1.png"));
    m_dialogs->fileAnswers.enqueue(source);
    QVERIFY(w->importFrames());
    WAIT_IDLE(*w);
    QTRY_VERIFY(w->projectLoaded());
    // The open project's own pictures of the same names stay; the copies get new names.
    QCOMPARE(capNames(w->framesModel()), QString("f0.png,f1.png,f0_1.png,f1_1.png,f2.png"));
    QFile own(m_root + "/film_files/cap/f0.png");
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), ownPicture);
    for (const Frame &f : w->framesModel()->frames()) {
        QVERIFY2(!f.capFullMissing, qPrintable(f.capFull));
        QVERIFY(QFile::exists(m_root + "/film_files/cap/tmb/" + f.capTumb));
    }
    // Thumbnails are renamed in the same way as their pictures.
    QCOMPARE(w->framesModel()->frames().at(2).capTumb, QString("t0_1.png"));
    QVERIFY(!w->allowQuietExit());
}

void TstMainWindowRobot::frameImportRefusals()
{
    const QString target = makeProject(m_root, "film", 2);
    const QString empty = makeProject(m_root + "/e", "none", 0);
    auto w = openProject(target);
    // Argument 1 of the signal is the kind of message and argument 2 its text.
    QSignalSpy messages(w.get(), &MainWindow::appendMessage);

    m_dialogs->fileAnswers.enqueue(target);
    QVERIFY(!w->importFrames());
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(1).toInt(), int(Ek::Error));
    QCOMPARE(messages.at(0).at(2).toString(), QString("Cannot import project to itself"));

    m_dialogs->fileAnswers.enqueue(empty);
    QVERIFY(!w->importFrames());
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.at(1).at(1).toInt(), int(Ek::Info));

    QVERIFY(!w->importFrames()); // the dialog cancelled
    // None of the three refused imports has touched the open project's frames.
    QCOMPARE(capNames(w->framesModel()), QString("f0.png,f1.png"));
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// below it, after the full declaration.
QTEST_MAIN(TstMainWindowRobot)
#include "tst_mainwindow_robot.moc"
