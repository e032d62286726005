// The render pane and the video player in the real root: render a project to each format,
// play the containers, read the animations back, export a sequence, and the job buttons.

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
    void videoFolderList();

private:
    QObject *child(const char *name) const
    {
        return m_window->rootObject()->findChild<QObject *>(QString::fromLatin1(name));
    }
    void call(QObject *item, const char *function)
    {
        QVERIFY(QMetaObject::invokeMethod(item, function));
    }

    QTemporaryDir m_dir;
    MainWindow *m_window = nullptr;
};

void TstRenderPane::initTestCase()
{
    QSettings(vendorName, productEditionName).clear();
    Startup::registerQmlTypes();
    m_window = new MainWindow(nullptr, {QStringLiteral("kelvora")});
    m_window->setDialogs(std::make_unique<ScriptedDialogs>());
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

    // A render from the render pane refreshes the list and marks its file.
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

QTEST_MAIN(TstRenderPane)
#include "tst_renderpane.moc"
