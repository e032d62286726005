// The user guide's pictures: each screen the guide shows, made from the real root in English and
// Russian by driving it with keys and clicks as a user does. The test writes them into the test
// artifacts; scripts/guide-screenshots.sh runs it with KELVORA_GUIDE_IMAGES set to the guide's
// folder, and the pictures go to <folder>/<locale>/images/ instead.

#include "frames/framesmodel.h"
#include "platform/edssim.h"
#include "qmlwarnings.h"
#include "rootwindow.h"
#include "sceneitems.h"
#include "shell/ek.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "testproject.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The simulated camera's shots and the project's frames have one size, as in a real project.
const QSize frameSize(1200, 800);

} // namespace

class TstGuideScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { failOnQmlWarnings(); }
    void cleanup() { m_window.stop(); }
    void screens_data();
    void screens();

private:
    void start(const QStringList &arguments);
    // The window as the guide shows it, once no loading or dialog fade runs.
    void shot(const QString &name);
    void save(const QString &name, const QImage &image);
    void waitIdle();
    // The shown, enabled control under `within` whose text, label or tooltip is `text`; null when
    // none.
    QQuickItem *itemWithText(const QString &text, QQuickItem *within = nullptr) const;
    QQuickItem *named(const char *name) const
    {
        return m_window->rootObject()->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    void click(QQuickItem *item, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(m_window.get(), key, modifiers); }
    void openDialog(Qt::Key key, const QString &file);
    void closeDialog();
    QPoint cardCentre(int index) const;
    // A text of the program in the current language.
    static QString text(const char *context, const char *text) { return QCoreApplication::translate(context, text); }

    QTemporaryDir m_dir;
    QString m_project;
    QString m_locale;
    QString m_out;
    RootWindow m_window;
    QStringList m_made;
};

void TstGuideScreens::initTestCase()
{
    Startup::registerQmlTypes();
    EdsSim::setCoordinateSystem(frameSize);
    // Every third frame has a reference picture as well.
    TestProjectFiles files;
    files.thumbnailScaling = Qt::SmoothTransformation;
    m_project = writeTestProject(m_dir.path(), "walk", 12, [](int n, bool reference) {
        return !reference || n % 3 == 0 ? filmFrame(n, frameSize, reference) : QImage();
    }, files);
}

void TstGuideScreens::start(const QStringList &arguments)
{
    if (!m_window.start(m_locale, arguments))
        return;
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TstGuideScreens::waitIdle()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->framesModel()->threading()
                                     && m_window->currentThreadOperation() == Ek::oNoOperation
                                     && m_window->currentRobotJob() == Ek::NoJob,
                             30000);
}

void TstGuideScreens::save(const QString &name, const QImage &image)
{
    QVERIFY(!image.isNull());
    // Three quarters of the window: small enough to commit, large enough to read.
    const QImage small = image.scaledToWidth(image.width() * 3 / 4, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB888);
    const QString path = QDir(m_out).filePath(name + QStringLiteral(".png"));
    QVERIFY2(small.save(path, "PNG", 9), qPrintable(path));
    m_made << name;
}

void TstGuideScreens::shot(const QString &name)
{
    waitIdle();
    // The camera's and the web tab's notes go a few seconds after they came.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->rootObject()->property("cameraMessageText").toString().isEmpty()
                                     && m_window->rootObject()->property("webMessageText").toString().isEmpty(),
                             10000);
    // A dialog host that fades shows half a picture.
    QObject *host = named("dialog");
    QTRY_VERIFY(host->property("opacity").toReal() == (host->property("visible").toBool() ? 1.0 : 0.0)
                || !host->property("visible").toBool());
    // Two frames after the last change, so that every layer has painted.
    QImage image = m_window->grabWindow();
    QTest::qWait(50);
    image = m_window->grabWindow();
    save(name, image);
}

QQuickItem *TstGuideScreens::itemWithText(const QString &text, QQuickItem *within) const
{
    const QList<QQuickItem *> items = itemsUnder(within ? within : m_window->contentItem());
    for (QQuickItem *item : items) {
        if (!item->isVisible() || !item->isEnabled() || item->width() <= 0)
            continue;
        if (item->property("text").toString() == text || item->property("label").toString() == text
            || item->property("toolTip").toString() == text) {
            // The clickable control, not the text inside it.
            const QMetaObject *meta = item->metaObject();
            if (meta->indexOfSignal("buttonClick()") >= 0 || meta->indexOfSignal("checkBoxClick()") >= 0
                || meta->indexOfSignal("sliderButtonClick()") >= 0)
                return item;
        }
    }
    return nullptr;
}

void TstGuideScreens::click(QQuickItem *item, Qt::KeyboardModifiers modifiers)
{
    QVERIFY(item);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, modifiers, centreOf(item));
}

void TstGuideScreens::openDialog(Qt::Key dialogKey, const QString &file)
{
    key(dialogKey);
    QTRY_COMPARE(m_window->qmlDialogUrl(), file);
    QObject *host = named("dialog");
    QObject *loader = host->property("loader").value<QObject *>();
    QTRY_VERIFY(loader && loader->property("item").value<QObject *>());
    QTRY_VERIFY(host->property("visible").toBool() && host->property("opacity").toReal() == 1);
}

void TstGuideScreens::closeDialog()
{
    key(Qt::Key_Escape);
    QTRY_COMPARE(m_window->qmlDialogUrl(), QString());
    QTRY_VERIFY(!named("dialog")->property("visible").toBool());
}

QPoint TstGuideScreens::cardCentre(int index) const
{
    QQuickItem *list = named("timelineList");
    QQuickItem *card = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, index));
    return card ? centreOf(card) : QPoint();
}

void TstGuideScreens::screens_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "en_US";
    QTest::newRow("Russian") << "ru_RU";
}

void TstGuideScreens::screens()
{
    QFETCH(QString, locale);
    m_locale = locale;
    const QString guide = qEnvironmentVariable("KELVORA_GUIDE_IMAGES");
    m_out = guide.isEmpty() ? QStringLiteral(KELVORA_ARTIFACTS "/guide/") + locale
                            : QDir(guide).filePath(locale + QStringLiteral("/images"));
    QVERIFY(QDir().mkpath(m_out));
    m_made.clear();

    // Before any project: the start screen.
    start({QStringLiteral("kelvora")});
    QVERIFY(named("noProjectMessage")->isVisible());
    shot("start");

    // The project of twelve frames from the command line, its video rendered, the camera live.
    start({QStringLiteral("kelvora"), m_project});
    QTRY_VERIFY_WITH_TIMEOUT(m_window->projectLoaded(), 20000);
    waitIdle();
    WebcamGlobal *g = m_window->webcamGlobal();
    FramesModel *model = m_window->framesModel();
    g->setCropAreaW(frameSize.width());
    g->setCropAreaH(frameSize.height());
    g->setRenderTimecode(false);
    model->setTimelineFps(6);
    // The texts of the exposure sheet's header.
    const bool russian = locale == QLatin1String("ru_RU");
    g->setMovieTitle(russian ? QString::fromUtf8("Прогулка") : QStringLiteral("The walk"));
    g->setMovieScene(QStringLiteral("1"));
    g->setAuthorName(russian ? QString::fromUtf8("Анна") : QStringLiteral("Anna"));
    g->setAuthorSurname(russian ? QString::fromUtf8("Линд") : QStringLiteral("Lind"));
    QVERIFY(m_window->runOrvanRobot(Ek::RenderVideo));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
    QVERIFY(QFileInfo(g->lastRenderedPath()).size() > 0);
    if (!m_window.closeLoadDialog())
        return;
    key(Qt::Key_F5); // connects the camera
    QTRY_VERIFY_WITH_TIMEOUT(g->connected() && g->ready(), 15000);
    QObject *camera = m_window->capturingDeviceObject().value<QObject *>();
    QTRY_VERIFY_WITH_TIMEOUT(camera && camera->property("fps").toInt() > 0, 15000);
    shot("capture");

    openDialog(Qt::Key_F3, QStringLiteral("LastProjects.qml"));
    shot("recent");
    closeDialog();
    openDialog(Qt::Key_P, QStringLiteral("PropertiesDialog.qml"));
    shot("properties");
    closeDialog();

    // Onion skin: two frames of the past over the live picture.
    if (QQuickItem *tab = itemWithText(text("CaptureControlsPane", "Onionskin")))
        click(tab);
    if (QQuickItem *past = itemWithText(text("CaptureControlsPane", "Past")))
        click(past);
    else
        g->setStackMode(Ek::StackPast);
    QTRY_COMPARE(g->stackMode(), int(Ek::StackPast));
    g->setStackDepth(2);
    shot("onionskin");
    if (QQuickItem *none = itemWithText(text("CaptureControlsPane", "No")))
        click(none);
    else
        g->setStackMode(Ek::NoStack);
    QTRY_COMPARE(g->stackMode(), int(Ek::NoStack));

    // Flip-flop between the live picture and the current frame.
    if (QQuickItem *tab = itemWithText(text("CaptureControlsPane", "Loop single (Flip-flop)")))
        click(tab);
    if (QQuickItem *fade = itemWithText(text("FlipFlop", "Fade")))
        click(fade);
    else
        model->setFlipFlop(Ek::FadeFlipFlop);
    QTRY_VERIFY(model->flipFlopRunning());
    shot("flipflop");
    model->setFlipFlop(Ek::NoFlipFlop);
    QTRY_VERIFY(!model->flipFlopRunning());

    // The grid and the sight over the live picture, the time-lapse tab below.
    click(itemWithText(text("Display", "Live View")));
    click(itemWithText(text("ScreenControls", "Grid")));
    QTRY_VERIFY(g->gridOn());
    click(itemWithText(text("ScreenControls", "Sight")));
    QTRY_VERIFY(g->crossOn());
    for (QQuickItem *item : itemsUnder(m_window->contentItem())) {
        if (item->isVisible() && item->property("icon").toString() == QLatin1String("images/zeitraffer.png")
            && item->metaObject()->indexOfSignal("buttonClick()") >= 0) {
            click(item);
            break;
        }
    }
    QTRY_VERIFY(itemWithText(text("ZeitRaffer", "Start")));
    shot("gridtimelapse");
    click(itemWithText(text("ScreenControls", "Grid")));
    click(itemWithText(text("ScreenControls", "Sight")));
    QTRY_VERIFY(!g->gridOn() && !g->crossOn());

    // The timeline with three frames selected by Ctrl-clicks.
    for (int card : {4, 5, 6}) {
        const QPoint centre = cardCentre(card);
        QVERIFY(!centre.isNull());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::ControlModifier, centre);
    }
    QTRY_COMPARE(model->selectedCount(), 3);
    shot("timeline");
    key(Qt::Key_Escape);
    QTRY_COMPARE(model->selectedCount(), 0);

    // The Add panel of the tool row.
    click(named("addPanel"));
    QTRY_VERIFY(itemWithText(text("Timeline", "Empty frame")));
    shot("import");
    click(named("addPanel"));
    QTRY_VERIFY(!itemWithText(text("Timeline", "Empty frame")));

    // The timing tab: the RAM preview, then the video and sequence tabs of its pane.
    click(named("timingTabButton"));
    QTRY_COMPARE(g->currentActiveTab(), int(Ek::TimingTab));
    QTRY_VERIFY_WITH_TIMEOUT(!g->ramPreviewCaching(), 20000);
    shot("playback");
    QQuickItem *renderTabs = named("renderTabs");
    click(itemWithText(text("RenderPane", "Video"), renderTabs));
    QTRY_VERIFY(named("encodeButton")->isVisible());
    shot("render");
    click(itemWithText(text("RenderPane", "Sequence"), renderTabs));
    QTRY_VERIFY(!named("encodeButton")->isVisible());
    shot("export");
    click(itemWithText(text("RenderPane", "Timing"), renderTabs));

    // The video tab with the rendered video, paused.
    click(itemWithText(text("KelvoraRoot", "Video")));
    QTRY_COMPARE(g->currentActiveTab(), int(Ek::VideoTab));
    QTRY_VERIFY_WITH_TIMEOUT(named("playerLoader")->property("item").value<QObject *>(), 30000);
    QObject *player = m_window->rootObject()->findChild<QObject *>(QStringLiteral("mediaPlayer"));
    QVERIFY(player);
    if (g->playerSource().isEmpty())
        g->setPlayerSource(g->lastRenderedPath());
    key(Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(player->property("position").toLongLong() > 0, 30000);
    key(Qt::Key_Space);
    QTRY_VERIFY(g->playerPaused());
    shot("video");

    // The web tab with the exposure sheet of the project.
    click(itemWithText(text("KelvoraRoot", "Web")));
    QTRY_COMPARE(g->currentActiveTab(), int(Ek::DocsTab));
    QObject *frame = m_window->rootObject()->findChild<QObject *>(QStringLiteral("webFrame"));
    click(itemWithText(text("WebFrame", "Exposure sheet preview")));
    QObject *view = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((view = frame->property("view").value<QObject *>()) && !view->property("loading").toBool()
                                     && frame->property("shownUrl").toString().endsWith(QLatin1String("expolist.html")),
                             20000);
    // The page paints a moment after its load.
    auto *viewItem = qobject_cast<QQuickItem *>(view);
    const QRect page = viewItem->mapRectToScene(QRectF(10, 10, viewItem->width() - 20, 200)).toRect();
    const auto painted = [&] {
        const QImage area = m_window->grabWindow().copy(page);
        int light = 0;
        for (int y = 0; y < area.height(); y += 2)
            for (int x = 0; x < area.width(); x += 2)
                light += qGray(area.pixel(x, y)) > 180;
        return light > 50;
    };
    QTRY_VERIFY_WITH_TIMEOUT(painted(), 15000);
    shot("expolist");

    // Every picture the guide of this language shows is one made here.
    const QString docs = QCoreApplication::applicationDirPath() + QStringLiteral("/userdocs/") + locale + QStringLiteral("/");
    QStringList shown;
    const QStringList pages = QDir(docs).entryList({QStringLiteral("*.html")});
    QVERIFY(!pages.isEmpty());
    for (const QString &name : pages) {
        QFile file(docs + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        const QRegularExpression image(QStringLiteral("<img [^>]*src=\"images/([^\"]+)\\.png\""));
        for (auto it = image.globalMatch(html); it.hasNext();)
            shown << it.next().captured(1);
    }
    shown.removeDuplicates();
    for (const QString &name : std::as_const(shown))
        QVERIFY2(m_made.contains(name), qPrintable(name));
    for (const QString &name : std::as_const(m_made))
        QVERIFY2(shown.contains(name), qPrintable(name + QStringLiteral(" is shown on no page")));
}

int main(int argc, char **argv)
{
    Startup::prepareWebEngine();
    QApplication app(argc, argv);
    TstGuideScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guidescreens.moc"
