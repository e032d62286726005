// The render pane and the video player in the real root: render a project to each format,
// play the containers, read the animations back, export a sequence, and the job buttons; and
// pictures imported from the timeline's add panel.

#include "frames/framesmodel.h"
#include "scripteddialogs.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/subwindow.h"
#include "shell/webcamglobal.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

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
    const QString content = dir + "/" + name + "_files/";
    QDir().mkpath(content + "ref/tmb");
    QByteArray xml = "<KelvoraProject>\n    <Version major=\"3\" minor=\"7\" bugfx=\"3\" devel=\"0\" mod=\"Pellar\"/>\n";
    for (int i = 0; i < frames; ++i) {
        const QByteArray n = QByteArray::number(i);
        xml += "    <Frame capFull=\"f" + n + ".png\" capTumb=\"t" + n
                + ".png\" refFull=\"\" refTumb=\"\" mirrored=\"0\" static=\"-1\"/>\n";
        writePicture(content + "cap/f" + n + ".png", i, QSize(320, 280));
        writePicture(content + "cap/tmb/t" + n + ".png", i, QSize(88, 66));
    }
    xml += "</KelvoraProject>\n";
    QFile f(dir + "/" + name + ".orvx");
    if (f.open(QIODevice::WriteOnly))
        f.write(xml);
    return f.fileName();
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
    void sizeWatcher_data();
    void sizeWatcher();
    void previewAndLightbox();
    void importFromAddPanel_data();
    void importFromAddPanel();

private:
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
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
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
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
        QTRY_VERIFY(!host->property("visible").toBool());
    }

    QTemporaryDir m_dir;
    MainWindow *m_window = nullptr;
    ScriptedDialogs *m_dialogs = nullptr;
};

void TstRenderPane::initTestCase()
{
    QSettings(vendorName, productEditionName).clear();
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
    QVERIFY(QMetaObject::invokeMethod(button, "buttonClick"));
    QCOMPARE(m_window->currentRobotJob(), int(Ek::ExportFrames));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
    QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 25);
    QVERIFY(QImage(out + "/" + files.first()).size() == QSize(320, 280));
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
    // Its own button stops it.
    QVERIFY(QMetaObject::invokeMethod(encode, "buttonClick"));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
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

// Opened from the root: the preview follows the current frame, the lightbox fills white in
// its colour mode.
void TstRenderPane::previewAndLightbox()
{
    FramesModel *model = m_window->framesModel();
    model->setCurrentIndex(3);
    QVERIFY(QMetaObject::invokeMethod(m_window->rootObject(), "previewWindow"));
    QVERIFY(QMetaObject::invokeMethod(m_window->rootObject(), "lightboxWindow"));
    SubWindow *preview = m_window->subWindowOf(Ek::PreviewWindow);
    SubWindow *lightbox = m_window->subWindowOf(Ek::LightboxWindow);
    QVERIFY(preview && lightbox);
    QTRY_VERIFY_WITH_TIMEOUT(preview->rootObject() && lightbox->rootObject(), 30000);
    QObject *cap = preview->rootObject()->findChild<QObject *>("capturedPicture");
    QObject *ref = preview->rootObject()->findChild<QObject *>("referencePicture");
    QVERIFY(cap && ref);
    QTRY_COMPARE(cap->property("status").toInt(), 1); // Image.Ready
    QVERIFY(cap->property("source").toUrl().toLocalFile().endsWith("/cap/f3.png"));
    QCOMPARE(cap->property("sourceSize").toSize(), QSize(320, 280));
    // No reference picture: the default picture.
    QCOMPARE(ref->property("source").toUrl().toString(), QString("images/none.png"));
    QTRY_COMPARE(ref->property("status").toInt(), 1);
    QVERIFY(preview->grabWindow().save(QStringLiteral(KELVORA_ARTIFACTS "/preview-window.png")));
    model->setCurrentIndex(7);
    QTRY_VERIFY(cap->property("source").toUrl().toLocalFile().endsWith("/cap/f7.png"));
    // During playback the preview shows nothing.
    model->play();
    QTRY_COMPARE(cap->property("source").toUrl(), QUrl());
    model->stop();
    QTRY_VERIFY(!cap->property("source").toUrl().isEmpty());

    m_window->setLightboxMode(Ek::LightboxModeColor);
    QTRY_COMPARE(lightbox->rootObject()->property("state").toString(), QString("colorMode"));
    QObject *white = lightbox->rootObject()->findChild<QObject *>("whiteArea");
    QVERIFY(white && white->property("visible").toBool());
    const QImage shot = lightbox->grabWindow();
    QVERIFY(shot.save(QStringLiteral(KELVORA_ARTIFACTS "/lightbox-window.png")));
    QCOMPARE(shot.pixelColor(shot.width() / 4, shot.height() / 2), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(shot.width() - 5, shot.height() - 5), QColor(Qt::white));
    m_window->setLightboxMode(Ek::LightboxModePicture);
    QTRY_COMPARE(lightbox->rootObject()->property("state").toString(), QString("pictureMode"));
    QVERIFY(!white->property("visible").toBool());
    preview->close();
    lightbox->close();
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

QTEST_MAIN(TstRenderPane)
#include "tst_renderpane.moc"
