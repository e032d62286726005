/*
 * Renders a preview item in a real window over a frames model and checks the pixels, sizes and
 * counters that result. A test writes pictures into a temporary folder, adds frames that name
 * them, marks the model loaded, and sets the folder and box on the item. Grabbing the window runs
 * the item's pass, which paints the current frame from its cache or prepares the picture first, by
 * default on a thread pool. Tests of the asynchronous path therefore wait and grab again, while
 * the others switch it off and need a single grab. The decode, prepared and cost counters show
 * whether the cache was used.
 */
#include "frames/framesmodel.h"
#include "frames/rampreview.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A picture whose left half is `left` and right half `right`, so that mirroring shows.
void writePicture(const QString &path, QSize size, QColor left, QColor right, const char *format = "PNG")
{
    // A new QImage holds undefined pixels, so the two rectangles must cover it completely. The
    // right one takes the remainder: a width of 5 splits into 2 and 3.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, size.width() / 2, size.height(), left);
    p.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), right);
    // The painter has to let go of the image before it is saved.
    p.end();
    // On failure QVERIFY marks the test as failed but returns from this helper only; the calling
    // test runs on.
    QVERIFY(image.save(path, format));
}

// Compares with a tolerance of 40 per channel, which absorbs the small shifts from JPEG
// compression and scaling but still separates the pure colours used here.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

// A window with one preview item over a loaded frames model, in a temporary project folder
// with "cap" and "ref" subfolders.
struct Scene
{
    // Members are destroyed in reverse order: the window goes first, then the model the item was
    // given, and the folder with the pictures last.
    QTemporaryDir dir;
    FramesModel model;
    QQuickWindow window;
    RamPreview *item = nullptr;

    Scene()
    {
        QDir(dir.path()).mkpath("cap");
        QDir(dir.path()).mkpath("ref");
        // Larger than the biggest box in these tests, 800 by 600, so sampled pixels lie inside the
        // window. The black background is what a test sees where nothing was painted.
        window.resize(900, 700);
        window.setColor(Qt::black);
        item = new RamPreview(window.contentItem());
        item->setModel(&model);
        window.show();
    }
    // Ends with a separator because the tests append the bare file name to it.
    QString cap() const { return dir.filePath("cap") + "/"; }
    QString ref() const { return dir.filePath("ref") + "/"; }
    void add(const QVariantMap &frame) { model.appendFrame(frame); }
    // Renders the window, which runs the item's pass, and returns the picture.
    QImage grab() { return window.grabWindow(); }
    // Renders until an asynchronous preparation has completed and the result is shown.
    QImage settle()
    {
        // The first grab starts the preparation, the wait lets the event loop deliver its result,
        // and the second grab paints it. A timeout prints a warning and leaves the failure to the
        // caller's checks.
        grab();
        if (!QTest::qWaitFor([this] { return !item->caching(); }, 5000))
            qWarning("preparation did not finish");
        return grab();
    }
};

} // namespace

class TestRamPreview : public QObject
{
    Q_OBJECT

private slots:
    void showsFrameScaledMirroredOrReference();
    void sameNameInTwoFolders();
    void scaleFactorBox();
    void imagesDirCleaning_data();
    void imagesDirCleaning();
    void smallBoxPaintsNothing_data();
    void smallBoxPaintsNothing();
    void clearCacheDuringLoad();
    void unreadableFileLoadsOnce();
    void playsThreeHundredFramesFromCache();
    void sameFileTwoIndicesTwoEntries();
};

void TestRamPreview::showsFrameScaledMirroredOrReference()
{
    Scene s;
    writePicture(s.cap() + "c.png", QSize(1000, 500), Qt::red, Qt::blue);
    writePicture(s.ref() + "r.png", QSize(1000, 500), Qt::green, Qt::yellow);
    s.add({{"capFull", "c.png"}, {"refFull", "r.png"}});
    s.add({{"capFull", "c.png"}, {"mirrored", true}});
    s.model.setLoaded(true);
    s.item->setImagesDir(s.cap());
    s.item->setImageWidth(400);
    s.item->setImageHeight(400);
    s.item->setCurrentIndex(0);

    QImage shot = s.settle();
    QCOMPARE(s.item->width(), 400.0);
    // The picture keeps its proportions: the box allows 0.4 in width and 0.8 in height, the
    // smaller wins, and the item shrinks to 400 by 200.
    QCOMPARE(s.item->height(), 200.0);
    QCOMPARE(s.item->imageScale(), 0.4);
    QCOMPARE(s.item->sourceImageWidth(), 1000.0);
    QVERIFY(near(shot.pixelColor(50, 100), Qt::red));
    QVERIFY(near(shot.pixelColor(350, 100), Qt::blue));
    QVERIFY(near(shot.pixelColor(200, 300), Qt::black)); // below the fitted picture

    s.item->setCurrentIndex(1);
    shot = s.settle();
    // Both frames name the same file, so the swapped halves come from the frame's mirrored flag.
    QVERIFY(near(shot.pixelColor(50, 100), Qt::blue));
    QVERIFY(near(shot.pixelColor(350, 100), Qt::red));

    s.item->setCurrentIndex(0);
    // The switch selects which file name of the frame is used; the folder is a separate setting
    // and has to be changed along with it.
    s.item->setRenderCaprured(false);
    s.item->setImagesDir(s.ref());
    shot = s.settle();
    QVERIFY(near(shot.pixelColor(50, 100), Qt::green));
    QVERIFY(near(shot.pixelColor(350, 100), Qt::yellow));

    // A frame without a reference picture shows nothing.
    s.item->setCurrentIndex(1);
    shot = s.settle();
    QVERIFY(near(shot.pixelColor(50, 100), Qt::black));
}

void TestRamPreview::sameNameInTwoFolders()
{
    Scene s;
    writePicture(s.cap() + "a.png", QSize(200, 100), Qt::red, Qt::red);
    writePicture(s.ref() + "a.png", QSize(200, 100), Qt::green, Qt::green);
    s.add({{"capFull", "a.png"}, {"refFull", "a.png"}});
    s.model.setLoaded(true);
    s.item->setImageWidth(200);
    s.item->setImageHeight(100);
    s.item->setImagesDir(s.cap());
    QVERIFY(near(s.settle().pixelColor(100, 50), Qt::red));
    // Index, file name and box stay the same and the folder differs. A cache entry found without
    // regard to the folder would still show red here.
    s.item->setRenderCaprured(false);
    s.item->setImagesDir(s.ref());
    QVERIFY(near(s.settle().pixelColor(100, 50), Qt::green));
    // Going back checks the same in the other direction, now that pictures from both folders have
    // been prepared.
    s.item->setRenderCaprured(true);
    s.item->setImagesDir(s.cap());
    QVERIFY(near(s.settle().pixelColor(100, 50), Qt::red));
}

void TestRamPreview::scaleFactorBox()
{
    Scene s;
    writePicture(s.cap() + "big.png", QSize(1600, 1200), Qt::red, Qt::blue);
    s.add({{"capFull", "big.png"}});
    s.model.setLoaded(true);
    s.item->setAsynchronous(false);
    s.item->setImagesDir(s.cap());
    s.item->setImageWidth(100);
    s.item->setImageHeight(100);
    QSignalSpy scaleSpy(s.item, &RamPreview::scaleFactorChanged);
    // Zero and negative factors are ignored without a signal.
    s.item->setScaleFactor(0);
    s.item->setScaleFactor(-1);
    QCOMPARE(scaleSpy.count(), 0);
    // A factor replaces the box with the source size times the factor, so 1600 by 1200 becomes 800
    // by 600 and the earlier 100 by 100 is gone. The source size has to be read from the file,
    // hence the grab before the checks.
    s.item->setScaleFactor(0.5);
    s.grab();
    QCOMPARE(s.item->imageWidth(), 800.0);
    QCOMPARE(s.item->imageHeight(), 600.0);
    QCOMPARE(s.item->imageScale(), 0.5);
    QCOMPARE(s.item->width(), 800.0);
    QCOMPARE(s.item->height(), 600.0);
    s.item->setScaleFactor(0);
    QCOMPARE(s.item->scaleFactor(), 0.5);
}

void TestRamPreview::imagesDirCleaning_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("stored");
    QTest::newRow("doubled separator") << "/tmp/proj//cap" << "/tmp/proj/cap/";
    QTest::newRow("trailing separator") << "/tmp/proj/cap/" << "/tmp/proj/cap/";
    QTest::newRow("dot parts") << "/tmp/proj/./x/../cap" << "/tmp/proj/cap/";
    // The root already ends with its separator and must not get a second one.
    QTest::newRow("root") << "/" << "/";
    QTest::newRow("empty keeps") << "" << "/old/";
}

void TestRamPreview::imagesDirCleaning()
{
    QFETCH(QString, input);
    RamPreview item;
    // Gives the item a folder to keep, which the row with empty input relies on. It is stored as
    // "/old/".
    item.setImagesDir("/old");
    item.setImagesDir(input);
    QTEST(item.imagesDir(), "stored");
}

void TestRamPreview::smallBoxPaintsNothing_data()
{
    QTest::addColumn<qreal>("side");
    QTest::addColumn<bool>("painted");
    // The limit is exclusive: a box of exactly 10 paints nothing, and a slightly larger one does.
    QTest::newRow("10") << 10.0 << false;
    QTest::newRow("10.5") << 10.5 << true;
}

void TestRamPreview::smallBoxPaintsNothing()
{
    QFETCH(qreal, side);
    Scene s;
    writePicture(s.cap() + "c.png", QSize(100, 100), Qt::red, Qt::red);
    s.add({{"capFull", "c.png"}});
    s.model.setLoaded(true);
    s.item->setAsynchronous(false);
    s.item->setImagesDir(s.cap());
    s.item->setImageWidth(side);
    s.item->setImageHeight(side);
    s.grab();
    // The only frame has index 0, so this index is reported as painted only when the pass really
    // drew it.
    QTEST(s.item->lastPaintedIndex() == 0, "painted");
}

void TestRamPreview::clearCacheDuringLoad()
{
    Scene s;
    writePicture(s.cap() + "c.png", QSize(2000, 1500), Qt::red, Qt::blue);
    s.add({{"capFull", "c.png"}});
    s.model.setLoaded(true);
    s.item->setImagesDir(s.cap());
    s.item->setImageWidth(200);
    s.item->setImageHeight(150);
    s.grab(); // starts the preparation on the pool
    // No event loop has run since the grab, so the item still counts as busy.
    QVERIFY(s.item->caching());
    s.item->clearCache(); // remembered while the preparation runs
    // Created after clearCache(), so the signal waited for is the one that comes when the
    // preparation ends.
    QSignalSpy percent(s.item, &RamPreview::cacheUsedPercentChanged);
    QVERIFY(percent.wait(5000));
    // The load's result was dropped and the cache emptied once it finished.
    QCOMPARE(s.item->cacheTotalCost(), 0);
    // The next pass prepares the picture again and shows it.
    QVERIFY(near(s.settle().pixelColor(50, 75), Qt::red));
    // The cost is counted in pixels of the scaled picture, not of the 2000 by 1500 source.
    QCOMPARE(s.item->cacheTotalCost(), 200 * 150);
}

void TestRamPreview::unreadableFileLoadsOnce()
{
    Scene s;
    QFile broken(s.cap() + "broken.jpg");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    s.add({{"capFull", "broken.jpg"}});
    s.model.setLoaded(true);
    s.item->setImagesDir(s.cap());
    s.item->setImageWidth(200);
    s.item->setImageHeight(150);
    // The decode counter is shared by all items and tests, so only the difference is meaningful.
    const int before = RamPreview::decodeCount();
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("RamPreview: Failed to load image '%1'")
                                                        .arg(s.cap() + "broken.jpg")));
    s.grab();
    // A failed preparation counts as prepared too, which gives the test something to wait for.
    QTRY_COMPARE(s.item->preparedCount(), 1);
    // Further passes over the same frame must remember the failure. Events are processed so that a
    // second attempt, if one were started, could finish and be counted.
    for (int k = 0; k < 5; ++k) {
        s.item->updateRendered();
        s.grab();
        QCoreApplication::processEvents();
    }
    QCOMPARE(RamPreview::decodeCount() - before, 1);
    QCOMPARE(s.item->preparedCount(), 1);

    // Another frame index forgets the failure, so the picture is tried again.
    s.add({{"capFull", "broken.jpg"}});
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("RamPreview: Failed to load image '%1'")
                                                        .arg(s.cap() + "broken.jpg")));
    s.item->setCurrentIndex(1);
    s.grab();
    QTRY_COMPARE(s.item->preparedCount(), 2);
}

void TestRamPreview::playsThreeHundredFramesFromCache()
{
    Scene s;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    // Five files with different colours: neighbouring frames differ, so a picture left over from
    // the previous frame is noticed.
    for (int k = 0; k < 5; ++k)
        writePicture(s.cap() + QString("p%1.jpg").arg(k), QSize(1280, 800), colours[k], colours[k], "JPEG");
    for (int i = 0; i < 300; ++i)
        s.add({{"capFull", QString("p%1.jpg").arg(i % 5)}});
    s.model.setLoaded(true);
    // Preparing inside the pass makes a single grab enough to show the frame just set.
    s.item->setAsynchronous(false);
    s.item->setImagesDir(s.cap());
    s.item->setImageWidth(640);
    s.item->setImageHeight(400);

    for (int i = 0; i < 300; ++i) { // warm-up
        s.item->setCurrentIndex(i);
        s.grab();
    }
    // One entry per frame index, not per file: 300 entries of 640 by 400 pixels cost 76800000. The
    // exact total also shows that nothing was pushed out during the warm-up.
    QCOMPARE(s.item->cacheTotalCost(), 300 * 640 * 400);
    const int decoded = RamPreview::decodeCount();
    for (int i = 0; i < 300; ++i) {
        s.item->setCurrentIndex(i);
        const QImage shot = s.grab();
        QCOMPARE(s.item->lastPaintedIndex(), i);
        QVERIFY2(near(shot.pixelColor(320, 200), colours[i % 5]), qPrintable(QString::number(i)));
    }
    // The second round needed no decoding, so its pictures all came from the cache.
    QCOMPARE(RamPreview::decodeCount(), decoded);
}

void TestRamPreview::sameFileTwoIndicesTwoEntries()
{
    Scene s;
    writePicture(s.cap() + "c.png", QSize(100, 50), Qt::red, Qt::blue);
    s.add({{"capFull", "c.png"}});
    s.add({{"capFull", "c.png"}});
    s.model.setLoaded(true);
    s.item->setAsynchronous(false);
    s.item->setImagesDir(s.cap());
    s.item->setImageWidth(100);
    s.item->setImageHeight(100);
    s.grab();
    s.item->setCurrentIndex(1);
    s.grab();
    // The picture fits the box at its own size, 100 by 50. Two frames share the file but have an
    // entry each, which gives 10000.
    QCOMPARE(s.item->cacheTotalCost(), 2 * 100 * 50);
    QCOMPARE(s.item->preparedCount(), 2);
}

// The generated main creates the application object that the window needs. The test class is
// defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestRamPreview)
#include "tst_rampreview.moc"
