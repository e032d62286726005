#include "scripteddialogs.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "qmlwarnings.h"

#include <QDesktopServices>
#include <QImage>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Receives what QDesktopServices::openUrl() would hand to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

// The helpers the QML calls on the main window.
class TstMainWindowUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fileExists_data();
    void fileExists();
    void strContains_data();
    void strContains();
    void stringEndsWith_data();
    void stringEndsWith();
    void urlInfo_data();
    void urlInfo();
    void projectNameAndPassThroughs();
    void appInfo();
    void openFileDialogStartFolders_data();
    void openFileDialogStartFolders();
    void videoDialogRemembersTheFile();
    void cancelledDialogClearsThePendingAction();
    void selectFolderDialog();
    void removeDirTree();
    void removeDirRefusals_data();
    void removeDirRefusals();
    void openInDefaultBrowser_data();
    void openInDefaultBrowser();
    void showInGraphicalShell();

private:
    static QStringList args() { return {QStringLiteral("kelvora")}; }
    ScriptedDialogs *script(MainWindow &window)
    {
        auto *dialogs = new ScriptedDialogs;
        window.setDialogs(std::unique_ptr<Dialogs>(dialogs));
        return dialogs;
    }

    QTemporaryDir m_files;
    UrlRecorder m_recorder;
};

void TstMainWindowUtils::initTestCase()
{
    Startup::registerQmlTypes();
    QVERIFY(m_files.isValid());
    for (const char *scheme : {"http", "https", "mailto", "file", "ftp", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_recorder, "open");
}

void TstMainWindowUtils::init()
{
    failOnQmlWarnings();
    QSettings(vendorName, productEditionName).clear();
    m_recorder.urls.clear();
}

void TstMainWindowUtils::cleanup()
{
    MainWindow::setFileManagerCall(nullptr);
    MainWindow::setDesktopOpener(nullptr);
}

void TstMainWindowUtils::fileExists_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exists");

    const QString file = m_files.filePath("here.txt");
    QVERIFY(writeFile(file, "x"));
    QTest::newRow("plain path") << file << true;
    QTest::newRow("file url from QML") << "file://" + file << true;
    QTest::newRow("folder url") << "file://" + m_files.path() << true;
    QTest::newRow("prefix in capitals") << "FILE://" + file << false;
    QTest::newRow("missing") << m_files.filePath("gone.txt") << false;
    QTest::newRow("missing url") << "file://" + m_files.filePath("gone.txt") << false;
    QTest::newRow("empty") << "" << false;
}

void TstMainWindowUtils::fileExists()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);
    MainWindow window(nullptr, args());
    QCOMPARE(window.fileExists(path), exists);
}

void TstMainWindowUtils::strContains_data()
{
    QTest::addColumn<QString>("string");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<bool>("expected");

    QTest::newRow("contains") << "Take one" << "ke o" << true;
    QTest::newRow("other case") << "Take one" << "TAKE" << true;
    QTest::newRow("empty sub-text") << "Take one" << "" << false;
    QTest::newRow("empty text") << "" << "a" << false;
    QTest::newRow("both empty") << "" << "" << false;
    QTest::newRow("absent") << "Take one" << "two" << false;
}

void TstMainWindowUtils::strContains()
{
    QFETCH(QString, string);
    QFETCH(QString, sub);
    QFETCH(bool, expected);
    MainWindow window(nullptr, args());
    QCOMPARE(window.strContains(string, sub), expected);
}

void TstMainWindowUtils::stringEndsWith_data()
{
    QTest::addColumn<QString>("string");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<bool>("expected");

    QTest::newRow("upper-case extension") << "clip.OGV" << "ogv" << true;
    QTest::newRow("upper-case ending") << "clip.ogv" << ".OGV" << true;
    QTest::newRow("other ending") << "clip.ogv" << "webm" << false;
    QTest::newRow("longer ending") << "ogv" << "clip.ogv" << false;
}

void TstMainWindowUtils::stringEndsWith()
{
    QFETCH(QString, string);
    QFETCH(QString, sub);
    QFETCH(bool, expected);
    MainWindow window(nullptr, args());
    QCOMPARE(window.stringEndsWith(string, sub), expected);
}

void TstMainWindowUtils::urlInfo_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("expected");

    const QVariantMap empty{{"scheme", ""}, {"password", ""}, {"path", ""}, {"host", ""}, {"port", ""}, {"userName", ""}};
    QTest::newRow("empty") << "" << empty;
    QTest::newRow("invalid") << "http://[::1" << empty;
    QTest::newRow("web address without port")
        << "https://kelvora.example/en/index.html"
        << QVariantMap{{"scheme", "https"}, {"password", ""}, {"path", "/en/index.html"},
                       {"host", "kelvora.example"}, {"port", -1}, {"userName", ""}};
    QTest::newRow("every part")
        << "ftp://anna:secret@host.example:2121/pub"
        << QVariantMap{{"scheme", "ftp"}, {"password", "secret"}, {"path", "/pub"},
                       {"host", "host.example"}, {"port", 2121}, {"userName", "anna"}};
    QTest::newRow("local path")
        << "/home/anna/take.orvx"
        << QVariantMap{{"scheme", ""}, {"password", ""}, {"path", "/home/anna/take.orvx"},
                       {"host", ""}, {"port", -1}, {"userName", ""}};
}

void TstMainWindowUtils::urlInfo()
{
    QFETCH(QString, path);
    QFETCH(QVariantMap, expected);
    MainWindow window(nullptr, args());
    QCOMPARE(window.urlInfo(path), expected);
}

void TstMainWindowUtils::projectNameAndPassThroughs()
{
    MainWindow window(nullptr, args());
    QVERIFY(window.projectName().isNull());
    window.setProjectPathsForTest(QStringLiteral("/p/take.one.orvx"), QStringLiteral("/p/take_files"));
    QCOMPARE(window.projectName(), QStringLiteral("take.one.orvx"));
    QCOMPARE(window.projName(), QStringLiteral("take"));

    QCOMPARE(window.formatNumber(42), QStringLiteral("000042"));
    QCOMPARE(window.formatSetOfNumbers({1, 22}, QStringLiteral(","), 3), QStringLiteral("001,022"));
    QCOMPARE(window.cleanStr(QStringLiteral("a+b")), Ek::cleanStr(QStringLiteral("a+b"), false, true));
    QCOMPARE(window.getVideoDurationMs(QStringLiteral("/p/x.avi")), QVariantMap());
    QCOMPARE(window.getSystemLocale(), QLocale::system().name());
}

void TstMainWindowUtils::appInfo()
{
    MainWindow window(nullptr, args());
    window.setLocaleName(QStringLiteral("en_US"));
    QVariantMap info = window.appInfo();
    QCOMPARE(info.keys(), QStringList({"appName", "appType", "appVersion", "appWebsite", "buildDate", "openCV",
                                       "qtVersion", "runningOS", "vendorName", "vendorWebsite"}));
    QVERIFY2(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4}$").match(info["buildDate"].toString()).hasMatch(),
             qPrintable(info["buildDate"].toString()));
    const QDate built = QDate::fromString(info["buildDate"].toString(), "dd.MM.yyyy");
    QVERIFY(built.isValid() && built <= QDate::currentDate() && built.year() >= 2024);
    QCOMPARE(info["vendorName"], QVariant(vendorName));
    QCOMPARE(info["appName"], QVariant(QStringLiteral("Kelvora")));
    QCOMPARE(info["appType"], QVariant(QStringLiteral("Pellar")));
    QCOMPARE(info["vendorWebsite"], QVariant(vendorWebsite));
    QCOMPARE(info["appWebsite"], QVariant(appWebsiteIntl));
    QCOMPARE(info["appVersion"], QVariant(3));
    QCOMPARE(info["qtVersion"], QVariant(QString::fromLatin1(qVersion())));
    QVERIFY(QRegularExpression("^4\\.\\d+\\.\\d+").match(info["openCV"].toString()).hasMatch());
    QCOMPARE(info["runningOS"], QVariant(int(Ek::LinuxOS)));

    window.setLocaleName(QStringLiteral("ru_RU"));
    QCOMPARE(window.appInfo()["appWebsite"], QVariant(appWebsiteRu));
}

void TstMainWindowUtils::openFileDialogStartFolders_data()
{
    QTest::addColumn<int>("filterType");
    QTest::addColumn<bool>("withProject");
    QTest::addColumn<QVariant>("lastProjDir");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("startDir");

    const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + "/";
    QTest::newRow("project, project folder") << 0 << true << QVariant("/stored/") << "Open Project..."
                                             << Ek::openProjectFilter() << "/p/";
    QTest::newRow("project, stored folder") << 0 << false << QVariant("/stored/") << "Open Project..."
                                            << Ek::openProjectFilter() << "/stored/";
    QTest::newRow("project, home") << 0 << false << QVariant() << "Open Project..." << Ek::openProjectFilter()
                                   << home;
    QTest::newRow("new project filter") << 1 << true << QVariant() << "Open Project..."
                                        << Ek::projectFilesFilter() << "/p/";
    QTest::newRow("video, nothing stored") << 2 << true << QVariant() << "Open video..." << Ek::mediaFilesFilter()
                                           << "";
    QTest::newRow("other type") << 3 << true << QVariant("/stored/") << "Open Project..."
                                << Ek::openProjectFilter() << "/p/";
    QTest::newRow("other type, no project") << 7 << false << QVariant("/stored/") << "Open Project..."
                                            << Ek::openProjectFilter() << "";
}

void TstMainWindowUtils::openFileDialogStartFolders()
{
    QFETCH(int, filterType);
    QFETCH(bool, withProject);
    QFETCH(QVariant, lastProjDir);
    QFETCH(QString, caption);
    QFETCH(QString, filter);
    QFETCH(QString, startDir);

    MainWindow window(nullptr, args());
    if (withProject)
        window.setProjectPathsForTest(QStringLiteral("/p/take.orvx"), QStringLiteral("/p/take_files"));
    else
        window.resetProject(1); // no project folder at all
    if (lastProjDir.isValid())
        QSettings(vendorName, productEditionName).setValue(lastProjDirPathKey, lastProjDir);
    ScriptedDialogs *dialogs = script(window);
    dialogs->fileAnswers.enqueue(QStringLiteral("/p/chosen.orvx"));

    QCOMPARE(window.openFileDialog(filterType), QStringLiteral("/p/chosen.orvx"));
    QCOMPARE(dialogs->calls.size(), 1);
    const ScriptedDialogs::Call call = dialogs->calls.first();
    QCOMPARE(call.kind, ScriptedDialogs::OpenFile);
    QVERIFY(call.hasParent);
    QCOMPARE(call.caption, caption);
    QCOMPARE(call.filter, filter);
    QCOMPARE(call.dir, startDir);
}

void TstMainWindowUtils::videoDialogRemembersTheFile()
{
    MainWindow window(nullptr, args());
    ScriptedDialogs *dialogs = script(window);
    dialogs->fileAnswers << QStringLiteral("/v/clip.avi") << QString() << QStringLiteral("/p/x.orvx");
    QCOMPARE(window.openFileDialog(Ek::VideoFilesFilter), QStringLiteral("/v/clip.avi"));
    QCOMPARE(QSettings(vendorName, productEditionName).value(lastVideoDirKey), QVariant("/v/clip.avi"));
    QCOMPARE(window.openFileDialog(Ek::VideoFilesFilter), QString()); // cancelled: the file stays
    QCOMPARE(dialogs->calls.at(1).dir, QStringLiteral("/v/clip.avi"));
    QCOMPARE(QSettings(vendorName, productEditionName).value(lastVideoDirKey), QVariant("/v/clip.avi"));
    // Only the video dialog stores its file.
    window.openFileDialog(Ek::ProjectFilesFilter);
    QCOMPARE(QSettings(vendorName, productEditionName).value(lastVideoDirKey), QVariant("/v/clip.avi"));
}

void TstMainWindowUtils::cancelledDialogClearsThePendingAction()
{
    MainWindow window(nullptr, args());
    script(window);
    WebcamGlobal *global = window.webcamGlobal();
    QSignalSpy spy(global, &WebcamGlobal::afterConfirmActionChanged);
    QCOMPARE(window.openFileDialog(), QString());
    QCOMPARE(spy.count(), 0); // nothing pending: nothing written

    global->setAfterConfirmAction(Ek::OpenProjectAfterConfirm);
    spy.clear();
    QCOMPARE(window.openFileDialog(Ek::ProjectFilesFilter), QString());
    QCOMPARE(global->afterConfirmAction(), int(Ek::NoAfterConfirmAction));
    QCOMPARE(spy.count(), 1);
}

void TstMainWindowUtils::selectFolderDialog()
{
    MainWindow window(nullptr, args());
    ScriptedDialogs *dialogs = script(window);
    WebcamGlobal *global = window.webcamGlobal();
    dialogs->fileAnswers << QStringLiteral("/out/a/../frames/") << QString();

    window.selectFolderDialog();
    QCOMPARE(global->exportPath(), QStringLiteral("/out/frames/"));
    const ScriptedDialogs::Call first = dialogs->calls.at(0);
    QCOMPARE(first.kind, ScriptedDialogs::Folder);
    QCOMPARE(first.caption, QStringLiteral("Select output folder"));
    QCOMPARE(first.dir, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QCOMPARE(first.options, int(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks));

    window.selectFolderDialog(); // cancelled: unchanged, started at the last choice
    QCOMPARE(global->exportPath(), QStringLiteral("/out/frames/"));
    QCOMPARE(dialogs->calls.at(1).dir, QStringLiteral("/out/frames/"));
}

void TstMainWindowUtils::removeDirTree()
{
    QTemporaryDir project;
    QTemporaryDir outside;
    const QString content = project.filePath("take_files");
    const QString camera = content + "/camera";
    QVERIFY(QDir().mkpath(camera + "/.hidden/deep"));
    QVERIFY(QDir().mkpath(camera + "/sub"));
    QVERIFY(writeFile(camera + "/.hidden/deep/.dot", "x"));
    QVERIFY(writeFile(camera + "/sub/a.jpg", "x"));
    QVERIFY(writeFile(camera + "/b.jpg", "x"));
    QVERIFY(writeFile(outside.filePath("keep.jpg"), "x"));
    QVERIFY(QDir().mkpath(outside.filePath("inner")));
    QVERIFY(writeFile(outside.filePath("inner/keep2.jpg"), "x"));
    QVERIFY(QFile::link(outside.path(), camera + "/sub/outside"));
    QVERIFY(QFile::link(outside.filePath("keep.jpg"), camera + "/file-link.jpg"));
    QVERIFY(QFile::link(project.filePath("nowhere"), camera + "/dangling"));
    QVERIFY(QDir().mkpath(content + "/cap"));

    MainWindow window(nullptr, args());
    window.setProjectPathsForTest(project.filePath("take.orvx"), content);
    // The links are neither entered nor removed, and so the folders holding them stay.
    QVERIFY(!window.removeDir(camera));
    QCOMPARE(QDir(camera).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList({"dangling", "file-link.jpg", "sub"}));
    QCOMPARE(QDir(camera + "/sub").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList({"outside"}));
    QVERIFY(QFileInfo::exists(content + "/cap"));
    QVERIFY(QFileInfo::exists(outside.filePath("keep.jpg")));
    QVERIFY(QFileInfo::exists(outside.filePath("inner/keep2.jpg")));
    // Without the links it goes whole; a folder that is not there is removed already.
    for (const char *link : {"/sub/outside", "/file-link.jpg", "/dangling"})
        QVERIFY(QFile::remove(camera + link));
    QVERIFY(window.removeDir(camera));
    QVERIFY(!QFileInfo::exists(camera));
    QVERIFY(window.removeDir(camera));
}

void TstMainWindowUtils::removeDirRefusals_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("withProject");

    QTest::newRow("empty") << "" << true;
    QTest::newRow("relative") << "take_files/web" << true;
    QTest::newRow("a link") << "LINK" << true;
    QTest::newRow("outside the content folder") << "OUTSIDE" << true;
    QTest::newRow("beside the content folder") << "SIBLING" << true;
    QTest::newRow("no project") << "WEB" << false;
}

void TstMainWindowUtils::removeDirRefusals()
{
    QFETCH(QString, root);
    QFETCH(bool, withProject);

    QTemporaryDir project;
    QTemporaryDir outside;
    const QString content = project.filePath("take_files");
    QVERIFY(QDir().mkpath(content + "/web"));
    QVERIFY(QDir().mkpath(project.filePath("take_files_old")));
    QVERIFY(writeFile(outside.filePath("keep.jpg"), "x"));
    QVERIFY(QFile::link(outside.path(), content + "/web/link"));
    root.replace("LINK", content + "/web/link")
        .replace("OUTSIDE", outside.path())
        .replace("SIBLING", project.filePath("take_files_old"))
        .replace("WEB", content + "/web");

    MainWindow window(nullptr, args());
    if (withProject)
        window.setProjectPathsForTest(project.filePath("take.orvx"), content);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^removeDir: refused"));
    QVERIFY(!window.removeDir(root));
    QVERIFY(QFileInfo::exists(outside.filePath("keep.jpg")));
    QVERIFY(QFileInfo::exists(content + "/web"));
    QVERIFY(QFileInfo::exists(project.filePath("take_files_old")));
}

void TstMainWindowUtils::openInDefaultBrowser_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("opened"); // the URL handed on, empty when refused

    const QString html = m_files.filePath("expolist.html");
    const QString pdf = m_files.filePath("sheet.pdf");
    const QString png = m_files.filePath("frame.png");
    const QString video = m_files.filePath("take.webm");
    const QString script = m_files.filePath("run.sh");
    const QString desktop = m_files.filePath("app.desktop");
    const QString program = m_files.filePath("tool");
    QVERIFY(writeFile(html, "<html><body>sheet</body></html>"));
    QVERIFY(writeFile(pdf, "%PDF-1.4\n"));
    QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(png));
    QVERIFY(writeFile(video, QByteArray::fromHex("1a45dfa3")));
    QVERIFY(writeFile(script, "#!/bin/sh\necho hi\n"));
    QVERIFY(writeFile(desktop, "[Desktop Entry]\nType=Application\nExec=true\n"));
    QVERIFY(QFile::copy("/bin/true", program));

    QTest::newRow("web page") << "https://kelvora.example/en/" << "https://kelvora.example/en/";
    QTest::newRow("plain http") << "http://kelvora.example" << "http://kelvora.example";
    QTest::newRow("mail") << "mailto:team@kelvora.example" << "mailto:team@kelvora.example";
    QTest::newRow("html path") << html << QUrl::fromLocalFile(html).toString();
    QTest::newRow("html url") << QUrl::fromLocalFile(html).toString() << QUrl::fromLocalFile(html).toString();
    QTest::newRow("pdf") << pdf << QUrl::fromLocalFile(pdf).toString();
    QTest::newRow("picture") << png << QUrl::fromLocalFile(png).toString();
    QTest::newRow("video") << video << QUrl::fromLocalFile(video).toString();
    QTest::newRow("script") << script << "";
    QTest::newRow("desktop entry") << desktop << "";
    QTest::newRow("program") << program << "";
    QTest::newRow("folder") << m_files.path() << "";
    QTest::newRow("missing picture") << m_files.filePath("none.png") << "";
    QTest::newRow("other scheme") << "ftp://kelvora.example/x" << "";
    QTest::newRow("javascript") << "javascript:alert(1)" << "";
}

void TstMainWindowUtils::openInDefaultBrowser()
{
    QFETCH(QString, path);
    QFETCH(QString, opened);
    MainWindow window(nullptr, args());
    if (opened.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("openInDefaultBrowser: refused to open '%1'").arg(path)));
    window.openInDefaultBrowser(path);
    if (opened.isEmpty()) {
        QVERIFY(m_recorder.urls.isEmpty());
    } else {
        QCOMPARE(m_recorder.urls.size(), 1);
        QCOMPARE(m_recorder.urls.first().toString(), opened);
    }
}

void TstMainWindowUtils::showInGraphicalShell()
{
    const QString file = m_files.filePath("take one; rm -rf $HOME.orvx");
    QVERIFY(writeFile(file, "x"));
    QList<QStringList> calls;
    bool answers = true;
    MainWindow::setFileManagerCall([&](const QStringList &uris) {
        calls.append(uris);
        return answers;
    });
    MainWindow window(nullptr, args());

    window.showInGraphicalShell(QString());
    QVERIFY(calls.isEmpty());
    QVERIFY(m_recorder.urls.isEmpty());

    // A file: its URI, as one item, to the file manager.
    window.showInGraphicalShell(file);
    QCOMPARE(calls, QList<QStringList>{{QUrl::fromLocalFile(file).toString()}});
    QVERIFY(calls.first().first().startsWith("file:///"));
    QVERIFY(m_recorder.urls.isEmpty());

    // No file manager answers: the folder goes to the desktop's opener.
    answers = false;
    window.showInGraphicalShell(file);
    QCOMPARE(m_recorder.urls, QList<QUrl>{QUrl::fromLocalFile(m_files.path())});

    // A folder opens itself.
    m_recorder.urls.clear();
    calls.clear();
    window.showInGraphicalShell(m_files.path());
    QVERIFY(calls.isEmpty());
    QCOMPARE(m_recorder.urls, QList<QUrl>{QUrl::fromLocalFile(m_files.path())});

    // Neither a file manager nor the desktop's opener can be started: the user reads which
    // file or folder could not be shown.
    QSignalSpy messages(&window, &MainWindow::appendMessage);
    MainWindow::setDesktopOpener([](const QUrl &) { return false; });
    window.showInGraphicalShell(file);
    window.showInGraphicalShell(m_files.path());
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.at(0).at(0).toInt(), int(Ek::FileMessage));
    QCOMPARE(messages.at(0).at(1).toInt(), int(Ek::Error));
    QCOMPARE(messages.at(0).at(2).toString(), QStringLiteral("No file manager could be started to show %1").arg(file));
    QCOMPARE(messages.at(1).at(2).toString(),
             QStringLiteral("No file manager could be started to show %1").arg(QFileInfo(m_files.path()).absoluteFilePath()));
}

QTEST_MAIN(TstMainWindowUtils)
#include "tst_mainwindow_utils.moc"
