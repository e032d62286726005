// The whole program driven as a user drives it, from an empty settings folder: a new project,
// the simulated camera, five frames captured, a move undone, a frame deleted, save and quit;
// then the program started again with the project on its command line, the frames found in
// their order and rendered to an MPEG-4 AVI.
//
// Each run is the real start-up (Startup::run) in a child process of this executable; the
// user's part runs inside it as a test of its own once the program's event loop has started.

#include "../render/videoprobe.h"
#include "frames/framesmodel.h"
#include "programrun.h"
#include "sceneitems.h"
#include "scripteddialogs.h"
#include "shell/ek.h"
#include "shell/mainwindow.h"
#include "shell/webcamglobal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char *const phaseVariable = "KELVORA_E2E_PHASE";
const char *const workVariable = "KELVORA_E2E_WORK";

QString workPath(const QString &name)
{
    return qEnvironmentVariable(workVariable) + QLatin1Char('/') + name;
}

QString projectFile()
{
    return workPath(QStringLiteral("films/take.orvx"));
}

// Sees the application's quit request go by.
class QuitWatcher : public QObject
{
public:
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit)
            seen = true;
        return false;
    }
};

QStringList pictureNames(FramesModel *model)
{
    QStringList names;
    for (int i = 0; i < model->framesCount(); ++i)
        names << model->get(i).value(QStringLiteral("capFull")).toString();
    return names;
}

} // namespace

// The user's part of a run, inside the running program.
class UserSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Any QML warning fails the run, as in the smoke test.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/|\\.qml|Binding loop"))); }
    void firstRun();
    void secondRun();

private:
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window, key, modifiers);
    }
    // A new project replaces the shared state object: always the current one.
    WebcamGlobal *g() const { return m_window->webcamGlobal(); }
    QQuickItem *item(const char *name) const
    {
        for (QQuickItem *i : itemsUnder(m_window->contentItem()))
            if (i->objectName() == QLatin1String(name))
                return i;
        return nullptr;
    }
    QQuickItem *buttonWithText(const QString &text, QQuickItem *within = nullptr) const
    {
        for (QQuickItem *i : itemsUnder(within ? within : m_window->contentItem()))
            if (i->property("text").toString() == text && i->metaObject()->indexOfSignal("buttonClick()") >= 0
                && i->isVisible())
                return i;
        return nullptr;
    }
    // A mouse click in the middle of a shown, enabled item once no dialog covers the window
    // (or, for an item of the dialog, once the dialog is there).
    bool click(QQuickItem *target, bool inDialog = false)
    {
        if (!target || !target->isVisible() || !target->isEnabled())
            return false;
        if (!inDialog && !QTest::qWaitFor([this] { return dialogHostHidden(); }, 10000))
            return false;
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(target));
        return true;
    }
    // The dialog host covers the window while a dialog shows and during its fade-out.
    bool dialogHostHidden() const
    {
        for (QQuickItem *i : m_window->rootObject()->childItems())
            if (QByteArray(i->metaObject()->className()).startsWith("Dialog_QMLTYPE"))
                return !i->isVisible();
        return false;
    }
    QPoint cardCentre(int index) const
    {
        QQuickItem *list = item("timelineList");
        QQuickItem *card = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, index));
        return card ? centreOf(card) : QPoint();
    }
    // Ctrl+Q with nothing left to save: the program quits without asking.
    void quitByKeyboard();

    MainWindow *m_window = nullptr;
    QuitWatcher m_quit;
};

void UserSession::initTestCase()
{
    m_window = programWindow();
    QVERIFY(m_window);
    m_window->setDialogs(std::make_unique<ScriptedDialogs>());
    qApp->installEventFilter(&m_quit);
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->rootObject(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentThreadOperation(), int(Ek::oNoOperation), 30000);
}

void UserSession::quitByKeyboard()
{
    QVERIFY(!g()->projectChanged());
    // A shown dialog, the progress one included, takes the keys.
    QTRY_VERIFY2_WITH_TIMEOUT(!m_window->qmlDialogVisible() && dialogHostHidden(),
                              qPrintable(QStringLiteral("dialog shown: ") + m_window->qmlDialogUrl()), 30000);
    QSignalSpy confirm(m_window, &MainWindow::confirmClose);
    key(Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(m_quit.seen || confirm.count() > 0, 30000);
    QCOMPARE(confirm.count(), 0);
}

void UserSession::firstRun()
{
    if (qEnvironmentVariable(phaseVariable) != QLatin1String("first"))
        QSKIP("the first run only");
    FramesModel *model = m_window->framesModel();
    auto *dialogs = new ScriptedDialogs;
    m_window->setDialogs(std::unique_ptr<Dialogs>(dialogs));

    // Ctrl+N: the new project's file from the save dialog.
    QDir().mkpath(QFileInfo(projectFile()).absolutePath());
    dialogs->fileAnswers.enqueue(projectFile());
    // A second after loading the timeline goes to the last frame; the user works after that.
    QSignalSpy settled(model, &FramesModel::delayTrigger);
    key(Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->projectLoaded(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(settled.count() > 0, 10000);
    QCOMPARE(m_window->projPath(), projectFile());
    QVERIFY(QFileInfo::exists(projectFile()));
    QCOMPARE(model->framesCount(), 0);

    // F5 on the capture tab connects the camera; Return captures.
    QCOMPARE(g()->currentActiveTab(), int(Ek::CaptureTab));
    key(Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(g()->connected(), 30000);
    for (int n = 1; n <= 5; ++n) {
        QTRY_VERIFY_WITH_TIMEOUT(g()->ready() && g()->capturingInprogress() == -1, 30000);
        key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(model->framesCount(), n, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(g()->capturingInprogress(), -1, 30000);
    }
    const QStringList captured = pictureNames(model);
    QCOMPARE(QSet<QString>(captured.begin(), captured.end()).size(), 5);
    for (const QString &name : captured)
        QVERIFY2(QFileInfo::exists(m_window->projContntDirPath() + QStringLiteral("/cap/") + name), qPrintable(name));

    // Alt and a drag on the strip move the first frame onto the fourth; Ctrl+Z puts it back.
    QTRY_VERIFY_WITH_TIMEOUT(!model->threading() && dialogHostHidden(), 20000);
    const QPoint from = cardCentre(0);
    const QPoint to = cardCentre(3);
    QVERIFY(!from.isNull() && !to.isNull());
    QTest::keyPress(m_window, Qt::Key_Alt);
    QVERIFY(!g()->timelineInteractive());
    QTest::mousePress(m_window, Qt::LeftButton, Qt::AltModifier, from);
    QTest::mouseMove(m_window, (from + to) / 2);
    QTest::mouseMove(m_window, to);
    QTest::mouseRelease(m_window, Qt::LeftButton, Qt::AltModifier, to);
    QTest::keyRelease(m_window, Qt::Key_Alt);
    QTRY_COMPARE_WITH_TIMEOUT(pictureNames(model),
                              QStringList({captured[1], captured[2], captured[3], captured[0], captured[4]}), 10000);
    // Undo waits for the staticness search that follows each change, as the user waits for it.
    QTRY_VERIFY_WITH_TIMEOUT(!model->threading(), 20000);
    key(Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(pictureNames(model), captured, 10000);

    // The arrow keys step to the second frame; Delete arms, Delete again deletes.
    QTRY_VERIFY_WITH_TIMEOUT(!model->threading(), 20000);
    for (int steps = 0; steps < 5 && model->currentIndex() != 1; ++steps)
        key(model->currentIndex() > 1 ? Qt::Key_Left : Qt::Key_Right);
    QCOMPARE(model->currentIndex(), 1);
    key(Qt::Key_Delete);
    QVERIFY(model->deletionConfirmed());
    key(Qt::Key_Delete);
    QTRY_COMPARE_WITH_TIMEOUT(model->framesCount(), 4, 10000);
    QStringList kept = captured;
    kept.removeAt(1);
    QCOMPARE(pictureNames(model), kept);

    // Ctrl+S, then Ctrl+Q: the camera disconnects before the program quits.
    QTRY_VERIFY_WITH_TIMEOUT(!model->threading(), 20000);
    key(Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!g()->projectChanged(), 10000);
    QFile names(workPath(QStringLiteral("frames.txt")));
    QVERIFY(names.open(QIODevice::WriteOnly));
    names.write(kept.join(QLatin1Char('\n')).toUtf8());
    names.close();
    quitByKeyboard();
    QVERIFY(!g()->connected());
}

void UserSession::secondRun()
{
    if (qEnvironmentVariable(phaseVariable) != QLatin1String("second"))
        QSKIP("the second run only");
    FramesModel *model = m_window->framesModel();

    QFile names(workPath(QStringLiteral("frames.txt")));
    QVERIFY(names.open(QIODevice::ReadOnly));
    const QStringList kept = QString::fromUtf8(names.readAll()).split(QLatin1Char('\n'));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->projectLoaded() && !model->threading(), 30000);
    QCOMPARE(m_window->projPath(), projectFile());
    QCOMPARE(pictureNames(model), kept);
    QVERIFY(!g()->connected());

    // The Timing tab, the render pane's Video page, its MPEG4 format and its encode button.
    QVERIFY(click(buttonWithText(QStringLiteral("Timing"))));
    QTRY_COMPARE(g()->currentActiveTab(), int(Ek::TimingTab));
    QQuickItem *pane = item("renderPane");
    QVERIFY(pane);
    QTRY_VERIFY(pane->isVisible());
    QVERIFY(click(buttonWithText(QStringLiteral("Video"), pane)));
    QQuickItem *mpeg = item("format_mpeg");
    QTRY_VERIFY(mpeg && mpeg->isVisible());
    QVERIFY(click(mpeg));
    QCOMPARE(g()->renderFormatNameStr(), QStringLiteral("mpeg"));
    QCOMPARE(model->timelineRangeStart(), 0);
    QCOMPARE(model->timelineRangeEnd(), 3);
    QQuickItem *encode = item("encodeButton");
    QVERIFY(encode && encode->isVisible());
    QVERIFY(click(encode));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::RenderVideo), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 120000);
    QCOMPARE(m_window->robotErrorCount(), 0);
    // The progress dialog stays with the result when it showed before the job ended; its
    // Close button closes it.
    const auto loadDialog = [this]() -> QQuickItem * {
        for (QQuickItem *i : itemsUnder(m_window->contentItem()))
            if (QByteArray(i->metaObject()->className()).startsWith("LoadDialog_QMLTYPE") && i->isVisible())
                return i;
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(dialogHostHidden() || (loadDialog() && buttonWithText(QStringLiteral("Close"), loadDialog())), 30000);
    if (!dialogHostHidden()) {
        QVERIFY(buttonWithText(QStringLiteral("View rendered video"), loadDialog()));
        QVERIFY(click(buttonWithText(QStringLiteral("Close"), loadDialog()), true));
    }
    const QString video = g()->lastRenderedPath();
    QVERIFY2(video.endsWith(QStringLiteral(".avi")), qPrintable(video));
    QFile rendered(workPath(QStringLiteral("rendered.txt")));
    QVERIFY(rendered.open(QIODevice::WriteOnly));
    rendered.write(video.toUtf8());
    rendered.close();

    quitByKeyboard();
}

// Starts the two runs and reads the video the second one rendered.
class TstEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void createCaptureEditReopenRender();

private:
    // The program with the given phase; true when the run and its user's part passed.
    bool runProgram(const QString &phase, const QStringList &arguments);

    QTemporaryDir m_work;
};

bool TstEndToEnd::runProgram(const QString &phase, const QStringList &arguments)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(phaseVariable), phase);
    env.insert(QString::fromLatin1(workVariable), m_work.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_work.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("HOME"), m_work.path());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QCoreApplication::applicationFilePath(), arguments);
    if (!program.waitForStarted(30000))
        return false;
    if (!program.waitForFinished(280000)) {
        qWarning().noquote() << QStringLiteral("The %1 run did not end").arg(phase);
        program.kill();
        program.waitForFinished(10000);
        return false;
    }
    return program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

void TstEndToEnd::createCaptureEditReopenRender()
{
    QVERIFY(m_work.isValid());
    QVERIFY(QDir().mkpath(m_work.path() + QStringLiteral("/config")));
    QVERIFY(runProgram(QStringLiteral("first"), {}));

    // The saved file lists the four frames.
    const QString project = m_work.path() + QStringLiteral("/films/take.orvx");
    QFile file(project);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count("<Frame "), 4);
    file.close();

    QVERIFY(runProgram(QStringLiteral("second"), {project}));
    QFile rendered(m_work.path() + QStringLiteral("/rendered.txt"));
    QVERIFY(rendered.open(QIODevice::ReadOnly));
    const QString video = QString::fromUtf8(rendered.readAll());
    const VideoProbe probe = probeVideo(video);
    QVERIFY2(probe.opened, qPrintable(video));
    QCOMPARE(probe.container, QStringLiteral("avi"));
    QCOMPARE(probe.videoCodec, QStringLiteral("mpeg4"));
    QCOMPARE(probe.decodedFrames, 4);
}

int main(int argc, char **argv)
{
    const QString phase = qEnvironmentVariable(phaseVariable);
    if (phase.isEmpty()) {
        QCoreApplication app(argc, argv);
        TstEndToEnd test;
        return QTest::qExec(&test, argc, argv);
    }

    // A run of the program: once its event loop runs, the user's part starts.
    return runProgramWithUser(argc, argv, [](int count, char **args) {
        UserSession session;
        return QTest::qExec(&session, count, args);
    });
}

#include "tst_endtoend.moc"
