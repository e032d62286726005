// The real root with a project of frames open, a rendered video and the simulated camera live:
// every main layout state in English and in Russian, grabbed into the test artifacts. The
// program is started the way a user starts it: the language from the settings, the translators
// installed before the window, the project on the command line.

#include "frames/framesmodel.h"
#include "rootwindow.h"
#include "shell/ek.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "testproject.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TstRootScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void layoutStates_data();
    void layoutStates();

private:
    void start(const QString &locale);
    QObject *child(const char *name) const
    {
        return m_window->rootObject()->findChild<QObject *>(QString::fromLatin1(name));
    }

    QTemporaryDir m_dir;
    QString m_project;
    QString m_locale;
    RootWindow m_window;
};

void TstRootScreens::initTestCase()
{
    Startup::registerQmlTypes();
    QDir().mkpath(QStringLiteral(KELVORA_ARTIFACTS));
    // Numbered frames of a film; every third one has a reference picture as well.
    TestProjectFiles files;
    files.thumbnailScaling = Qt::SmoothTransformation;
    m_project = writeTestProject(m_dir.path(), "walk", 12, [](int n, bool reference) {
        return !reference || n % 3 == 0 ? filmFrame(n, QSize(640, 480), reference, true) : QImage();
    }, files);
}

void TstRootScreens::init()
{
    // A warning from any of the program's own QML files fails the row.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/")));
}

void TstRootScreens::cleanupTestCase()
{
    m_window.stop();
}

// The program in `locale`, with the project open, its video rendered and the camera live.
void TstRootScreens::start(const QString &locale)
{
    m_locale = locale;
    if (!m_window.start(locale, {QStringLiteral("kelvora"), m_project}) || !m_window.waitForProject())
        return;
    QCOMPARE(m_window->framesModel()->framesCount(), 12);

    WebcamGlobal *g = m_window->webcamGlobal();
    g->setCropAreaW(640);
    g->setCropAreaH(480);
    g->setRenderTimecode(false);
    m_window->framesModel()->setTimelineRangeStart(0);
    m_window->framesModel()->setTimelineRangeEnd(11);
    // Two seconds of video, so that the player knows its duration.
    m_window->framesModel()->setTimelineFps(6);
    QVERIFY(m_window->runOrvanRobot(Ek::RenderVideo));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
    QVERIFY(QFileInfo(g->lastRenderedPath()).size() > 0);
    m_window.closeLoadDialog();

    g->capturingDeviceConnect();
    QTRY_VERIFY_WITH_TIMEOUT(g->connected() && g->ready(), 15000);
}

void TstRootScreens::layoutStates_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("variant");
    // The timing tab's text and the end of the exposure sheet's title (the page the documentation
    // tab opens with a project) in the language.
    QTest::addColumn<QString>("timingTab");
    QTest::addColumn<QString>("sheetTitle");
    const QStringList states = {
        "captureUIisOn", "captureUIisOn_compacted", "captureUIisOn_maximized",
        "timingUIisOn", "timingUIisOn_compacted", "timingUIisOn_maximized",
        "playbackUIisOn", "playbackUIisOn_compacted", "playbackUIisOn_maximized",
        "docsUIisOn",
    };
    const QList<QStringList> locales = {
        {"en_US", "Timing", "Exposure sheet"},
        {"ru_RU", QString::fromUtf8("Монтаж"), QString::fromUtf8("Экспозиционный лист")},
    };
    for (const QStringList &l : locales) {
        const QByteArray locale = l.at(0).toLatin1();
        for (const QString &state : states)
            QTest::addRow("%s %s", locale.data(), qPrintable(state)) << l.at(0) << state << QString() << l.at(1) << l.at(2);
        QTest::addRow("%s double-decker", locale.data()) << l.at(0) << "timingUIisOn" << "doubleDecker" << l.at(1) << l.at(2);
        QTest::addRow("%s reduced", locale.data()) << l.at(0) << "captureUIisOn" << "reduced" << l.at(1) << l.at(2);
    }
}

void TstRootScreens::layoutStates()
{
    QFETCH(QString, locale);
    QFETCH(QString, state);
    QFETCH(QString, variant);
    QFETCH(QString, timingTab);
    QFETCH(QString, sheetTitle);
    if (m_locale != locale || !m_window)
        start(locale);
    QVERIFY(m_window);
    WebcamGlobal *g = m_window->webcamGlobal();
    FramesModel *model = m_window->framesModel();
    model->setDoubleDecker(variant == "doubleDecker");
    m_window->setReducedEditionForTests(variant == "reduced");
    g->setMainTabsState(state);
    QTRY_COMPARE(m_window->rootObject()->property("layoutState").toString(), state);

    QObject *tab = child("timingTabButton");
    QVERIFY(tab);
    QCOMPARE(tab->property("text").toString(), timingTab);
    QCOMPARE(tab->property("visible").toBool(), variant != "reduced");

    if (state.startsWith("capture")) {
        // Live pictures arrive again once the tab has resumed the live view.
        QObject *camera = m_window->rootObject()->property("capturingDeviceObject").value<QObject *>();
        QVERIFY(camera);
        QTRY_VERIFY_WITH_TIMEOUT(g->connected() && !g->paused() && camera->property("fps").toInt() > 0, 10000);
    } else if (state.startsWith("timing")) {
        QTRY_VERIFY_WITH_TIMEOUT(!g->ramPreviewCaching(), 20000);
    } else if (state.startsWith("playback")) {
        QTRY_VERIFY_WITH_TIMEOUT(child("mediaPlayer"), 30000);
        QObject *player = child("mediaPlayer");
        if (g->playerSource().isEmpty())
            g->setPlayerSource(g->lastRenderedPath());
        if (!g->playerPlaying() || g->playerPaused())
            g->togglePlayerPlayPause();
        QTRY_VERIFY_WITH_TIMEOUT(player->property("position").toLongLong() > 0, 30000);
        g->togglePlayerPlayPause();
        QTRY_VERIFY(g->playerPaused());
    } else {
        QObject *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = child("webFrame")->property("view").value<QObject *>())
                                         && !view->property("loading").toBool()
                                         && view->property("loadProgress").toInt() == 100,
                                 15000);
        // The page's language, beside the picture, shows in its title.
        const QString title = view->property("title").toString();
        QVERIFY2(title.endsWith(sheetTitle), qPrintable(title));
    }
    // No loading dialog of an earlier step (the exposure sheet's, the model's searches) in front.
    QTRY_VERIFY_WITH_TIMEOUT(!model->threading() && m_window->currentThreadOperation() == Ek::oNoOperation
                                     && !child("dialog")->property("visible").toBool(),
                             10000);
    const QImage shot = m_window->grabWindow();
    const QString name = QStringLiteral("screen-%1-%2%3.png").arg(locale, state, variant.isEmpty() ? QString() : "-" + variant);
    QVERIFY(shot.save(QDir(QStringLiteral(KELVORA_ARTIFACTS)).filePath(name)));
    model->setDoubleDecker(false);
    m_window->setReducedEditionForTests(false);
}

int main(int argc, char **argv)
{
    // The web engine as start-up sets it up.
    Startup::prepareWebEngine();
    QApplication app(argc, argv);
    TstRootScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rootscreens.moc"
