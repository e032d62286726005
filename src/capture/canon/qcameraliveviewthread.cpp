/*
 * Runs one camera session on a worker thread: it opens the camera, waits for live view, then
 * fetches a frame on each timer tick until a stop is requested. Other threads never touch the
 * camera here; their requests go into a command queue that the worker drains at the start of each
 * tick, and results go back as events posted to the window and the display. The JPEG itself
 * travels through the shared live-view buffer, and lists and sizes through fields under
 * stateMutex. run() frames it all: whichever way it leaves, the camera session is closed first.
 */
#include "capture/canon/qcameraliveviewthread.h"

#include "capture/canon/liveviewbuffer.h"
#include "capture/canon/qcanoncamevent.h"
#include "platform/threadsanitizer.h"
#include "platform/winshim.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDebug>
#include <QEventLoop>
#include <QImageReader>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// How often the worker's loop looks for SDK callbacks between ticks.
constexpr int callbackPollMs = 10;
// Longest single wait for a callback during start-up, so a stop is seen soon.
constexpr int startPumpMs = 50;
// Zoom factor and position: a camera's figures stay far below this.
constexpr qint32 maxZoomFigure = 0xFFFF;

} // namespace

QCameraLiveViewThread::QCameraLiveViewThread(QObject *window)
    : window(window)
{
}

QCameraLiveViewThread::~QCameraLiveViewThread()
{
    // Also while the thread is inside finished(), when isRunning() already says false.
    if (!isFinished())
        stop();
    // Members must outlive run(), which uses them up to its last line, so destruction blocks here
    // until the worker has returned.
    wait();
    tsanAcquire(this); // everything the session wrote, seen through QThread::wait
}

void QCameraLiveViewThread::setDisplay(QObject *display, bool listOnly)
{
    this->display = display;
    this->listOnly = listOnly;
}

// This and the next three setters keep no state in the thread; they only pass the switch on to the
// display as an event.
void QCameraLiveViewThread::setRotate(bool on)
{
    QCanonCamEvent::post(display, on ? CAMEVENT_ROTATE_ON : CAMEVENT_ROTATE_OFF);
}

void QCameraLiveViewThread::setRenderSmooth(bool on)
{
    QCanonCamEvent::post(display, on ? CAMEVENT_SMOOTH_ON : CAMEVENT_SMOOTH_OFF);
}

void QCameraLiveViewThread::setGrayscale(bool on)
{
    QCanonCamEvent::post(display, on ? CAMEVENT_GRAYSCALE_ON : CAMEVENT_GRAYSCALE_OFF);
}

void QCameraLiveViewThread::setPaused(bool on)
{
    QCanonCamEvent::post(display, on ? CAMEVENT_LV_PAUSE : CAMEVENT_LV_RESUME, QVariant(), true);
}

void QCameraLiveViewThread::setHistogramOn(bool on)
{
    histogramOn = on;
}

void QCameraLiveViewThread::setPhotoSaveTIFF(bool on)
{
    photoSaveTIFF = on;
}

void QCameraLiveViewThread::stop()
{
    requestStop();
}

void QCameraLiveViewThread::requestStop()
{
    // The flag covers a stop before the event loop exists; the signal ends a running loop.
    stopRequested = true;
    emit stopRunning();
}

QCameraLiveViewThread::PublishedState QCameraLiveViewThread::publishedState() const
{
    // Deep copies: the worker refills its lists in place.
    auto copy = [](const QVector<int> &list) { return QVector<int>(list.cbegin(), list.cend()); };
    // One lock over all the copies gives the caller lists and sizes from the same moment.
    QMutexLocker lock(&stateMutex);
    PublishedState s;
    s.avList = copy(avList);
    s.tvList = copy(tvList);
    s.wbList = copy(wbList);
    s.expoCompList = copy(expoCompList);
    s.isoList = copy(isoList);
    s.aeModeList = copy(aeModeList);
    s.productName = productName;
    s.coordSystemWidth = coordSystemWidth;
    s.coordSystemHeight = coordSystemHeight;
    s.evfImageWidth = evfImageWidth;
    s.evfImageHeight = evfImageHeight;
    return s;
}

// ---- Command queue

void QCameraLiveViewThread::enqueue(int code, int value1, int value2)
{
    std::unique_lock<std::mutex> lock(queueMutex);
    commandQueue.enqueue(CameraCommand(code, value1, value2, false));
}

bool QCameraLiveViewThread::takeCommand(CameraCommand *command)
{
    std::unique_lock<std::mutex> lock(queueMutex);
    if (commandQueue.isEmpty())
        return false;
    *command = commandQueue.dequeue();
    return true;
}

// Runs on the worker. The queue lock is not held while a command is processed, so a command may
// queue further ones, and this same loop takes those too. The queue is looked at again before the
// generation is raised, since another thread may have added a command after the last take.
void QCameraLiveViewThread::drainQueue()
{
    CameraCommand command(0, 0, 0, false);
    while (takeCommand(&command))
        processCommand(command);
    std::unique_lock<std::mutex> lock(queueMutex);
    if (commandQueue.isEmpty()) {
        ++drainGeneration;
        queueDrained.notify_all();
    }
}

// Waits for a drain that ends after this call, so an already empty queue does not return at once:
// entered at generation 7, it returns true when the generation has moved on, say to 8, and the
// queue is empty. Returns false on timeout. Called on the worker itself it could only time out, as
// it would block the drain it waits for.
bool QCameraLiveViewThread::waitForQueueDrained(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(queueMutex);
    const quint64 start = drainGeneration;
    return queueDrained.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return drainGeneration != start && commandQueue.isEmpty(); });
}

QList<CameraCommand> QCameraLiveViewThread::queuedCommands()
{
    std::unique_lock<std::mutex> lock(queueMutex);
    return QList<CameraCommand>(commandQueue.cbegin(), commandQueue.cend());
}

void QCameraLiveViewThread::setPublishedState(const PublishedState &state)
{
    QMutexLocker lock(&stateMutex);
    avList = state.avList;
    tvList = state.tvList;
    wbList = state.wbList;
    expoCompList = state.expoCompList;
    isoList = state.isoList;
    aeModeList = state.aeModeList;
    productName = state.productName;
    coordSystemWidth = state.coordSystemWidth;
    coordSystemHeight = state.coordSystemHeight;
    evfImageWidth = state.evfImageWidth;
    evfImageHeight = state.evfImageHeight;
}

// These requests only queue a code with its values and return; the work happens at the worker's
// next drain. The codes are a contract with processCommand and are not consecutive, so keep both
// sides in step.
void QCameraLiveViewThread::requestSetWhiteBalance(int index, int colorTemperature) { enqueue(0, index, colorTemperature); }
void QCameraLiveViewThread::requestSetAv(int index, int depthOfFieldPreview) { enqueue(1, index, depthOfFieldPreview); }
void QCameraLiveViewThread::requestAv() { enqueue(2); }
void QCameraLiveViewThread::requestAvList() { enqueue(3); }
void QCameraLiveViewThread::requestSetTv(int index) { enqueue(4, index); }
void QCameraLiveViewThread::requestTv() { enqueue(5); }
void QCameraLiveViewThread::requestTvList() { enqueue(6); }
void QCameraLiveViewThread::requestEvfOutputDevice() { enqueue(7); }
void QCameraLiveViewThread::requestAeMode() { enqueue(8); }
void QCameraLiveViewThread::requestAeModeList() { enqueue(9); }
void QCameraLiveViewThread::requestDriveLens(int direction, int step) { enqueue(10, direction, step); }
void QCameraLiveViewThread::requestAfMode() { enqueue(11); }
void QCameraLiveViewThread::requestSetZoom(int zoom) { enqueue(12, zoom); }
void QCameraLiveViewThread::requestSetZoomPosition(int x, int y) { enqueue(13, x, y); }
void QCameraLiveViewThread::requestSetIso(int index) { enqueue(15, index); }
void QCameraLiveViewThread::requestIso() { enqueue(16); }
void QCameraLiveViewThread::requestIsoList() { enqueue(17); }
void QCameraLiveViewThread::requestExtendShutDownTimer() { enqueue(19); }
void QCameraLiveViewThread::requestBatteryLevel() { enqueue(20); }
void QCameraLiveViewThread::requestWhiteBalance() { enqueue(21); }
void QCameraLiveViewThread::requestWbList() { enqueue(22); }
void QCameraLiveViewThread::requestExpoComp() { enqueue(23); }
void QCameraLiveViewThread::requestExpoCompList() { enqueue(24); }
void QCameraLiveViewThread::requestDriveMode() { enqueue(29); }
void QCameraLiveViewThread::requestImageQuality() { enqueue(34); }
void QCameraLiveViewThread::requestSetTimerInterval(int ms) { enqueue(38, ms); }

void QCameraLiveViewThread::requestCapture(const QString &frameExt, const QString &fullPath,
                                           const QString &tumbPath, int frameWidth, int frameHeight,
                                           bool crop, bool grayscale, bool rotate)
{
    // The parameters and the command go in under one lock, so a worker that takes the command
    // finds its parameters in place. queueMutex is not recursive, which is why the command is
    // added directly and not through enqueue(). There is a single parameter slot, so a later
    // request replaces the parameters of an earlier one.
    std::unique_lock<std::mutex> lock(queueMutex);
    requestedCapture = CaptureRequest{frameExt, fullPath, tumbPath, frameWidth, frameHeight, crop, grayscale, rotate};
    commandQueue.enqueue(CameraCommand(25, 0, 0, false));
}

// ---- Session run

void QCameraLiveViewThread::run()
{
    // Marks the end of the session on every return path, pairing with tsanAcquire in the
    // destructor. Declared first, it is destroyed last, after the timers and the loop.
    struct EndMark {
        QCameraLiveViewThread *thread;
        ~EndMark() { tsanRelease(thread); }
    } endMark{this};

    if (!openCameraSession()) {
        closeCameraSession();
        return;
    }
    if (!startLiveView()) {
        closeCameraSession();
        QCanonCamEvent::post(window, CAMEVENT_LV_NOTSTARTED, 0, true);
        return;
    }

    // Zoom figures are clamped to 0 or more, so -1 matches none of them and the first published
    // frame reports zoom and position.
    lastZoom = lastZoomPosX = lastZoomPosY = -1;
    fpsTickCount = 0;
    framesDownloaded = 0;
    framesSkipped = 0;
    {
        QMutexLocker lock(&stateMutex);
        productName.clear();
        coordSystemWidth = coordSystemHeight = 0;
        evfImageWidth = evfImageHeight = 0;
    }
    // The buffer is one per process; emptying it keeps a frame of an earlier session from being
    // shown as this one's.
    freeLiveViewBuffer();

    // A requested stop ends quietly; only a timeout is reported to the window.
    const StartWait started = waitForLiveViewStart();
    if (started != StartWait::Ready) {
        if (started == StartWait::TimedOut) {
            qDebug() << "LiveView did not start in time";
            QCanonCamEvent::post(window, CAMEVENT_LV_NOTSTARTED, 0, true);
        }
        closeCameraSession();
        freeLiveViewBuffer();
        qDebug() << "Closed thread";
        return;
    }
    qDebug() << "*** LiveView was started successfully";

    // Only queued here: the first tick's drain carries these out.
    requestAvList();
    requestTvList();
    requestWbList();
    requestIsoList();
    requestAeModeList();
    requestAeMode();
    liveViewRunning = true;
    readProductName();
    QCanonCamEvent::post(window, CAMEVENT_LV_STARTED);
    fpsBase = batteryBase = lastTick = tickCountMs();

    QEventLoop loop;
    QTimer timer;
    // Single shot, so ticks never pile up: each tick starts the timer again when it is done, which
    // makes timerInterval the pause between ticks and not their period.
    timer.setSingleShot(true);
    QTimer callbackPoll;
    connect(this, &QCameraLiveViewThread::stopRunning, &loop, &QEventLoop::quit);
    connect(this, &QCameraLiveViewThread::stopRunning, &timer, &QTimer::stop);
    connect(this, &QCameraLiveViewThread::stopRunning, &callbackPoll, &QTimer::stop);
    connect(this, &QCameraLiveViewThread::continueRunning, &timer, qOverload<int>(&QTimer::start),
            Qt::DirectConnection);
    // The thread object belongs to the thread that created it, not to the worker. Without the
    // direct connection the tick would be queued to that other thread and the camera calls would
    // run there.
    connect(&timer, &QTimer::timeout, this, &QCameraLiveViewThread::accuireEvfImage, Qt::DirectConnection);
    // Nothing dispatches the SDK's callbacks on its own here: the loop looks for them.
    connect(&callbackPoll, &QTimer::timeout, &loop, [] { pumpMessages(0); });
    timer.start(timerInterval);
    callbackPoll.start(callbackPollMs);
    // A stop emitted before the connections existed shows only in the flag, and a quit delivered
    // by processEvents() would be lost on a loop not yet in exec(). Hence the check after it. A
    // stop from another thread after the check waits as a queued event and ends exec().
    loop.processEvents();
    if (!stopRequested)
        loop.exec();

    // A shot whose picture has not come never will: its capture ends with the session.
    if (captureId != -1)
        failPendingCapture();
    QCanonCamEvent::post(display, CAMEVENT_LV_STOPPED, 0);
    qDebug() << "Exited loop";
    closeCameraSession();
    freeLiveViewBuffer();
    liveViewRunning = false;
    qDebug() << "Closed thread";
}

// Two phases, each with the full startTimeoutMs: first until the output is on the host, then until
// a first frame arrives. The second phase does not drain the queue, so commands added meanwhile
// wait for the first tick.
QCameraLiveViewThread::StartWait QCameraLiveViewThread::waitForLiveViewStart()
{
    // The camera reports its live-view output through command 7, queued by the property callback.
    QDeadlineTimer deadline(startTimeoutMs);
    while (!evfOutputOnHost) {
        drainQueue();
        if (evfOutputOnHost)
            break;
        if (stopRequested)
            return StartWait::Stopped;
        if (deadline.hasExpired())
            return StartWait::TimedOut;
        pumpMessages(startPumpMs);
    }
    deadline.setRemainingTime(startTimeoutMs);
    while (!fetchEvfFrame()) {
        if (stopRequested)
            return StartWait::Stopped;
        if (deadline.hasExpired())
            return StartWait::TimedOut;
        pumpMessages(0);
        if (!sleepUnlessStopped(500))
            return StartWait::Stopped;
    }
    return stopRequested ? StartWait::Stopped : StartWait::Ready;
}

// Waits in slices of at most startPumpMs, so a 500 ms sleep notices a stop after about 50 ms. A
// slice that ends early just leads to another one.
bool QCameraLiveViewThread::sleepUnlessStopped(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (stopRequested)
            return false;
        pumpMessages(int(qMin<qint64>(startPumpMs, deadline.remainingTime())));
    }
    return !stopRequested;
}

// ---- Tick

void QCameraLiveViewThread::accuireEvfImage()
{
    // Callbacks come first, so that commands they queue are drained in this same tick.
    pumpMessages(0);
    drainQueue();

    if (fetchEvfFrame())
        publishFrame();

    // Counts ticks, whether or not a frame came. With 50 ticks in 2000 ms fps is 25.0; the event
    // carries the whole part only, so 24.9 is sent as 24.
    ++fpsTickCount;
    // lastTick is the end of the previous tick. The unsigned difference survives a wrap of a
    // 32-bit count: base 4294967000 and lastTick 1704 give 2000.
    const quint32 elapsed = lastTick - fpsBase;
    if (elapsed >= 2000) {
        fps = float(fpsTickCount) * 1000.0f / float(elapsed);
        fpsBase = lastTick;
        fpsTickCount = 0;
        QCanonCamEvent::post(window, CAMEVENT_FPS, int(fps));
    }
    if (lastTick - batteryBase >= 60000) {
        batteryBase = lastTick;
        requestBatteryLevel();
    }
    checkCaptureTimeout();
    lastTick = tickCountMs();
    emit continueRunning(timerInterval);
}

// Gives 257 entries: the 256 counts, then the largest of them, for scaling. A count beyond int is
// capped, so 3000000000 becomes 2147483647.
QVariantList QCameraLiveViewThread::histogramList(const std::array<quint32, 256> &counts)
{
    QVariantList list;
    list.reserve(257);
    int largest = 0;
    for (quint32 count : counts) {
        const int value = int(qMin<quint32>(count, quint32(std::numeric_limits<int>::max())));
        list.append(value);
        largest = qMax(largest, value);
    }
    list.append(largest);
    return list;
}

void QCameraLiveViewThread::publishFrame()
{
    QMutexLocker lock(&frameMutex);
    ++framesDownloaded;
    // While the display is busy no event is posted, so events do not pile up; the buffer already
    // holds the newest frame for the next one.
    if (displayBusy.loadAcquire() == 0)
        QCanonCamEvent::post(display, CAMEVENT_LV_FRAME_READY, 0);
    else
        ++framesSkipped;

    if (histogramOn) {
        QMutexLocker histogramLock(&histogramMutex);
        const std::array<quint32, 256> *sources[4] = {&histogramY, &histogramR, &histogramG, &histogramB};
        QVariantList *lists[4] = {&histogramListY, &histogramListR, &histogramListG, &histogramListB};
        for (int h = 0; h < 4; ++h)
            *lists[h] = histogramList(*sources[h]);
        histogramLock.unlock();
        // Relies on the four histogram event codes being consecutive in the order Y, R, G, B.
        for (int h = 0; h < 4; ++h)
            QCanonCamEvent::post(window, CAMEVENT_HISTOGRAM_Y + h, *lists[h]);
    }

    if (evfZoom != lastZoom)
        QCanonCamEvent::post(window, CAMEVENT_ZOOM_FACTOR, int(evfZoom));
    // The QRect is only a carrier: x() is the zoom, width() and height() are the position. Zoom 5
    // at 1200, 800 travels as QRect(5, 0, 1200, 800).
    if (evfZoom != lastZoom || evfZoomPosX != lastZoomPosX || evfZoomPosY != lastZoomPosY)
        QCanonCamEvent::post(window, CAMEVENT_ZOOMRECT_CHANGED, QRect(evfZoom, 0, evfZoomPosX, evfZoomPosY));
    lastZoom = evfZoom;
    lastZoomPosX = evfZoomPosX;
    lastZoomPosY = evfZoomPosY;
}

// Each step runs only if the ones before succeeded, and both references are released at the end on
// every path. True means that a new frame is in the shared buffer.
bool QCameraLiveViewThread::fetchEvfFrame()
{
    EdsStreamRef stream = nullptr;
    EdsEvfImageRef evfImage = nullptr;
    EdsError err = EdsCreateMemoryStream(0, &stream);
    if (err == EDS_ERR_OK)
        err = EdsCreateEvfImageRef(stream, &evfImage);
    if (err == EDS_ERR_OK)
        err = EdsDownloadEvfImage(cameraRef, evfImage);

    if (err == EDS_ERR_OK) {
        EdsGetPropertyData(evfImage, kEdsPropID_Evf_Zoom, 0, sizeof(evfZoom), &evfZoom);
        qint32 position[2] = {evfZoomPosX, evfZoomPosY};
        EdsGetPropertyData(evfImage, kEdsPropID_Evf_ZoomPosition, 0, sizeof(position), position);
        // The camera's figures travel packed in a QRect; out of range they would overflow it.
        evfZoom = std::clamp<qint32>(evfZoom, 0, maxZoomFigure);
        evfZoomPosX = std::clamp<qint32>(position[0], 0, maxZoomFigure);
        evfZoomPosY = std::clamp<qint32>(position[1], 0, maxZoomFigure);

        void *data = nullptr;
        EdsUInt64 length = 0;
        err = EdsGetPointer(stream, &data);
        if (err == EDS_ERR_OK)
            err = EdsGetLength(stream, &length);
        // An empty image counts as not ready, so the start-up loop tries again instead of taking
        // it for a first frame.
        if (err == EDS_ERR_OK && length == 0)
            err = EDS_ERR_OBJECT_NOTREADY;
        if (err == EDS_ERR_OK && length > EdsUInt64(liveViewFrameCap)) {
            qDebug() << "fetchEvfFrame: frame skipped, bytes:" << length;
            err = EDS_ERR_INVALID_LENGTH;
        }
        if (err == EDS_ERR_OK) {
            QSize decoded;
            // The data belongs to the stream and is copied before the release below. The length
            // fits an int because of the cap above. The frame is decoded only until its size is
            // known; one that does not decode still succeeds, and the next frame tries again.
            if (!storeLiveViewFrame(static_cast<const char *>(data), int(length), needImageSize ? &decoded : nullptr))
                err = EDS_ERR_MEM_ALLOC_FAILED;
            else if (needImageSize && !decoded.isEmpty()) {
                QMutexLocker stateLock(&stateMutex);
                evfImageWidth = decoded.width();
                evfImageHeight = decoded.height();
                needImageSize = false;
            }
        }
        if (err == EDS_ERR_OK && histogramOn) {
            QMutexLocker lock(&histogramMutex);
            // 1024 bytes are 256 counts of 4 bytes, exactly the size of each array.
            EdsGetPropertyData(evfImage, kEdsPropID_Evf_HistogramY, 0, 1024, histogramY.data());
            EdsGetPropertyData(evfImage, kEdsPropID_Evf_HistogramR, 0, 1024, histogramR.data());
            EdsGetPropertyData(evfImage, kEdsPropID_Evf_HistogramG, 0, 1024, histogramG.data());
            EdsGetPropertyData(evfImage, kEdsPropID_Evf_HistogramB, 0, 1024, histogramB.data());
        }
    }

    // The coordinate system only decides whether it is asked for again; the frame decides success.
    if (needCoordSystem && evfImage) {
        qint32 size[2] = {0, 0};
        if (EdsGetPropertyData(evfImage, kEdsPropID_Evf_CoordinateSystem, 0, sizeof(size), size) == EDS_ERR_OK) {
            // Both sides must exceed 100; otherwise needCoordSystem stays set and the next fetch
            // asks again.
            if (size[0] > 100 && size[1] > 100) {
                {
                    QMutexLocker lock(&stateMutex);
                    coordSystemWidth = size[0];
                    coordSystemHeight = size[1];
                }
                needCoordSystem = false;
                QCanonCamEvent::post(window, CAMEVENT_COORDSYSTEM_SIZE, 0, true);
            } else {
                qDebug() << QStringLiteral("Trouble getting CoordinateSystem size: %1x%2").arg(size[0]).arg(size[1]);
            }
        }
    }

    if (evfImage)
        EdsRelease(evfImage);
    if (stream)
        EdsRelease(stream);
    return err == EDS_ERR_OK;
}

// Does nothing without a pending capture or while its picture is being transferred, so a slow
// download is not cut off here.
void QCameraLiveViewThread::checkCaptureTimeout()
{
    if (captureId == -1 || downloading)
        return;
    if (tickCountMs() - captureStartTick >= quint32(transferTimeoutMs)) {
        qDebug() << "Capture: no picture came from the camera";
        // Must come before failPendingCapture(), which clears the captureId searched for. A shot
        // marked failed stays in the list until forgetLostShots() drops it; one that may have been
        // served goes at once.
        for (int i = 0; i < awaitedShots.size(); ++i) {
            if (awaitedShots[i].captureId != captureId)
                continue;
            if (awaitedShots[i].maybeServed)
                awaitedShots.removeAt(i);
            else
                awaitedShots[i].failed = true;
            break;
        }
        failPendingCapture();
    }
}

// Removes from the front only and stops at the first shot that has not failed or is too recent.
// With a bound of 30000 ms, a failed shot would go 60000 ms after its shutter.
void QCameraLiveViewThread::forgetLostShots()
{
    // A picture that has not come within two bounds is taken as lost on the camera.
    const quint32 now = tickCountMs();
    while (!awaitedShots.isEmpty() && awaitedShots.first().failed
           && now - awaitedShots.first().shutterTick >= 2 * quint32(transferTimeoutMs))
        awaitedShots.removeFirst();
}

// Shared by the timeout and the end of the session. A captureId of -1 means no capture is pending,
// so a second check does not report the same failure again.
void QCameraLiveViewThread::failPendingCapture()
{
    captureId = -1;
    setProgressAction(QString());
    setProgressCurrent(0);
    setProgressTotal(0);
    QCanonCamEvent::post(window, CAMEVENT_FRAME_SAVE_ERROR, 0, true);
}
