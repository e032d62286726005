// The camera worker: session start and end, the list-only probe, bounded start-up, the ticks.

#include "camerasupport.h"

#include <QElapsedTimer>

#include <climits>

#include <QImageReader>
#include <QRect>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

// The session's calls without the per-frame live-view downloads.
QStringList sessionCalls()
{
    // The log order is kept, so callers can compare the result with an expected sequence even
    // though frame downloads are interleaved with the session's own calls.
    QStringList out;
    const QStringList frameCalls = {
        QStringLiteral("EdsCreateMemoryStream"), QStringLiteral("EdsCreateEvfImageRef"),
        QStringLiteral("EdsDownloadEvfImage"),   QStringLiteral("EdsGetPropertyData(evf"),
        QStringLiteral("EdsGetPointer"),         QStringLiteral("EdsGetLength"),
        QStringLiteral("EdsRelease(evf)"),       QStringLiteral("EdsRelease(stream)")};
    // The match is by prefix: "EdsGetPropertyData(evf" drops evf reads of every property, such as
    // "EdsGetPropertyData(evf,0x515)", while "EdsGetPropertyData(camera,0x500)" stays in the list.
    for (const QString &call : EdsSim::callLog()) {
        if (std::none_of(frameCalls.cbegin(), frameCalls.cend(), [&](const QString &f) { return call.startsWith(f); }))
            out.append(call);
    }
    return out;
}

// Pointer and length are read under the mutex that the worker threads share, and both must be
// cleared: a null buffer with a stale length does not count as empty.
bool bufferIsEmpty()
{
    QMutexLocker lock(&liveViewBufferMutex);
    return !liveViewBuffer && liveViewBufferLength == 0;
}

} // namespace

// The simulator, displayBusy and the live-view buffer are global, so the tests depend on init()
// resetting the first two and on cleanup() proving that each session left nothing behind.
class TestCameraLiveViewThread : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test row. A test that fails halfway through busyDisplaySkipsFrames()
    // leaves displayBusy at 1, and without this reset the next session would skip its frames.
    void init()
    {
        EdsSim::reset();
        displayBusy.storeRelease(0);
    }
    // Qt Test calls this after the test function has returned, so its local Session objects are
    // already destroyed. Many tests never call finish(), so these checks also require that
    // destroying a Session ends its worker, releases every reference and shuts the SDK down.
    void cleanup()
    {
        QCOMPARE(EdsSim::foreignThreadCalls(), 0);
        QCOMPARE(EdsSim::liveRefs(), 0);
        QVERIFY(!EdsSim::sdkRunning());
        QVERIFY(bufferIsEmpty());
    }

    // The list has 257 entries: the 256 counts and then their maximum. A plain conversion to int
    // would turn 0xFFFFFFFF into -1 and 0x80000000 into INT_MIN; both must come out as INT_MAX,
    // and so must the maximum.
    void histogramListHoldsCountsInIntRange()
    {
        std::array<quint32, 256> counts{};
        counts[3] = 17;
        counts[200] = 0xFFFFFFFFu; // a count beyond int's range stays positive
        counts[255] = 0x80000000u;
        const QVariantList list = QCameraLiveViewThread::histogramList(counts);
        QCOMPARE(list.size(), 257);
        QCOMPARE(list.at(3).toInt(), 17);
        QCOMPARE(list.at(200).toInt(), INT_MAX);
        QCOMPARE(list.at(255).toInt(), INT_MAX);
        QCOMPARE(list.at(0).toInt(), 0);
        QCOMPARE(list.last().toInt(), INT_MAX);
    }

    void liveSessionStartsInOrder()
    {
        Session s;
        QVERIFY(s.startLive());
        // The AE mode is the last of the initial commands to report, so once its event is here the
        // call log holds the whole expected sequence.
        QVERIFY(s.window.waitFor(CAMEVENT_AEMODE_CHANGED));
        const QStringList expected = {
            "EdsInitializeSDK", "EdsGetCameraList", "EdsGetChildCount", "EdsGetChildAtIndex(0)",
            "EdsRelease(list)", "EdsSetObjectEventHandler(0x200)", "EdsSetPropertyEventHandler(0x100)",
            "EdsSetCameraStateEventHandler(0x300)", "EdsOpenSession", "EdsSetPropertyData(camera,0xb,0x2)",
            "EdsSetCapacity(0x7fffffff,0x1000,1)", "EdsSetPropertyData(camera,0x10d,0x1)",
            "EdsGetPropertyData(camera,0x7)", "EdsGetPropertyData(camera,0x501)",
            "EdsSetPropertyData(camera,0x501,0x1)", "EdsSetPropertyData(camera,0x500,0x2)",
            // command 7, queued by the output device's change event inside the set call
            "EdsGetPropertyData(camera,0x500)", "EdsGetPropertyData(camera,0x2)",
            // the initial commands: Av, Tv, white-balance and ISO lists, AE-mode list, AE mode
            "EdsGetPropertyDesc(0x405)", "EdsGetPropertyDesc(0x406)", "EdsGetPropertyDesc(0x502)",
            "EdsGetPropertyDesc(0x402)", "EdsGetPropertyData(camera,0x400)"};
        // Only the leading part is compared, because the running session may already have logged
        // further calls.
        QCOMPARE(sessionCalls().mid(0, expected.size()), expected);

        const QList<int> normal = {CAMEVENT_FIRMWARE_VERSION, CAMEVENT_LV_STARTED, CAMEVENT_AVLIST_CHANGED,
                                   CAMEVENT_TVLIST_CHANGED,   CAMEVENT_WBLIST_CHANGED, CAMEVENT_ISOLIST_CHANGED,
                                   CAMEVENT_AEMODELIST_CHANGED, CAMEVENT_AEMODE_CHANGED};
        // codesOf() filters the received events without reordering them, so this equality checks
        // the order and also that each code arrived exactly once.
        QCOMPARE(s.window.codesOf(normal), normal);
        QCOMPARE(s.window.last(CAMEVENT_FIRMWARE_VERSION).toString(), QStringLiteral("1.0.2"));
        QCOMPARE(s.window.last(CAMEVENT_AEMODE_CHANGED).toInt(), 3);
        // The download and camera-list codes are in the filter to show that they are absent: a
        // normal start announces the coordinate system once and neither of the others.
        QCOMPARE(s.window.codesOf({CAMEVENT_COORDSYSTEM_SIZE, CAMEVENT_DOWNLOAD_STARTED, CAMEVENT_CAMLIST}),
                 QList<int>{CAMEVENT_COORDSYSTEM_SIZE});
        QVERIFY(s.thread->liveViewRunning);

        // The same facts must be readable as a snapshot, without following the events: the sizes
        // come from the first frames and the lists from the initial commands.
        const QCameraLiveViewThread::PublishedState state = s.thread->publishedState();
        QCOMPARE(state.productName, QStringLiteral("Canon EOS 600D"));
        QCOMPARE(QSize(state.coordSystemWidth, state.coordSystemHeight), QSize(6000, 4000));
        QCOMPARE(QSize(state.evfImageWidth, state.evfImageHeight), QSize(640, 424));
        QCOMPARE(state.aeModeList, (QVector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(state.isoList.size(), 7);
        QCOMPARE(QImage::fromData(copyLiveViewFrame(), "JPEG").size(), QSize(640, 424));
    }

    // A slow body: not ready for its first three downloads, 10 frames a second, a not-ready
    // spell of 400 ms every 1.5 s. The live view starts, goes on through the spells at the
    // body's rate, and the commands still run.
    void slowBodyKeepsItsLiveView()
    {
        EdsSim::setTiming(EdsSimTiming::slow());
        Session s;
        QVERIFY(s.startLive());
        QElapsedTimer clock;
        clock.start();
        // At 10 frames a second, 20 frames take about 2 s, longer than the 1.5 s period, so at
        // least one not-ready spell of 400 ms falls inside the wait.
        QVERIFY(s.frames(20, 15000)); // over two seconds: through a spell
        // Twenty frames have 19 gaps of 100 ms between them, hence 1900 ms. A shorter time would
        // mean that frames were announced faster than the body delivers them.
        QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(s.thread->liveViewRunning);
        QCOMPARE(s.window.count(CAMEVENT_LV_NOTSTARTED), 0);
        // The value changes in the simulator alone; the explicit requestTv() then has to get
        // through the command queue of a session whose ticks often find no frame.
        EdsSim::setProperty(0, kEdsPropID_Tv, 0x60);
        s.thread->requestTv();
        QVERIFY(s.window.waitFor(CAMEVENT_TV_CHANGED));
        QVERIFY(s.frames(3));
        QCOMPARE(QImage::fromData(copyLiveViewFrame(), "JPEG").size(), QSize(640, 424));
    }

    void cameraShutdownEndsTheSession()
    {
        Session s;
        QVERIFY(s.startLive());
        QVERIFY(s.frames());
        // Clearing the log first keeps the start-up calls out of the tail comparison below, since
        // start-up also reads property 0x500.
        EdsSim::clearCallLog();
        // No stop() is called here: the state event alone must end the worker, tell the window
        // about the shutdown and tell the display that the live view stopped.
        EdsSim::fireState(kEdsStateEvent_Shutdown);
        QVERIFY(s.ended());
        QVERIFY(!s.thread->liveViewRunning);
        QVERIFY(s.window.waitFor(CAMEVENT_SHUTDOWN));
        QVERIFY(s.display.waitFor(CAMEVENT_LV_STOPPED));
        // The body is gone: the output device cannot be read back, so it is not written.
        const QStringList tail = {"EdsGetPropertyData(camera,0x500)", "EdsCloseSession", "EdsRelease(camera)",
                                  "EdsTerminateSDK"};
        QCOMPARE(sessionCalls().mid(sessionCalls().size() - tail.size()), tail);
    }

    // Two sessions on two cameras, with live views of different sizes: the first one to end
    // leaves the SDK and the live-view buffer to the other.
    void sessionsShareTheSdk()
    {
        // The second camera gets its own live-view size and sensor size, so a decoded picture
        // shows which camera it came from: 320x212 or 640x424 for a frame, 600x400 for a capture.
        EdsSimCamera second = EdsSim::defaultCamera(QStringLiteral("Canon EOS 5D"));
        second.liveViewSize = QSize(320, 212);
        second.sensorSize = QSize(600, 400);
        EdsSim::setCameras({EdsSim::defaultCamera(), second});
        auto first = std::make_unique<Session>();
        // The third argument is the camera index, so this session takes the second camera while
        // the first session keeps index 0.
        Session other(true, false, 1);
        QVERIFY(first->startLive());
        QVERIFY(first->frames(2));
        QVERIFY(other.startLive());
        QVERIFY(other.frames(2));
        // Frames are awaited from the first session again after the second has started, to show
        // that a new session does not stall the one already running.
        QVERIFY(first->frames(2));
        QVERIFY(first->finish());
        // The first session is destroyed before the check, so if the SDK still runs, it is the
        // second session that holds it.
        first.reset();
        QVERIFY(EdsSim::sdkRunning());

        QVERIFY(other.frames(5));
        // Both sessions write to one buffer. With the first gone, the frame in it must have the
        // second camera's size, and the end of the first must not have freed it.
        QCOMPARE(QImage::fromData(copyLiveViewFrame(), "JPEG").size(), QSize(320, 212));
        QTemporaryDir dir;
        const QString full = dir.filePath(QStringLiteral("frame.jpg"));
        // A capture needs the command queue, the camera session and the object events, so it tests
        // more of the surviving session than the live view does.
        other.thread->requestCapture(QStringLiteral("jpg"), full, dir.filePath(QStringLiteral("thumb.jpg")), 0, 0,
                                     false, false, false);
        QVERIFY(other.window.waitFor(CAMEVENT_FRAME_SAVED, 1, 10000));
        QCOMPARE(QImageReader(full).size(), QSize(600, 400));
        QVERIFY(other.finish());
    }

    // A requested stop and a camera shutdown differ in what the window hears: here the display
    // gets its single stop event and the window gets no CAMEVENT_SHUTDOWN.
    void stopEndsTheSession()
    {
        Session s;
        QVERIFY(s.startLive());
        QVERIFY(s.frames(2));
        QVERIFY(s.finish());
        QVERIFY(!s.thread->liveViewRunning);
        QCOMPARE(s.display.count(CAMEVENT_LV_STOPPED), 1);
        QCOMPARE(s.window.count(CAMEVENT_SHUTDOWN), 0);
    }

    void noCameraOrNoSdk_data()
    {
        QTest::addColumn<int>("failure");
        QTest::newRow("no camera connected") << 0;
        QTest::newRow("SDK fails to start") << 1;
        QTest::newRow("camera list fails") << 2;
    }
    // All three rows must look the same to the window: one camera-list event with an empty list
    // and nothing else, not even CAMEVENT_LV_NOTSTARTED.
    void noCameraOrNoSdk()
    {
        QFETCH(int, failure);
        if (failure == 0)
            EdsSim::setCameras({});
        else if (failure == 1)
            EdsSim::setInitializeFails(true);
        else
            EdsSim::injectFailure(QStringLiteral("EdsGetCameraList"), EDS_ERR_DEVICE_NOT_FOUND);
        // Created before the session starts, so that messages from the worker's first calls are
        // caught as well.
        MessageCatcher messages;
        Session s;
        s.start();
        QVERIFY(s.ended());
        QVERIFY(s.window.waitFor(CAMEVENT_CAMLIST));
        QCOMPARE(s.window.codes(), QList<int>{CAMEVENT_CAMLIST});
        QCOMPARE(s.window.last(CAMEVENT_CAMLIST).toList(), QVariantList());
        if (failure != 0)
            QVERIFY(messages.contains(QStringLiteral("No camera found")));
    }

    // The probe opens each camera to decide whether to list it. The second one refuses, so it is
    // left out with a message, and the probe still completes with the first.
    void listOnlyProbeListsTheCamerasThatOpen()
    {
        EdsSimCamera second = EdsSim::defaultCamera(QStringLiteral("Canon EOS 5D"));
        second.openFails = true;
        EdsSim::setCameras({EdsSim::defaultCamera(), second});
        MessageCatcher messages;
        Session s(true, true);
        s.start();
        QVERIFY(s.ended());
        QVERIFY(s.window.waitFor(CAMEVENT_CAMLIST));
        const QVariantList list = s.window.last(CAMEVENT_CAMLIST).toList();
        // The one entry carries the camera's name and, under "value", its index as an unsigned
        // number, here 0.
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).toMap().value("name").toString(), QStringLiteral("Canon EOS 600D"));
        QCOMPARE(list.at(0).toMap().value("value"), QVariant(uint(0)));
        QVERIFY(messages.contains(QStringLiteral("Get CamList only: Failed to open session")));
        QCOMPARE(s.window.count(CAMEVENT_LV_STARTED) + s.window.count(CAMEVENT_LV_NOTSTARTED), 0);
        // The probe released the list and both cameras (checked in cleanup()).
        QCOMPARE(EdsSim::callCount(QStringLiteral("EdsRelease(camera)")), 2);
    }

    // Unlike an empty camera list, an index past the end sends the window no event at all; only
    // the message tells of it.
    void cameraIndexBeyondTheList()
    {
        MessageCatcher messages;
        Session s(true, false, 3);
        s.start();
        QVERIFY(s.ended());
        // Events posted by the worker wait in this thread's queue. Without this delivery, the
        // check for an empty list would pass even if something had been posted.
        QCoreApplication::sendPostedEvents();
        QVERIFY(messages.contains(QStringLiteral("No camera found")));
        QVERIFY(s.window.codes().isEmpty());
    }

    // A name of 300 characters is cut to its first 256 before it is published.
    void deviceTextsAreBounded()
    {
        EdsSim::setCameras({EdsSim::defaultCamera(QString(300, QLatin1Char('N')))});
        Session s;
        QVERIFY(s.startLive());
        QCOMPARE(s.thread->publishedState().productName, QString(256, QLatin1Char('N')));
    }

    void nameless_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::newRow("en") << "" << "Unknown camera";
        QTest::newRow("ru") << "ru_RU" << "Неизвестная камера";
    }
    // A camera that reports no name gets a substitute text, and the Russian row shows that the
    // text is looked up through the installed translator.
    void nameless()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        // Declared before the session and therefore destroyed after it, so the worker cannot
        // outlive the translator even when a check fails early.
        QTranslator translator;
        if (!locale.isEmpty()) {
            QVERIFY(translator.load(QStringLiteral("QCanonCamLiveViewThread.") + locale,
                                    QStringLiteral(":/_CanonCamera/translation")));
            QCoreApplication::installTranslator(&translator);
        }
        EdsSim::setCameras({EdsSim::defaultCamera(QString())});
        Session s;
        QVERIFY(s.startLive());
        QCOMPARE(s.thread->publishedState().productName, name);
        // The session is ended before the translator is removed, so the worker is no longer
        // running when the translation goes away.
        QVERIFY(s.finish());
        QCoreApplication::removeTranslator(&translator);
    }

    void liveViewOutputRefused()
    {
        EdsSim::injectFailure(QStringLiteral("EdsSetPropertyData"), EDS_ERR_DEVICE_BUSY, kEdsPropID_Evf_OutputDevice, 1);
        Session s;
        s.start();
        QVERIFY(s.ended());
        // Two events of the same code are expected, one with an empty payload and one with 0. The
        // checks use contains(), so the order of the two is left open.
        QVERIFY(s.window.waitFor(CAMEVENT_LV_NOTSTARTED, 2));
        const QVariantList payloads = s.window.payloads(CAMEVENT_LV_NOTSTARTED);
        QVERIFY(payloads.contains(QVariant()));
        QVERIFY(payloads.contains(QVariant(0)));
        QCOMPARE(s.window.count(CAMEVENT_LV_STARTED), 0);
    }

    // With the property already at 1, the worker must leave out the write of 0x501 that
    // liveSessionStartsInOrder() expects in a normal start.
    void liveViewModeAlreadyOnIsNotWritten()
    {
        EdsSim::setProperty(0, kEdsPropID_Evf_Mode, 1);
        Session s;
        QVERIFY(s.startLive());
        QCOMPARE(EdsSim::callCount(QStringLiteral("EdsSetPropertyData(camera,0x501")), 0);
    }

    // Start-up never waits without bound and never loses a stop.
    void startUpTimesOut_data()
    {
        // The key narrows the failure to one property of the failing call; -1 is used for calls
        // that take no property.
        QTest::addColumn<QString>("failingCall");
        QTest::addColumn<int>("key");
        QTest::newRow("output device never reported") << "EdsGetPropertyData" << int(kEdsPropID_Evf_OutputDevice);
        QTest::newRow("no first frame") << "EdsDownloadEvfImage" << -1;
        // The coordinate system alone would not make a frame.
        QTest::newRow("frame bytes unreadable") << "EdsGetPointer" << -1;
    }
    // Each row blocks a different stage of start-up for good, so only the time limit can end it.
    // The outcome is the same each time: CAMEVENT_LV_NOTSTARTED with payload 0, and no
    // CAMEVENT_LV_STARTED.
    void startUpTimesOut()
    {
        QFETCH(QString, failingCall);
        QFETCH(int, key);
        EdsSim::injectFailure(failingCall, EDS_ERR_DEVICE_BUSY, key);
        Session s;
        // Set before start(), so the worker sees the value from its first wait. The 6000 ms
        // allowed below leave room for the 1200 ms limit and the closing of the session.
        s.thread->startTimeoutMs = 1200;
        s.start();
        QVERIFY(s.ended(6000));
        QVERIFY(s.window.waitFor(CAMEVENT_LV_NOTSTARTED));
        QCOMPARE(s.window.last(CAMEVENT_LV_NOTSTARTED), QVariant(0));
        QCOMPARE(s.window.count(CAMEVENT_LV_STARTED), 0);
        QVERIFY(!s.thread->liveViewRunning);
    }

    void stopDuringStartUpIsNotLost_data()
    {
        QTest::addColumn<bool>("waitForOutput");
        QTest::addColumn<bool>("cameraShutdown");
        QTest::newRow("stop, waiting for the output") << true << false;
        QTest::newRow("shutdown, waiting for the output") << true << true;
        QTest::newRow("stop, waiting for the first frame") << false << false;
        QTest::newRow("shutdown, waiting for the first frame") << false << true;
    }
    // Combines two places where start-up waits with two ways to end it. The worker must leave
    // either wait promptly and never announce a started live view.
    void stopDuringStartUpIsNotLost()
    {
        QFETCH(bool, waitForOutput);
        QFETCH(bool, cameraShutdown);
        // Holds the worker at the chosen stage: either every read of the output device fails, or
        // the body reports no frame for more downloads than the test can reach.
        if (waitForOutput)
            EdsSim::injectFailure(QStringLiteral("EdsGetPropertyData"), EDS_ERR_DEVICE_BUSY, kEdsPropID_Evf_OutputDevice);
        else
            EdsSim::setEvfNotReadyCount(1000000);
        Session s;
        s.start();
        // The request has to arrive while the worker is inside the wait, so the test watches the
        // log for the call made there. A stop ahead of start-up is a separate case, covered by
        // stopBeforeTheStart().
        QTRY_VERIFY(EdsSim::callCount(waitForOutput ? QStringLiteral("EdsGetPropertyData(camera,0x500)")
                                                    : QStringLiteral("EdsDownloadEvfImage")) > 0);
        QElapsedTimer timer;
        timer.start();
        if (cameraShutdown)
            EdsSim::fireState(kEdsStateEvent_Shutdown);
        else
            s.thread->stop();
        QVERIFY(s.ended(3000));
        QVERIFY(timer.elapsed() < 3000);
        // Pending events are delivered first; otherwise a count of 0 could just mean that the
        // event was still queued.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.window.count(CAMEVENT_LV_STARTED), 0);
        QCOMPARE(s.window.count(CAMEVENT_SHUTDOWN), cameraShutdown ? 1 : 0);
    }

    // A stop requested before start() must be remembered: if the worker cleared the request when
    // it began to run, this session would go live and not end within 3 seconds.
    void stopBeforeTheStart()
    {
        Session s;
        s.thread->stop();
        s.start();
        QVERIFY(s.ended(3000));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.window.count(CAMEVENT_LV_STARTED), 0);
    }

    void zoomEventsOnlyOnChange()
    {
        Session s;
        QVERIFY(s.startLive());
        QVERIFY(s.frames(3));
        // Three frames have passed but each list holds one value: the first frame announces the
        // zoom and the unchanged ones stay silent. The rectangle is a container, with the factor
        // in x and the position in width and height.
        QCOMPARE(s.window.payloads(CAMEVENT_ZOOM_FACTOR), QVariantList{1});
        QCOMPARE(s.window.payloads(CAMEVENT_ZOOMRECT_CHANGED), QVariantList{QRect(1, 0, 0, 0)});

        s.thread->requestSetZoom(5);
        // drained() waits for the command to run, and the frames after it give the ticks time to
        // notice the new value and post it.
        QVERIFY(s.drained());
        QVERIFY(s.frames(3));
        QCOMPARE(s.window.payloads(CAMEVENT_ZOOM_FACTOR), (QVariantList{1, 5}));
        QCOMPARE(s.window.payloads(CAMEVENT_ZOOMRECT_CHANGED), (QVariantList{QRect(1, 0, 0, 0), QRect(5, 0, 0, 0)}));

        s.thread->requestSetZoomPosition(100, 200);
        QVERIFY(s.drained());
        QVERIFY(s.frames(3));
        // Moving the position leaves the factor at 5, so only the rectangle event is added: two
        // factor events against three rectangle events.
        QCOMPARE(s.window.count(CAMEVENT_ZOOM_FACTOR), 2);
        QCOMPARE(s.window.last(CAMEVENT_ZOOMRECT_CHANGED), QVariant(QRect(5, 0, 100, 200)));
        QCOMPARE(s.window.count(CAMEVENT_ZOOMRECT_CHANGED), 3);

        // Figures a camera should never report are bounded, not overflowed in the rectangle.
        s.thread->requestSetZoomPosition(INT_MIN, INT_MAX);
        QVERIFY(s.drained());
        QVERIFY(s.frames(3));
        // INT_MIN comes out as 0 and INT_MAX as 0xFFFF. QRect computes its far edges from position
        // and size in int, so unbounded figures could overflow there.
        const QRect rect = s.window.last(CAMEVENT_ZOOMRECT_CHANGED).toRect();
        QCOMPARE(rect.x(), 5);
        QCOMPARE(rect.width(), 0);
        QCOMPARE(rect.height(), 0xFFFF);
    }

    // Each channel gets its own shape so that swapped channels are noticed. At index 10 the four
    // lists hold 10, 20, 7 and 99, and their maxima are 255, 510, 7 and 99.
    void histogramsCarryTheirMaximumLast()
    {
        std::array<std::array<quint32, 256>, 4> h{};
        for (int i = 0; i < 256; ++i) {
            h[0][i] = quint32(i);
            h[1][i] = quint32(2 * i);
            h[2][i] = 7;
        }
        h[3][10] = 99;
        EdsSim::setHistograms(h);
        Session s;
        QVERIFY(s.startLive());
        // The other three lists are read below without a wait of their own, so this relies on
        // CAMEVENT_HISTOGRAM_B being the last of the four posted in a tick.
        QVERIFY(s.window.waitFor(CAMEVENT_HISTOGRAM_B));
        const int codes[] = {CAMEVENT_HISTOGRAM_Y, CAMEVENT_HISTOGRAM_R, CAMEVENT_HISTOGRAM_G, CAMEVENT_HISTOGRAM_B};
        const int largest[] = {255, 510, 7, 99};
        for (int c = 0; c < 4; ++c) {
            const QVariantList list = s.window.last(codes[c]).toList();
            QCOMPARE(list.size(), 257);
            QCOMPARE(list.at(256).toInt(), largest[c]);
            QCOMPARE(list.at(10).toInt(), int(h[c][10]));
        }

        s.thread->setHistogramOn(false);
        QVERIFY(s.drained()); // every tick from this drain on runs without histograms
        QCoreApplication::sendPostedEvents();
        const int posted = s.window.count(CAMEVENT_HISTOGRAM_Y);
        // The reads are counted as well as the events: switching histograms off must also save the
        // SDK call, not merely suppress the result.
        const int reads = EdsSim::callCount(QStringLiteral("EdsGetPropertyData(evf,0x515)"));
        QVERIFY(s.frames(3));
        QCOMPARE(s.window.count(CAMEVENT_HISTOGRAM_Y), posted);
        QCOMPARE(EdsSim::callCount(QStringLiteral("EdsGetPropertyData(evf,0x515)")), reads);
    }

    void busyDisplaySkipsFrames()
    {
        Session s;
        QVERIFY(s.startLive());
        QVERIFY(s.frames(1));
        displayBusy.storeRelease(1);
        // Histogram events go on while the display is busy, so they serve as a tick counter. Two
        // of them let a tick that began before the flag was set finish, so the counts taken next
        // are steady.
        QVERIFY(s.window.waitFor(CAMEVENT_HISTOGRAM_Y, s.window.count(CAMEVENT_HISTOGRAM_Y) + 2));
        const int announced = s.display.count(CAMEVENT_LV_FRAME_READY);
        const quint64 skipped = s.thread->framesSkippedCount();
        QVERIFY(s.window.waitFor(CAMEVENT_HISTOGRAM_Y, s.window.count(CAMEVENT_HISTOGRAM_Y) + 3));
        // Three further ticks must raise the skip counter by at least three, while the number of
        // frames announced to the display stays where it was.
        QVERIFY(s.thread->framesSkippedCount() >= skipped + 3);
        QCOMPARE(s.display.count(CAMEVENT_LV_FRAME_READY), announced);
        displayBusy.storeRelease(0);
        QVERIFY(s.frames(1));
        QVERIFY(s.thread->framesDownloadedCount() > s.thread->framesSkippedCount());
    }

    void rateEvery2sAndBatteryEvery60s()
    {
        // This start lies 4096 ms before the 32-bit wrap. start + 2000 is still below it, but
        // start + 60000 wraps to 55904; unsigned subtraction of the start still gives 60000, where
        // a plain comparison would fail.
        const quint32 start = 0xFFFFF000; // the schedule survives the counter's wrap
        // Installed before the session exists, so every time the worker notes is on this clock; it
        // moves only when set() is called.
        FakeClock clock(start);
        Session s;
        QVERIFY(s.startLive());
        QVERIFY(s.frames(3));
        // One millisecond short of the interval: frames keep coming, but no rate may be posted
        // yet.
        clock.set(start + 1999);
        QVERIFY(s.frames(3));
        QCOMPARE(s.window.count(CAMEVENT_FPS), 0);
        clock.set(start + 2000);
        QVERIFY(s.window.waitFor(CAMEVENT_FPS));
        QVERIFY(s.window.last(CAMEVENT_FPS).toInt() >= 0);
        // The clock stands still at 2000, so more ticks must not post the rate a second time.
        QVERIFY(s.frames(3));
        QCOMPARE(s.window.count(CAMEVENT_FPS), 1);

        clock.set(start + 59999);
        QVERIFY(s.frames(3));
        QCOMPARE(s.window.count(CAMEVENT_BATTERY_LEVEL), 0);
        clock.set(start + 60000);
        QVERIFY(s.window.waitFor(CAMEVENT_BATTERY_LEVEL));
        QCOMPARE(s.window.last(CAMEVENT_BATTERY_LEVEL).toInt(), 75);
        QVERIFY(s.frames(3));
        QCOMPARE(s.window.count(CAMEVENT_BATTERY_LEVEL), 1);
    }

    // The frame download decides a tick; the coordinate system only whether it is read again.
    void coordinateSystem_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<bool>("known");
        QTest::newRow("valid") << QSize(6000, 4000) << false << true;
        QTest::newRow("too small") << QSize(80, 60) << false << false;
        QTest::newRow("read fails") << QSize(6000, 4000) << true << false;
    }
    // A usable size is read once, announced once and then left alone. In the other two rows the
    // live view runs all the same, the published size stays 0x0 and the property is read again on
    // later ticks.
    void coordinateSystem()
    {
        QFETCH(QSize, size);
        QFETCH(bool, readFails);
        QFETCH(bool, known);
        EdsSim::setCoordinateSystem(size);
        if (readFails)
            EdsSim::injectFailure(QStringLiteral("EdsGetPropertyData"), EDS_ERR_DEVICE_BUSY, kEdsPropID_Evf_CoordinateSystem);
        MessageCatcher messages;
        Session s;
        QVERIFY(s.startLive());
        QVERIFY(s.frames(2));
        // Counted after the first frames, so the two that follow show whether reading goes on: the
        // count must grow exactly when the size is still unknown.
        const int reads = EdsSim::callCount(QStringLiteral("EdsGetPropertyData(evf,0x540)"));
        QVERIFY(s.frames(2));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.window.count(CAMEVENT_COORDSYSTEM_SIZE), known ? 1 : 0);
        QCOMPARE(EdsSim::callCount(QStringLiteral("EdsGetPropertyData(evf,0x540)")) > reads, !known);
        const QCameraLiveViewThread::PublishedState state = s.thread->publishedState();
        QCOMPARE(QSize(state.coordSystemWidth, state.coordSystemHeight), known ? size : QSize(0, 0));
        // The message belongs to the 80x60 row alone; a failed read does not produce it.
        QCOMPARE(messages.contains(QStringLiteral("\"Trouble getting CoordinateSystem size: 80x60\"")),
                 size.width() == 80);
    }

    void oversizedFramesAreSkipped()
    {
        const QByteArray small = jpegOf(filledImage(64, 48, Qt::red));
        // The first frame is small enough to complete start-up; what follows is one byte over the
        // cap.
        EdsSim::setLiveViewFrames({small, QByteArray(liveViewFrameCap + 1, 'x')});
        Session s;
        QVERIFY(s.startLive());
        const int fetches = EdsSim::callCount(QStringLiteral("EdsDownloadEvfImage"));
        // Three more downloads mean that at least two oversized frames have been dealt with
        // completely before the checks.
        QTRY_VERIFY(EdsSim::callCount(QStringLiteral("EdsDownloadEvfImage")) >= fetches + 3);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.display.count(CAMEVENT_LV_FRAME_READY), 0);
        // The buffer must still hold the start-up frame byte for byte. The counter stays at 0, so
        // neither that first frame nor the rejected ones count as downloaded.
        QCOMPARE(copyLiveViewFrame(), small);
        QCOMPARE(s.thread->framesDownloadedCount(), quint64(0));
    }

    // The longest interval accepted is 400. A request for 401 is not cut to 400 but leaves the
    // interval at 40, and 0 is a valid value that makes ticks follow each other directly.
    void tickIntervalCommand()
    {
        Session s;
        QVERIFY(s.startLive());
        s.thread->requestSetTimerInterval(401);
        QVERIFY(s.drained());
        QCOMPARE(s.thread->tickInterval(), 40);
        s.thread->requestSetTimerInterval(-1);
        s.thread->requestSetTimerInterval(0);
        QVERIFY(s.drained());
        QCOMPARE(s.thread->tickInterval(), 0);
        QVERIFY(s.frames(5)); // back-to-back ticks still let the loop run
        s.thread->requestSetTimerInterval(400);
        QVERIFY(s.drained());
        QCOMPARE(s.thread->tickInterval(), 400);
    }

    void commandsRunInQueueOrder()
    {
        Session s;
        QVERIFY(s.startLive());
        // The initial commands use the same queue, so the test lets them finish before it adds its
        // own.
        QVERIFY(s.window.waitFor(CAMEVENT_AEMODE_CHANGED));
        s.thread->requestTv();
        s.thread->requestAv();
        s.thread->requestIso();
        s.thread->requestTv();
        QVERIFY(s.drained());
        QCoreApplication::sendPostedEvents();
        const QList<int> reads = {CAMEVENT_AV_CHANGED, CAMEVENT_TV_CHANGED, CAMEVENT_ISO_CHANGED};
        // The second Tv request must give its own event: equal commands are neither merged nor
        // moved together.
        QCOMPARE(s.window.codesOf(reads),
                 (QList<int>{CAMEVENT_TV_CHANGED, CAMEVENT_AV_CHANGED, CAMEVENT_ISO_CHANGED, CAMEVENT_TV_CHANGED}));
    }

    // The session is never started, so the setters must post to the display by themselves, without
    // a running worker to pass the events on.
    void displaySettersPostToTheDisplay()
    {
        Session s;
        s.thread->setRotate(true);
        s.thread->setRotate(false);
        s.thread->setRenderSmooth(true);
        s.thread->setRenderSmooth(false);
        s.thread->setGrayscale(true);
        s.thread->setGrayscale(false);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(s.display.codes(), (QList<int>{CAMEVENT_ROTATE_ON, CAMEVENT_ROTATE_OFF, CAMEVENT_SMOOTH_ON,
                                                CAMEVENT_SMOOTH_OFF, CAMEVENT_GRAYSCALE_ON, CAMEVENT_GRAYSCALE_OFF}));
        s.thread->setPaused(true);
        s.thread->setPaused(false);
        QCoreApplication::sendPostedEvents();
        // mid(6) steps over the six codes already checked above.
        QCOMPARE(s.display.codes().mid(6), (QList<int>{CAMEVENT_LV_PAUSE, CAMEVENT_LV_RESUME}));
        QCOMPARE(s.display.last(CAMEVENT_LV_PAUSE), QVariant());

        // Without a display the setters must post nothing, and must not fall back to the window
        // either.
        Session noDisplay(false);
        noDisplay.thread->setRotate(true);
        noDisplay.thread->setPaused(true);
        QCoreApplication::sendPostedEvents();
        QVERIFY(noDisplay.display.codes().isEmpty());
        QVERIFY(noDisplay.window.codes().isEmpty());
    }
};

// The guiless main creates a QCoreApplication, which is enough for event delivery and QImage
// decoding. The moc include after it is needed because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TestCameraLiveViewThread)
#include "tst_qcameraliveviewthread.moc"
