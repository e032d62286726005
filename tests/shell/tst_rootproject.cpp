// The project's work through the real root, as the user does it: the save question with its
// keys and answers, the project properties' "Save and close", a capture from the simulated
// camera while a clean-up runs, and saves and captures on a full disk.

#include "frames/framesmodel.h"
#include "fulldisk.h"
#include "project/projectxml.h"
#include "rootwindow.h"
#include "sceneitems.h"
#include "scripteddialogs.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "testproject.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A file as an earlier session left it: written an hour ago.
void writeOld(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.flush();
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

// `name`.orvx in `dir` with `frames` frames, each with its picture and thumbnail.
QString makeProject(const QString &dir, const QString &name, int frames)
{
    TestProjectFiles files;
    files.picture = QStringLiteral("f%1.jpg");
    return writeTestProject(dir, name, frames, [](int n, bool reference) {
        return reference ? QImage() : plainPicture(QSize(320, 240), QColor::fromHsv(n * 50 % 360, 160, 200));
    }, files);
}

int countStrays(const QString &dir)
{
    return int(QDir(dir).entryList({QStringLiteral("stray*")}, QDir::Files).size());
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// File dialogs as the desktop shows them: each runs an event loop of its own until the user
// answers, which the user does once the dialog shown before it has gone.
class ModalDialogs : public ScriptedDialogs
{
public:
    std::function<bool()> answerWhen;

    QString openFileName(QWindow *parent, const QString &caption, const QString &dir, const QString &filter) override
    {
        waitForUser();
        return ScriptedDialogs::openFileName(parent, caption, dir, filter);
    }
    QString saveFileName(QWindow *parent, const QString &caption, const QString &dir, const QString &filter) override
    {
        waitForUser();
        return ScriptedDialogs::saveFileName(parent, caption, dir, filter);
    }

private:
    void waitForUser()
    {
        QEventLoop loop;
        QTimer look;
        int looks = 0;
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (!answerWhen || answerWhen() || ++looks > 2000)
                loop.quit();
        });
        look.start(10);
        loop.exec();
    }
};

} // namespace

class TstRootProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void captureDuringCleanupKeepsTheNewFrame();
    void saveOnAFullDisk_data();
    void saveOnAFullDisk();
    void captureOntoAFullDisk();
    void replaceCaptureSavesTheFile();
    void leavingTheQuestionDropsItsAction_data();
    void leavingTheQuestionDropsItsAction();
    void answersOfTheQuestion_data();
    void answersOfTheQuestion();
    void saveThatBecomesSaveAsCarriesOutTheAction_data();
    void saveThatBecomesSaveAsCarriesOutTheAction();
    void propertiesSaveAndCloseWritesEveryText();

private:
    void start(const QString &project, const QString &locale = QStringLiteral("en_US"));
    WebcamGlobal *g() const { return m_window->webcamGlobal(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window.get(), key, modifiers);
    }
    QQuickItem *item(const QString &name) const
    {
        for (QQuickItem *i : itemsUnder(m_window->contentItem()))
            if (i->objectName() == name && i->isVisible())
                return i;
        return nullptr;
    }
    QQuickItem *dialogHost() const
    {
        for (QQuickItem *i : m_window->rootObject()->childItems())
            if (QByteArray(i->metaObject()->className()).startsWith("Dialog_QMLTYPE"))
                return i;
        return nullptr;
    }
    bool dialogHostHidden() const { return dialogHost() && !dialogHost()->isVisible(); }
    // The newest entry of the message box, as it shows it.
    QString newestMessage() const
    {
        const auto *list = m_window->rootObject()->property("messagesModel").value<QAbstractItemModel *>();
        if (!list || list->rowCount() == 0)
            return QString();
        return list->data(list->index(0, 0), list->roleNames().key("comment")).toString();
    }
    // Ctrl+Q; true when the program quit without a question.
    bool quitsQuietly();
    void click(QQuickItem *target)
    {
        QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centreOf(target));
    }
    // Clicks `answer` and runs the event loop until the program quits it, as it does once the
    // answer has been carried out: true when it did within 30 s.
    bool quitsOn(QQuickItem *answer)
    {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(30000);
        QTimer::singleShot(0, this, [&] { click(answer); });
        return QCoreApplication::exec() == 0;
    }
    // Changes the open project as the user does: Ctrl+D duplicates the current frame.
    void changeProject();
    // The save question shown in full, after a command that leaves the changed project.
    QQuickItem *question();
    // Whether the program went to quit: it stores the window's place only then.
    static bool quitStarted() { return QSettings(vendorName, productEditionName).contains("mainwindow/geometry"); }

    QTemporaryDir m_dir;
    RootWindow m_window;
    ScriptedDialogs *m_dialogs = nullptr;
};

void TstRootProject::initTestCase()
{
    Startup::registerQmlTypes();
}

void TstRootProject::init()
{
    // A warning from any of the program's own QML files fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/")));
}

void TstRootProject::cleanup()
{
    m_window.stop();
}

// The program started as the user starts it: the language from the settings, the project on
// the command line.
void TstRootProject::start(const QString &project, const QString &locale)
{
    auto dialogs = std::make_unique<ModalDialogs>();
    dialogs->answerWhen = [this] { return dialogHostHidden(); };
    m_dialogs = dialogs.get();
    if (m_window.start(locale, {QStringLiteral("kelvora"), project}, QSize(1280, 800), std::move(dialogs)))
        m_window.waitForProject();
}

// A capture from the simulated camera lands while the clean-up is still removing the strays of
// the pictures folder; everything of the new frame stays. A round whose capture ended after the
// clean-up tells nothing: the next one gives the clean-up more strays.
void TstRootProject::captureDuringCleanupKeepsTheNewFrame()
{
    const QString path = makeProject(m_dir.path(), "take", 3);
    const QString cap = m_dir.path() + "/take_files/cap/";
    start(path);
    FramesModel *model = m_window->framesModel();
    g()->capturingDeviceConnect();
    QTRY_VERIFY_WITH_TIMEOUT(g()->connected() && g()->ready(), 15000);

    int straysWhenCaptured = -1;
    const QMetaObject::Connection watch =
            connect(model, &QAbstractItemModel::rowsInserted, this, [&] { straysWhenCaptured = countStrays(cap); });
    const auto unwatch = qScopeGuard([watch] { QObject::disconnect(watch); });
    bool overlapped = false;
    for (int round = 0, strays = 4000; round < 4 && !overlapped; ++round, strays *= 4) {
        for (int i = 0; i < strays; ++i) {
            const QString name = QStringLiteral("stray%1.jpg").arg(i);
            writeOld(cap + name, {});
            if (i % 8 == 0)
                writeOld(cap + "tmb/" + name, {});
        }
        const int frames = model->framesCount();
        straysWhenCaptured = -1;

        emit g()->saveAndCleanup();
        QCOMPARE(m_window->currentThreadOperation(), int(Ek::oCleanupProject));
        emit g()->doCaptureFrame();
        QTRY_VERIFY_WITH_TIMEOUT(model->framesCount() == frames + 1 && g()->capturingInprogress() == -1, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->currentThreadOperation(), int(Ek::oNoOperation), 60000);
        overlapped = straysWhenCaptured > 0;

        const Frame frame = model->frames().constLast();
        QVERIFY2(QFileInfo::exists(cap + frame.capFull), qPrintable(frame.capFull));
        QVERIFY2(QFileInfo::exists(cap + "tmb/" + frame.capTumb), qPrintable(frame.capTumb));
        QCOMPARE(countStrays(cap) + countStrays(cap + "tmb"), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument doc;
        QVERIFY(doc.setContent(file.readAll()));
        const QList<AttributeMap> written = ProjectXml::frameAttributes(doc.documentElement());
        QCOMPARE(written.size(), frames + 1);
        QCOMPARE(written.constLast().value("capFull"), frame.capFull);
        QCOMPARE(written.constLast().value("capTumb"), frame.capTumb);
        QVERIFY(!g()->projectChanged());
    }
    QVERIFY2(overlapped, "no capture ended while the clean-up ran");
}

bool TstRootProject::quitsQuietly()
{
    // The program quits its event loop once it goes.
    QTimer look;
    connect(&look, &QTimer::timeout, [this] {
        if (item(QStringLiteral("saveConfirmDialog")) && dialogHost()->opacity() == 1)
            QCoreApplication::exit(1);
    });
    look.start(50);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(30000);
    QTimer::singleShot(0, this, [this] { key(Qt::Key_Q, Qt::ControlModifier); });
    return QCoreApplication::exec() == 0 && quitStarted();
}

void TstRootProject::saveOnAFullDisk_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("message"); // as the message box shows it, %1 = the project file

    QTest::newRow("English") << "en_US" << "File: Failed to save project file '%1'";
    QTest::newRow("Russian") << "ru_RU" << QString::fromUtf8("Файл: Не удалось сохранить файл проекта «%1»");
}

// The small file of a 3-frame project on a full disk: Ctrl+S keeps it, says so, and the program
// still asks before it quits; once there is room, Ctrl+S saves and the program quits quietly.
void TstRootProject::saveOnAFullDisk()
{
    QFETCH(QString, locale);
    QFETCH(QString, message);
    FullDisk disk;
    SKIP_WITHOUT(disk);
    const QString path = makeProject(disk.path(), "take", 3);
    start(path, locale);
    QTRY_VERIFY_WITH_TIMEOUT(dialogHostHidden(), 10000);
    const QByteArray before = read(path);
    g()->setMovieTitle(QStringLiteral("Night walk"));
    QVERIFY(g()->projectChanged());
    QVERIFY(disk.fill());

    key(Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(newestMessage(), message.arg(path), 10000);
    // Opened, the message box shows the whole message inside the window.
    QQuickItem *box = nullptr;
    for (QQuickItem *i : itemsUnder(m_window->contentItem()))
        if (QByteArray(i->metaObject()->className()).startsWith("MessagesBox_QMLTYPE") && i->isVisible())
            box = i;
    QVERIFY(box);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier,
                      box->mapToScene(QPointF(10, 10)).toPoint());
    QQuickItem *entry = nullptr;
    const auto shownEntry = [&] {
        for (QQuickItem *i : itemsUnder(m_window->contentItem()))
            if (i->property("text").toString() == message.arg(path) && i->property("cut").isValid() && i->isVisible())
                entry = i;
        return entry && entry->width() >= 300; // opened
    };
    QTRY_VERIFY_WITH_TIMEOUT(shownEntry(), 5000);
    QVERIFY(QRectF(0, 0, m_window->width(), m_window->height())
                    .contains(entry->mapRectToScene(QRectF(0, 0, entry->width(), entry->height()))));
    click(entry);
    QTRY_VERIFY(!entry->property("cut").toBool());
    key(Qt::Key_Escape);
    QCOMPARE(read(path), before);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList({"take.orvx"}));
    QVERIFY(g()->projectChanged());
    QVERIFY(m_window->isWindowModified());
    key(Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(question());
    QVERIFY(!quitStarted());
    key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(dialogHostHidden(), 10000);

    disk.makeRoom();
    key(Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!g()->projectChanged());
    QVERIFY(read(path).contains("movieTitle=\"Night walk\""));
    QCOMPARE(read(path).count("<Frame "), 3);
    QVERIFY(quitsQuietly());
    m_window.stop();
}

// Return with the simulated camera connected by F5: the picture the disk does not take is told,
// no frame and no file of it are left, and the next capture once there is room is whole.
void TstRootProject::captureOntoAFullDisk()
{
    FullDisk disk(4 * 1024 * 1024);
    SKIP_WITHOUT(disk);
    const QString path = makeProject(disk.path(), "take", 3);
    const QString cap = disk.path() + "/take_files/cap/";
    start(path);
    FramesModel *model = m_window->framesModel();
    QTRY_VERIFY_WITH_TIMEOUT(dialogHostHidden(), 10000);
    key(Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(g()->connected() && g()->ready(), 15000);
    const QByteArray before = read(path);
    const QStringList pictures = QDir(cap).entryList(QDir::Files);
    const QStringList thumbnails = QDir(cap + "tmb").entryList(QDir::Files);
    QVERIFY(disk.fill());

    key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(newestMessage().startsWith("Camera: The picture could not be written to the disk: " + cap),
                             30000);
    QTRY_COMPARE_WITH_TIMEOUT(g()->capturingInprogress(), -1, 10000);
    QCOMPARE(model->framesCount(), 3);
    QCOMPARE(QDir(cap).entryList(QDir::Files | QDir::Hidden), pictures);
    QCOMPARE(QDir(cap + "tmb").entryList(QDir::Files | QDir::Hidden), thumbnails);
    QCOMPARE(read(path), before);

    disk.makeRoom();
    key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(model->framesCount() == 4 && g()->capturingInprogress() == -1, 30000);
    const Frame frame = model->frames().constLast();
    QVERIFY(!QImage(cap + frame.capFull).isNull());
    QVERIFY(!QImage(cap + "tmb/" + frame.capTumb).isNull());
    QTRY_COMPARE(read(path).count("<Frame "), 4);
    QVERIFY(!g()->projectChanged());
    // Gone before its disk is.
    m_window.stop();
}

// A capture in replace mode writes the project file as an appended one does: after a crash the
// frame has its new picture, and a later clean-up does not take it for a stray.
void TstRootProject::replaceCaptureSavesTheFile()
{
    const QString path = makeProject(m_dir.path(), "replace", 3);
    start(path);
    FramesModel *model = m_window->framesModel();
    g()->capturingDeviceConnect();
    QTRY_VERIFY_WITH_TIMEOUT(g()->connected() && g()->ready(), 15000);
    g()->setCaptureMode(Ek::CaptureModeReplace);
    model->setCurrentIndex(1);
    g()->globalDismiss();
    const QString before = model->frames().at(1).capFull;
    key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(model->frames().at(1).capFull != before && g()->capturingInprogress() == -1, 30000);
    QCOMPARE(model->framesCount(), 3);

    QDomDocument doc;
    QVERIFY(doc.setContent(read(path)));
    const QList<AttributeMap> written = ProjectXml::frameAttributes(doc.documentElement());
    QCOMPARE(written.size(), 3);
    QCOMPARE(written.at(1).value("capFull"), model->frames().at(1).capFull);
    QCOMPARE(written.at(1).value("capTumb"), model->frames().at(1).capTumb);
    QVERIFY(!g()->projectChanged());
    g()->capturingDeviceDisconnect();
    QTRY_VERIFY_WITH_TIMEOUT(!g()->connected(), 10000);
}

void TstRootProject::changeProject()
{
    FramesModel *model = m_window->framesModel();
    QTRY_VERIFY_WITH_TIMEOUT(dialogHostHidden() && !model->threading(), 10000);
    const int frames = model->framesCount();
    key(Qt::Key_D, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(model->framesCount() == frames + 1 && !model->threading(), 10000);
    QVERIFY(g()->projectChanged());
    QVERIFY(!m_window->allowQuietExit());
}

QQuickItem *TstRootProject::question()
{
    QQuickItem *dialog = nullptr;
    QTest::qWaitFor([&] {
        dialog = item(QStringLiteral("saveConfirmDialog"));
        return dialog && dialogHost()->opacity() == 1;
    }, 10000);
    return dialog;
}

void TstRootProject::leavingTheQuestionDropsItsAction_data()
{
    QTest::addColumn<QString>("leave");
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("close button") << "close button";
    QTest::newRow("another dialog") << "another dialog";
    QTest::newRow("left open while the autosave comes") << "autosave";
}

// Ctrl+Q asks; the question goes without an answer; a later save keeps the program open.
void TstRootProject::leavingTheQuestionDropsItsAction()
{
    QFETCH(QString, leave);
    const QString path = makeProject(m_dir.path(), "leave", 2);
    start(path);
    changeProject();
    key(Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(question());

    if (leave == "Escape") {
        key(Qt::Key_Escape);
    } else if (leave == "close button") {
        click(dialogHost()->property("closeButton").value<QQuickItem *>());
    } else if (leave == "another dialog") {
        // A background operation's progress dialog takes the question's place.
        m_window->setProgressTotal(10);
        QTRY_VERIFY(item(QStringLiteral("saveConfirmDialog")) == nullptr);
        m_window->setProgressTotal(0);
    } else {
        // The autosave waits: "Don't save" may still decline the change.
        const QByteArray before = read(path);
        emit g()->autosave();
        QCOMPARE(read(path), before);
        QVERIFY(g()->projectChanged());
        QVERIFY(!quitStarted());
        QVERIFY(item(QStringLiteral("saveConfirmDialog")));
        key(Qt::Key_Escape);
    }
    QTRY_VERIFY_WITH_TIMEOUT(dialogHostHidden(), 10000);
    QCOMPARE(g()->afterConfirmAction(), int(Ek::NoAfterConfirmAction));

    changeProject();
    key(Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!g()->projectChanged());
    QCOMPARE(read(path).count("<Frame "), 4);
    QVERIFY(m_window->isVisible());
    QVERIFY(!quitStarted());
}

void TstRootProject::answersOfTheQuestion_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("command"); // what leaves the project: quit, open or new
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("texts"); // the question and its two answers as shown

    const QStringList english{"Save project?", "Save", "Don't save"};
    const QStringList russian{QString::fromUtf8("Сохранить проект?"), QString::fromUtf8("Сохранить"),
                              QString::fromUtf8("Не сохранять")};
    QTest::newRow("Ctrl+Q, Don't save") << "en_US" << "quit" << false << english;
    QTest::newRow("Ctrl+Q, Save") << "en_US" << "quit" << true << english;
    QTest::newRow("Ctrl+O, Don't save") << "en_US" << "open" << false << english;
    QTest::newRow("Ctrl+O, Save") << "en_US" << "open" << true << english;
    QTest::newRow("Russian: Ctrl+Q, Don't save") << "ru_RU" << "quit" << false << russian;
    QTest::newRow("Russian: Ctrl+N, Don't save") << "ru_RU" << "new" << false << russian;
}

void TstRootProject::answersOfTheQuestion()
{
    QFETCH(QString, locale);
    QFETCH(QString, command);
    QFETCH(bool, save);
    QFETCH(QStringList, texts);
    const QString path = makeProject(m_dir.path(), "first", 2);
    const QString other = makeProject(m_dir.path(), "other", 1);
    const QString created = m_dir.path() + "/created.orvx";
    QFile::remove(created);
    start(path, locale);
    const QByteArray before = read(path);
    changeProject();
    if (command == "open")
        m_dialogs->fileAnswers.enqueue(other);
    else if (command == "new")
        m_dialogs->fileAnswers.enqueue(created);
    key(command == "quit" ? Qt::Key_Q : command == "open" ? Qt::Key_O : Qt::Key_N, Qt::ControlModifier);

    QQuickItem *dialog = question();
    QVERIFY(dialog);
    const QPointer<QQuickItem> shownQuestion(dialog);
    static_cast<ModalDialogs *>(m_dialogs)->answerWhen = [shownQuestion] { return shownQuestion.isNull(); };
    QQuickItem *answer = item(save ? "confirmButton" : "cancelButton");
    QVERIFY(answer);
    QCOMPARE(dialog->property("text").toString(), texts.at(0));
    QCOMPARE(item("confirmButton")->property("text").toString(), texts.at(1));
    QCOMPARE(item("cancelButton")->property("text").toString(), texts.at(2));
    const QRectF shown = answer->mapRectToScene(QRectF(0, 0, answer->width(), answer->height()));
    QVERIFY(QRectF(0, 0, m_window->width(), m_window->height()).contains(shown));
    QVERIFY(m_window->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/save-question-%1.png").arg(locale)));
    // The autosave comes while the question is shown.
    emit g()->autosave();

    if (command == "quit") {
        QVERIFY(quitsOn(answer));
        QVERIFY(quitStarted());
    } else {
        click(answer);
        const QString next = command == "open" ? other : created;
        QTRY_COMPARE_WITH_TIMEOUT(m_window->projPath(), next, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->projectLoaded() && m_window->currentThreadOperation() == Ek::oNoOperation, 20000);
        QVERIFY(!quitStarted());
        QCOMPARE(g()->afterConfirmAction(), int(Ek::NoAfterConfirmAction));
    }
    // Don't save writes nothing; Save writes the duplicated frame.
    if (save)
        QCOMPARE(read(path).count("<Frame "), 3);
    else
        QCOMPARE(read(path), before);
}

void TstRootProject::saveThatBecomesSaveAsCarriesOutTheAction_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Ctrl+Q, Save") << "quit";
    QTest::newRow("Ctrl+O, Save") << "open";
}

// A converted legacy project is saved under a new name, its pictures copied in the background:
// once that save has ended saved, the program quits or opens the other project.
void TstRootProject::saveThatBecomesSaveAsCarriesOutTheAction()
{
    QFETCH(QString, command);
    const QString camera = m_dir.path() + "/old_files/camera/";
    QVERIFY(QDir().mkpath(camera));
    for (int i = 1; i <= 3; ++i)
        QVERIFY(plainPicture(QSize(320, 240), QColor::fromHsv(i * 70, 160, 200)).save(camera + QString::number(i) + ".jpg"));
    const QString legacy = m_dir.path() + "/old.orv";
    writeOld(legacy, "<Project><Version ver=\"2.5\"/></Project>");
    const QString other = makeProject(m_dir.path(), "other", 1);
    const QString converted = m_dir.path() + "/converted.orvx";
    start(legacy);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->currentRobotJob() == Ek::NoJob && m_window->framesModel()->framesCount() == 3,
                             20000);
    QVERIFY(m_window->legacyProject());
    // The loading dialog lists "Legacy version (2.5). Converting...": closed as the user does.
    QVERIFY(m_window.closeLoadDialog());
    m_dialogs->fileAnswers.enqueue(converted);
    if (command == "open")
        m_dialogs->fileAnswers.enqueue(other);
    key(command == "quit" ? Qt::Key_Q : Qt::Key_O, Qt::ControlModifier);
    QQuickItem *dialog = question();
    QVERIFY(dialog);
    const QPointer<QQuickItem> shownQuestion(dialog);
    static_cast<ModalDialogs *>(m_dialogs)->answerWhen = [shownQuestion] { return shownQuestion.isNull(); };
    QQuickItem *answer = item("confirmButton");
    QVERIFY(answer);

    if (command == "quit") {
        QVERIFY(quitsOn(answer));
        QVERIFY(quitStarted());
    } else {
        click(answer);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->projPath(), other, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->projectLoaded() && m_window->currentThreadOperation() == Ek::oNoOperation, 20000);
        QCOMPARE(m_window->framesModel()->framesCount(), 1);
    }
    QDomDocument doc;
    QVERIFY(doc.setContent(read(converted)));
    const QList<AttributeMap> written = ProjectXml::frameAttributes(doc.documentElement());
    QCOMPARE(written.size(), 3);
    for (const AttributeMap &a : written)
        QVERIFY(QFileInfo::exists(m_dir.path() + "/converted_files/cap/" + a.value("capFull")));
}

// Texts typed into two fields, neither confirmed with Return, then "Save and close".
void TstRootProject::propertiesSaveAndCloseWritesEveryText()
{
    const QString path = makeProject(m_dir.path(), "props", 1);
    start(path);
    key(Qt::Key_P);
    QQuickItem *dialog = nullptr;
    QTRY_VERIFY((dialog = item(QStringLiteral("propertiesDialog"))) && dialogHost()->opacity() == 1);
    QQuickItem *tab = nullptr;
    for (QQuickItem *i : itemsUnder(dialog))
        if (i->property("text").toString() == QLatin1String("Project properties") && i->isVisible()
            && i->metaObject()->indexOfSignal("buttonClick()") >= 0)
            tab = i;
    QVERIFY(tab);
    // The tab row places its buttons once it is laid out; the second one then stands right of
    // the first.
    QTRY_VERIFY(tab->x() > 0);
    click(tab);
    QTRY_VERIFY(tab->property("isToggled").toBool());
    const QList<QPair<QString, QString>> typed = {{"movieTitle", "Night walk"}, {"authorName", "Anna"}};
    for (const auto &t : typed) {
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = item("field_" + t.first)));
        click(field->property("field").value<QQuickItem *>());
        for (const QChar c : t.second)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }
    QCOMPARE(g()->movieTitle(), QString());
    click(item(QStringLiteral("saveAndCloseButton")));
    QTRY_VERIFY_WITH_TIMEOUT(dialogHostHidden(), 10000);

    QDomDocument doc;
    QVERIFY(doc.setContent(read(path)));
    const QDomElement info = doc.documentElement().firstChildElement(QStringLiteral("ProjectInfo"));
    for (const auto &t : typed)
        QCOMPARE(info.attribute(t.first), t.second);
    QVERIFY(!g()->projectChanged());
}

QTEST_MAIN(TstRootProject)
#include "tst_rootproject.moc"
