// Taking a picture: the shutter, the transfer, RAW development, crop, grey, rotate, the saved
// files, progress and events, and every way a capture can fail.

#include "camerasupport.h"
#include "fulldisk.h"

#include "capture/canon/canonvaluetables.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

namespace {

// Each column has its own colour, so a crop or a turn shows in the pixels.
QImage patternImage(int width, int height)
{
    // Red repeats after 256 columns, so green adds 60 for each full turn: column 0 and column 256
    // are both red 0, but their greens are 0 and 60 in row 0. Blue and the low part of green count
    // the rows, so a vertical shift shows as well.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, (x / 256) * 60 + y % 4, y % 256));
    }
    return image;
}

// Both directions are needed: the code under test writes the TIFF copy and the test reads it back.
// TIFF is an optional Qt plug-in, so cases that depend on it skip when this is false.
bool tiffSupported()
{
    return QImageWriter::supportedImageFormats().contains("tiff")
           && QImageReader::supportedImageFormats().contains("tiff");
}

} // namespace

// Runs real captures against the simulated camera EdsSim and judges them by the events that reach
// the window and display and by the files on disk. Each case prepares the simulator first and then
// creates its Session as a local, so the session is already gone when cleanup() counts references
// and stray calls.
class TestCaptureDownload : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // These paths go into the capture request. tiff() does not: the code under test has to find
    // that place itself, in a tiff folder beside the picture.
    QString full() const { return dir->filePath(QStringLiteral("cap/frame_norm_000000_1.jpg")); }
    QString thumb() const { return dir->filePath(QStringLiteral("cap/tmb/frame_mini_000000_1.jpg")); }
    QString tiff() const { return dir->filePath(QStringLiteral("cap/tiff/frame_norm_000000_1.tiff")); }

    // Only asks for the picture and returns; follow it with finished() or a wait for an event. The
    // sizes matter only when crop is true.
    void capture(Session &s, bool crop = false, int width = 0, int height = 0, bool grey = false, bool rotate = false)
    {
        s.thread->requestCapture(QStringLiteral("jpg"), full(), thumb(), width, height, crop, grey, rotate);
    }
    // Waits for the end of a capture: saved or failed.
    bool finished(Session &s, int n = 1)
    {
        // Counts from the start of the session, so the second capture needs n = 2; with 1 it would
        // return at once on the first result. A failure ends the wait too, so true does not mean
        // saved: check CAMEVENT_FRAME_SAVED afterwards.
        return QTest::qWaitFor([&] {
            return s.window.count(CAMEVENT_FRAME_SAVED) + s.window.count(CAMEVENT_FRAME_SAVE_ERROR) >= n;
        }, 30000);
    }
    QStringList progressTexts(Session &s)
    {
        // Keeps the order of arrival. The empty text that clears the display at the end of a
        // capture is kept as an entry.
        QStringList out;
        for (const QVariant &v : s.window.payloads(CAMEVENT_PROGRESS_ACTION))
            out.append(v.toString());
        return out;
    }

private slots:
    void init()
    {
        // The default body: full-size shots, replies to the host's settings. Cases whose point
        // is the pixels look at a still picture at the sensor's size (stillScene).
        EdsSim::reset();
        // Replacing the pointer deletes the previous case's folder, so no file of an earlier case
        // can satisfy a check here.
        dir = std::make_unique<QTemporaryDir>();
        // Makes cap on the way. cap/tiff is deliberately absent: some cases check whether the
        // capture creates it.
        QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("cap/tmb")));
    }
    void cleanup()
    {
        // Runs after each data row, also after a failed one. It catches SDK calls made on the
        // wrong thread and SDK objects that were never released.
        QCOMPARE(EdsSim::foreignThreadCalls(), 0);
        QCOMPARE(EdsSim::liveRefs(), 0);
        // downloadBusy outlives the sessions, so a count left over here would reach the next case.
        QCOMPARE(downloadBusy.loadAcquire(), 0);
    }

    void jpegCaptureSavesFrameAndThumbnail()
    {
        // The thumbnail is 88 wide with the height in proportion: 300 * 88 / 600 = 44.
        stillScene(filledImage(600, 300, QColor(200, 40, 40)));
        Session s;
        s.thread->setPhotoSaveTIFF(true); // a JPEG picture never gets a TIFF copy
        QVERIFY(s.startLive());
        capture(s);
        QVERIFY(finished(s));
        // The live view's resume goes to the display, not to the window, and so has its own wait.
        QVERIFY(s.display.waitFor(CAMEVENT_LV_RESUME));
        // Delivers what is still queued for the window, so that the exact lists compared below are
        // complete.
        QCoreApplication::sendPostedEvents();

        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVED), 1);
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVE_ERROR), 0);
        QCOMPARE(s.window.count(CAMEVENT_DOWNLOAD_STARTED), 1);
        QCOMPARE(QImage(full()).size(), QSize(600, 300));
        QCOMPARE(QImage(thumb()).size(), QSize(88, 44));
        QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("cap/tiff"))));

        // The whole sequence is fixed, not just its end: a step added to the processing must be
        // added here. The closing 0 in both lists resets the progress bar.
        QCOMPARE(s.window.payloads(CAMEVENT_PROGRESS_CURRENT),
                 (QVariantList{10, 60, 63, 75, 80, 85, 92, 95, 100, 0}));
        QCOMPARE(s.window.payloads(CAMEVENT_PROGRESS_TOTAL), (QVariantList{100, 0}));
        QCOMPARE(progressTexts(s), (QStringList{"Capture...", "Transfer image...", "Processing image...",
                                                "Saving JPEG file...", ""}));
        QCOMPARE(s.display.codesOf({CAMEVENT_LV_PAUSE, CAMEVENT_LV_RESUME}),
                 (QList<int>{CAMEVENT_LV_PAUSE, CAMEVENT_LV_RESUME}));
        // In the EDSDK, command 0x4 is the shutter button: 0x10003 presses it fully without
        // autofocus and 0x0 releases it. Both must appear, or the button would stay pressed.
        QVERIFY(EdsSim::callLog().contains(QStringLiteral("EdsSendCommand(0x4,0x10003)")));
        QVERIFY(EdsSim::callLog().contains(QStringLiteral("EdsSendCommand(0x4,0x0)")));
        QCOMPARE(EdsSim::picturesCompleted(), 1);
        QCOMPARE(EdsSim::picturesCancelled(), 0);

        // The next capture is accepted.
        capture(s);
        // Two ends in all, the first capture's included.
        QVERIFY(finished(s, 2));
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVED), 2);
    }

    void jpegCropGreyAndRotate()
    {
        // Left part yellow, right part dark blue: grey 160 and 20; turned, dark comes first.
        QImage picture = filledImage(405, 300, QColor(240, 240, 0));
        // The colours meet at column 202. The crop from 405 to 400 takes 2 columns off the left,
        // so the edge lands at 200, the middle, and the turn swaps two equal halves.
        for (int y = 0; y < 300; ++y) {
            for (int x = 202; x < 405; ++x)
                picture.setPixel(x, y, qRgb(0, 0, 60));
        }
        stillScene(picture);
        Session s;
        QVERIFY(s.startLive());
        capture(s, true, 400, 300, true, true);
        QVERIFY(finished(s));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVED), 1);
        const QImage saved(full());
        QCOMPARE(saved.size(), QSize(400, 300));
        // 300 * 88 / 400 = 66: the thumbnail follows the cropped size, not the 405 x 300 shot.
        QCOMPARE(QImage(thumb()).size(), QSize(88, 66));
        // Grey is the mean of the channels: (240 + 240 + 0) / 3 = 160 and 60 / 3 = 20. Both
        // columns lie far from the edge at 200, where JPEG blurs the step, and the margin of 8
        // takes up the remaining loss.
        for (const auto &[x, grey] : {std::pair{20, 20}, std::pair{380, 160}}) {
            const QRgb p = saved.pixel(x, 150);
            QVERIFY2(qAbs(qRed(p) - grey) < 8 && qAbs(qGreen(p) - grey) < 8 && qAbs(qBlue(p) - grey) < 8,
                     qPrintable(QStringLiteral("pixel %1: %2").arg(x).arg(p, 0, 16)));
        }
        QVERIFY(progressTexts(s).contains(QStringLiteral("Applying grayscale...")));
        // Greyscale adds the 90; crop and rotation add no step of their own.
        QCOMPARE(s.window.payloads(CAMEVENT_PROGRESS_CURRENT),
                 (QVariantList{10, 60, 63, 75, 80, 85, 90, 92, 95, 100, 0}));
    }

    // Exact pixels through the lossless road: RAW developed to TIFF, checked in the TIFF copy.
    void processing_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("crop");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<bool>("rotate");
        QTest::addColumn<QSize>("result");
        QTest::addColumn<QPoint>("origin"); // source pixel of the result's top-left
        // The spare 5 columns are halved rounding down, 5 / 2 = 2, and the odd one comes off the
        // right.
        QTest::newRow("5 wider: 2 off the left, 3 off the right")
            << QSize(405, 300) << true << QSize(400, 300) << false << false << QSize(400, 300) << QPoint(2, 0);
        // (420 - 400) / 2 = 10 columns and (310 - 300) / 2 = 5 rows come off before the origin.
        QTest::newRow("both sides cut") << QSize(420, 310) << true << QSize(400, 300) << false << false
                                        << QSize(400, 300) << QPoint(10, 5);
        QTest::newRow("frame 0 x 0 keeps the size") << QSize(405, 300) << true << QSize(0, 0) << false << false
                                                    << QSize(405, 300) << QPoint(0, 0);
        // A picture smaller than the frame stays at the top left and is not centred, hence origin
        // 0,0.
        QTest::newRow("frame larger: black around") << QSize(300, 200) << true << QSize(400, 300) << false << false
                                                    << QSize(400, 300) << QPoint(0, 0);
        QTest::newRow("no crop") << QSize(405, 300) << false << QSize(400, 300) << false << false << QSize(405, 300)
                                 << QPoint(0, 0);
        // A default QSize is -1 x -1; with crop off the values must have no effect.
        QTest::newRow("grey") << QSize(300, 200) << false << QSize() << true << false << QSize(300, 200) << QPoint(0, 0);
        // Half a turn puts the last source pixel, 299,199, first.
        QTest::newRow("rotate") << QSize(300, 200) << false << QSize() << false << true << QSize(300, 200)
                                << QPoint(299, 199);
        // The crop comes before the turn: it keeps columns 2 to 401, so the turned picture starts
        // at column 401 and row 299.
        QTest::newRow("crop, grey and rotate") << QSize(405, 300) << true << QSize(400, 300) << true << true
                                               << QSize(400, 300) << QPoint(401, 299);
    }
    void processing()
    {
        if (!tiffSupported())
            QSKIP("no TIFF image plug-in");
        QFETCH(QSize, picture);
        QFETCH(bool, crop);
        QFETCH(QSize, frame);
        QFETCH(bool, grey);
        QFETCH(bool, rotate);
        QFETCH(QSize, result);
        QFETCH(QPoint, origin);
        const QImage source = patternImage(picture.width(), picture.height());
        // The shot must be RAW: a JPEG picture gets no TIFF copy, and JPEG loss would spoil the
        // exact comparison.
        stillScene(source, qualityRaw);
        Session s;
        s.thread->setPhotoSaveTIFF(true);
        QVERIFY(s.startLive());
        capture(s, crop, frame.width(), frame.height(), grey, rotate);
        QVERIFY(finished(s));
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVED), 1);

        const QImage saved(tiff());
        QCOMPARE(saved.size(), result);
        QCOMPARE(QImage(full()).size(), result);
        // Grey is the plain mean rounded down, not the weighted qGray(). For column 299 of row 0,
        // colour (43, 60, 0), the mean is 34 while qGray() gives 44.
        auto expected = [&](QRgb p) {
            if (!grey)
                return qRgb(qRed(p), qGreen(p), qBlue(p));
            const int g = (qRed(p) + qGreen(p) + qBlue(p)) / 3;
            return qRgb(g, g, g);
        };
        // After half a turn, a step right or down in the result is a step left or up in the
        // source: with origin 299,199 the point 7,3 comes from 292,196.
        const int step = rotate ? -1 : 1;
        for (const QPoint &at : {QPoint(0, 0), QPoint(1, 0), QPoint(7, 3), QPoint(result.width() - 1, 0)}) {
            const QPoint from(origin.x() + step * at.x(), origin.y() + step * at.y());
            // With a frame larger than the picture, the last column has no source pixel; the black
            // border is checked below.
            if (!source.rect().contains(from))
                continue;
            // The mask drops the alpha byte, which says nothing about the processing.
            QCOMPARE(saved.pixel(at) & 0xFFFFFF, expected(source.pixel(from)) & 0xFFFFFF);
        }
        // True only for the row with the larger frame. The far corner must be black, and source
        // column 299 must still be at column 299, which rules out scaling and centring.
        if (picture.width() < result.width()) {
            QCOMPARE(saved.pixel(result.width() - 1, result.height() - 1) & 0xFFFFFF, 0u);
            QCOMPARE(saved.pixel(picture.width() - 1, 0) & 0xFFFFFF, source.pixel(picture.width() - 1, 0) & 0xFFFFFF);
        }
    }

    void rawDevelopment_data()
    {
        QTest::addColumn<bool>("saveTiff");
        QTest::newRow("to JPEG in memory") << false;
        QTest::newRow("to TIFF, with a TIFF copy") << true;
    }
    void rawDevelopment()
    {
        QFETCH(bool, saveTiff);
        if (saveTiff && !tiffSupported())
            QSKIP("no TIFF image plug-in");
        stillScene(filledImage(320, 240, QColor(30, 150, 90)), qualityRaw);
        // Set before the session starts; the development must use this live view white balance,
        // seen as the 8 in lastDevelopSettings() below.
        EdsSim::setProperty(0, kEdsPropID_Evf_WhiteBalance, 8);
        Session s;
        s.thread->setPhotoSaveTIFF(saveTiff);
        QVERIFY(s.startLive());
        capture(s);
        QVERIFY(finished(s));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVED), 1);
        // The argument is the EDSDK's target image type: 7 is TIFF and 1 is JPEG. The TIFF switch
        // thus changes how the RAW is developed, not only which files are written.
        QVERIFY(EdsSim::callLog().contains(saveTiff ? QStringLiteral("EdsSaveImage(7)") : QStringLiteral("EdsSaveImage(1)")));
        QCOMPARE(EdsSim::lastDevelopSettings(), qMakePair(qint32(1), qint32(8)));
        QCOMPARE(QImage(full()).size(), QSize(320, 240));
        QCOMPARE(QFileInfo::exists(tiff()), saveTiff);
        QStringList texts = {"Capture...", "Transfer image...", "Processing RAW data. Please wait",
                             "Processing image...", "Saving JPEG file...", ""};
        // Index 4 lies between "Processing image..." and "Saving JPEG file...": the TIFF copy is
        // written before the JPEG.
        if (saveTiff)
            texts.insert(4, QStringLiteral("Saving TIFF file..."));
        QCOMPARE(progressTexts(s), texts);
        // RAW development adds the 69, which a JPEG shot does not have. Only the start is
        // compared, as the later steps are covered by the JPEG cases.
        QCOMPARE(s.window.payloads(CAMEVENT_PROGRESS_CURRENT).mid(0, 4), (QVariantList{10, 60, 63, 69}));
    }

    void legacyModelUsesTakePicture()
    {
        EdsSim::setCameras({EdsSim::defaultCamera(QStringLiteral("Canon EOS 40D"))});
        MessageCatcher messages;
        Session s;
        QVERIFY(s.startLive());
        capture(s);
        QVERIFY(finished(s));
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVED), 1);
        // Command 0x0 is the EDSDK's TakePicture, one call instead of a press and a release. The
        // next check leaves the parameter open, so that no shutter button call of any kind passes.
        QCOMPARE(EdsSim::callCount(QStringLiteral("EdsSendCommand(0x0,0x0)")), 1);
        QCOMPARE(EdsSim::callCount(QStringLiteral("EdsSendCommand(0x4")), 0);
        QVERIFY(messages.contains(QStringLiteral("Take picture with legacy camera. OK")));
    }

    void failedShutterAllowsTheNextCapture()
    {
        EdsSim::injectFailure(QStringLiteral("EdsSendCommand"), EDS_ERR_DEVICE_BUSY, kEdsCameraCommand_PressShutterButton, 1);
        MessageCatcher messages;
        Session s;
        QVERIFY(s.startLive());
        capture(s);
        QVERIFY(finished(s));
        QVERIFY(s.drained());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVE_ERROR), 1);
        // The shot failed before there was anything to transfer, so the progress falls from 10
        // straight to 0.
        QCOMPARE(s.window.count(CAMEVENT_DOWNLOAD_STARTED), 0);
        QCOMPARE(s.window.payloads(CAMEVENT_PROGRESS_CURRENT), (QVariantList{10, 0}));
        QCOMPARE(s.window.payloads(CAMEVENT_PROGRESS_TOTAL), (QVariantList{100, 0}));
        QVERIFY(messages.contains(QStringLiteral("\"COMMAND_CAPTURE 0: \" EDS_ERR_DEVICE_BUSY")));
        QVERIFY(messages.contains(QStringLiteral("\"COMMAND_CAPTURE 3: \" EDS_ERR_DEVICE_BUSY")));

        capture(s);
        // Waits for a saved picture rather than for finished(), whose default count the earlier
        // failure already meets.
        QVERIFY(s.window.waitFor(CAMEVENT_FRAME_SAVED, 1, 30000));
        QVERIFY(QFileInfo::exists(full()));
    }

    void secondRequestWhilePending()
    {
        // With no transfer the first capture stays pending, so the second request is certain to
        // meet it.
        EdsSim::setTransfer(EdsSim::Transfer::Never);
        Session s;
        QVERIFY(s.startLive());
        capture(s);
        capture(s);
        QVERIFY(s.window.waitFor(CAMEVENT_SHOWMSG));
        QCOMPARE(s.window.last(CAMEVENT_SHOWMSG).toString(), QStringLiteral("Taking a picture. Please wait"));
        // The second request is refused with a message, not queued: the shutter is pressed once.
        QCOMPARE(EdsSim::callCount(QStringLiteral("EdsSendCommand(0x4,0x10003)")), 1);
    }

    void transferWithoutPendingCaptureIsCancelled()
    {
        Session s;
        QVERIFY(s.startLive());
        // The camera offers a file that no request asked for. It must be cancelled, not
        // downloaded.
        EdsSim::fireObject(kEdsObjectEvent_DirItemRequestTransfer);
        QTRY_COMPARE(EdsSim::picturesCancelled(), 1);
        // Two more live view frames show that the worker has moved on, which gives the zero counts
        // below their meaning.
        QVERIFY(s.frames(2));
        QCOMPARE(s.window.count(CAMEVENT_DOWNLOAD_STARTED), 0);
        QCOMPARE(EdsSim::callCount(QStringLiteral("EdsDownload(")), 0);
    }

    // A lost shot does not leave the capture pending.
    void pendingCaptureEnds_data()
    {
        // The number picks the branch in pendingCaptureEnds() that ends the capture.
        QTest::addColumn<int>("how");
        QTest::newRow("capture error") << 0;
        QTest::newRow("internal error") << 1;
        QTest::newRow("no transfer in time") << 2;
        QTest::newRow("cable pulled") << 3;
    }
    void pendingCaptureEnds()
    {
        QFETCH(int, how);
        // Declared before the session and so destroyed after it: the worker never runs without the
        // clock it was started with.
        FakeClock clock;
        Session s;
        QVERIFY(s.startLive());
        // A first picture shows how the camera numbers its files, so that a lost one is told
        // from a late one.
        capture(s);
        QVERIFY(finished(s));
        EdsSim::setTransfer(EdsSim::Transfer::Never);
        capture(s);
        QVERIFY(s.drained());
        // Frames go by without an error: the capture is really pending, and the failure below
        // comes from the event the test sends.
        QVERIFY(s.frames(2));
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVE_ERROR), 0);
        if (how == 0)
            EdsSim::fireState(kEdsStateEvent_CaptureError, 7);
        else if (how == 1)
            EdsSim::fireState(kEdsStateEvent_InternalError);
        else if (how == 2)
            clock.set(clock.now + quint32(s.thread->transferTimeoutMs));
        else
            EdsSim::unplug();
        QVERIFY(s.window.waitFor(CAMEVENT_FRAME_SAVE_ERROR));
        // Only the two camera state events also raise CAMEVENT_CAPTURE_ERROR. A time-out and a
        // pulled cable report just the failed save.
        QCOMPARE(s.window.count(CAMEVENT_CAPTURE_ERROR), how < 2 ? 1 : 0);
        // Each capture sends two totals, 100 and 0, so the fourth is the reset of the lost one.
        // Without the wait, last() could still read its 100.
        QVERIFY(s.window.waitFor(CAMEVENT_PROGRESS_TOTAL, 4));
        QCOMPARE(s.window.last(CAMEVENT_PROGRESS_TOTAL).toInt(), 0);
        QCOMPARE(s.window.last(CAMEVENT_PROGRESS_ACTION).toString(), QString());
        if (how == 3) {
            // Told before the session's end, which the item hears last.
            QVERIFY(s.ended());
            QCOMPARE(s.window.count(CAMEVENT_SHUTDOWN), 1);
            return;
        }

        // The first picture and this one make two. No CAMEVENT_SHOWMSG may come, since that would
        // be the "please wait" answer to a capture still held as pending.
        EdsSim::setTransfer(EdsSim::Transfer::AfterShutter);
        capture(s);
        QVERIFY(s.window.waitFor(CAMEVENT_FRAME_SAVED, 2, 30000));
        QCOMPARE(s.window.count(CAMEVENT_SHOWMSG), 0);
    }

    // The picture of a capture that timed out comes late, with or after the next capture's:
    // it is refused, and the next capture keeps its own picture.
    void latePictureOfAFailedCapture_data()
    {
        QTest::addColumn<bool>("earlierPicture");
        QTest::addColumn<qint32>("quality");
        QTest::addColumn<int>("cancelled"); // files the worker refused
        QTest::newRow("first capture of the session") << false << qualityJpeg << 1;
        QTest::newRow("after a saved capture") << true << qualityJpeg << 1;
        // Each shot's second file is refused too: one picture per shot.
        QTest::newRow("RAW and JPEG of each shot") << true << qualityRawJpeg << 4;
    }
    void latePictureOfAFailedCapture()
    {
        QFETCH(bool, earlierPicture);
        QFETCH(qint32, quality);
        QFETCH(int, cancelled);
        FakeClock clock;
        // The time-out passes on the test's clock, so the shutter must not take real time; the
        // pictures are full size and take their real time to transfer.
        EdsSimTiming timing;
        timing.shutterTakesTv = false;
        timing.shutterExtraMs = 0;
        EdsSim::setTiming(timing);
        EdsSim::setProperty(0, kEdsPropID_ImageQuality, quality);
        Session s;
        QVERIFY(s.startLive());
        int saved = 0;
        // saved then serves as the offset for the counts below: 1 with an earlier picture,
        // otherwise 0.
        if (earlierPicture) {
            EdsSim::setScene(filledImage(600, 400, Qt::green));
            capture(s);
            QVERIFY(s.window.waitFor(CAMEVENT_FRAME_SAVED, ++saved, 30000));
        }
        EdsSim::setScene(filledImage(600, 400, Qt::red));
        EdsSim::setTransfer(EdsSim::Transfer::Held);
        capture(s);
        QVERIFY(s.drained());
        // The shutter must have fired before the scene turns blue, or the late picture would be
        // blue too and the colour check could not tell the two apart.
        QTRY_COMPARE(EdsSim::shotsTaken(), saved + 1);
        clock.set(clock.now + quint32(s.thread->transferTimeoutMs));
        QVERIFY(s.window.waitFor(CAMEVENT_FRAME_SAVE_ERROR));

        EdsSim::setScene(filledImage(600, 400, Qt::blue));
        capture(s);
        QVERIFY(s.drained());
        // Both shots must exist before the release, so that the old and the new picture are
        // offered while the second capture is pending.
        QTRY_COMPARE(EdsSim::shotsTaken(), saved + 2);
        EdsSim::releaseHeldTransfers(); // the camera catches up: the red picture, then the blue one
        QVERIFY(s.window.waitFor(CAMEVENT_FRAME_SAVED, saved + 1, 30000));
        // With one file per shot only the red one is refused. With RAW and JPEG, three shots give
        // six files; the green and the blue shot keep one each, so four are refused: one green,
        // two red and one blue.
        QTRY_COMPARE(EdsSim::picturesCancelled(), cancelled);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVED), saved + 1);
        // The one error is the time-out's; refusing the late file must not report a second.
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVE_ERROR), 1);
        const QImage picture(full());
        QCOMPARE(picture.size(), QSize(6000, 4000));
        // The middle of the saved picture tells whose it is: blue belongs to the second request,
        // red to the one that timed out.
        const QColor pixel = picture.pixelColor(3000, 2000);
        QVERIFY2(pixel.blue() > 200 && pixel.red() < 50, qPrintable(pixel.name()));
        QCOMPARE(EdsSim::picturesCompleted(), saved + 1);
    }

    // A slow body (live view at 10 frames a second, not ready at its start and in spells): the
    // captures are saved, and the live view goes on after each.
    void slowBodyCaptures()
    {
        EdsSim::setTiming(EdsSimTiming::slow());
        Session s;
        QVERIFY(s.startLive());
        for (int i = 1; i <= 2; ++i) {
            capture(s);
            // The count grows with i because finished() counts over the whole session.
            QVERIFY(finished(s, i));
            QVERIFY(s.frames(3));
        }
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVED), 2);
        QCOMPARE(QImage(full()).size(), QSize(6000, 4000));
        QVERIFY(s.thread->liveViewRunning);
    }

    // The shot is the scene at the moment of the shutter, exposed by the body's settings.
    void movingSceneGivesDifferentPictures()
    {
        // The scene's motion is the point: a small sensor keeps the comparison quick.
        EdsSim::setCoordinateSystem(QSize(600, 400));
        Session s;
        QVERIFY(s.startLive());
        QList<QImage> pictures;
        for (int i = 0; i < 2; ++i) {
            capture(s);
            QVERIFY(finished(s, i + 1));
            // Both captures write the same file, so each picture is loaded before the next one
            // overwrites it.
            pictures.append(QImage(full()).convertToFormat(QImage::Format_RGB32));
        }
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVED), 2);
        QCOMPARE(pictures[0].size(), QSize(600, 400));
        int changed = 0;
        for (int y = 0; y < 400; y += 4) {
            for (int x = 0; x < 600; x += 4) {
                const QRgb a = pictures[0].pixel(x, y), b = pictures[1].pixel(x, y);
                // The sum is compared with 90 before it is added, so each sampled point counts 0
                // or 1. Every fourth column and row gives 15000 points, and 90 over three channels
                // is well above JPEG noise.
                changed += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) > 90;
            }
        }
        QVERIFY2(changed > 20, qPrintable(QString::number(changed)));
    }

    void exposureChangesBrightness_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<quint32>("code");
        QTest::addColumn<double>("factor");
        // The factors are relative to the default settings, one stop doubling or halving the
        // light: ISO 400 is two stops, so 4.
        QTest::newRow("ISO 200: one stop more") << 15 << quint32(0x50) << 2.0;
        QTest::newRow("ISO 400: two stops more") << 15 << quint32(0x58) << 4.0;
        QTest::newRow("1/60 s: one stop more") << 4 << quint32(0x68) << 2.0;
        QTest::newRow("f/8: one stop less") << 1 << quint32(0x38) << 0.5;
    }
    void exposureChangesBrightness()
    {
        QFETCH(int, command);
        QFETCH(quint32, code);
        QFETCH(double, factor);
        // 50 leaves room for the brightest row: 4 * 50 = 200 stays below 255, so nothing clips and
        // the factor can be measured.
        stillScene(filledImage(600, 400, QColor(50, 50, 50)));
        Session s;
        QVERIFY(s.startLive());
        auto brightness = [&] {
            const QImage picture(full());
            return qGray(picture.pixel(300, 200));
        };
        capture(s);
        QVERIFY(finished(s));
        const int before = brightness();
        // Fixes the starting point: at the default settings the shot shows the scene's own
        // brightness.
        QVERIFY(qAbs(before - 50) <= 2);
        // The setters take an index into the value tables, not the camera's code, hence the
        // lookups.
        if (command == 15)
            s.thread->requestSetIso(CanonValueTables::isoIndexOf(code));
        else if (command == 4)
            s.thread->requestSetTv(CanonValueTables::tvIndexOf(code));
        else
            s.thread->requestSetAv(CanonValueTables::avIndexOf(code), 0);
        // The new setting must be with the camera before the shutter fires, or the second shot
        // would be exposed like the first.
        QVERIFY(s.drained());
        capture(s);
        QVERIFY(finished(s, 2));
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVED), 2);
        QVERIFY2(qAbs(brightness() - 50 * factor) <= 3, qPrintable(QString::number(brightness())));
    }

    // The saved picture is cut from the middle of the full-size shot, unscaled.
    void pictureIsCutFromTheFullShot_data()
    {
        QTest::addColumn<bool>("crop");
        QTest::addColumn<QSize>("saved");
        QTest::addColumn<QPoint>("origin"); // the sensor pixel at the saved picture's top-left
        // (6000 - 1920) / 2 = 2040 and (4000 - 1080) / 2 = 1460.
        QTest::newRow("cut to 1920 x 1080") << true << QSize(1920, 1080) << QPoint(2040, 1460);
        QTest::newRow("whole shot") << false << QSize(6000, 4000) << QPoint(0, 0);
    }
    void pictureIsCutFromTheFullShot()
    {
        QFETCH(bool, crop);
        QFETCH(QSize, saved);
        QFETCH(QPoint, origin);
        // Red counts the columns and green the rows of the default 6000 x 4000 sensor.
        const QSize sensor(6000, 4000);
        QImage ruler(sensor, QImage::Format_RGB32);
        for (int y = 0; y < sensor.height(); ++y) {
            // Writes whole rows directly: setPixel() would be slow for 24 million pixels.
            auto *line = reinterpret_cast<QRgb *>(ruler.scanLine(y));
            for (int x = 0; x < sensor.width(); ++x)
                line[x] = qRgb(x * 255 / (sensor.width() - 1), y * 255 / (sensor.height() - 1), 128);
        }
        // Scene and sensor have the same size, so one ruler pixel is one sensor pixel.
        EdsSim::setCoordinateSystem(sensor);
        EdsSim::setScene(ruler);
        Session s;
        QVERIFY(s.startLive());
        // The frame size is passed in both rows; without crop it must be ignored.
        capture(s, crop, 1920, 1080);
        QVERIFY(finished(s));
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVED), 1);
        const QImage picture(full());
        QCOMPARE(picture.size(), saved);
        // Two opposite corners fix both position and scale. In the cut, 8,8 comes from 2048,1468,
        // so red is 2048 * 255 / 5999 = 87 and green 1468 * 255 / 3999 = 93; a shot scaled down to
        // fit would be near 0 there.
        for (const QPoint &at : {QPoint(8, 8), QPoint(saved.width() - 9, saved.height() - 9)}) {
            const QPoint source = origin + at;
            const QColor pixel = picture.pixelColor(at);
            QVERIFY2(qAbs(pixel.red() - source.x() * 255 / 5999) <= 3 && qAbs(pixel.green() - source.y() * 255 / 3999) <= 3,
                     qPrintable(QStringLiteral("%1,%2: %3").arg(at.x()).arg(at.y()).arg(pixel.name())));
        }
    }

    // A transfer that fails or comes short saves nothing and reports the failure.
    void failedTransfer_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("EdsDownload fails") << 0;
        QTest::newRow("picture truncated") << 1;
        QTest::newRow("item info unreadable") << 2;
        QTest::newRow("completion fails") << 3;
    }
    void failedTransfer()
    {
        QFETCH(int, how);
        Session s;
        QVERIFY(s.startLive());
        // An earlier picture is saved first; nothing of it may be written again.
        capture(s);
        QVERIFY(finished(s));
        // With the first picture's files gone, any file found at the end was written by the failed
        // capture.
        QVERIFY(QFile::remove(full()));
        QVERIFY(QFile::remove(thumb()));
        // The faults are set only now, so the first capture is not touched by them.
        EdsSim::setTransferTruncated(how == 1);
        if (how == 0)
            EdsSim::injectFailure(QStringLiteral("EdsDownload"), EDS_ERR_COMM_DISCONNECTED);
        else if (how == 2)
            EdsSim::injectFailure(QStringLiteral("EdsGetDirectoryItemInfo"), EDS_ERR_COMM_DISCONNECTED);
        else if (how == 3)
            EdsSim::injectFailure(QStringLiteral("EdsDownloadComplete"), EDS_ERR_COMM_DISCONNECTED);
        const int cancelled = EdsSim::picturesCancelled();
        capture(s);
        QVERIFY(finished(s, 2));
        // The second resume: the live view must come back after a failed transfer too.
        QVERIFY(s.display.waitFor(CAMEVENT_LV_RESUME, 2));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVED), 1);
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVE_ERROR), 1);
        QVERIFY(!QFileInfo::exists(full()));
        QVERIFY(!QFileInfo::exists(thumb()));
        // Every kind of failure, even a failed completion, must end with the file cancelled at the
        // camera.
        QCOMPARE(EdsSim::picturesCancelled(), cancelled + 1);
        QCOMPARE(s.window.last(CAMEVENT_PROGRESS_CURRENT).toInt(), 0);
        QCOMPARE(s.window.payloads(CAMEVENT_PROGRESS_CURRENT).contains(100), true);
    }

    void writeFailures_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("text");
        // saved tells which files are essential: without the picture or the thumbnail the capture
        // fails, while a missing TIFF copy only leaves an error text.
        QTest::newRow("frame folder missing") << 0 << false << "Error: Failed to save processed image";
        QTest::newRow("thumbnail folder missing") << 1 << false << "Error: Failed to save thumb";
        QTest::newRow("TIFF folder blocked") << 2 << true << "Error: Failed to make dir to save TIFF image";
    }
    void writeFailures()
    {
        QFETCH(int, how);
        QFETCH(bool, saved);
        QFETCH(QString, text);
        if (how == 2 && !tiffSupported())
            QSKIP("no TIFF image plug-in");
        // The RAW picture's TIFF copy is about its folder: a small still picture will do.
        if (how == 2)
            stillScene(filledImage(200, 100, Qt::gray), qualityRaw);
        QString fullPath = full();
        if (how == 0)
            fullPath = dir->filePath(QStringLiteral("missing/frame.jpg"));
        if (how == 1)
            QVERIFY(QDir(dir->filePath(QStringLiteral("cap/tmb"))).removeRecursively());
        if (how == 2) {
            // A plain file with the folder's name makes creating the folder fail.
            QFile blocker(dir->filePath(QStringLiteral("cap/tiff")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        Session s;
        s.thread->setPhotoSaveTIFF(true);
        QVERIFY(s.startLive());
        // Not through capture(), since the picture's path differs in one row.
        s.thread->requestCapture(QStringLiteral("jpg"), fullPath, thumb(), 0, 0, false, false, false);
        QVERIFY(finished(s));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVED), saved ? 1 : 0);
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVE_ERROR), saved ? 0 : 1);
        QVERIFY(progressTexts(s).contains(text));
        // The error text is not the last one: the empty text still follows and clears the display.
        QCOMPARE(progressTexts(s).last(), QString());
        // A capture whose thumbnail fails leaves no picture either.
        QCOMPARE(QFileInfo::exists(fullPath), how == 2);
    }

    void fullDisk_data()
    {
        QTest::addColumn<bool>("pictureFits"); // the picture on another disk, the thumbnail on the full one
        QTest::addColumn<QString>("progress");
        QTest::newRow("the picture does not fit") << false << "Error: Failed to save processed image";
        QTest::newRow("the thumbnail does not fit") << true << "Error: Failed to save thumb";
    }
    // The capture fails, names the file the disk did not take, and leaves no file of it.
    void fullDisk()
    {
        QFETCH(bool, pictureFits);
        QFETCH(QString, progress);
        FullDisk disk;
        SKIP_WITHOUT(disk);
        // The folders must be made before fill(); afterwards there may be no room for them, and
        // the test would fail for the wrong reason.
        QVERIFY(QDir(disk.path()).mkpath(QStringLiteral("cap/tmb")));
        const QString fullPath = pictureFits ? full() : disk.path() + "/cap/frame_norm_000000_1.jpg";
        const QString tumbPath = disk.path() + "/cap/tmb/frame_mini_000000_1.jpg";
        QVERIFY(disk.fill());
        stillScene(filledImage(200, 100, Qt::gray));
        Session s;
        QVERIFY(s.startLive());
        s.thread->requestCapture(QStringLiteral("jpg"), fullPath, tumbPath, 0, 0, false, false, false);
        QVERIFY(finished(s));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.window.count(CAMEVENT_FRAME_SAVED), 0);
        // The payload names the file that could not be written: the thumbnail if the picture
        // itself went to the other disk.
        QCOMPARE(s.window.payloads(CAMEVENT_FRAME_SAVE_ERROR), QVariantList({pictureFits ? tumbPath : fullPath}));
        QVERIFY(progressTexts(s).contains(progress));
        QVERIFY(!QFileInfo::exists(fullPath));
        // Hidden files are listed too, so a partly written temporary file with a leading dot would
        // be found.
        QCOMPARE(QDir(disk.path() + "/cap").entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(QDir(disk.path() + "/cap/tmb").entryList(QDir::Files | QDir::Hidden), QStringList());
        // Matters when the picture did fit: it was on this disk and has to be removed once its
        // thumbnail fails.
        QCOMPARE(QDir(dir->filePath(QStringLiteral("cap"))).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

// A QCoreApplication is enough, since QImage works without a window system. The class is declared
// in a .cpp file, so its moc output has to be included below.
QTEST_GUILESS_MAIN(TestCaptureDownload)
#include "tst_capturedownload.moc"
