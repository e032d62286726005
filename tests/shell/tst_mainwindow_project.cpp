/*
 * Runs a MainWindow through opening, creating, saving, copying and cleaning up projects, and
 * judges the outcome by the files on disk, the window's state and the messages it emits. A typical
 * test lays out a project under m_root with makeProject, gets a window from makeWindow, queues the
 * answers of the coming dialogs in m_dialogs, then calls projectFileOpen or saveProjectXmlFile.
 * Those calls may return while a file operation is still running, so tests wait with WAIT_IDLE or
 * for projectLoaded before they look at the result or start the next step. Settings, the folder
 * and the write limit are shared between tests and are put back by init and cleanup.
 */
#include "frames/framesmodel.h"
#include "fulldisk.h"
#include "project/projectxml.h"
#include "scripteddialogs.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "qmlwarnings.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <QtTest>

#include <unistd.h>

namespace {

// The fixtures' files stand for a project made a while ago: a clean-up keeps what was written
// just before the project was saved.
void write(const QString &path, const QByteArray &data = "x")
{
    // Callers name files in subfolders that may not exist yet, such as cap/tiff, so the parent
    // path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
    // The bytes must reach the file before its time is set. Left in the buffer, they would be
    // written on close and bring the modification time back to now.
    f.flush();
    // A failing check in here leaves just this helper. The test is marked as failed but goes on
    // running.
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

// A file that can't be opened gives the text "<missing>", so a comparison tells it from a file
// that exists and is empty.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Lists the files below a folder as one comma-separated string of relative paths. Folders
// themselves, hidden files and file contents don't show in it, so a test that cares about contents
// reads the file as well.
QString tree(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    // The iterator promises no order. Sorting makes two listings of the same files equal as
    // strings.
    files.sort();
    return files.join(',');
}

// A thumbnail the timeline can show: a small JPEG of a grey that tells the frames apart.
QByteArray thumbnail(int n)
{
    QImage image(88, 66, QImage::Format_RGB32);
    // The grey value is n * 37 modulo 256: frame 1 gets 37, frame 9 gets 77 (333 - 256), frame 12
    // gets 188 (444 - 256). As 37 and 256 share no factor, a grey comes back only after 256
    // frames.
    image.fill(QColor::fromHsv(0, 0, n * 37 % 256));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return data;
}

// A project file `name`.orvx in `dir` with `frames` frames whose pictures exist (f<i>.jpg holding
// "F<i>", and the thumbnail t<i>.jpg), except those listed in `missing`.
QString makeProject(const QString &dir, const QString &name, int frames, const QList<int> &missing = {},
                    const QByteArray &settings = "<FrameSettings gridOn=\"1\" gridHStep=\"13\"/>")
{
    // The content folder follows the window's naming rule: "A.orvx" in a folder has its pictures
    // in "A_files" next to it. A fixture under another name would open with its pictures missing.
    const QString content = dir + "/" + name + "_files/";
    QDir().mkpath(content + "cap/tmb");
    QDir().mkpath(content + "ref/tmb");
    QByteArray xml = "<KelvoraProject>\n    <Version major=\"3\" minor=\"7\" bugfx=\"3\" devel=\"0\" mod=\"Pellar\"/>\n    "
            + settings + "\n";
    for (int i = 0; i < frames; ++i) {
        // Frame names are bare file names without a folder. Full pictures are looked up in cap/
        // and thumbnails in cap/tmb/.
        const QByteArray n = QByteArray::number(i);
        xml += "    <Frame capFull=\"f" + n + ".jpg\" capTumb=\"t" + n
                + ".jpg\" refFull=\"\" refTumb=\"\" mirrored=\"0\" static=\"-1\"/>\n";
        // The XML element is written in either case. A frame in `missing` is therefore named by
        // the project while both of its files are absent, which is what the tests for lost
        // pictures need.
        if (!missing.contains(i)) {
            write(content + "cap/f" + n + ".jpg", "F" + n);
            write(content + "cap/tmb/t" + n + ".jpg", thumbnail(i));
        }
    }
    xml += "</KelvoraProject>\n";
    const QString path = dir + "/" + name + ".orvx";
    // Written last and through write(), so the project file too looks an hour old. Tests compare
    // the returned path with projPath().
    write(path, xml);
    return path;
}

// Joins the picture names in frame order. A frame without a picture shows as "-", so it keeps its
// place: three frames with an empty middle one give "f0.jpg,-,f2.jpg".
QString capNames(const FramesModel *m)
{
    QStringList names;
    for (const Frame &f : m->frames())
        names << (f.capFull.isEmpty() ? QStringLiteral("-") : f.capFull);
    return names.join(',');
}

} // namespace

// Waits until no file operation runs.
#define WAIT_IDLE(w) QTRY_COMPARE_WITH_TIMEOUT((w).currentThreadOperation(), int(Ek::oNoOperation), 20000)

// The test object run by Qt Test. A slot ending in _data fills the table for the slot of the same
// name, which then runs once for each row, with init before and cleanup after every run.
class TstMainWindowProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void folderSetUp();
    void folderSetUpWithoutProject();
    void openResults_data();
    void openResults();
    void brokenFileLeavesNoEarlierFrames();
    void openAppendsFramesInOrder();
    void openWithoutFrames();
    void missingPicturesKeepTheirNames();
    void stopDuringLoading();
    void newProject();
    void saveAsChain();
    void saveAsOntoItselfKeepsEveryPicture_data();
    void saveAsOntoItselfKeepsEveryPicture();
    void saveAsInsideContentFolderRefused();
    void shortenedNameAsksBeforeReplacing();
    void saveAndCleanup();
    void cleanupWithoutFramesRemovesNothing();
    void cleanupKeepsWhatUndoBringsBack_data();
    void cleanupKeepsWhatUndoBringsBack();
    void savingWhileLoadingIsRefused();
    void openingWhileLoadingIsRefused();
    void failedWriteKeepsOldFileAndChangedMark();
    void saveAsWithFailedCopiesStaysChanged_data();
    void saveAsWithFailedCopiesStaysChanged();
    void saveAsPassesOverWhatNoFrameNeeds_data();
    void saveAsPassesOverWhatNoFrameNeeds();
    void everyProjectWriterOnAFullDisk_data();
    void everyProjectWriterOnAFullDisk();
    void incompleteSaveAsGoesOnWithTheOriginal_data();
    void incompleteSaveAsGoesOnWithTheOriginal();
    void saveLeavesThePendingActionToTheQuestion();
    void commandLineOpensProject_data();
    void commandLineOpensProject();
    void russianMessages();
    void charactersXmlCannotHold_data();
    void charactersXmlCannotHold();
    void savesWaitForTheRunningOperation_data();
    void savesWaitForTheRunningOperation();
    void newProjectThatCannotBeWritten_data();
    void newProjectThatCannotBeWritten();
    void cleanupLeavesLinksAlone_data();
    void cleanupLeavesLinksAlone();
    void deleteFileStaysInTheProject();

private:
    // Gives the caller a window whose dialogs are scripted and points m_dialogs at them. The test
    // owns the window, and its end of scope also ends the dialogs.
    std::unique_ptr<MainWindow> makeWindow(const QStringList &args = {"kelvora"});

    // Held by pointer so that init can replace it: assigning a new folder deletes the former one
    // with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of m_dir without a trailing slash, so paths are built as m_root + "/...".
    QString m_root;
    // Not owned: the ScriptedDialogs belong to the window they were moved into. Valid only while
    // that window lives.
    ScriptedDialogs *m_dialogs = nullptr;
    // Stands for the user's home folder during the whole run, so the real home folder isn't
    // written to.
    QTemporaryDir m_home;
};

void TstMainWindowProject::initTestCase()
{
    // QML types have to be registered before a window loads QML that uses them, hence once here,
    // ahead of the first test.
    Startup::registerQmlTypes();
    // The folder set-up without a project works in the home folder.
    qputenv("HOME", m_home.path().toLocal8Bit());
    // A fixed answer of four keeps the thread count, and with it the tests' course, independent of
    // the machine.
    MainWindow::setThreadCountProbe([] { return 4; });
}

void TstMainWindowProject::init()
{
    failOnQmlWarnings();
    // Settings outlive a window. Without clearing them, a value such as lastprojdirpath would pass
    // from one test to the next.
    QSettings(vendorName, productEditionName).clear();
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->path();
}

void TstMainWindowProject::cleanup()
{
    // Put back here and not at the end of the tests that set it, because a failed check returns
    // from a test early. A limit left in place would make later tests fail to save.
    ProjectXml::setWriteLimitForTests(-1);
    // The window was a local of the test and is gone by now, and its dialogs with it, so the
    // pointer must not be kept.
    m_dialogs = nullptr;
}

std::unique_ptr<MainWindow> TstMainWindowProject::makeWindow(const QStringList &args)
{
    auto w = std::make_unique<MainWindow>(nullptr, QStringList{"kelvora"});
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The plain pointer is taken before the move, which leaves the local unique_ptr empty.
    m_dialogs = dialogs.get();
    w->setDialogs(std::move(dialogs));
    if (args.size() > 1) {
        // Construct again with the argument, now that the dialogs are scripted.
        w.reset();
        w = std::make_unique<MainWindow>(nullptr, args);
    }
    return w;
}

void TstMainWindowProject::folderSetUp()
{
    auto w = makeWindow();
    // A name with two dots, to show where the project name ends: at the first dot, so
    // "take.one.orvx" becomes project "take" with the folder "take_files".
    const QString file = m_root + "/take.one.orvx";
    w->setProjectPathsForTest(file, QString());
    QSignalSpy name(w.get(), &MainWindow::projNameChanged);
    QSignalSpy dir(w.get(), &MainWindow::projDirPathChanged);
    QSignalSpy cap(w.get(), &MainWindow::capFullDirPathChanged);
    QSignalSpy content(w.get(), &MainWindow::projContntDirPathChanged);
    // With false, the name and the project folder are announced but the content and picture
    // folders are not, although their paths already have their new values below. The call with
    // true at the end announces those two as well.
    QVERIFY(w->setProjectDirPath(false));
    QCOMPARE(name.count(), 1);
    QCOMPARE(dir.count(), 1);
    QCOMPARE(cap.count(), 0);
    QCOMPARE(content.count(), 0);
    QCOMPARE(w->projName(), QStringLiteral("take"));
    QCOMPARE(w->projContntDirPath(), m_root + "/take_files/");
    QCOMPARE(w->capTumbDirPath(), m_root + "/take_files/cap/tmb/");
    QCOMPARE(w->tmpDirPath(), m_root + "/take_files/tmp/");
    // Opening a path creates these subfolders at once. The TIFF folder is not among them, as the
    // next check states.
    for (const char *sub : {"tmp", "cap/tmb", "ref/tmb", "video"})
        QVERIFY(QFileInfo(m_root + "/take_files/" + sub).isDir());
    QVERIFY(!QFileInfo::exists(m_root + "/take_files/cap/tiff"));
    // The folder is remembered with its closing slash, like the other directory paths of the
    // window.
    QCOMPARE(w->settingsStore().value("lastprojdirpath").toString(), m_root + "/");
    QCOMPARE(w->framesModel()->folderMap().value("refTumb").toString(), m_root + "/take_files/ref/tmb/");
    QVERIFY(w->title().contains(file));

    QVERIFY(w->setProjectDirPath(true));
    QCOMPARE(cap.count(), 1);
    QCOMPARE(content.count(), 1);
}

void TstMainWindowProject::folderSetUpWithoutProject()
{
    auto w = makeWindow();
    // With no project path the window falls back to the home folder. That is no choice of the
    // user's, so the last project folder remembered earlier must stay as it was.
    w->settingsStore().setValue("lastprojdirpath", "/kept/");
    w->setProjectPathsForTest(QString(), QString());
    w->setProjectDirPath(true);
    QCOMPARE(w->projDirPath(), QDir::homePath() + "/");
    QCOMPARE(w->settingsStore().value("lastprojdirpath").toString(), QStringLiteral("/kept/"));
}

void TstMainWindowProject::openResults_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message"); // part of the last error string
    // The file can be read here, so the cancelled result comes from the unsaved changes alone,
    // before its content matters.
    QTest::newRow("deferred when unsaved") << "a.orvx" << QByteArray("<KelvoraProject/>") << true
                                           << int(Ek::FileSelectionCanceled) << "";
    // An empty file name tells the test to create nothing and to open "gone.orvx". As the content
    // folder is absent too, the last error speaks of the folder, not of the file.
    QTest::newRow("missing file") << "" << QByteArray() << false << int(Ek::FileDoesntExists)
                                  << "Project folder";
    // The root tag is the one makeProject writes, but the major version is 2 instead of 3. The row
    // expects it to be turned down as not being a project at all.
    QTest::newRow("not a project") << "b.orvx" << QByteArray("<KelvoraProject><Version major=\"2\"/></KelvoraProject>")
                                   << false << int(Ek::NotKelvoraFile) << "Unrecognized root tag name";
    // The document ends with its root element open. The expected text is just the part before the
    // column number, so the row doesn't depend on the exact position.
    QTest::newRow("parse error") << "c.orvx" << QByteArray("<KelvoraProject>\n<Version major=\"3\">\n")
                                 << false << int(Ek::FileXMLunparseble) << ", column ";
    // A file of zero bytes counts as unparsable, not as a project without frames.
    QTest::newRow("empty file") << "d.orvx" << QByteArray("") << false << int(Ek::FileXMLunparseble) << ", column ";
    QTest::newRow("legacy") << "e.orv" << QByteArray("<Project><Version ver=\"2.5\"/></Project>") << false
                            << int(Ek::LegacyFile) << "Legacy version (2.5). Converting...";
}

void TstMainWindowProject::openResults()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, xml);
    QFETCH(bool, unsaved);
    QFETCH(int, result);
    QFETCH(QString, message);
    auto w = makeWindow();
    const QString path = m_root + "/" + (file.isEmpty() ? QStringLiteral("gone.orvx") : file);
    if (!file.isEmpty()) {
        write(path, xml);
        // The content folder is made for the rows that have a file, so a missing folder can't add
        // an error of its own to the one under test.
        QDir().mkpath(m_root + "/" + QFileInfo(path).completeBaseName() + "_files");
    }
    // Refusing a quiet exit is what marks the window as holding unsaved changes for this check.
    if (unsaved)
        w->setAllowQuietExit(false);
    QSignalSpy confirm(w.get(), &MainWindow::confirmClose);
    QCOMPARE(w->projectFileOpen(path), result);
    QVERIFY(!w->projectLoaded());
    if (unsaved) {
        // The open is put off, not dropped: the window asks once and keeps the action and the path
        // for when the answer comes. Nothing counts as an error.
        QCOMPARE(confirm.count(), 1);
        QCOMPARE(w->webcamGlobal()->afterConfirmAction(), int(Ek::OpenProjectAfterConfirm));
        QCOMPARE(w->webcamGlobal()->openProjectAfterConfirmPath(), path);
        QCOMPARE(w->robotErrorCount(), 0);
        return;
    }
    // The errors stay listed in the loading dialog, also after the reset closed the progress.
    QVERIFY2(w->errorString().contains(message), qPrintable(w->errorString()));
    QVERIFY(w->robotErrorCount() >= 1);
    // A legacy file stays open for its conversion (here without picture folders: nothing to import).
    QCOMPARE(w->projPath(), result == Ek::LegacyFile ? path : QString());
    QCOMPARE(w->legacyProject(), result == Ek::LegacyFile);
    if (result == Ek::FileDoesntExists) {
        QCOMPARE(w->progressTotal(), 100);
        QCOMPARE(w->robotErrorCount(), 4); // three for the file, one for its folder
    }
}

void TstMainWindowProject::brokenFileLeavesNoEarlierFrames()
{
    auto w = makeWindow();
    // Three good frames are loaded first. The wait matters, because an open during a running load
    // would be refused and the broken file never read.
    QCOMPARE(w->projectFileOpen(makeProject(m_root, "good", 3)), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    QCOMPARE(w->framesModel()->framesCount(), 3);
    const QString broken = m_root + "/broken.orvx";
    // The text breaks off inside a tag. The content folder is made as well, so parsing is the one
    // thing that can fail.
    write(broken, "<KelvoraProject><Frame");
    QDir().mkpath(m_root + "/broken_files");
    QCOMPARE(w->projectFileOpen(broken), int(Ek::FileXMLunparseble));
    // The failed open leaves an empty window: neither the three earlier frames nor the broken
    // file's path or title may remain, or a later save could mix the two projects.
    QCOMPARE(w->framesModel()->framesCount(), 0);
    QCOMPARE(w->projPath(), QString());
    QVERIFY(!w->title().contains("broken"));
}

void TstMainWindowProject::openAppendsFramesInOrder()
{
    auto w = makeWindow();
    const int n = 600; // more than two read batches
    // The two frames without files lie far apart, so they are met in different read batches.
    const QString path = makeProject(m_root, "long", n, {1, 300});
    FramesModel *model = w->framesModel();
    int offThread = 0;
    // Counts model signals that arrive outside the GUI thread. Views handle these signals
    // directly, so frames that are read on a worker thread must still enter the model on the GUI
    // thread.
    const auto check = [&] {
        if (QThread::currentThread() != qApp->thread())
            ++offThread;
    };
    // A direct connection runs the lambda in the thread that emits. With the default kind, a
    // signal from a worker would be queued to the GUI thread and the count would stay at zero.
    connect(model, &QAbstractItemModel::rowsInserted, this, check, Qt::DirectConnection);
    connect(model, &QAbstractItemModel::dataChanged, this, check, Qt::DirectConnection);
    connect(model, &FramesModel::countChanged, this, check, Qt::DirectConnection);
    QSignalSpy steps(w.get(), &MainWindow::progressCurrentChanged);
    QSignalSpy messages(w.get(), &MainWindow::appendMessage);
    QSignalSpy connectModel(w.get(), &MainWindow::connectModel);

    // FileIsOk means that the file was parsed and loading has begun. The operation and its
    // progress total are therefore checked before the event loop runs again.
    QCOMPARE(w->projectFileOpen(path), int(Ek::FileIsOk));
    QCOMPARE(w->currentThreadOperation(), int(Ek::oAddFrames));
    QCOMPARE(w->progressTotal(), n);
    QCOMPARE(w->progressAction(), QStringLiteral("Loading project"));
    QTRY_VERIFY_WITH_TIMEOUT(w->projectLoaded(), 20000);
    QCOMPARE(w->currentThreadOperation(), int(Ek::oNoOperation));
    QCOMPARE(model->framesCount(), n);
    QCOMPARE(offThread, 0);
    // At least one progress step is expected for each of the 600 frames. A lower count would mean
    // that frames were added without the progress moving.
    QVERIFY(steps.count() >= n);
    QCOMPARE(connectModel.count(), 1);
    QCOMPARE(w->progressTotal(), 0);

    // The names are compared in full, so batches that finish out of turn would show as a wrong
    // order even when the count is right.
    QStringList expected;
    for (int i = 0; i < n; ++i)
        expected << QStringLiteral("f%1.jpg").arg(i);
    QCOMPARE(capNames(model), expected.join(','));
    // Looking at frames 0 to 2 is enough to see that the mark sits on frame 1 and not on its
    // neighbours.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(model->frames().at(i).capFullMissing, i == 1);
    QCOMPARE(messages.count(), 4); // picture and thumbnail of two frames
    QCOMPARE(messages.at(0).at(1).toInt(), int(Ek::Warning));
    QVERIFY(messages.at(0).at(2).toString().startsWith("Image file doesn't exist at " + m_root + "/long_files/cap/"));
    // The settings of the file are on the new shared state object.
    QVERIFY(w->webcamGlobal()->gridOn());
    QCOMPARE(w->webcamGlobal()->gridHStep(), 13);
}

void TstMainWindowProject::openWithoutFrames()
{
    auto w = makeWindow();
    QSignalSpy operation(w.get(), &MainWindow::currentThreadOperationChanged);
    // With no frames to add, no file operation starts, so the project is loaded as soon as the
    // call returns and no wait is needed.
    QCOMPARE(w->projectFileOpen(makeProject(m_root, "empty", 0)), int(Ek::FileIsOk));
    QVERIFY(w->projectLoaded());
    QCOMPARE(operation.count(), 0);
    QCOMPARE(w->progressTotal(), 0);
}

// Frame 1 lost its picture and thumbnail, frame 2 its picture only (a drive not mounted, a file
// moved away): saved and cleaned up meanwhile, the project still names them when they are back.
void TstMainWindowProject::missingPicturesKeepTheirNames()
{
    const QString path = makeProject(m_root, "gone", 3, {1});
    const QString cap = m_root + "/gone_files/cap/";
    // Read before the file is moved away, to prove at the end that the very same picture is back
    // in use.
    const QByteArray picture2 = read(cap + "f2.jpg");
    QVERIFY(QFile::rename(cap + "f2.jpg", m_root + "/f2.jpg"));
    auto w = makeWindow();
    QCOMPARE(w->projectFileOpen(path), int(Ek::FileIsOk));
    QTRY_VERIFY_WITH_TIMEOUT(w->projectLoaded(), 20000);
    // Writes each frame as picture/thumbnail, followed by " missing" if the picture wasn't found.
    // One string thus covers both names and the mark.
    const auto marks = [&] {
        QStringList list;
        for (const Frame &f : w->framesModel()->frames())
            list << f.capFull + "/" + f.capTumb + (f.capFullMissing ? " missing" : "");
        return list.join(',');
    };
    const QString named = "f0.jpg/t0.jpg,f1.jpg/t1.jpg missing,f2.jpg/t2.jpg missing";
    QCOMPARE(marks(), named);

    // The project needs a change, so that the saves below have something new to write while the
    // pictures are away.
    w->webcamGlobal()->setMovieTitle("changed");
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProject));
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAndCleanup));
    WAIT_IDLE(*w);
    QCOMPARE(marks(), named);
    const QByteArray written = read(path);
    // The names are searched with their quotes, so a match is a whole attribute value and not part
    // of a longer name.
    for (const char *name : {"f1.jpg", "t1.jpg", "f2.jpg", "t2.jpg"})
        QVERIFY2(written.contains(QByteArray("\"") + name + "\""), name);

    write(cap + "f1.jpg", "F1");
    write(cap + "tmb/t1.jpg", thumbnail(1));
    QVERIFY(QFile::rename(m_root + "/f2.jpg", cap + "f2.jpg"));
    // The saves above left no unsaved changes. Otherwise this second open would wait for the
    // user's confirmation instead of reading the file.
    QCOMPARE(w->projectFileOpen(path), int(Ek::FileIsOk));
    QTRY_VERIFY_WITH_TIMEOUT(w->projectLoaded(), 20000);
    QCOMPARE(marks(), "f0.jpg/t0.jpg,f1.jpg/t1.jpg,f2.jpg/t2.jpg");
    QCOMPARE(read(cap + "f2.jpg"), picture2);
}

void TstMainWindowProject::stopDuringLoading()
{
    auto w = makeWindow();
    const QString path = makeProject(m_root, "ten", 10);
    // Stopping from within the model's own signal places the stop after the third of ten frames on
    // every run, whatever the speed of the machine.
    connect(w->framesModel(), &QAbstractItemModel::rowsInserted, this, [&] {
        if (w->framesModel()->framesCount() == 3)
            w->stopLoadingProject();
    });
    QCOMPARE(w->projectFileOpen(path), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    // A stopped load leaves no half project: the three frames already added are dropped and the
    // path is cleared, so a later save can't write a shortened list over the file.
    QCOMPARE(w->framesModel()->framesCount(), 0);
    QVERIFY(!w->projectLoaded());
    QCOMPARE(w->projPath(), QString());
}

void TstMainWindowProject::newProject()
{
    auto w = makeWindow();
    // The answer has no project extension and a dot in its name. It is cut at the first dot and
    // then given the extension: "take.one" becomes "take.orvx".
    m_dialogs->fileAnswers.enqueue(m_root + "/take.one");
    QVERIFY(w->saveProjectXmlFile(Ek::NewProject));
    QCOMPARE(m_dialogs->calls.last().caption, QStringLiteral("Create New Project..."));
    QCOMPARE(w->projPath(), m_root + "/take.orvx");
    QVERIFY(w->projectLoaded());
    QVERIFY(QFileInfo(m_root + "/take_files/cap/tmb").isDir());
    QDomDocument doc;
    QVERIFY(doc.setContent(read(m_root + "/take.orvx")));
    // A new project's file holds five elements directly below its root. An element added to or
    // taken from the format changes this number.
    QCOMPARE(doc.documentElement().childNodes().count(), 5);

    // A new project while the current one has unsaved changes waits for the confirmation.
    w->projectChanged();
    QSignalSpy confirm(w.get(), &MainWindow::confirmClose);
    QVERIFY(!w->saveProjectXmlFile(Ek::NewProject));
    QCOMPARE(confirm.count(), 1);
    QCOMPARE(w->webcamGlobal()->afterConfirmAction(), int(Ek::CreateProjectAfterConfirm));
}

void TstMainWindowProject::saveAsChain()
{
    auto w = makeWindow();
    const QString a = makeProject(m_root, "A", 3);
    // The fixture mixes a picture that no frame names with files of other kinds. The listing after
    // the copy shows which of them travel along: the TIFF of f0, the video and the exposure sheet
    // do, unused.jpg does not.
    write(m_root + "/A_files/cap/unused.jpg");
    write(m_root + "/A_files/cap/tiff/f0.tiff", "TIFF");
    write(m_root + "/A_files/video/movie.avi", "V");
    write(m_root + "/A_files/tmp/expolist.html", "H");
    const QString before = tree(m_root + "/A_files");
    QCOMPARE(w->projectFileOpen(a), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    w->projectChanged();
    QVERIFY(w->webcamGlobal()->projectChanged());

    // The target folder must exist beforehand. The window creates the content folder of the copy,
    // B_files, inside it.
    QDir().mkpath(m_root + "/other");
    m_dialogs->fileAnswers.enqueue(m_root + "/other/B.orvx");
    // True means that the new project file is written and the copying has started. The pictures
    // are complete only when the operation has ended.
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAs));
    QCOMPARE(m_dialogs->calls.last().caption, QStringLiteral("Save Project..."));
    QCOMPARE(w->currentThreadOperation(), int(Ek::oCopyFramesOnSaveAs));
    WAIT_IDLE(*w);
    QVERIFY(!w->webcamGlobal()->projectChanged());
    QVERIFY(w->allowQuietExit());
    QCOMPARE(w->projPath(), m_root + "/other/B.orvx");
    QCOMPARE(tree(m_root + "/other/B_files"),
             QStringLiteral("cap/f0.jpg,cap/f1.jpg,cap/f2.jpg,cap/tiff/f0.tiff,cap/tmb/t0.jpg,cap/tmb/t1.jpg,"
                            "cap/tmb/t2.jpg,tmp/expolist.html,video/movie.avi"));
    QCOMPARE(read(m_root + "/other/B_files/cap/f2.jpg"), QByteArray("F2"));
    // The source must be as it was, including unused.jpg: Save As leaves that file out of the copy
    // but never removes it from the original.
    QCOMPARE(tree(m_root + "/A_files"), before);
    QDomDocument doc;
    QVERIFY(doc.setContent(read(m_root + "/other/B.orvx")));
    QCOMPARE(ProjectXml::frameAttributes(doc.documentElement()).size(), 3);
}

void TstMainWindowProject::saveAsOntoItselfKeepsEveryPicture_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("same file") << "A.orvx";
    // "A.copy.orvx" is cut at the first dot and becomes "A.orvx", so this row reaches the open
    // project by a different name.
    QTest::newRow("same name with a dot") << "A.copy.orvx";
}

void TstMainWindowProject::saveAsOntoItselfKeepsEveryPicture()
{
    QFETCH(QString, answer);
    auto w = makeWindow();
    const QString a = makeProject(m_root, "A", 3);
    // A Save As to another place would leave this file behind. When source and target are the same
    // folder, leaving it out must not turn into deleting it.
    write(m_root + "/A_files/cap/unused.jpg", "U");
    const QString before = tree(m_root + "/A_files");
    QCOMPARE(w->projectFileOpen(a), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    w->projectChanged();
    m_dialogs->fileAnswers.enqueue(m_root + "/" + answer);
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAs));
    WAIT_IDLE(*w);
    QCOMPARE(tree(m_root + "/A_files"), before);
    // The listing shows names only. Reading one picture shows that it wasn't emptied by being
    // copied onto itself.
    QCOMPARE(read(m_root + "/A_files/cap/f1.jpg"), QByteArray("F1"));
    QVERIFY(!w->webcamGlobal()->projectChanged());
    // No question: the file is the project's own.
    QCOMPARE(m_dialogs->calls.last().kind, ScriptedDialogs::SaveFile);
}

void TstMainWindowProject::saveAsInsideContentFolderRefused()
{
    auto w = makeWindow();
    QCOMPARE(w->projectFileOpen(makeProject(m_root, "A", 2)), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    const QString before = tree(m_root + "/A_files");
    // With this answer the copy's folder would be A_files/cap/B_files, inside the tree that is
    // being copied. The save is refused with one message, and nothing on disk or in the window
    // changes.
    m_dialogs->fileAnswers.enqueue(m_root + "/A_files/cap/B.orvx");
    QSignalSpy messages(w.get(), &MainWindow::appendMessage);
    QVERIFY(!w->saveProjectXmlFile(Ek::SaveProjectAs));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(w->projPath(), m_root + "/A.orvx");
    QCOMPARE(tree(m_root + "/A_files"), before);
}

void TstMainWindowProject::shortenedNameAsksBeforeReplacing()
{
    auto w = makeWindow();
    const QString c = makeProject(m_root, "C", 1);
    const QByteArray cText = read(c);
    QCOMPARE(w->projectFileOpen(makeProject(m_root, "A", 2)), int(Ek::FileIsOk));
    WAIT_IDLE(*w);

    // The typed name doesn't exist, so a file dialog has no cause to ask about it. Cut at the
    // first dot it is C.orvx, which does exist, so the window has to ask for itself and name the
    // file it would really replace.
    m_dialogs->fileAnswers.enqueue(m_root + "/C.take2.orvx");
    m_dialogs->messageAnswers.enqueue(QMessageBox::No);
    // Answering No gives up the whole save: C keeps its text and the window stays with A.
    QVERIFY(!w->saveProjectXmlFile(Ek::SaveProjectAs));
    QCOMPARE(m_dialogs->calls.last().kind, ScriptedDialogs::Message);
    QVERIFY(m_dialogs->calls.last().text.contains(m_root + "/C.orvx"));
    QCOMPARE(read(c), cText);
    QCOMPARE(w->projPath(), m_root + "/A.orvx");

    m_dialogs->fileAnswers.enqueue(m_root + "/C.take2.orvx");
    m_dialogs->messageAnswers.enqueue(QMessageBox::Yes);
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAs));
    WAIT_IDLE(*w);
    QCOMPARE(w->projPath(), c);
    QVERIFY(read(c) != cText);
}

void TstMainWindowProject::saveAndCleanup()
{
    auto w = makeWindow();
    const QString a = makeProject(m_root, "A", 2);
    // All extra files are an hour old, so none is spared for being recent. Besides the used
    // pictures, f0.tiff stays because frame 0 uses f0.jpg, and keep.webp stays in the thumbnail
    // folder. The unused JPEGs, old.tiff, the reference picture and the camera folder's file go.
    write(m_root + "/A_files/cap/unused.jpg");
    write(m_root + "/A_files/cap/tiff/f0.tiff");
    write(m_root + "/A_files/cap/tiff/old.tiff");
    write(m_root + "/A_files/cap/tmb/unused.jpg");
    write(m_root + "/A_files/cap/tmb/keep.webp");
    write(m_root + "/A_files/ref/r.png");
    write(m_root + "/A_files/camera/x.jpg");
    QCOMPARE(w->projectFileOpen(a), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    w->projectChanged();
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAndCleanup));
    WAIT_IDLE(*w);
    QCOMPARE(tree(m_root + "/A_files"),
             QStringLiteral("cap/f0.jpg,cap/f1.jpg,cap/tiff/f0.tiff,cap/tmb/keep.webp,cap/tmb/t0.jpg,cap/tmb/t1.jpg"));
    QVERIFY(!w->webcamGlobal()->projectChanged());
}

void TstMainWindowProject::cleanupWithoutFramesRemovesNothing()
{
    auto w = makeWindow();
    const QString a = makeProject(m_root, "A", 0);
    // With no frames, every picture looks unused. The clean-up must take that as a reason to
    // remove nothing, or one save of an emptied project would wipe its folders.
    write(m_root + "/A_files/cap/stray.jpg");
    write(m_root + "/A_files/cap/tmb/stray.jpg");
    write(m_root + "/A_files/camera/x.jpg");
    const QString before = tree(m_root + "/A_files");
    QCOMPARE(w->projectFileOpen(a), int(Ek::FileIsOk));
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAndCleanup));
    WAIT_IDLE(*w);
    QCOMPARE(tree(m_root + "/A_files"), before);
}

void TstMainWindowProject::cleanupKeepsWhatUndoBringsBack_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("redo"); // undone before the clean-up, redone after it
    QTest::newRow("Clear > Captured, undo") << "clear" << false;
    QTest::newRow("replace capture, undo") << "replace" << false;
    // Here the new picture is the one at risk: once the edit is undone, no frame names new.jpg and
    // only the redo step still does.
    QTest::newRow("replace capture undone, redo") << "replace" << true;
}

// The clean-up runs between an edit that drops frame 1's picture and the undo (or redo) that
// brings it back: the pictures are still there, and the file saved then names existing ones.
void TstMainWindowProject::cleanupKeepsWhatUndoBringsBack()
{
    QFETCH(QString, edit);
    QFETCH(bool, redo);
    const QString path = makeProject(m_root, "A", 3);
    auto w = makeWindow();
    QCOMPARE(w->projectFileOpen(path), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    FramesModel *model = w->framesModel();
    if (edit == "clear") {
        model->switchSelectionOnSingleFrame(1);
        model->cleanSelectedCapFrames();
        QTRY_VERIFY_WITH_TIMEOUT(!model->threading(), 10000);
    } else {
        // Written through write(), so the new files look an hour old. If they survive the
        // clean-up, it is because the edit history names them and not because they are recent.
        write(w->capFullDirPath() + "new.jpg", "N");
        write(w->capTumbDirPath() + "new_t.jpg", thumbnail(9));
        model->modifyFrame({{"capFull", "new.jpg"}, {"capTumb", "new_t.jpg"}, {"static", -1}}, 1);
        // The new picture starts the staticness search, during which undo waits.
        QTRY_VERIFY_WITH_TIMEOUT(!model->threading(), 10000);
        if (redo) {
            // The save comes first so that the file on disk names new.jpg while the model, after
            // the undo, is back at f1.jpg.
            QVERIFY(w->saveProjectXmlFile(Ek::SaveProject));
            model->undo();
        }
    }
    // States which picture the frame has when the clean-up starts: none after the clear, f1.jpg
    // after the undone replacement, new.jpg otherwise. The picture checked later is the one that
    // isn't in use at this moment.
    QCOMPARE(model->frames().at(1).capFull, edit == "clear" ? QString() : redo ? "f1.jpg" : "new.jpg");

    QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAndCleanup));
    WAIT_IDLE(*w);
    QTRY_VERIFY_WITH_TIMEOUT(!model->threading(), 10000);
    // The step in the history must find its files. "redo" brings back new.jpg, the other two rows
    // bring back f1.jpg.
    redo ? model->redo() : model->undo();
    const Frame back = model->frames().at(1);
    QCOMPARE(back.capFull, redo ? "new.jpg" : "f1.jpg");
    QVERIFY(QFileInfo::exists(w->capFullDirPath() + back.capFull));
    QVERIFY(QFileInfo::exists(w->capTumbDirPath() + back.capTumb));
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProject));
    QDomDocument doc;
    QVERIFY(doc.setContent(read(path)));
    // Checks what the saved file names and not just the model, since that is what the next open
    // will look for.
    for (const AttributeMap &a : ProjectXml::frameAttributes(doc.documentElement())) {
        QVERIFY2(QFileInfo::exists(w->capFullDirPath() + a.value("capFull")), qPrintable(a.value("capFull")));
        QVERIFY2(QFileInfo::exists(w->capTumbDirPath() + a.value("capTumb")), qPrintable(a.value("capTumb")));
    }
}

void TstMainWindowProject::savingWhileLoadingIsRefused()
{
    auto w = makeWindow();
    // With 400 frames the load is still running when the saves below are tried. No event loop runs
    // in between, so the operation can't end unnoticed.
    const QString path = makeProject(m_root, "long", 400);
    const QByteArray before = read(path);
    QCOMPARE(w->projectFileOpen(path), int(Ek::FileIsOk));
    QCOMPARE(w->currentThreadOperation(), int(Ek::oAddFrames));
    // A save in the middle of loading would write the frames added so far over the complete file.
    // For that reason every way of saving is refused, and the file must stay identical to the
    // byte.
    for (int mode : {Ek::SaveProject, Ek::SaveProjectXMLonly, Ek::SaveProjectAndCleanup, Ek::SaveProjectAs})
        QVERIFY(!w->saveProjectXmlFile(mode));
    QCOMPARE(read(path), before);
    WAIT_IDLE(*w);
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectXMLonly));
    QDomDocument doc;
    QVERIFY(doc.setContent(read(path)));
    QCOMPARE(ProjectXml::frameAttributes(doc.documentElement()).size(), 400);
}

void TstMainWindowProject::openingWhileLoadingIsRefused()
{
    auto w = makeWindow();
    const QString other = makeProject(m_root, "other", 1);
    QCOMPARE(w->projectFileOpen(makeProject(m_root, "long", 400)), int(Ek::FileIsOk));
    QSignalSpy messages(w.get(), &MainWindow::appendMessage);
    // Three ways to replace the project are tried during the load: opening a path, reading the
    // file again and creating a new project. Each is turned down with one message, which makes the
    // three counted below.
    QCOMPARE(w->projectFileOpen(other), int(Ek::FileSelectionCanceled));
    QCOMPARE(w->readProjectXmlFile(), int(Ek::FileSelectionCanceled));
    m_dialogs->fileAnswers.enqueue(m_root + "/new.orvx");
    QVERIFY(!w->saveProjectXmlFile(Ek::NewProject));
    QCOMPARE(messages.count(), 3);
    QCOMPARE(messages.at(0).at(1).toInt(), int(Ek::Error));
    // The load that was running must come through undisturbed, with all 400 frames and its own
    // path.
    QTRY_VERIFY_WITH_TIMEOUT(w->projectLoaded(), 20000);
    QCOMPARE(w->framesModel()->framesCount(), 400);
    QCOMPARE(w->projPath(), m_root + "/long.orvx");
    QVERIFY(!QFileInfo::exists(m_root + "/new.orvx"));
}

void TstMainWindowProject::failedWriteKeepsOldFileAndChangedMark()
{
    auto w = makeWindow();
    const QString path = makeProject(m_root, "A", 2);
    QCOMPARE(w->projectFileOpen(path), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    // A first full save turns the fixture into the form the window writes. `saved` is then a text
    // that the failed saves could really have changed.
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProject));
    const QByteArray saved = read(path);
    w->framesModel()->removeSingleFrame(0, false, true);
    w->projectChanged();
    // The limit of 30 lies well below the size of the file, so the write fails part of the way
    // through and not at its start.
    ProjectXml::setWriteLimitForTests(30);
    QSignalSpy messages(w.get(), &MainWindow::appendMessage);
    for (int mode : {Ek::SaveProject, Ek::SaveProjectXMLonly})
        QVERIFY(!w->saveProjectXmlFile(mode));
    QCOMPARE(messages.count(), 2);
    // A failed write must not touch the old file, and the project must remain marked as changed,
    // or the user could quit and lose the removed frame's edit.
    QCOMPARE(read(path), saved);
    QVERIFY(w->webcamGlobal()->projectChanged());
    QVERIFY(!w->allowQuietExit());
    QVERIFY(w->isWindowModified());

    // A Save As that cannot write stays with the current project.
    m_dialogs->fileAnswers.enqueue(m_root + "/B.orvx");
    QVERIFY(!w->saveProjectXmlFile(Ek::SaveProjectAs));
    QCOMPARE(w->projPath(), path);
    QCOMPARE(w->projName(), QStringLiteral("A"));
    // Nothing half-written may be left under the new name, as it would look like a project.
    QVERIFY(!QFileInfo::exists(m_root + "/B.orvx"));
}

void TstMainWindowProject::saveAsWithFailedCopiesStaysChanged_data()
{
    QTest::addColumn<QString>("uncopied"); // below the content folder: frame 1's picture, which the copy misses

    QTest::newRow("a folder in the way") << "cap/f1.jpg";
    // The word after the space says how the picture is made impossible to copy. The part before it
    // is the path, and a row without a word is told by that path.
    QTest::newRow("a linked picture") << "cap/f1.jpg link";
    QTest::newRow("a hidden picture") << "cap/.f1.jpg";
    QTest::newRow("an unreadable thumbnail") << "cap/tmb/t1.jpg unreadable";
}

void TstMainWindowProject::saveAsWithFailedCopiesStaysChanged()
{
    QFETCH(QString, uncopied);
    // Splits the row: "cap/f1.jpg link" gives how = "link" and the path "cap/f1.jpg". A row
    // without a space leaves `how` empty.
    const QString how = uncopied.section(' ', 1);
    uncopied = uncopied.section(' ', 0, 0);
    const QString path = makeProject(m_root, "A", 2);
    const QString source = m_root + "/A_files/" + uncopied;
    if (how == "link") {
        // The picture itself moves out of the project and a link takes its place, so opening still
        // finds it while the copy doesn't take it along.
        QVERIFY(QFile::rename(source, m_root + "/elsewhere.jpg"));
        QVERIFY(QFile::link(m_root + "/elsewhere.jpg", source));
    } else if (how == "unreadable") {
        // Permissions don't stop root, so under that user the copy would succeed and the row would
        // prove nothing.
        if (geteuid() == 0)
            QSKIP("root reads every file");
        QVERIFY(QFile::setPermissions(source, {}));
    } else if (uncopied.contains("/.")) {
        // The frame names a hidden file.
        QVERIFY(QFile::rename(m_root + "/A_files/cap/f1.jpg", source));
        write(path, read(path).replace("\"f1.jpg\"", "\".f1.jpg\""));
    } else {
        // A folder that bears the picture's name already stands in the target, so the file can't
        // be created there.
        QDir().mkpath(m_root + "/B_files/" + uncopied);
    }
    auto w = makeWindow();
    QCOMPARE(w->projectFileOpen(path), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    w->projectChanged();
    m_dialogs->fileAnswers.enqueue(m_root + "/B.orvx");
    QSignalSpy messages(w.get(), &MainWindow::appendMessage);
    // True even though a copy is going to fail: the project file was written, and the failure
    // becomes known only later, through the messages.
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAs));
    WAIT_IDLE(*w);
    // The failed copy, the summary, then the way back to the original.
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), 3, 20000);
    QVERIFY(messages.at(0).at(2).toString().contains(m_root + "/B_files/" + uncopied));
    QVERIFY(messages.at(1).at(2).toString().startsWith("1 files could not be copied"));
    QVERIFY(w->webcamGlobal()->projectChanged());
    QVERIFY(!w->allowQuietExit());
}

void TstMainWindowProject::everyProjectWriterOnAFullDisk_data()
{
    QTest::addColumn<int>("mode");

    QTest::newRow("Save") << int(Ek::SaveProject);
    QTest::newRow("Save and clean-up") << int(Ek::SaveProjectAndCleanup);
    QTest::newRow("autosave, the save after a capture") << int(Ek::SaveProjectXMLonly);
    QTest::newRow("Save As") << int(Ek::SaveProjectAs);
    QTest::newRow("New Project") << int(Ek::NewProject);
}

// The file of a 3-frame project is a few hundred bytes: it fits in a write buffer, and the
// failure shows only when the buffer goes to the disk.
void TstMainWindowProject::everyProjectWriterOnAFullDisk()
{
    QFETCH(int, mode);
    FullDisk disk;
    SKIP_WITHOUT(disk);
    const QString path = makeProject(disk.path(), "A", 3);
    write(disk.path() + "/A_files/cap/unused.jpg");
    auto w = makeWindow();
    QCOMPARE(w->projectFileOpen(path), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    // Saved once while there is room. `saved` is then the last good state that every failing save
    // has to leave alone.
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProject));
    const QByteArray saved = read(path);
    QVERIFY(saved.size() < 16 * 1024); // within a write buffer
    WebcamGlobal *g = w->webcamGlobal();
    g->setMovieTitle("changed");
    QVERIFY(g->projectChanged());
    QVERIFY(disk.fill());

    // Save As and New Project write a new file B, the other modes write A again. The answer is
    // queued in all cases and simply stays unused where no file dialog opens.
    const QString target = mode == Ek::SaveProjectAs || mode == Ek::NewProject ? disk.path() + "/B.orvx" : path;
    m_dialogs->fileAnswers.enqueue(target);
    if (mode == Ek::NewProject)
        w->setAllowQuietExit(true); // the question was answered with "Don't save"
    QSignalSpy messages(w.get(), &MainWindow::appendMessage);
    QVERIFY(!w->saveProjectXmlFile(mode));
    WAIT_IDLE(*w);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(1).toInt(), int(Ek::Error));
    QCOMPARE(messages.at(0).at(2).toString(), QStringLiteral("Failed to save project file '%1'").arg(target));
    QCOMPARE(read(path), saved);
    QVERIFY(!QFileInfo::exists(disk.path() + "/B.orvx"));
    // A.orvx must be the one file in the folder, so a helper file of the failed write would be
    // noticed too.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList({"A.orvx"}));
    // In the clean-up row this file would be removed after a good save. It must survive here,
    // because nothing may be deleted when the project file couldn't be written.
    QVERIFY(QFileInfo::exists(disk.path() + "/A_files/cap/unused.jpg"));
    // The open project stays, changed.
    QCOMPARE(w->webcamGlobal(), g);
    QCOMPARE(w->projPath(), path);
    QCOMPARE(g->movieTitle(), QStringLiteral("changed"));
    QCOMPARE(w->framesModel()->framesCount(), 3);
    // For a new project the test itself set the quiet exit above, so these marks say nothing about
    // the failed save.
    if (mode != Ek::NewProject) {
        QVERIFY(g->projectChanged());
        QVERIFY(!w->allowQuietExit());
    }

    // Room made, the same save writes the change.
    disk.makeRoom();
    m_dialogs->fileAnswers.enqueue(target);
    QVERIFY(w->saveProjectXmlFile(mode));
    WAIT_IDLE(*w);
    // A new project doesn't carry the old title, so its file is recognised by an element that it
    // must contain instead.
    QVERIFY(read(target).contains(mode == Ek::NewProject ? "<ProjectInfo" : "movieTitle=\"changed\""));
}

void TstMainWindowProject::incompleteSaveAsGoesOnWithTheOriginal_data()
{
    QTest::addColumn<bool>("fullDisk"); // else a folder in the way, and a capture meanwhile

    QTest::newRow("onto a full disk") << true;
    QTest::newRow("a capture while the copy runs") << false;
}

// A Save As that could not copy every picture goes on with the project it was made from, which
// has them all.
void TstMainWindowProject::incompleteSaveAsGoesOnWithTheOriginal()
{
    QFETCH(bool, fullDisk);
    FullDisk disk;
    if (fullDisk)
        SKIP_WITHOUT(disk);
    const QString a = makeProject(m_root, "A", 12);
    // Twelve pictures of 20000 bytes make 240000 bytes. The 4 * 4096 = 16384 bytes left on the
    // full disk don't hold even one of them, so the copy is bound to fail there.
    for (int i = 0; i < 12; ++i)
        write(m_root + QStringLiteral("/A_files/cap/f%1.jpg").arg(i), QByteArray(20000, char('a' + i)));
    const QByteArray saved = read(a);
    auto w = makeWindow();
    QCOMPARE(w->projectFileOpen(a), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    w->projectChanged();
    // Room for the file and a few thumbnails, not for the pictures.
    const QString b = fullDisk ? disk.path() + "/B.orvx" : m_root + "/B.orvx";
    if (fullDisk)
        QVERIFY(disk.fill(4 * 4096));
    else
        QDir().mkpath(m_root + "/B_files/cap/f5.jpg");

    m_dialogs->fileAnswers.enqueue(b);
    QSignalSpy messages(w.get(), &MainWindow::appendMessage);
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAs));
    // The window moves to the new path as soon as the copy starts. What is captured from now on
    // goes to B's folders, which the other row makes use of.
    QCOMPARE(w->projPath(), b);
    if (!fullDisk) {
        // A capture lands in the copy's folder before the copy has ended.
        write(w->capFullDirPath() + "late.jpg", "L");
        write(w->capTumbDirPath() + "late_t.jpg", thumbnail(12));
        // The new frame and its files exist only in the copy. Going back to A must bring them
        // along and not merely switch the path.
        w->framesModel()->appendFrame({{"capFull", "late.jpg"}, {"capTumb", "late_t.jpg"}}, true, -1, true, false);
        QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectXMLonly));
    }
    WAIT_IDLE(*w);
    // Waits for the last message and not just for an idle window, since the return to the original
    // follows the end of the copy. The paths checked below hold only after it.
    QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty()
                                     && messages.constLast().at(2).toString()
                                                == QStringLiteral("The project goes on from '%1', which has every picture")
                                                           .arg(a),
                             20000);
    QCOMPARE(w->projPath(), a);
    QCOMPARE(w->projName(), QStringLiteral("A"));
    QCOMPARE(w->capFullDirPath(), m_root + "/A_files/cap/");
    // The return itself writes nothing to A's project file. The project is marked as changed
    // instead, so the user's next save records the current frames.
    QCOMPARE(read(a), saved);
    QVERIFY(w->webcamGlobal()->projectChanged());
    QVERIFY(!w->allowQuietExit());
    const QList<Frame> frames = w->framesModel()->frames();
    // The twelve original frames, plus late.jpg in the row with a capture. Each must have its
    // picture and thumbnail in A's folders, the late one included.
    QCOMPARE(frames.size(), fullDisk ? 12 : 13);
    for (const Frame &f : frames) {
        QVERIFY2(QFileInfo::exists(w->capFullDirPath() + f.capFull), qPrintable(f.capFull));
        QVERIFY2(QFileInfo::exists(w->capTumbDirPath() + f.capTumb), qPrintable(f.capTumb));
    }

    // Saved, the original holds every frame.
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProject));
    QVERIFY(w->allowQuietExit());
    QDomDocument doc;
    QVERIFY(doc.setContent(read(a)));
    QCOMPARE(ProjectXml::frameAttributes(doc.documentElement()).size(), frames.size());
}

void TstMainWindowProject::saveAsPassesOverWhatNoFrameNeeds_data()
{
    QTest::addColumn<QString>("entry"); // below the content folder, passed over by the copy

    QTest::newRow("a file manager's .directory") << "cap/.directory";
    QTest::newRow("a render's temporary left by a crash") << "video/.videotest-render-3fa2c1.avi";
    QTest::newRow("a link no frame names") << "cap/linked.jpg";
}

void TstMainWindowProject::saveAsPassesOverWhatNoFrameNeeds()
{
    QFETCH(QString, entry);
    const QString path = makeProject(m_root, "A", 2);
    const QString source = m_root + "/A_files/" + entry;
    // The link points to a picture of the project, but no frame uses the link's own name. Leaving
    // it out loses nothing.
    if (entry.contains("linked"))
        QVERIFY(QFile::link(m_root + "/A_files/cap/f0.jpg", source));
    else
        write(source, "[Desktop Entry]");
    auto w = makeWindow();
    QCOMPARE(w->projectFileOpen(path), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    w->projectChanged();
    m_dialogs->fileAnswers.enqueue(m_root + "/B.orvx");
    QSignalSpy messages(w.get(), &MainWindow::appendMessage);
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAs));
    WAIT_IDLE(*w);
    // The same kinds of entry count as failed copies when a frame names them. Here none does, so
    // no message may come and the project ends as saved.
    QCOMPARE(messages.count(), 0);
    QVERIFY(!w->webcamGlobal()->projectChanged());
    QVERIFY(w->allowQuietExit());
    QCOMPARE(tree(m_root + "/B_files"), "cap/f0.jpg,cap/f1.jpg,cap/tmb/t0.jpg,cap/tmb/t1.jpg");
}

void TstMainWindowProject::saveLeavesThePendingActionToTheQuestion()
{
    auto w = makeWindow();
    const QString b = makeProject(m_root, "B", 2);
    QCOMPARE(w->projectFileOpen(makeProject(m_root, "A", 1)), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    w->projectChanged();
    // The open is put off because of the unsaved change, and B is remembered as the action to
    // carry out after the answer.
    QCOMPARE(w->projectFileOpen(b), int(Ek::FileSelectionCanceled));
    QCOMPARE(w->projPath(), m_root + "/A.orvx");
    // A save while the question is shown (the autosave) opens nothing: the answer does.
    for (int mode : {Ek::SaveProjectXMLonly, Ek::SaveProject})
        QVERIFY(w->saveProjectXmlFile(mode));
    QVERIFY(w->allowQuietExit());
    QCOMPARE(w->projPath(), m_root + "/A.orvx");
    QCOMPARE(w->framesModel()->framesCount(), 1);
    QCOMPARE(w->webcamGlobal()->afterConfirmAction(), int(Ek::OpenProjectAfterConfirm));
}

void TstMainWindowProject::commandLineOpensProject_data()
{
    QTest::addColumn<QString>("argument"); // as typed in the test folder
    // ROOT is a placeholder. The table is filled before init creates the folder of the row, so the
    // real path can only be put in by the test.
    QTest::newRow("absolute") << "ROOT/films/cli.orvx";
    QTest::newRow("relative") << "films/cli.orvx";
    QTest::newRow("relative with dots") << "./films/../films/cli.orvx";
}

void TstMainWindowProject::commandLineOpensProject()
{
    QFETCH(QString, argument);
    QDir().mkpath(m_root + "/films");
    const QString path = makeProject(m_root + "/films", "cli", 3);
    const QString before = QDir::currentPath();
    // A relative argument is resolved against the process's current folder. It is changed just for
    // the constructor and put back at once, so loading must go on with an absolute path.
    QVERIFY(QDir::setCurrent(m_root));
    MainWindow w(nullptr, {"kelvora", argument.replace("ROOT", m_root)});
    QVERIFY(QDir::setCurrent(before));
    QTRY_VERIFY_WITH_TIMEOUT(w.projectLoaded(), 20000);
    // All three spellings end in the same path: "./films/../films/cli.orvx" also comes out without
    // its dots.
    QCOMPARE(w.projPath(), path);
    QVERIFY(w.title().contains(path));
    QCOMPARE(w.framesModel()->framesCount(), 3);
    QCOMPARE(w.capFullDirPath(), m_root + "/films/cli_files/cap/");
}

void TstMainWindowProject::russianMessages()
{
    QTranslator translator;
    QVERIFY(translator.load("MainWindow.ru_RU", ":/translation"));
    QCoreApplication::installTranslator(&translator);
    auto w = makeWindow();
    QCOMPARE(w->projectFileOpen(m_root + "/gone.orvx"), int(Ek::FileDoesntExists));
    QCOMPARE(w->errorString(), "Папка проекта «" + m_root + "/gone_files/» не существует");

    QCOMPARE(w->projectFileOpen(makeProject(m_root, "A", 2)), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    QSignalSpy messages(w.get(), &MainWindow::appendMessage);
    // This clean-up is still running when the Save As is tried, which yields the first message.
    // The exposure sheet then blocks the follow-up of the second clean-up, which yields the other.
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAndCleanup));
    QVERIFY(!w->saveProjectXmlFile(Ek::SaveProjectAs));
    WAIT_IDLE(*w);
    w->makeExpolist();
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAndCleanup));
    // The texts were translated when they were emitted and are kept by the spy, so the translator
    // can go before they are compared.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.at(0).at(2).toString(), QStringLiteral("Не сохранено: идёт очистка папок проекта"));
    QCOMPARE(messages.at(1).at(2).toString(), QStringLiteral("Сохранено без очистки: выполняется другая операция с файлами"));
    WAIT_IDLE(*w);
}

void TstMainWindowProject::charactersXmlCannotHold_data()
{
    QTest::addColumn<QString>("field"); // a WebcamGlobal text, or "import" for an imported picture's name
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reopened"); // the text, or the start of the imported picture's name

    const QChar fffd = QChar::ReplacementCharacter;
    // Five kinds of character that XML 1.0 can't hold: three control characters, half of a
    // surrogate pair, and a code point set aside as no character.
    const QList<QPair<const char *, QString>> chars = {
        {"U+0001", QString(QChar(0x0001))}, {"U+000B", QString(QChar(0x000B))}, {"U+001B", QString(QChar(0x001B))},
        {"lone surrogate", QString(QChar(0xD800))}, {"U+FFFF", QString(QChar(0xFFFF))},
    };
    for (const auto &c : chars) {
        // In free text each such character is replaced by U+FFFD, so "take", the character and
        // "one" reopen with a visible mark between the words and nothing else lost.
        for (const char *text : {"movieTitle", "authorName", "movieLayer"})
            QTest::addRow("%s in %s", c.first, text) << text << "take" + c.second + "one" << "take" + QString(fffd) + "one";
        // The prefix is made for file names: the character goes (white space becomes "_").
        QTest::addRow("%s in the prefix", c.first)
                << "frameNameMask" << "pre" + c.second + "fix" << (c.second == "\v" ? "pre_fix" : "prefix");
    }
    // Just the first three, the control characters, which can stand in a file name. The import
    // drops the character: "a", U+0001, "b" gives a picture whose name starts with "ab_norm_".
    for (int i = 0; i < 3; ++i)
        QTest::addRow("%s in an imported name", chars.at(i).first) << "import" << "a" + chars.at(i).second + "b" << "ab_norm_";
}

void TstMainWindowProject::charactersXmlCannotHold()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, reopened);
    auto w = makeWindow();
    const QString path = makeProject(m_root, "A", 2);
    QCOMPARE(w->projectFileOpen(path), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    if (field == "import") {
        const QString picture = m_root + "/in/" + typed + ".png";
        QDir().mkpath(m_root + "/in");
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(picture, "PNG"));
        QVERIFY(w->runOrvanRobot(Ek::GenThumbnails, {picture}, Ek::CapturedImages));
        // The import runs as a batch job, separate from the file operations that WAIT_IDLE looks
        // at, so its end is awaited by itself.
        QTRY_COMPARE_WITH_TIMEOUT(w->currentRobotJob(), int(Ek::NoJob), 30000);
        QCOMPARE(w->robotErrorCount(), 0);
    } else {
        // setProperty returns false for a name that isn't a declared property, so a misspelt field
        // in the table fails here.
        QVERIFY(w->webcamGlobal()->setProperty(field.toLatin1(), typed));
    }
    // Taken before saving. The comparison after reopening shows that each name in the file still
    // fits the picture on disk.
    const QString names = capNames(w->framesModel());
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProject));

    // Reopening is the real proof: a file with a forbidden character would come back as unparsable
    // instead of FileIsOk.
    QCOMPARE(w->projectFileOpen(path), int(Ek::FileIsOk));
    QTRY_VERIFY_WITH_TIMEOUT(w->projectLoaded() && w->currentThreadOperation() == Ek::oNoOperation, 20000);
    QCOMPARE(capNames(w->framesModel()), names);
    for (const Frame &f : w->framesModel()->frames())
        QVERIFY2(!f.capFullMissing && !f.capTumb.isEmpty(), qPrintable(f.capFull));
    if (field == "import") {
        const QStringList list = names.split(',');
        // Only the start of the imported name is fixed by the table, so the picture is found by
        // its prefix and then looked for on disk.
        const auto imported = std::find_if(list.begin(), list.end(), [&](const QString &n) { return n.startsWith(reopened); });
        QVERIFY2(imported != list.end(), qPrintable(names));
        QVERIFY(QFileInfo::exists(w->capFullDirPath() + *imported));
    } else {
        QCOMPARE(w->webcamGlobal()->property(field.toLatin1()).toString(), reopened);
    }
}

void TstMainWindowProject::savesWaitForTheRunningOperation_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("written"); // the file is written meanwhile
    QTest::addColumn<bool>("endsSaved"); // the project is marked saved once the operation ends
    QTest::addColumn<QString>("message"); // what the user is told in the message box, if anything

    const QList<QPair<QString, QString>> operations = {
        {"clean-up", "Not saved: the project folders are being cleaned up"},
        {"exposure sheet", "Not saved: the exposure sheet is being made"},
        {"save as copy", "Not saved: the project is still being copied"},
    };
    for (const auto &op : operations) {
        const QByteArray name = op.first.toLatin1();
        // A clean-up and a Save As end with marking the project saved, when the file holds
        // every change; the exposure sheet does not.
        const bool chainSaves = op.first != "exposure sheet";
        // Three operations with four ways of saving make twelve rows. Save As is the one that
        // writes nothing, as it would start a second copy or change the paths under the running
        // operation.
        QTest::addRow("%s, save as", name.data()) << op.first << int(Ek::SaveProjectAs) << false << false << op.second;
        QTest::addRow("%s, save", name.data()) << op.first << int(Ek::SaveProject) << true << chainSaves << QString();
        QTest::addRow("%s, save and clean up", name.data())
                << op.first << int(Ek::SaveProjectAndCleanup) << true << chainSaves
                << (chainSaves ? QString() : QStringLiteral("Saved without the clean-up: another file operation is running"));
        // Saving the file alone has no follow-up that could collide with the operation, so it
        // succeeds without a message and ends as saved in all three cases.
        QTest::addRow("%s, file only", name.data()) << op.first << int(Ek::SaveProjectXMLonly) << true << true << QString();
    }
}

// The user changes the project while a file operation runs, then saves: the file is written and
// only the save's follow-up (marking it saved, the clean-up) is skipped; a Save As waits.
void TstMainWindowProject::savesWaitForTheRunningOperation()
{
    QFETCH(QString, operation);
    QFETCH(int, mode);
    QFETCH(bool, written);
    QFETCH(bool, endsSaved);
    QFETCH(QString, message);
    auto w = makeWindow();
    const QString a = makeProject(m_root, "A", 3);
    // Fifty unused files give the clean-up something to remove. They also lie in the source folder
    // when the operation is a Save As.
    for (int i = 0; i < 50; ++i)
        write(m_root + QStringLiteral("/A_files/cap/stray%1.jpg").arg(i));
    QCOMPARE(w->projectFileOpen(a), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    w->projectChanged();

    if (operation == "clean-up") {
        QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAndCleanup));
        QCOMPARE(w->currentThreadOperation(), int(Ek::oCleanupProject));
    } else if (operation == "exposure sheet") {
        w->makeExpolist();
        QCOMPARE(w->currentThreadOperation(), int(Ek::oMakeExpolist));
    } else {
        m_dialogs->fileAnswers.enqueue(m_root + "/B.orvx");
        QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAs));
        QCOMPARE(w->currentThreadOperation(), int(Ek::oCopyFramesOnSaveAs));
    }
    // Read after the operation has started, because a Save As has already moved the window to
    // B.orvx. The later checks have to look at that file.
    const QString path = w->projPath();
    const QByteArray before = read(path);
    // (A text, not a frame move: a card re-bound during a Save-As copy looks for its thumbnail
    // in the new folder.)
    w->webcamGlobal()->setMovieTitle(QStringLiteral("changed meanwhile"));
    w->projectChanged();
    // A refused Save As must be refused before the file dialog opens, so the number of dialogs may
    // not grow. C.orvx is queued to make a wrongly opened dialog leave a trace on disk.
    const int asked = int(m_dialogs->calls.size());
    m_dialogs->fileAnswers.enqueue(m_root + "/C.orvx");
    QSignalSpy messages(w.get(), &MainWindow::appendMessage);

    QCOMPARE(w->saveProjectXmlFile(mode), written);
    QCOMPARE(w->projPath(), path);
    QCOMPARE(int(m_dialogs->calls.size()), asked);
    if (!written)
        QCOMPARE(read(path), before);
    // Told in the message box, not in the batch job's list.
    QCOMPARE(messages.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(messages.at(0).at(0).toInt(), int(Ek::FileMessage));
        QCOMPARE(messages.at(0).at(2).toString(), message);
    }
    QCOMPARE(w->robotErrorCount(), 0);
    WAIT_IDLE(*w);
    QCOMPARE(w->projPath(), path);
    QVERIFY(!QFileInfo::exists(m_root + "/C.orvx"));
    QVERIFY(!QFileInfo::exists(m_root + "/C_files"));
    // A running clean-up or copy marks the project as saved when it ends, but only if the file
    // holds the latest change. After the refused Save As the new title is in no file, so the
    // project must stay changed.
    QCOMPARE(w->webcamGlobal()->projectChanged(), !endsSaved);
    QCOMPARE(w->allowQuietExit(), endsSaved);
    QDomDocument doc;
    QVERIFY(doc.setContent(read(path)));
    QCOMPARE(read(path).contains("changed meanwhile"), written);
}

void TstMainWindowProject::newProjectThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("answer"); // the new project's file, below the test folder
    QTest::addColumn<int>("writeLimit");

    QTest::newRow("write cut short") << "/new.orvx" << 30;
    // A limit of -1 means no limit. These rows fail because of the target itself, not through a
    // write that is cut short.
    QTest::newRow("a folder in the way") << "/folder.orvx" << -1;
    QTest::newRow("no such folder") << "/gone/new.orvx" << -1;
}

void TstMainWindowProject::newProjectThatCannotBeWritten()
{
    QFETCH(QString, answer);
    QFETCH(int, writeLimit);
    auto w = makeWindow();
    const QString a = makeProject(m_root, "A", 2);
    QCOMPARE(w->projectFileOpen(a), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    WebcamGlobal *g = w->webcamGlobal();
    g->setMovieTitle("kept");
    // Saved first, so that the new project isn't held back by a question about unsaved changes and
    // really gets as far as writing.
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProject));
    const QString title = w->title();
    // Made for every row, though only the second one names it as the new project's file.
    QDir().mkpath(m_root + "/folder.orvx");
    ProjectXml::setWriteLimitForTests(writeLimit);
    m_dialogs->fileAnswers.enqueue(m_root + answer);
    QSignalSpy messages(w.get(), &MainWindow::appendMessage);

    QVERIFY(!w->saveProjectXmlFile(Ek::NewProject));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(1).toInt(), int(Ek::Error));
    QVERIFY(messages.at(0).at(2).toString().contains(m_root + answer));
    // The new file has to be written before the open project is given up. Since that failed, the
    // state object, path, title and frames must all be the old ones.
    QCOMPARE(w->webcamGlobal(), g);
    QCOMPARE(w->projPath(), a);
    QCOMPARE(w->projName(), QStringLiteral("A"));
    QCOMPARE(w->title(), title);
    QVERIFY(w->projectLoaded());
    QCOMPARE(capNames(w->framesModel()), QStringLiteral("f0.jpg,f1.jpg"));
    QCOMPARE(g->movieTitle(), QStringLiteral("kept"));
    // Asks for a file and not for mere existence, because in the second row a folder of that name
    // is there by design.
    QVERIFY(!QFileInfo(m_root + answer).isFile());
}

void TstMainWindowProject::cleanupLeavesLinksAlone_data()
{
    QTest::addColumn<QString>("link"); // inside the content folder
    QTest::addColumn<bool>("folder"); // to the user's picture folder, else to one of its pictures

    QTest::newRow("reference folder") << "ref" << true;
    QTest::newRow("reference thumbnails") << "ref/tmb" << true;
    QTest::newRow("TIFF folder") << "cap/tiff" << true;
    QTest::newRow("legacy folder") << "camera" << true;
    QTest::newRow("folder in the legacy folder") << "camera/photos" << true;
    QTest::newRow("picture") << "cap/linked.jpg" << false;
    QTest::newRow("thumbnail") << "cap/tmb/linked.jpg" << false;
    QTest::newRow("picture in the legacy folder") << "camera/linked.jpg" << false;
}

void TstMainWindowProject::cleanupLeavesLinksAlone()
{
    QFETCH(QString, link);
    QFETCH(bool, folder);
    const QString a = makeProject(m_root, "A", 2);
    const QString content = m_root + "/A_files/";
    const QString pictures = m_root + "/Pictures";
    // The user's folder holds a JPEG, a TIFF and a tmb subfolder, so whichever project folder the
    // link replaces, a clean-up that followed it would find files of the kind it removes there.
    write(pictures + "/holiday.jpg");
    write(pictures + "/holiday.tiff");
    write(pictures + "/tmb/holiday.jpg");
    write(content + "cap/unused.jpg");
    write(content + "camera/old.jpg");
    // makeProject and the lines above may have made a real folder at this place, and a link can't
    // be created over it. Where nothing exists the call has no effect.
    QDir(content + link).removeRecursively();
    // Clearing the place can leave the link without a parent folder, as with camera/photos, so the
    // parent is made again.
    QDir().mkpath(QFileInfo(content + link).absolutePath());
    QVERIFY(QFile::link(folder ? pictures : pictures + "/holiday.jpg", content + link));
    const QString before = tree(pictures);

    auto w = makeWindow();
    QCOMPARE(w->projectFileOpen(a), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    QVERIFY(w->saveProjectXmlFile(Ek::SaveProjectAndCleanup));
    WAIT_IDLE(*w);
    QCOMPARE(tree(pictures), before);
    // The link itself has to stay as well, not only what it points to.
    QVERIFY(QFileInfo(content + link).isSymLink());
    // Shows that the clean-up did run and remove something. Without this, the checks above would
    // also pass if it had done nothing.
    QVERIFY(!QFileInfo::exists(content + "cap/unused.jpg"));
    QVERIFY(QFileInfo::exists(content + "cap/f1.jpg"));
}

void TstMainWindowProject::deleteFileStaysInTheProject()
{
    auto w = makeWindow();
    QCOMPARE(w->projectFileOpen(makeProject(m_root, "A", 1)), int(Ek::FileIsOk));
    WAIT_IDLE(*w);
    const QString video = w->videoDirPath();
    write(m_root + "/elsewhere/movie.avi");
    write(video + "own.avi");
    QVERIFY(QFile::link(m_root + "/elsewhere/movie.avi", video + "linked.avi"));
    // Three paths that must be left alone: a file outside the project, a link inside the video
    // folder, and a path that starts there but leads out, since A_files/video/../../A.orvx is the
    // project file.
    for (const QString &path : {m_root + "/elsewhere/movie.avi", video + "linked.avi", video + "../../A.orvx"})
        w->deleteFile(path);
    QVERIFY(QFileInfo(video + "linked.avi").isSymLink());
    QVERIFY(QFileInfo::exists(m_root + "/elsewhere/movie.avi"));
    QVERIFY(QFileInfo::exists(m_root + "/A.orvx"));
    // An ordinary file in the video folder is deleted, so the three refusals above come from the
    // paths and not from a call that never deletes.
    w->deleteFile(video + "own.avi");
    QVERIFY(!QFileInfo::exists(video + "own.avi"));
}

QTEST_MAIN(TstMainWindowProject)
#include "tst_mainwindow_project.moc"
