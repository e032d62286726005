// The render pane and the video player in the real root: render a project to each format,
// play the containers, read the animations back, export a sequence, and the job buttons; the
// preview and lightbox windows opened from the root; the video folder's list; and pictures
// imported from the timeline's add panel.

#include "frames/framesmodel.h"
#include "sceneitems.h"
#include "scripteddialogs.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/subwindow.h"
#include "shell/webcamglobal.h"
#include "testproject.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <utility>

namespace {

void writePicture(const QString &path, int n, QSize size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(n * 14 % 360, 200, 200));
    QVERIFY(img.save(path));
}

// A project `name`.orvx in `dir` with `frames` frames of real pictures.
QString makeProject(const QString &dir, const QString &name, int frames)
{
    TestProjectFiles files;
    files.thumbnail = QStringLiteral("t%1.png");
    files.thumbnailAspect = Qt::IgnoreAspectRatio;
    return writeTestProject(dir, name, frames, [](int n, bool reference) {
        return reference ? QImage() : plainPicture(QSize(320, 280), QColor::fromHsv(n * 14 % 360, 200, 200));
    }, files);
}

// The picture an ImageScaleBox has loaded, its file and whether it is shown.
QObject *picture(QObject *box)
{
    return box ? box->property("item").value<QObject *>() : nullptr;
}

bool pictureReady(QObject *box)
{
    QObject *image = picture(box);
    return image && image->property("status").toInt() == 1; // Image.Ready
}

// The visible item drawn within `root` that shows `text`.
QQuickItem *itemWithText(QQuickItem *root, const QString &text)
{
    for (QQuickItem *item : root->childItems()) {
        if (!item->isVisible())
            continue;
        if (item->property("text").toString() == text)
            return item;
        if (QQuickItem *found = itemWithText(item, text))
            return found;
    }
    return nullptr;
}

QString pictureFile(QObject *box)
{
    QObject *image = picture(box);
    return image ? image->property("source").toUrl().toLocalFile() : QString();
}

} // namespace

class TstRenderPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void renderEachFormat_data();
    void renderEachFormat();
    void exportSequence();
    void buttonsStopOnlyTheirJob();
    void stopFromPaneTellsTheUser();
    void failedRenderSaysSo();
    void escapedJobDialogStaysClosed();
    void cancelLeavesNoMessageBehind();
    void sizeWatcher_data();
    void sizeWatcher();
    void previewAndLightbox();
    void previewScale();
    void overlays_data();
    void overlays();
    void lightboxModes();
    void videoFolderList();
    void importFromAddPanel_data();
    void importFromAddPanel();
    void importedPhotoStandsUpright();
    void viewRenderedVideo_data();
    void viewRenderedVideo();

private:
    void openWindows();

    QObject *child(const char *name) const
    {
        return m_window->rootObject()->findChild<QObject *>(QString::fromLatin1(name));
    }
    void call(QObject *item, const char *function)
    {
        QVERIFY(QMetaObject::invokeMethod(item, function));
    }

    // A left click in the middle of a visible, enabled item, through the window, once no dialog
    // (such as the loading dialog of the last job, fading out) lies over it.
    void click(QQuickItem *item)
    {
        QTRY_VERIFY(!child("dialog")->property("visible").toBool());
        QVERIFY(item && item->isVisible() && item->isEnabled());
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(item));
    }
    void click(const char *name) { click(qobject_cast<QQuickItem *>(child(name))); }
    // The loading dialog that a render or an export leaves open, closed with its Close button.
    void closeLoadDialog()
    {
        if (m_window->qmlDialogUrl() != QLatin1String("LoadDialog.qml"))
            return;
        QObject *host = child("dialog");
        QObject *loader = host->property("loader").value<QObject *>();
        QTRY_VERIFY(loader->property("item").value<QObject *>() && host->property("opacity").toReal() == 1);
        auto *close = qobject_cast<QQuickItem *>(
                loader->property("item").value<QObject *>()->property("closeButton").value<QObject *>());
        QVERIFY(close && close->isVisible());
        clickSettled(close);
        QTRY_VERIFY(!host->property("visible").toBool());
    }
    // The dialog grows when its message list appears: a click once the button has stood still
    // for a quarter of a second.
    void clickSettled(QQuickItem *button)
    {
        QPointF last(-1, -1);
        int still = 0;
        QTRY_VERIFY([&] {
            const QPointF now = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
            still = std::exchange(last, now) == now ? still + 1 : 0;
            QTest::qWait(50);
            return still >= 5;
        }());
        QTest::mouseClick(m_window, Qt::LeftButton, {}, last.toPoint());
    }

    QTemporaryDir m_dir;
    MainWindow *m_window = nullptr;
    QPointer<SubWindow> m_preview;
    QPointer<SubWindow> m_lightbox;
    ScriptedDialogs *m_dialogs = nullptr;
};

void TstRenderPane::initTestCase()
{
    QSettings(vendorName, productEditionName).clear();
    QDir().mkpath(QStringLiteral(KELVORA_ARTIFACTS));
    Startup::registerQmlTypes();
    m_window = new MainWindow(nullptr, {QStringLiteral("kelvora")});
    m_dialogs = new ScriptedDialogs;
    m_window->setDialogs(std::unique_ptr<Dialogs>(m_dialogs));
    m_window->resize(1280, 800);
    m_window->show();
    m_window->projectFileOpen(makeProject(m_dir.path(), "film", 25));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->projectLoaded() && m_window->currentThreadOperation() == Ek::oNoOperation, 20000);
    QCOMPARE(m_window->framesModel()->framesCount(), 25);
    WebcamGlobal *g = m_window->webcamGlobal();
    g->setCropAreaW(320);
    g->setCropAreaH(280);
    g->setRenderTimecode(false);
    m_window->framesModel()->setTimelineRangeStart(0);
    m_window->framesModel()->setTimelineRangeEnd(24);
    g->setMainTabsState(QStringLiteral("timingUIisOn"));
}

void TstRenderPane::cleanupTestCase()
{
    if (m_preview)
        m_preview->close();
    if (m_lightbox)
        m_lightbox->close();
    m_window->shutdownBackgroundWork();
    delete m_window;
}

void TstRenderPane::renderEachFormat_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("container");
    QTest::newRow("MPEG4") << 0 << true;
    QTest::newRow("OGV") << 1 << true;
    QTest::newRow("WebM") << 2 << true;
    QTest::newRow("WebP") << 3 << false;
    QTest::newRow("uncompressed") << 4 << true;
}

// Rendered from the pane's buttons; containers play to their end in the player, the WebP
// animation is read back picture by picture.
void TstRenderPane::renderEachFormat()
{
    QFETCH(int, button);
    QFETCH(bool, container);
    WebcamGlobal *g = m_window->webcamGlobal();
    g->setMainTabsState(QStringLiteral("timingUIisOn"));
    QObject *pane = child("renderPane");
    QVERIFY(pane);
    QVERIFY(QMetaObject::invokeMethod(pane, "setFormat", Q_ARG(QVariant, button)));
    static const char *ids[] = {"mpeg", "ogv", "webm", "webp", "raw"};
    QCOMPARE(g->renderFormatNameStr(), QString::fromLatin1(ids[button]));
    QObject *encode = child("encodeButton");
    QVERIFY(encode);
    QVERIFY(QMetaObject::invokeMethod(encode, "buttonClick"));
    QCOMPARE(m_window->currentRobotJob(), int(Ek::RenderVideo));
    QCOMPARE(encode->property("text").toString(), QString("Encoding..."));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
    const QString path = g->lastRenderedPath();
    QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));

    if (!container) {
        QImageReader reader(path);
        QVERIFY(reader.canRead());
        QCOMPARE(reader.imageCount(), 25);
        int read = 0;
        while (reader.canRead() && !reader.read().isNull())
            ++read;
        QCOMPARE(read, 25);
        return;
    }
    g->setMainTabsState(QStringLiteral("playbackUIisOn"));
    QTRY_VERIFY_WITH_TIMEOUT(child("mediaPlayer"), 30000);
    QObject *player = child("mediaPlayer");
    g->setPlayerSource(path);
    g->togglePlayerPlayPause();
    QTRY_VERIFY_WITH_TIMEOUT(player->property("position").toLongLong() > 0, 60000);
    // The WebM writer leaves the duration out of the file; the player plays it all the same.
    if (button != 2)
        QVERIFY(player->property("duration").toLongLong() > 0);
    // The end is reached: the player stops by itself, the source stays.
    QTRY_VERIFY_WITH_TIMEOUT(!g->playerPlaying(), 60000);
    QCOMPARE(g->playerSource(), path);
    QCOMPARE(g->gotVideoPlaybackError(), false);
    QVERIFY(m_window->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/player-%1.png").arg(QTest::currentDataTag())));
    g->videoPlayerStop();
    QCOMPARE(g->playerSource(), QString());
}

void TstRenderPane::exportSequence()
{
    WebcamGlobal *g = m_window->webcamGlobal();
    g->setMainTabsState(QStringLiteral("timingUIisOn"));
    const QString out = m_dir.path() + "/sequence";
    QDir().mkpath(out);
    g->setExportPath(out);
    g->setExportPicFormat(Ek::ExportPNG);
    g->setExportFramesInRangeOnly(false);
    QObject *button = child("exportButton");
    QVERIFY(button);
    QCOMPARE(m_window->robotErrorCount(), 0);
    QVERIFY(QMetaObject::invokeMethod(button, "buttonClick"));
    QCOMPARE(m_window->currentRobotJob(), int(Ek::ExportFrames));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
    // Every frame has its picture: one file per frame, each a picture, and no error at the end.
    QCOMPARE(m_window->robotErrorCount(), 0);
    QStringList expected;
    for (int i = 0; i < 25; ++i)
        expected << QStringLiteral("film_%1.png").arg(i, 6, 10, QLatin1Char('0'));
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    for (const QString &name : expected)
        QCOMPARE(QImage(out + "/" + name).size(), QSize(320, 280));
}

// A job button's click while another job runs leaves that job alone.
void TstRenderPane::buttonsStopOnlyTheirJob()
{
    WebcamGlobal *g = m_window->webcamGlobal();
    g->setExportPath(m_dir.path() + "/again");
    QDir().mkpath(g->exportPath());
    QObject *encode = child("encodeButton");
    QObject *exportButton = child("exportButton");
    QVERIFY(m_window->runOrvanRobot(Ek::ExportFrames));
    QVERIFY(QMetaObject::invokeMethod(encode, "buttonClick"));
    QCOMPARE(m_window->currentRobotJob(), int(Ek::ExportFrames));
    QCOMPARE(m_window->robotErrorCount(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
    QCOMPARE(QDir(g->exportPath()).entryList(QDir::Files).size(), 25);

    QVERIFY(m_window->runOrvanRobot(Ek::RenderVideo));
    QVERIFY(QMetaObject::invokeMethod(exportButton, "buttonClick"));
    QCOMPARE(m_window->currentRobotJob(), int(Ek::RenderVideo));
    // Its own button stops it; the loading dialog then stays with "Robot stopped" until closed.
    QVERIFY(QMetaObject::invokeMethod(encode, "buttonClick"));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
    closeLoadDialog();
}

// Stopped from the pane's own button, a render tells the user "Robot stopped" before the job
// is idle: the loading dialog stays open with the message; the last video stays as it was.
void TstRenderPane::stopFromPaneTellsTheUser()
{
    WebcamGlobal *g = m_window->webcamGlobal();
    g->setMainTabsState(QStringLiteral("timingUIisOn"));
    closeLoadDialog();
    QVERIFY(QMetaObject::invokeMethod(child("renderPane"), "setFormat", Q_ARG(QVariant, 0)));
    const QString video = m_window->videoDirPath() + "videotest.avi";
    QDir().mkpath(m_window->videoDirPath());
    const QByteArray earlier = "an earlier render";
    {
        QFile f(video);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(earlier) == earlier.size());
    }
    int errorsWhenIdle = -1;
    const auto idle = connect(m_window, &MainWindow::currentRobotJobChanged, this, [this, &errorsWhenIdle] {
        if (m_window->currentRobotJob() == Ek::NoJob)
            errorsWhenIdle = m_window->robotErrorCount();
    });
    QCOMPARE(m_window->robotErrorCount(), 0);
    click("timingTabButton");
    click(itemWithText(qobject_cast<QQuickItem *>(child("renderTabs")), "Video"));
    QTRY_VERIFY(qobject_cast<QQuickItem *>(child("encodeButton"))->isVisible());
    click("encodeButton");
    QCOMPARE(m_window->currentRobotJob(), int(Ek::RenderVideo));
    // The progress dialog's backdrop now lies over the pane and takes the mouse: the button's
    // own signal stands for its click.
    QVERIFY(QMetaObject::invokeMethod(child("encodeButton"), "buttonClick"));
    disconnect(idle);
    QCOMPARE(m_window->currentRobotJob(), int(Ek::NoJob));
    QCOMPARE(errorsWhenIdle, 1);

    // The loading dialog stays with the message in its list.
    QObject *host = child("dialog");
    QObject *loader = host->property("loader").value<QObject *>();
    QTRY_VERIFY(loader->property("item").value<QObject *>() && host->property("opacity").toReal() == 1);
    auto *dialog = qobject_cast<QQuickItem *>(loader->property("item").value<QObject *>());
    QCOMPARE(dialog->property("actionText").toString(), QString("Completed"));
    QQuickItem *message = nullptr;
    QTRY_VERIFY((message = itemWithText(dialog, "Robot: Robot stopped")));
    // The file of a stopped render is not offered.
    QVERIFY(!qobject_cast<QQuickItem *>(dialog->property("viewVideoButton").value<QObject *>())->isVisible());
    const QRectF shown = message->mapRectToScene(message->boundingRect());
    QVERIFY(QRectF(0, 0, m_window->width(), m_window->height()).contains(shown));
    QVERIFY(m_window->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/render-stopped.png")));

    // The job ends after its frame in flight and leaves the earlier video whole.
    QTRY_COMPARE(QDir(m_window->videoDirPath()).entryList(QDir::Files | QDir::Hidden).filter(".videotest"), QStringList());
    QFile f(video);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), earlier);
    f.close();
    closeLoadDialog();
    QTRY_COMPARE(m_window->robotErrorCount(), 0);
}

// A frame's picture moved away: the render fails and says so, in Russian too; its message, cut
// in the list, is read whole in its tooltip; no video is offered. The picture back, the next
// render completes and offers its video.
void TstRenderPane::failedRenderSaysSo()
{
    WebcamGlobal *g = m_window->webcamGlobal();
    g->setMainTabsState(QStringLiteral("timingUIisOn"));
    closeLoadDialog();
    QVERIFY(QMetaObject::invokeMethod(child("renderPane"), "setFormat", Q_ARG(QVariant, 0)));
    const QString picture = m_window->capFullDirPath() + m_window->framesModel()->frames().at(6).capFull;
    QVERIFY(QFile::rename(picture, m_dir.path() + "/away.png"));
    auto giveBack = qScopeGuard([&] { QFile::rename(m_dir.path() + "/away.png", picture); });
    click("timingTabButton");
    click(itemWithText(qobject_cast<QQuickItem *>(child("renderTabs")), "Video"));
    QTRY_VERIFY(qobject_cast<QQuickItem *>(child("encodeButton"))->isVisible());
    click("encodeButton");
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);

    QObject *host = child("dialog");
    QObject *loader = host->property("loader").value<QObject *>();
    QTRY_VERIFY(loader->property("item").value<QObject *>() && host->property("opacity").toReal() == 1);
    auto *dialog = qobject_cast<QQuickItem *>(loader->property("item").value<QObject *>());
    QTRY_COMPARE(dialog->property("actionText").toString(), QString("Failed"));
    QVERIFY(!qobject_cast<QQuickItem *>(dialog->property("viewVideoButton").value<QObject *>())->isVisible());
    const QString whole = "Robot: Cannot load " + picture + ". Skipping image";
    QQuickItem *message = nullptr;
    QTRY_VERIFY((message = itemWithText(dialog, whole)));
    QVERIFY(message->property("cut").toBool());
    // The dialog grows when its list appears: the pointer goes over the entry once it has stayed
    // in place for a few looks.
    QPointF last(-1, -1);
    int still = 0;
    QTRY_VERIFY([&] {
        const QPointF now = message->mapToScene(QPointF(0, 0));
        still = std::exchange(last, now) == now ? still + 1 : 0;
        return still >= 5;
    }());
    int step = 0;
    QTRY_VERIFY([&] {
        QTest::mouseMove(m_window, message->mapToScene(QPointF(message->width() / 2 + (++step % 2), 10)).toPoint());
        return g->hoveredItem().value<QObject *>() == message;
    }());
    QQuickItem *tip = nullptr;
    for (QQuickItem *item : m_window->rootObject()->childItems())
        if (QByteArray(item->metaObject()->className()).startsWith("ToolTip_QMLTYPE"))
            tip = item;
    QVERIFY(tip);
    QTRY_VERIFY_WITH_TIMEOUT(tip->property("shown").toBool() && itemWithText(tip, whole), 5000);
    QVERIFY(m_window->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/render-failed.png")));

    QTranslator russian;
    QVERIFY(russian.load("LoadDialog.ru_RU", ":/translation"));
    QCoreApplication::installTranslator(&russian);
    m_window->engine()->retranslate();
    QCOMPARE(dialog->property("actionText").toString(), QString::fromUtf8("Не выполнено"));
    QCoreApplication::removeTranslator(&russian);
    m_window->engine()->retranslate();

    giveBack.dismiss();
    QVERIFY(QFile::rename(m_dir.path() + "/away.png", picture));
    closeLoadDialog();
    click("encodeButton");
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
    QTRY_VERIFY(loader->property("item").value<QObject *>() && host->property("opacity").toReal() == 1);
    dialog = qobject_cast<QQuickItem *>(loader->property("item").value<QObject *>());
    QTRY_COMPARE(dialog->property("actionText").toString(), QString("Completed"));
    QTRY_VERIFY(qobject_cast<QQuickItem *>(dialog->property("viewVideoButton").value<QObject *>())->isVisible());
    closeLoadDialog();
}

// "Cancel" in the loading dialog stops the render and closes the dialog; the stopped job's
// message does not turn up in the next job's dialog.
// The dialog a render leaves open, closed with Escape instead of its Close button: the next short
// operation's progress dialog closes by itself at its end.
void TstRenderPane::escapedJobDialogStaysClosed()
{
    WebcamGlobal *g = m_window->webcamGlobal();
    g->setMainTabsState(QStringLiteral("timingUIisOn"));
    closeLoadDialog();
    QVERIFY(QMetaObject::invokeMethod(child("renderPane"), "setFormat", Q_ARG(QVariant, 0)));
    const QString name = g->renderFileName();
    g->setRenderFileName(QStringLiteral("escaped"));
    QVERIFY(QMetaObject::invokeMethod(child("encodeButton"), "buttonClick"));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
    g->setRenderFileName(name);
    QFile::remove(g->lastRenderedPath());
    QObject *host = child("dialog");
    QTRY_VERIFY(host->property("visible").toBool() && host->property("opacity").toReal() == 1);
    QCOMPARE(m_window->qmlDialogUrl(), QStringLiteral("LoadDialog.qml"));
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!host->property("visible").toBool());

    m_window->setProgressTotal(2);
    QTRY_COMPARE(m_window->qmlDialogUrl(), QStringLiteral("LoadDialog.qml"));
    m_window->setProgressTotal(0);
    QTRY_COMPARE(m_window->qmlDialogUrl(), QString());
    QTRY_VERIFY(!host->property("visible").toBool());
}

void TstRenderPane::cancelLeavesNoMessageBehind()
{
    WebcamGlobal *g = m_window->webcamGlobal();
    // The video pane's list is refreshed by a new last render: later tests expect the earlier one.
    const QString lastRendered = g->lastRenderedPath();
    auto restore = qScopeGuard([g, lastRendered] { g->setLastRenderedPath(lastRendered); });
    closeLoadDialog();
    QCOMPARE(m_window->robotErrorCount(), 0);
    // A render slow enough to be cancelled: WebM at 1920x1080.
    g->setCropAreaW(1920);
    g->setCropAreaH(1080);
    QVERIFY(QMetaObject::invokeMethod(child("renderPane"), "setFormat", Q_ARG(QVariant, 2)));
    click("encodeButton");
    QCOMPARE(m_window->currentRobotJob(), int(Ek::RenderVideo));
    QObject *host = child("dialog");
    QObject *loader = host->property("loader").value<QObject *>();
    QTRY_VERIFY(loader->property("item").value<QObject *>() && host->property("opacity").toReal() == 1);
    auto *dialog = qobject_cast<QQuickItem *>(loader->property("item").value<QObject *>());
    auto *cancel = qobject_cast<QQuickItem *>(dialog->property("closeButton").value<QObject *>());
    QCOMPARE(cancel->property("text").toString(), QString("Cancel"));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(cancel));
    QCOMPARE(m_window->currentRobotJob(), int(Ek::NoJob));
    QTRY_VERIFY(!host->property("visible").toBool());
    QCOMPARE(m_window->robotErrorCount(), 0);
    QTRY_COMPARE(QDir(m_window->videoDirPath()).entryList(QDir::Files | QDir::Hidden).filter(".videotest"), QStringList());

    g->setCropAreaW(320);
    g->setCropAreaH(280);
    QVERIFY(QMetaObject::invokeMethod(child("renderPane"), "setFormat", Q_ARG(QVariant, 0)));
    click("encodeButton");
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
    QTRY_VERIFY(loader->property("item").value<QObject *>() && host->property("opacity").toReal() == 1);
    dialog = qobject_cast<QQuickItem *>(loader->property("item").value<QObject *>());
    QTRY_COMPARE(dialog->property("actionText").toString(), QString("Completed"));
    QCOMPARE(m_window->robotErrorCount(), 0);
    QCOMPARE(dialog->property("messageCount").toInt(), 0);
    QVERIFY(!itemWithText(dialog, "Robot: Robot stopped"));
    closeLoadDialog();
}

void TstRenderPane::sizeWatcher_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("fixedW");
    QTest::addColumn<int>("fixedH");
    QTest::newRow("645 x 483") << 645 << 483 << 640 << 480;
    QTest::newRow("322 wide") << 322 << 480 << 320 << 480;
    QTest::newRow("318 wide") << 318 << 480 << 320 << 480;
    QTest::newRow("valid") << 640 << 480 << 640 << 480;
}

void TstRenderPane::sizeWatcher()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, fixedW);
    QFETCH(int, fixedH);
    WebcamGlobal *g = m_window->webcamGlobal();
    QObject *pane = child("renderPane");
    g->setCropAreaW(w);
    g->setCropAreaH(h);
    QObject *watcher = nullptr;
    for (QObject *o : pane->findChildren<QObject *>())
        if (o->property("invalid").isValid() && o->metaObject()->indexOfMethod("fix()") >= 0)
            watcher = o;
    QVERIFY(watcher);
    QCOMPARE(watcher->property("invalid").toBool(), w % 8 != 0 || h % 8 != 0);
    QVERIFY(QMetaObject::invokeMethod(watcher, "buttonClick"));
    QCOMPARE(g->cropAreaW(), fixedW);
    QCOMPARE(g->cropAreaH(), fixedH);
    QCOMPARE(watcher->property("invalid").toBool(), false);
    g->setCropAreaW(320);
    g->setCropAreaH(280);
}

// The preview and the lightbox work on frames 5 (captured 320 x 280 and reference 640 x 480
// pictures), 6 (no picture at all) and 7 (captured only), with the simulated camera connected.
void TstRenderPane::openWindows()
{
    if (m_preview && m_lightbox)
        return;
    FramesModel *model = m_window->framesModel();
    WebcamGlobal *g = m_window->webcamGlobal();
    // A project load (or a finished job) sends the timeline to the last frame a second later.
    QSignalSpy toTheEnd(model, &FramesModel::delayTrigger);
    writePicture(m_window->refFullDirPath() + "r5.png", 9, QSize(640, 480));
    model->modifyFrame({{"refFull", "r5.png"}}, 5, false);
    model->modifyFrame({{"capFull", ""}, {"capTumb", ""}}, 6, false);
    g->setMainTabsState(QStringLiteral("captureUIisOn"));
    g->setCurrentActiveTab(Ek::CaptureTab);
    g->capturingDeviceConnect();
    QTRY_VERIFY_WITH_TIMEOUT(g->connected(), 15000);
    if (toTheEnd.isEmpty())
        toTheEnd.wait(1500);
    g->setCropAreaW(320);
    g->setCropAreaH(280);
    model->setCurrentIndex(5);

    QVERIFY(QMetaObject::invokeMethod(m_window->rootObject(), "previewWindow"));
    QVERIFY(QMetaObject::invokeMethod(m_window->rootObject(), "lightboxWindow"));
    m_preview = m_window->subWindowOf(Ek::PreviewWindow);
    m_lightbox = m_window->subWindowOf(Ek::LightboxWindow);
    QVERIFY(m_preview && m_lightbox);
    QTRY_VERIFY_WITH_TIMEOUT(m_preview->rootObject() && m_lightbox->rootObject(), 30000);
    m_preview->resize(960, 700);
    m_lightbox->resize(800, 600);
    QTRY_COMPARE(m_preview->rootObject()->property("height").toInt(), 700);
    QTRY_COMPARE(m_lightbox->rootObject()->property("height").toInt(), 600);
}

// Opened from the root: the preview follows the current frame's pictures, shows the default
// picture for a frame without one and nothing during playback; its tabs choose the picture on
// top and its key handler works in this window.
void TstRenderPane::previewAndLightbox()
{
    openWindows();
    QVERIFY(m_preview && m_lightbox);
    FramesModel *model = m_window->framesModel();
    QObject *root = m_preview->rootObject();
    QObject *cap = root->findChild<QObject *>("capturedPicture");
    QObject *ref = root->findChild<QObject *>("referencePicture");
    QVERIFY(cap && ref);
    QTRY_VERIFY(pictureReady(cap) && pictureReady(ref));
    QVERIFY(pictureFile(cap).endsWith("/cap/f5.png"));
    QVERIFY(pictureFile(ref).endsWith("/ref/r5.png"));
    QCOMPARE(cap->property("imageRealWidth").toInt(), 320);
    QCOMPARE(ref->property("imageRealHeight").toInt(), 480);

    // The tabs label their pictures and choose the one on top.
    QObject *capTab = root->findChild<QObject *>("capturedTab");
    QObject *refTab = root->findChild<QObject *>("referenceTab");
    QVERIFY(capTab && refTab);
    QCOMPARE(capTab->property("postfix").toString(), QString("% | 320x280"));
    QCOMPARE(refTab->property("postfix").toString(), QString("% | 640x480"));
    QVERIFY(capTab->property("isToggled").toBool());
    QVERIFY(cap->property("z").toReal() > ref->property("z").toReal());
    QVERIFY(QMetaObject::invokeMethod(refTab, "externalClick"));
    QCOMPARE(root->property("tabs").value<QObject *>()->property("state").toString(), QString("referencePreviewIsOn"));
    QVERIFY(refTab->property("isToggled").toBool() && !capTab->property("isToggled").toBool());
    QVERIFY(ref->property("z").toReal() > cap->property("z").toReal());
    refTab->setProperty("value", 40);
    QCOMPARE(ref->property("opacity").toReal(), 0.4);
    refTab->setProperty("value", 100);
    QVERIFY(QMetaObject::invokeMethod(capTab, "externalClick"));
    QVERIFY(cap->property("z").toReal() > ref->property("z").toReal());

    WebcamGlobal *g = m_window->webcamGlobal();
    g->setCrossOn(true);
    g->setCropAreaOn(true);
    g->setMarginsOn(true);
    QVERIFY(m_preview->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/preview-window.png")));
    g->setCrossOn(false);
    g->setCropAreaOn(false);
    g->setMarginsOn(false);

    // No captured (nor reference) picture: the default picture in both boxes.
    model->setCurrentIndex(6);
    QTRY_VERIFY(pictureReady(cap) && pictureReady(ref));
    QCOMPARE(cap->property("imageSource").toUrl().toString(), QString("images/none.png"));
    QCOMPARE(ref->property("imageSource").toUrl().toString(), QString("images/none.png"));
    QCOMPARE(picture(cap)->property("source").toUrl().toString(), QString("images/none.png"));
    model->setCurrentIndex(7);
    QTRY_VERIFY(pictureReady(cap) && pictureFile(cap).endsWith("/cap/f7.png"));

    // During playback the preview shows nothing; when it stops both pictures of the current
    // frame load again.
    model->play();
    QVERIFY(model->playing());
    QTRY_COMPARE(picture(cap)->property("source").toUrl(), QUrl());
    QTRY_COMPARE(picture(ref)->property("source").toUrl(), QUrl());
    QVERIFY(!cap->property("hasSource").toBool());
    model->stop();
    model->setCurrentIndex(5);
    QTRY_VERIFY(pictureReady(cap) && pictureFile(cap).endsWith("/cap/f5.png"));
    QTRY_VERIFY(pictureReady(ref) && pictureFile(ref).endsWith("/ref/r5.png"));
    QVERIFY(cap->property("hasSource").toBool());

    // F11 reaches the preview's own key handler (a dialog left by the jobs would take the keys).
    m_window->setQmlDialogUrl(QString());
    QTRY_VERIFY(!m_window->qmlDialogVisible());
    m_preview->requestActivate();
    QTRY_VERIFY(m_preview->isActive());
    QTRY_VERIFY(m_preview->activeFocusItem());
    QTest::keyClick(m_preview, Qt::Key_F11);
    QTRY_VERIFY(m_preview->isFullscreen());
    QTest::keyClick(m_preview, Qt::Key_F11);
    QTRY_VERIFY(!m_preview->isFullscreen());
    m_preview->resize(960, 700);
    QTRY_COMPARE(root->property("height").toInt(), 700);
}

// "Scale" fits the pictures' box to the view by the smaller of the two fitting scales; the view
// then stays in place and the centre button is off.
void TstRenderPane::previewScale()
{
    openWindows();
    WebcamGlobal *g = m_window->webcamGlobal();
    m_window->framesModel()->setCurrentIndex(5);
    QObject *root = m_preview->rootObject();
    auto *cap = root->findChild<QQuickItem *>("capturedPicture");
    auto *ref = root->findChild<QQuickItem *>("referencePicture");
    auto *flick = root->findChild<QQuickItem *>("previewFlick");
    auto *box = root->property("pictureBox").value<QQuickItem *>();
    auto *centre = root->property("centreButton").value<QQuickItem *>();
    QVERIFY(cap && ref && flick && box && centre);
    g->setPreviewImageScaled(false);
    QTRY_VERIFY(pictureReady(cap) && pictureReady(ref));
    QCOMPARE(box->scale(), 1.0);
    QVERIFY(flick->property("interactive").toBool());
    QVERIFY(centre->isEnabled());

    g->setPreviewImageScaled(true);
    const qreal capScale = cap->property("picScale").toReal();
    const qreal refScale = ref->property("picScale").toReal();
    // Fitting 640 x 480 into the view takes a smaller scale than 320 x 280.
    QVERIFY2(refScale < capScale, qPrintable(QString("%1 %2").arg(refScale).arg(capScale)));
    QCOMPARE(box->scale(), refScale);
    QCOMPARE(refScale, std::round(flick->height() / 480 * 100) / 100);
    QVERIFY(!flick->property("interactive").toBool());
    QVERIFY(!centre->isEnabled());
    // The scaled reference picture lies inside the view, centred.
    QTRY_VERIFY(!flick->property("moving").toBool());
    const QRectF shown = ref->mapRectToItem(flick, QRectF(0, 0, ref->width(), ref->height()));
    QVERIFY2(QRectF(-1, -1, flick->width() + 2, flick->height() + 2).contains(shown), qPrintable(QString("%1 %2 %3 %4")
        .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    QVERIFY(qAbs(shown.center().x() - flick->width() / 2) < 2 && qAbs(shown.center().y() - flick->height() / 2) < 2);
    // The margins around the scaled crop frame meet on whole pixels: no line is darkened twice.
    g->setMarginsOn(true);
    auto *frame = root->property("alignGrid").value<QQuickItem *>()->property("cropFrame").value<QQuickItem *>();
    QVERIFY(frame);
    QImage shot = m_preview->grabWindow();
    const QPoint outside = frame->mapToScene(QPointF(-20, 0)).toPoint();
    for (int dy = -3; dy <= 3; ++dy)
        QVERIFY2(shot.pixel(outside.x(), outside.y() + dy) == shot.pixel(outside.x(), outside.y() + 40), qPrintable(QString::number(dy)));
    g->setMarginsOn(false);
    QVERIFY(m_preview->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/preview-window-scaled.png")));

    g->setPreviewImageScaled(false);
    QCOMPARE(box->scale(), 1.0);
    QVERIFY(flick->property("interactive").toBool());
    QVERIFY(centre->isEnabled());
}

void TstRenderPane::overlays_data()
{
    QTest::addColumn<bool>("lightbox");
    QTest::addColumn<QString>("overlay");
    for (bool lightbox : {false, true}) {
        const char *window = lightbox ? "lightbox" : "preview";
        for (const char *overlay : {"margins", "grid", "cross"})
            QTest::addRow("%s %s", window, overlay) << lightbox << QString::fromLatin1(overlay);
    }
}

// Each overlay shows over the pictures where it should while its switch is on, and only then.
void TstRenderPane::overlays()
{
    QFETCH(bool, lightbox);
    QFETCH(QString, overlay);
    openWindows();
    WebcamGlobal *g = m_window->webcamGlobal();
    m_window->framesModel()->setCurrentIndex(5);
    m_window->setLightboxMode(Ek::LightboxModePicture);
    g->setGridHStep(50);
    g->setGridVStep(50);
    SubWindow *window = lightbox ? m_lightbox.data() : m_preview.data();
    auto *grid = window->rootObject()->property("alignGrid").value<QQuickItem *>();
    QVERIFY(grid);
    auto *box = window->rootObject()->findChild<QQuickItem *>(lightbox ? "lightboxPicture" : "referencePicture");
    QTRY_VERIFY2(pictureReady(box), qPrintable(pictureFile(box) + " " + picture(box)->property("status").toString()));
    const QPointF centre(grid->width() / 2, grid->height() / 2);
    // A point on the cross, on a grid line off the centre, and in the margin left of the
    // 320-pixel crop frame.
    QPointF point = centre + QPointF(0, 30);
    if (overlay == "grid")
        point = centre + QPointF(grid->property("hSpacing").toReal(), 30);
    else if (overlay == "margins")
        point = centre + QPointF(-160 * grid->property("scaleFactor").toReal() - 6, 30);
    const QPoint pixel = grid->mapToScene(point).toPoint();
    const auto setOverlay = [&](bool on) {
        if (overlay == "margins")
            g->setMarginsOn(on);
        else if (overlay == "grid")
            g->setGridOn(on);
        else
            g->setCrossOn(on);
    };
    setOverlay(false);
    const QColor off = window->grabWindow().pixelColor(pixel);
    setOverlay(true);
    const QImage shot = window->grabWindow();
    const QColor on = shot.pixelColor(pixel);
    setOverlay(false);
    QCOMPARE(window->grabWindow().pixelColor(pixel), off);
    if (overlay == "cross")
        QCOMPARE(on, activeColor);
    else if (overlay == "margins")
        QVERIFY2(on.lightness() < off.lightness(), qPrintable(on.name() + " " + off.name()));
    else
        QVERIFY2(on != off, qPrintable(on.name()));
}

// Colour mode is white over the whole window (but for its controls), whatever the frame;
// picture mode shows the current frame's reference picture, or the box's default picture.
void TstRenderPane::lightboxModes()
{
    openWindows();
    FramesModel *model = m_window->framesModel();
    QObject *root = m_lightbox->rootObject();
    auto *picture = root->findChild<QQuickItem *>("lightboxPicture");
    QVERIFY(picture);
    model->setCurrentIndex(5);

    m_window->setLightboxMode(Ek::LightboxModeColor);
    QTRY_COMPARE(root->property("state").toString(), QString("colorMode"));
    QObject *white = root->findChild<QObject *>("whiteArea");
    QVERIFY(white && white->property("visible").toBool());
    QImage shot = m_lightbox->grabWindow();
    QVERIFY(shot.save(QStringLiteral(KELVORA_ARTIFACTS "/lightbox-window.png")));
    // Everything below the row of controls at the top is white.
    for (int y = 48; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            QVERIFY2(shot.pixelColor(x, y) == QColor(Qt::white), qPrintable(QString("%1,%2").arg(x).arg(y)));
    QCOMPARE(shot.pixelColor(shot.width() - 1, shot.height() - 1), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(0, 10), QColor(Qt::white));

    // The "Reference" check box switches to picture mode.
    QObject *referenceMode = root->findChild<QObject *>("referenceMode");
    QVERIFY(referenceMode);
    QVERIFY(QMetaObject::invokeMethod(referenceMode, "checkBoxClick"));
    QCOMPARE(m_window->lightboxMode(), int(Ek::LightboxModePicture));
    QTRY_COMPARE(root->property("state").toString(), QString("pictureMode"));
    QVERIFY(!white->property("visible").toBool());
    QTRY_VERIFY(pictureReady(picture) && pictureFile(picture).endsWith("/ref/r5.png"));
    shot = m_lightbox->grabWindow();
    QVERIFY(shot.save(QStringLiteral(KELVORA_ARTIFACTS "/lightbox-window-picture.png")));
    const QRgb reference = QColor::fromHsv(9 * 14 % 360, 200, 200).rgb();
    QCOMPARE(shot.pixelColor(shot.width() / 2 + 20, shot.height() / 2 + 20).rgb(), reference);
    // With the preview's "Scale" on, the 640 x 480 picture fills the 800 x 600 window.
    QCOMPARE(shot.pixel(5, shot.height() - 5), QColor(0x3B, 0x3B, 0x3B).rgb());
    m_window->webcamGlobal()->setPreviewImageScaled(true);
    QTRY_COMPARE(m_lightbox->grabWindow().pixel(5, shot.height() - 5), reference);
    m_window->webcamGlobal()->setPreviewImageScaled(false);

    // Without a reference picture, the box's default picture.
    model->setCurrentIndex(7);
    QTRY_COMPARE(picture->property("imageSource").toUrl(), QUrl());
    QVERIFY(picture->property("thumbVisible").toBool());

    m_window->setLightboxMode(Ek::LightboxModeColor);
    QTRY_COMPARE(root->property("state").toString(), QString("colorMode"));
}

// The video pane lists the project's video folder: containers only, no "-uncompressed"
// copies, in the reverse of the folder's order; the newest render is marked, its entries play
// and pause, and are deleted after a second click.
void TstRenderPane::videoFolderList()
{
    WebcamGlobal *g = m_window->webcamGlobal();
    const QString dir = m_window->videoDirPath();
    QVERIFY(dir.endsWith("/"));
    for (const QString &name : QDir(dir).entryList(QDir::Files))
        QVERIFY(QFile::remove(dir + name));
    auto write = [&dir](const QString &name) {
        QFile f(dir + name);
        return f.open(QIODevice::WriteOnly) && f.write("not a video") == 11;
    };
    for (const char *name : {"take1.avi", "take1-uncompressed.avi", "take2.mp4", "scene.v2-uncompressed.avi",
                             "notes.txt", "cover.png"})
        QVERIFY(write(QString::fromLatin1(name)));
    QVERIFY(QDir().mkpath(dir + "clips.avi"));

    QObject *pane = child("videoPane");
    QVERIFY(pane);
    QObject *files = pane->property("files").value<QObject *>();
    QVERIFY(files);
    auto *model = qobject_cast<QAbstractItemModel *>(files);
    QVERIFY(model);
    auto entry = [model](int row, const char *role) {
        return model->data(model->index(row, 0), model->roleNames().key(role, -1));
    };
    auto names = [&] {
        QStringList list;
        for (int i = 0; i < model->rowCount(); ++i)
            list << entry(i, "name").toString();
        return list;
    };
    QObject *view = child("videoFiles")->property("listView").value<QObject *>();
    QVERIFY(view);
    auto row = [&](const QString &name) {
        // Model changes reach the view's rows at its next layout.
        QMetaObject::invokeMethod(view, "forceLayout");
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, names().indexOf(name)));
        return item;
    };

    g->setMainTabsState(QStringLiteral("playbackUIisOn"));
    QTRY_COMPARE(model->rowCount(), 3);
    QStringList expected;
    for (const QVariant &facts : m_window->listDir(dir))
        expected.prepend(facts.toMap().value("name").toString());
    QCOMPARE(names(), expected);
    QCOMPARE(QSet<QString>(expected.begin(), expected.end()),
             QSet<QString>({"take1.avi", "take2.mp4", "scene.v2-uncompressed.avi"}));
    const int take1 = names().indexOf("take1.avi");
    QCOMPARE(entry(take1, "path").toString(), dir + "take1.avi");
    QCOMPARE(entry(take1, "size").toLongLong(), 11);
    QCOMPARE(entry(take1, "icon").toString(), QString("images/hlopushka_16x16.png"));
    QTRY_VERIFY(row("take2.mp4"));
    QVERIFY(row("take2.mp4")->property("visible").toBool());

    // A render from the render pane refreshes the list and marks its file; the window tests
    // left frame 6 without its picture, which would refuse the render.
    m_window->framesModel()->modifyFrame({{"capFull", "f6.png"}, {"capTumb", "t6.png"}}, 6, false);
    g->setMainTabsState(QStringLiteral("timingUIisOn"));
    QVERIFY(QMetaObject::invokeMethod(child("renderPane"), "setFormat", Q_ARG(QVariant, 0)));
    QVERIFY(QMetaObject::invokeMethod(child("encodeButton"), "buttonClick"));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
    const QString rendered = g->lastRenderedPath();
    QCOMPARE(QFileInfo(rendered).absoluteFilePath(), dir + "videotest.avi");
    QTRY_COMPARE(model->rowCount(), 4);
    g->setMainTabsState(QStringLiteral("playbackUIisOn"));
    QTRY_VERIFY(row("videotest.avi"));
    QObject *renderedRow = row("videotest.avi");
    QVERIFY(renderedRow->property("isSpecial").toBool());
    QVERIFY(!row("take1.avi")->property("isSpecial").toBool());

    // A click plays the entry; a second click pauses it.
    QTRY_VERIFY_WITH_TIMEOUT(child("mediaPlayer"), 30000);
    QVERIFY(QMetaObject::invokeMethod(renderedRow, "itemClick"));
    QCOMPARE(g->playerSource(), rendered);
    QVERIFY(g->playerPlaying());
    QVERIFY(renderedRow->property("isCurrent").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(child("mediaPlayer")->property("position").toLongLong() > 0, 60000);
    QVERIFY(QMetaObject::invokeMethod(renderedRow, "itemClick"));
    QVERIFY(g->playerPaused());
    QVERIFY(m_window->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/video-pane.png")));
    g->videoPlayerStop();

    // Delete: the first click arms, the second deletes and rebuilds the list.
    QObject *deleteButton = row("take2.mp4")->findChild<QObject *>("deleteButton");
    QVERIFY(deleteButton);
    QVERIFY(QMetaObject::invokeMethod(deleteButton, "buttonClick"));
    QVERIFY(QFile::exists(dir + "take2.mp4"));
    QVERIFY(QMetaObject::invokeMethod(deleteButton, "buttonClick"));
    QVERIFY(!QFile::exists(dir + "take2.mp4"));
    QTRY_COMPARE(model->rowCount(), 3);
    QVERIFY(!names().contains("take2.mp4"));

    // An entry whose file has gone is dropped when clicked.
    QVERIFY(QFile::remove(dir + "take1.avi"));
    QVERIFY(QMetaObject::invokeMethod(row("take1.avi"), "itemClick"));
    QTRY_COMPARE(model->rowCount(), 2);
    QCOMPARE(g->playerSource(), QString());

    // A project loaded while the video tab shows lists its folder afresh.
    QVERIFY(write("later.webm"));
    QVERIFY(m_window->saveProjectXmlFile(Ek::SaveProject));
    m_window->projectFileOpen(m_window->projPath());
    QTRY_VERIFY_WITH_TIMEOUT(m_window->projectLoaded() && m_window->currentThreadOperation() == Ek::oNoOperation, 20000);
    g = m_window->webcamGlobal();
    QCOMPARE(g->currentActiveTab(), int(Ek::VideoTab));
    QTRY_VERIFY(names().contains("later.webm"));

    // An emptied folder shows the notice after a reload.
    for (const QString &name : QDir(dir).entryList(QDir::Files))
        QVERIFY(QFile::remove(dir + name));
    QVERIFY(QMetaObject::invokeMethod(child("reloadFilesButton"), "buttonClick"));
    QTRY_COMPARE(model->rowCount(), 0);
    QObject *notice = child("videoFiles")->findChild<QObject *>("emptyListMessage");
    QVERIFY(notice);
    QCOMPARE(notice->property("text").toString(), QString("No video files"));
    QTRY_VERIFY(notice->parent()->property("visible").toBool());
}

void TstRenderPane::importFromAddPanel_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("sequence");
    QTest::addColumn<bool>("reference");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("captured frames") << "addCapturedFrames" << false << false << "cf";
    QTest::newRow("captured sequence") << "addCapturedSequence" << true << false << "cs";
    QTest::newRow("reference frames") << "addReferenceFrames" << false << true << "rf";
    QTest::newRow("reference sequence") << "addReferenceSequence" << true << true << "rs";
}

// A folder of three numbered pictures and one that is not of the sequence, imported from the
// last frame on: its picture is replaced, two frames are appended, in the numbers' order.
void TstRenderPane::importFromAddPanel()
{
    QFETCH(QString, button);
    QFETCH(bool, sequence);
    QFETCH(bool, reference);
    QFETCH(QString, prefix);
    const QString folder = m_dir.path() + "/import-" + prefix;
    const QList<int> numbers = {1, 2, 10};
    QStringList pictures;
    for (int n : numbers) {
        pictures << QStringLiteral("%1/%2_%3.png").arg(folder, prefix).arg(n);
        writePicture(pictures.last(), n * 5, QSize(160, 120));
    }
    writePicture(folder + "/cover.png", 0, QSize(160, 120));
    if (sequence)
        m_dialogs->fileListAnswers.enqueue({pictures.at(1)});
    else
        m_dialogs->fileListAnswers.enqueue(pictures);

    closeLoadDialog();
    FramesModel *model = m_window->framesModel();
    WebcamGlobal *g = m_window->webcamGlobal();
    g->setMainTabsState(QStringLiteral("captureUIisOn"));
    const int before = model->framesCount();
    model->setCurrentIndex(before - 1);
    const QVariantMap last = model->get(before - 1);
    // The model's own background work ends with a dismissal that would close the panel.
    QTRY_VERIFY_WITH_TIMEOUT(!model->threading(), 10000);
    click("addPanel");
    QTRY_VERIFY(child("addPanel")->property("panelOpen").toBool());
    click(button.toLatin1().constData());
    QCOMPARE(m_window->currentRobotJob(), int(Ek::GenThumbnails));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 30000);
    QCOMPARE(m_window->robotErrorCount(), 0);
    QCOMPARE(model->framesCount(), before + 2);

    const QString full = reference ? "refFull" : "capFull";
    const QString thumb = reference ? "refTumb" : "capTumb";
    const QString fullDir = reference ? m_window->refFullDirPath() : m_window->capFullDirPath();
    const QString thumbDir = reference ? m_window->refTumbDirPath() : m_window->capTumbDirPath();
    for (int k = 0; k < numbers.size(); ++k) {
        const QVariantMap frame = model->get(before - 1 + k);
        const QString stem = QStringLiteral("%1_%2").arg(prefix).arg(numbers.at(k));
        QVERIFY2(frame.value(full).toString().startsWith(stem + "_norm_"), qPrintable(frame.value(full).toString()));
        QVERIFY2(frame.value(thumb).toString().startsWith(stem + "_mini_"), qPrintable(frame.value(thumb).toString()));
        const QImage picture(fullDir + frame.value(full).toString());
        QCOMPARE(picture.size(), QSize(160, 120));
        QCOMPARE(picture.pixelColor(80, 60), QImage(pictures.at(k)).pixelColor(80, 60));
        QCOMPARE(QImage(thumbDir + frame.value(thumb).toString()).size(), QSize(88, 66));
        // The other kind of picture is left as it was; the appended frames have none.
        const QString other = reference ? "capFull" : "refFull";
        QCOMPARE(frame.value(other).toString(), k == 0 ? last.value(other).toString() : QString());
    }
    // The timeline's cards show the new thumbnails once the job's dialog has gone.
    QTRY_VERIFY(!child("dialog")->property("visible").toBool());
    QObject *list = child("timelineBox")->property("list").value<QObject *>();
    QVERIFY(list);
    for (int k = 0; k < numbers.size(); ++k) {
        QQuickItem *card = nullptr;
        QVERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, before - 1 + k)));
        QVERIFY(card);
        QObject *image = card->findChild<QObject *>(reference ? "refThumb" : "capThumb");
        QVERIFY(image);
        QCOMPARE(QFileInfo(image->property("source").toUrl().toLocalFile()).fileName(),
                 model->get(before - 1 + k).value(thumb).toString());
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
    }
    QVERIFY(m_window->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/import-%1.png").arg(prefix)));
}

// A portrait shot as a phone stores it, lying on its side with the orientation tag "turn right",
// imported from the add panel: the frame's picture and its card stand upright.
void TstRenderPane::importedPhotoStandsUpright()
{
    const QString path = m_dir.path() + "/phone/portrait.jpg";
    QDir().mkpath(m_dir.path() + "/phone");
    QFile file(path);
    const QByteArray data = orientedJpeg(quarteredPicture(), 6);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
    file.close();
    m_dialogs->fileListAnswers.enqueue({path});

    closeLoadDialog();
    FramesModel *model = m_window->framesModel();
    m_window->webcamGlobal()->setMainTabsState(QStringLiteral("captureUIisOn"));
    const int row = model->framesCount() - 1;
    model->setCurrentIndex(row);
    QTRY_VERIFY_WITH_TIMEOUT(!model->threading(), 10000);
    click("addPanel");
    QTRY_VERIFY(child("addPanel")->property("panelOpen").toBool());
    click("addCapturedFrames");
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 30000);
    QCOMPARE(m_window->robotErrorCount(), 0);

    // Turned right: blue top left, red top right, white bottom left, green bottom right.
    const QImage picture(m_window->capFullDirPath() + model->get(row).value("capFull").toString());
    QCOMPARE(picture.size(), QSize(300, 400));
    QCOMPARE(QImage(m_window->capTumbDirPath() + model->get(row).value("capTumb").toString()).size(), QSize(50, 66));
    QTRY_VERIFY(!child("dialog")->property("visible").toBool());
    QObject *list = child("timelineBox")->property("list").value<QObject *>();
    QQuickItem *card = nullptr;
    QVERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, row)));
    QVERIFY(card);
    auto *image = card->findChild<QQuickItem *>("capThumb");
    QVERIFY(image);
    QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
    const qreal shownW = image->property("paintedWidth").toReal();
    const qreal shownH = image->property("paintedHeight").toReal();
    QVERIFY2(shownW < shownH, qPrintable(QString("%1x%2").arg(shownW).arg(shownH)));
    const QPointF centre(image->width() / 2, image->height() / 2);
    const auto shownAt = [&](qreal dx, qreal dy) {
        const QPoint at = image->mapToScene(centre + QPointF(dx * (shownW / 2 - 3), dy * (shownH / 2 - 3))).toPoint();
        return m_window->grabWindow().pixelColor(at);
    };
    const auto near = [](const QColor &a, const QColor &b) {
        return qAbs(a.red() - b.red()) < 70 && qAbs(a.green() - b.green()) < 70 && qAbs(a.blue() - b.blue()) < 70;
    };
    QTRY_VERIFY(near(shownAt(-1, -1), Qt::blue));
    QVERIFY(near(shownAt(1, -1), Qt::red));
    QVERIFY(near(shownAt(-1, 1), Qt::white));
    QVERIFY(near(shownAt(1, 1), Qt::green));
}

void TstRenderPane::viewRenderedVideo_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("fileManager"); // a file manager answers
    QTest::newRow("MPEG4, Cyrillic name") << "mpeg" << QString::fromUtf8("прогулка") << QString::fromUtf8("прогулка.avi") << true;
    QTest::newRow("WebM") << "webm" << "walk" << "walk.webm" << true;
    QTest::newRow("WebM, no file manager") << "webm" << QString::fromUtf8("ночь") << QString::fromUtf8("ночь.webm") << false;
}

// Rendered from the pane with the name typed in its field; "View rendered video" then plays an
// MPEG-4 video in the Video tab, whatever its name, and shows any other one in the file manager,
// or tells the user that no file manager could be started.
void TstRenderPane::viewRenderedVideo()
{
    QFETCH(QString, format);
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(bool, fileManager);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop|qrc:/")));
    QList<QStringList> shown;
    MainWindow::setFileManagerCall([&](const QStringList &uris) {
        shown << uris;
        return fileManager;
    });
    MainWindow::setDesktopOpener([&](const QUrl &) { return fileManager; });
    const auto restore = qScopeGuard([] {
        MainWindow::setFileManagerCall(nullptr);
        MainWindow::setDesktopOpener(nullptr);
    });

    closeLoadDialog();
    // The frames the imports before appended have no captured picture: the first 25 play.
    m_window->framesModel()->setTimelineRangeStart(0);
    m_window->framesModel()->setTimelineRangeEnd(24);
    // The keys go to the main window, not to the preview or lightbox opened before.
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    WebcamGlobal *g = m_window->webcamGlobal();
    g->setMainTabsState(QStringLiteral("timingUIisOn"));
    QQuickItem *videoTab = nullptr;
    QTRY_VERIFY([&] {
        for (QQuickItem *item : itemsUnder(qobject_cast<QQuickItem *>(child("renderTabs"))))
            if (item->property("text").toString() == QLatin1String("Video") && item->isVisible()
                && item->metaObject()->indexOfSignal("buttonClick()") >= 0)
                videoTab = item;
        return videoTab != nullptr;
    }());
    click(videoTab);
    QTRY_VERIFY(qobject_cast<QQuickItem *>(child("encodeButton"))->isVisible());
    QQuickItem *formatButton = nullptr;
    for (QQuickItem *item : itemsUnder(m_window->contentItem()))
        if (item->objectName() == "format_" + format)
            formatButton = item;
    QVERIFY(formatButton);
    QTRY_VERIFY(formatButton->isVisible());
    click(formatButton);
    QCOMPARE(g->renderFormatNameStr(), format);
    auto *field = qobject_cast<QQuickItem *>(child("fileNameField"));
    click(field);
    QTest::keySequence(m_window, QKeySequence::SelectAll);
    for (const QChar c : name)
        QTest::sendKeyEvent(QTest::Click, m_window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(g->renderFileName(), name);
    QTest::keyClick(m_window, Qt::Key_Return);
    click("encodeButton");
    QCOMPARE(m_window->currentRobotJob(), int(Ek::RenderVideo));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
    QCOMPARE(m_window->robotErrorCount(), 0);
    const QString path = g->lastRenderedPath();
    QCOMPARE(QFileInfo(path).fileName(), file);
    QVERIFY(QFileInfo(path).size() > 0);

    QObject *host = child("dialog");
    QTRY_VERIFY(host->property("loader").value<QObject *>()->property("item").value<QObject *>()
                && host->property("opacity").toReal() == 1);
    auto *view = qobject_cast<QQuickItem *>(host->property("loader").value<QObject *>()->property("item")
                                                    .value<QObject *>()->property("viewVideoButton").value<QObject *>());
    QTRY_VERIFY(view && view->isVisible());
    clickSettled(view);
    QTRY_VERIFY(!host->property("visible").toBool());

    auto *messages = qobject_cast<QAbstractItemModel *>(m_window->rootObject()->property("messagesModel").value<QObject *>());
    QVERIFY(messages);
    const auto newestMessage = [messages] {
        return messages->rowCount() ? messages->data(messages->index(0, 0), messages->roleNames().key("comment")).toString()
                                    : QString();
    };
    if (format == QLatin1String("mpeg")) {
        QCOMPARE(g->currentActiveTab(), int(Ek::VideoTab));
        QTRY_VERIFY_WITH_TIMEOUT(child("mediaPlayer"), 30000);
        QObject *player = child("mediaPlayer");
        // Loaded: its duration and size shown; Space plays it.
        QTRY_VERIFY_WITH_TIMEOUT(player->property("duration").toLongLong() > 0, 30000);
        QTRY_COMPARE(player->parent()->property("nativeSize").toSizeF(), QSizeF(320, 280));
        QCOMPARE(g->playerSource(), path);
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(player->property("position").toLongLong() > 0, 60000);
        QVERIFY2(!newestMessage().contains(QStringLiteral("not found")), qPrintable(newestMessage()));
        QCOMPARE(g->gotVideoPlaybackError(), false);
        g->videoPlayerStop();
        QVERIFY(shown.isEmpty());
    } else {
        QCOMPARE(shown, QList<QStringList>{{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()}});
        if (!fileManager)
            QTRY_COMPARE(newestMessage(), QStringLiteral("File: No file manager could be started to show %1")
                                                  .arg(QFileInfo(path).absoluteFilePath()));
    }
}

QTEST_MAIN(TstRenderPane)
#include "tst_renderpane.moc"
