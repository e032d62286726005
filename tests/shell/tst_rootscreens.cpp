// The real root with a project of frames open, a rendered video and the simulated camera live:
// every main layout state in English and in Russian, grabbed into the test artifacts. The
// program is started the way a user starts it: the language from the settings, the translators
// installed before the window, the project on the command line.

#include "frames/framesmodel.h"
#include "scripteddialogs.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <unistd.h>

namespace {

// A picture that looks like a frame of a film: a sky, a ground and a ball that moves along.
QImage framePicture(int n, QSize size, bool reference)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), reference ? QColor(90, 90, 130) : QColor(120, 170, 220));
    p.fillRect(QRect(0, size.height() * 2 / 3, size.width(), size.height() / 3), QColor(70, 130, 60));
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(reference ? QColor(230, 230, 230) : QColor(220, 60, 40));
    p.setPen(Qt::NoPen);
    const int r = size.height() / 8;
    p.drawEllipse(QPoint(r + n * (size.width() - 2 * r) / 12, size.height() * 2 / 3 - r), r, r);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(size.height() / 6);
    p.setFont(font);
    p.drawText(image.rect().adjusted(0, 8, -12, 0), Qt::AlignTop | Qt::AlignRight, QString::number(n));
    return image;
}

// `name`.orvx in `dir` with `frames` frames; every third one has a reference picture as well.
QString makeProject(const QString &dir, const QString &name, int frames)
{
    const QString content = dir + "/" + name + "_files/";
    for (const char *sub : {"cap/tmb", "ref/tmb"})
        QDir().mkpath(content + sub);
    QByteArray xml = "<KelvoraProject>\n    <Version major=\"3\" minor=\"7\" bugfx=\"3\" devel=\"0\" mod=\"Pellar\"/>\n";
    for (int i = 0; i < frames; ++i) {
        const QByteArray n = QByteArray::number(i);
        const bool ref = i % 3 == 0;
        xml += "    <Frame capFull=\"f" + n + ".png\" capTumb=\"t" + n + ".jpg\" refFull=\"" + (ref ? "r" + n + ".png" : "")
                + "\" refTumb=\"" + (ref ? "s" + n + ".jpg" : "") + "\" mirrored=\"0\" static=\"-1\"/>\n";
        const QImage cap = framePicture(i, QSize(640, 480), false);
        cap.save(content + "cap/f" + n + ".png");
        cap.scaled(88, 66, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(content + "cap/tmb/t" + n + ".jpg");
        if (ref) {
            const QImage r = framePicture(i, QSize(640, 480), true);
            r.save(content + "ref/r" + n + ".png");
            r.scaled(88, 66, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(content + "ref/tmb/s" + n + ".jpg");
        }
    }
    xml += "</KelvoraProject>\n";
    QFile f(dir + "/" + name + ".orvx");
    if (f.open(QIODevice::WriteOnly))
        f.write(xml);
    return f.fileName();
}

} // namespace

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
    void closeLoadDialog();
    void stop();
    QObject *child(const char *name) const
    {
        return m_window->rootObject()->findChild<QObject *>(QString::fromLatin1(name));
    }

    QTemporaryDir m_dir;
    QString m_project;
    QString m_locale;
    QList<QTranslator *> m_translators;
    std::unique_ptr<MainWindow> m_window;
};

void TstRootScreens::initTestCase()
{
    Startup::registerQmlTypes();
    QDir().mkpath(QStringLiteral(KELVORA_ARTIFACTS));
    m_project = makeProject(m_dir.path(), "walk", 12);
}

void TstRootScreens::init()
{
    // A warning from any of the program's own QML files fails the row.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/")));
}

void TstRootScreens::cleanupTestCase()
{
    stop();
}

// The program in `locale`, with the project open, its video rendered and the camera live.
void TstRootScreens::start(const QString &locale)
{
    stop();
    m_locale = locale;
    QSettings settings(vendorName, productEditionName);
    settings.clear();
    settings.setValue(QStringLiteral("localename"), locale);
    settings.sync();
    m_translators = Startup::installTranslators(QCoreApplication::instance(), locale);
    m_window = std::make_unique<MainWindow>(nullptr, QStringList{QStringLiteral("kelvora"), m_project});
    m_window->setDialogs(std::make_unique<ScriptedDialogs>());
    m_window->resize(1280, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->projectLoaded() && m_window->currentThreadOperation() == Ek::oNoOperation, 20000);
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
    closeLoadDialog();

    g->capturingDeviceConnect();
    QTRY_VERIFY_WITH_TIMEOUT(g->connected() && g->ready(), 15000);
}

// A render can leave the loading dialog open with its "View rendered video" button: closed with
// its Close button, as the user does.
void TstRootScreens::closeLoadDialog()
{
    QObject *host = child("dialog");
    QVERIFY(host);
    if (m_window->qmlDialogUrl() == QLatin1String("LoadDialog.qml")) {
        QObject *loader = host->property("loader").value<QObject *>();
        QVERIFY(loader);
        QTRY_VERIFY(loader->property("item").value<QObject *>());
        auto *close = qobject_cast<QQuickItem *>(
                loader->property("item").value<QObject *>()->property("closeButton").value<QObject *>());
        QVERIFY(close);
        QTRY_VERIFY(close->isVisible() && host->property("opacity").toReal() == 1);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
    }
    QTRY_VERIFY(!host->property("visible").toBool());
}

void TstRootScreens::stop()
{
    if (!m_window)
        return;
    WebcamGlobal *g = m_window->webcamGlobal();
    g->videoPlayerStop();
    g->capturingDeviceDisconnect();
    QTRY_VERIFY_WITH_TIMEOUT(!g->connected(), 10000);
    m_window->setAllowQuietExit(true);
    m_window->shutdownBackgroundWork();
    m_window.reset();
    for (QTranslator *translator : std::as_const(m_translators)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    m_translators.clear();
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
    // The web engine's sandbox cannot run as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineQuick::initialize();
    MainWindow::setWebViewsAvailable(true);
    QApplication app(argc, argv);
    TstRootScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rootscreens.moc"
