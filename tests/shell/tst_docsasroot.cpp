// The documentation tab of the real program run as root, as the README's set-up runs it: the
// program is started (Startup::run in a child process of this executable) with no sandbox
// variable in its environment, F1 opens the tab, and the program goes on and shows the page.

#include "programrun.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <unistd.h>

namespace {

const char *const phaseVariable = "KELVORA_ASROOT_PHASE";
const char *const sandboxVariable = "QTWEBENGINE_DISABLE_SANDBOX";
bool sandboxVariableAtStart = false;

} // namespace

// The user's part, inside the running program.
class UserSession : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/|\\.qml|Binding loop"))); }
    void f1ShowsTheGuide();
};

void UserSession::f1ShowsTheGuide()
{
    QVERIFY(!sandboxVariableAtStart);
    QCOMPARE(qgetenv(sandboxVariable), QByteArray("1"));
    MainWindow *window = programWindow();
    QVERIFY(window);
    QTest::keyClick(window, Qt::Key_F1);

    QObject *frame = window->rootObject()->findChild<QObject *>(QStringLiteral("webFrame"));
    QVERIFY(frame);
    QObject *view = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((view = frame->property("view").value<QObject *>()) && !view->property("loading").toBool()
                                     && view->property("loadProgress").toInt() == 100,
                             30000);
    QCOMPARE(frame->property("shownUrl").toString(), fileUrlPrefix + window->docsDir() + QStringLiteral("index.html"));
    QCOMPARE(view->property("title").toString(), QStringLiteral("Kelvora user guide"));

    // The page's render process runs, and the page is painted: the view's area holds the page's
    // light text on its dark ground.
    const qint64 pid = view->property("renderProcessPid").toLongLong();
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid_t(pid), 0), 0);
    auto *item = qobject_cast<QQuickItem *>(view);
    const QRect area = item->mapRectToScene(QRectF(6, 6, item->width() - 12, item->height() - 12)).toRect();
    const auto pagePainted = [&] {
        const QImage page = window->grabWindow().copy(area);
        int light = 0;
        for (int y = 0; y < page.height(); y += 2)
            for (int x = 0; x < page.width(); x += 2)
                light += qGray(page.pixel(x, y)) > 180;
        return light > 50;
    };
    QTRY_VERIFY_WITH_TIMEOUT(pagePainted(), 15000);

    // Still running: the program quits by its own key.
    QVERIFY(window->isExposed());
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
}

class TstDocsAsRoot : public QObject
{
    Q_OBJECT

private slots:
    void documentationTabAsRoot();
};

void TstDocsAsRoot::documentationTabAsRoot()
{
    if (::geteuid() != 0)
        QSKIP("The web engine's sandbox question only arises as root");
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Whatever the caller's shell holds: the program alone decides.
    env.remove(QString::fromLatin1(sandboxVariable));
    env.insert(QString::fromLatin1(phaseVariable), QStringLiteral("program"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("HOME"), work.path());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(program.waitForStarted(30000));
    const bool ended = program.waitForFinished(120000);
    // The end of the program's output explains a failure.
    const QString output = QString::fromLocal8Bit(program.readAll()).right(6000);
    if (!ended) {
        program.kill();
        program.waitForFinished(10000);
    }
    QVERIFY2(ended, qPrintable(output));
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("PASS   : UserSession::f1ShowsTheGuide()")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("Running as root: the web engine's sandbox is switched off")),
             qPrintable(output));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(phaseVariable)) {
        QCoreApplication app(argc, argv);
        TstDocsAsRoot test;
        return QTest::qExec(&test, argc, argv);
    }

    sandboxVariableAtStart = qEnvironmentVariableIsSet(sandboxVariable);
    QSettings(vendorName, productEditionName).setValue(QStringLiteral("localename"), QStringLiteral("en_US"));
    return runProgramWithUser(argc, argv, [](int count, char **args) {
        UserSession session;
        return QTest::qExec(&session, count, args);
    });
}

#include "tst_docsasroot.moc"
