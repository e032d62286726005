/*
 * Grabs webcam frames one at a time on the device's own thread, paints the latest and saves
 * requested ones on the thread pool. connects() opens the device and starts the first grab; from
 * then on m_watcher reports each finished task to imgFinishedAction(), which publishes the result
 * and starts the next grab or a save. m_taskKind says whether that task is a grab (0) or a save
 * (1), and m_taskPending whether its result is still to be handled. The tasks work on copies and a
 * shared TaskEnd, so they can outlive the item.
 */
#include "capture/webcam/qopencvwidget.h"

#include "capture/webcam/opencvwebcambackend.h"
#include "capture/webcam/webcamdevice.h"
#include "shell/ek.h"
#include "shell/filewriter.h"
#include "shell/globalconstants.h"

#include <QDebug>
#include <QFileInfo>
#include <QPainter>
#include <QThreadPool>
#include <QTimerEvent>
#include <QtConcurrent>

#include <opencv2/core/version.hpp>

#include <array>

namespace {

// timerEvent() divides the frame count by these 3 seconds as a plain number, so the two have to be
// changed together.
constexpr int fpsIntervalMs = 3000;
constexpr int histogramSampleSide = 300;
constexpr int propFrameWidth = 3;
constexpr int propFrameHeight = 4;

std::unique_ptr<WebcamBackend> makeOpenCvBackend()
{
    return std::make_unique<OpenCvWebcamBackend>();
}

WebcamBackendFactory &backendFactory()
{
    static WebcamBackendFactory factory = makeOpenCvBackend;
    return factory;
}

// A read that reports success but leaves the frame empty counts as failed, so callers may rely on
// pixels being there.
bool readFrame(WebcamBackend *backend, cv::Mat &frame)
{
    return backend->read(frame) && !frame.empty();
}

// How the device answered the opening and its first read.
enum class Opening { Opened, NotFound, NoFrame };

} // namespace

QOpenCVWidget::QOpenCVWidget(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setFlag(ItemHasContents, true);
    setClip(false);
    setSmooth(false);
    setAntialiasing(false);
    setSize(QSizeF(m_coordSystemWidth, m_coordSystemHeight));
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &QOpenCVWidget::imgFinishedAction,
            Qt::UniqueConnection);
    // disconnects() emits gotConnection() as well, but with m_connected already false, and
    // enableGrayscale() then returns without effect.
    connect(this, &QOpenCVWidget::gotConnection, this, &QOpenCVWidget::enableGrayscale, Qt::UniqueConnection);
}

QOpenCVWidget::~QOpenCVWidget()
{
    // A grab that hangs keeps the device and releases it when it ends; it touches nothing here.
    const QDeadlineTimer deadline(taskWaitMs);
    waitForTasks(deadline);
    closeDevice(deadline);
}

// Applies to all items and takes effect with the next connects(), which asks the factory for a new
// backend. An empty factory brings back the OpenCV one.
void QOpenCVWidget::setBackendFactory(WebcamBackendFactory factory)
{
    backendFactory() = factory ? std::move(factory) : WebcamBackendFactory(makeOpenCvBackend);
}

QString QOpenCVWidget::openCVVersion()
{
    return QStringLiteral(CV_VERSION);
}

// Counts each channel into 256 bins and turns the counts into shares of all pixels, so the size of
// the image does not matter to the graph. A null image gives four empty lists.
QOpenCVWidget::HistogramLists QOpenCVWidget::histogramLists(const QImage &image)
{
    HistogramLists lists;
    if (image.isNull())
        return lists;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::array<std::array<qint64, 256>, 4> bins{}; // Y, R, G, B
    for (int row = 0; row < rgb.height(); ++row) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(row));
        for (int x = 0; x < rgb.width(); ++x) {
            const int red = qRed(line[x]);
            const int green = qGreen(line[x]);
            const int blue = qBlue(line[x]);
            // The weights add up to 8, so the shift by 3 keeps the result within 0 to 255. Red
            // 100, green 200 and blue 40 give 1140 >> 3 = 142.
            ++bins[0][(3 * red + blue + 4 * green) >> 3];
            ++bins[1][red];
            ++bins[2][green];
            ++bins[3][blue];
        }
    }
    const double pixels = double(rgb.width()) * rgb.height();
    QVariantList *out[4] = {&lists.y, &lists.r, &lists.g, &lists.b};
    for (int channel = 0; channel < 4; ++channel) {
        double maximum = 0;
        out[channel]->reserve(257);
        for (int i = 0; i < 256; ++i) {
            // In an image of 300 by 200 pixels, a bin with 600 hits gets 600 / 60000 = 0.01.
            const double share = bins[channel][i] / pixels;
            out[channel]->append(share);
            maximum = qMax(maximum, share);
        }
        out[channel]->append(maximum);
    }
    return lists;
}

// Property writes

void QOpenCVWidget::setBackground(const QColor &color)
{
    m_background = color;
    emit backgroundChanged();
}

void QOpenCVWidget::setSmoothRender(bool on)
{
    m_smoothRender = on;
    emit smoothRenderChanged();
}

void QOpenCVWidget::setPaused(bool paused)
{
    m_paused = paused;
    // Before the first frame of a connection only the flag changes, which is why connects() starts
    // the timer and the grab itself. Pausing does not stop a grab under way; its result is dropped
    // when it arrives.
    if (m_connected) {
        if (paused) {
            m_fpsTimer.stop();
            m_fps = 0;
            emit fpsChanged();
        } else {
            m_fpsTimer.start(fpsIntervalMs, this);
            startGrab();
        }
    }
    emit pausedChanged();
}

void QOpenCVWidget::setRotate(bool on)
{
    m_rotate = on;
    update();
}

void QOpenCVWidget::setResize(bool on)
{
    m_resize = on;
    emit resizeChanged();
}

void QOpenCVWidget::setGrayscale(bool on)
{
    m_grayscale = on;
    emit grayscaleChanged();
    enableGrayscale();
}

void QOpenCVWidget::setMyScale(float scale)
{
    m_myScale = scale;
    emit imageScaleChanged();
}

void QOpenCVWidget::setHistogramOn(bool on)
{
    m_histogramOn = on;
    emit histogramOnChanged();
}

void QOpenCVWidget::setCrop(bool on)
{
    m_crop = on;
    emit cropChanged();
}

void QOpenCVWidget::setCropX(int x)
{
    m_cropX = x;
    emit cropXChanged();
}

void QOpenCVWidget::setCropY(int y)
{
    m_cropY = y;
    emit cropYChanged();
}

void QOpenCVWidget::setCropW(int w)
{
    m_cropW = w;
    emit cropWChanged();
}

void QOpenCVWidget::setCropH(int h)
{
    m_cropH = h;
    emit cropHChanged();
}

void QOpenCVWidget::setCamindex(int index)
{
    m_camindex = index;
    emit camIndexChanged();
}

// Connection

void QOpenCVWidget::connects()
{
    if (m_device)
        disconnects();

    // Gives paint() something to draw until the first frame arrives.
    m_currentImage = QImage(10, 10, QImage::Format_ARGB32);
    m_currentImage.fill(m_background);
    std::unique_ptr<WebcamBackend> made = backendFactory()();
    if (!made) {
        reportCameraError(Ek::Error, tr("Camera #%1 not found. Check hardware connection").arg(m_camindex));
        setBusy(false);
        return;
    }
    // Opened and read on the device's own thread: a device that hangs there holds only that.
    m_device = std::make_shared<WebcamDevice>(std::move(made));
    const QDeadlineTimer deadline(taskWaitMs);
    auto end = std::make_shared<TaskEnd>();
    // Captures copies and no pointer to the item, because the call may go on after the deadline
    // has passed and the item has let go of the device.
    const QFuture<Opening> opening = m_device->run([index = m_camindex, end](WebcamBackend &backend) {
        Opening result = Opening::NotFound;
        cv::Mat first;
        if (backend.open(index))
            result = readFrame(&backend, first) ? Opening::Opened : Opening::NoFrame;
        end->finish();
        return result;
    });
    const bool answered = end->waitFor(deadline);
    // result() would block without limit on a device that hangs, so it is asked only after the end
    // was signalled. No answer is treated like a missing frame.
    const Opening result = answered ? opening.result() : Opening::NoFrame;
    if (result != Opening::Opened) {
        if (result == Opening::NotFound)
            reportCameraError(Ek::Error, tr("Camera #%1 not found. Check hardware connection").arg(m_camindex));
        else
            reportCameraError(Ek::Error, tr("Cannot receive image from camera"));
        if (!answered)
            qDebug() << "The webcam does not answer; it is left to end its opening on its own";
        closeDevice(deadline);
        setBusy(false);
        return;
    }

    setPaused(false);
    startGrab();
    m_fpsTimer.start(fpsIntervalMs, this);
    setBusy(false);
}

void QOpenCVWidget::disconnects()
{
    if (!m_device)
        return;
    // Must come while m_connected is still true; otherwise the frame rate would not be set to 0
    // and signalled.
    setPaused(true);
    // Needed when no frame has come yet: connects() has started the timer, but setPaused() leaves
    // it alone until m_connected is set.
    m_fpsTimer.stop();
    m_connected = false;
    emit gotConnection();
    const QDeadlineTimer deadline(taskWaitMs);
    waitForTasks(deadline);
    // A grab of the closed device is dropped; a save still reports its end.
    if (m_taskKind == 0)
        m_taskPending = false;
    closeDevice(deadline);
    // A request still waiting for its frame would otherwise be saved from the next connection.
    if (m_captureRequested) {
        m_captureRequested = false;
        emit frameSaveError();
    }
    // A save still running shares these pixels. fill() detaches the image first, so the picture
    // being saved keeps its content.
    m_currentImage.fill(m_background);
    setCoordSystem(QSize(100, 100));
    update();
}

void QOpenCVWidget::setFrameSize(int width, int height)
{
    if (!m_device || m_captureRequested || m_busy)
        return;
    // With letGo false a grab that does not end in time stays in place, and only the change of
    // size is given up.
    if (!waitForGrab(QDeadlineTimer(taskWaitMs), false)) {
        qDebug() << "setFrameSize: the device does not answer; the size is not changed";
        return;
    }
    // Cleared again when imgFinishedAction() accepts the next grab result.
    setBusy(true);
    // Before the next grab, which the device's thread runs after these.
    m_device->run([width, height](WebcamBackend &backend) {
        backend.set(propFrameWidth, width);
        return backend.set(propFrameHeight, height);
    });
}

void QOpenCVWidget::showSettingsDialog(int show)
{
    qDebug().noquote() << QStringLiteral("showSettingsDialog: %1: no settings dialog for this device").arg(show);
}

// Capture

void QOpenCVWidget::captureFrame(const QString &frameExt, const QString &fullPath, const QString &tumbPath)
{
    if (!m_connected) {
        refuseCapture(Ek::Warning, tr("Not connected. Cannot capture"));
        return;
    }
    if (m_captureRequested) {
        refuseCapture(Ek::Warning, tr("Capturing is in progress. Wait"));
        return;
    }
    setBusy(true);
    // An earlier save that is still running works on its own copies of these names in its
    // SaveRequest.
    m_frameExt = frameExt;
    m_fullPath = fullPath;
    m_tumbPath = tumbPath;
    m_captureRequested = true;
}

// Recomputes the lists in the calling thread from the last reduced sample, so it needs a sampled
// grab to have been handled before.
bool QOpenCVWidget::calcHistogramData()
{
    if (!m_device || !m_histogramOn)
        return false;
    if (m_histogramImage.isNull()) {
        reportCameraError(Ek::Error, QStringLiteral("No input image for histogram"));
        return false;
    }
    publishHistograms(histogramLists(m_histogramImage));
    return true;
}

// Tasks

void QOpenCVWidget::startGrab()
{
    if (m_paused || m_savingFrame || !m_device)
        return;
    m_taskKind = 0;
    // A finished grab whose result is not handled yet starts the next one itself.
    if (m_grabFuture.isRunning() || m_taskPending)
        return;

    bool sample = false;
    // Takes a sample about once a second: at 15 frames per second it is each 15th grab. While
    // m_fps is still 0, each grab is sampled.
    if (m_histogramOn && ++m_histogramCounter >= m_fps) {
        sample = true;
        m_histogramCounter = 0;
    }
    // A QFuture cannot be waited for with a time limit; the TaskEnd can, and it stays alive as
    // long as the task or the item holds it.
    auto end = std::make_shared<TaskEnd>();
    m_grabEnd = end;
    m_grabFuture = m_device->run([sample, end](WebcamBackend &backend) {
        GrabResult result = grabFrame(&backend, sample);
        end->finish();
        return result;
    });
    m_taskPending = true;
    // Converted to QFuture<void> so that one watcher serves grabs and saves; the results are
    // fetched from the typed futures.
    m_watcher.setFuture(QFuture<void>(m_grabFuture));
}

QOpenCVWidget::GrabResult QOpenCVWidget::grabFrame(WebcamBackend *backend, bool sampleHistogram)
{
    GrabResult result;
    if (!backend)
        return result;
    cv::Mat frame;
    // A failed read is tried once more. If that fails too, the image stays null, and
    // imgFinishedAction() ends the connection.
    if (!readFrame(backend, frame) && !readFrame(backend, frame))
        return result;
    result.frameSize = QSize(frame.cols, frame.rows);
    if (frame.type() != CV_8UC3) {
        // The image stays null here as well, so the format is reported and then the device is
        // disconnected.
        result.formatError = true;
        return result;
    }
    // OpenCV delivers BGR; rgbSwapped() also copies the pixels out of the frame buffer.
    result.image = QImage(frame.data, frame.cols, frame.rows, int(frame.step), QImage::Format_RGB888).rgbSwapped();
    // Counting is done on a reduced copy: 640 by 480 becomes 300 by 225, which is 67500 pixels
    // instead of 307200.
    if (sampleHistogram) {
        result.histogramImage = result.image.scaled(histogramSampleSide, histogramSampleSide, Qt::KeepAspectRatio,
                                                    Qt::FastTransformation);
        result.histograms = histogramLists(result.histogramImage);
    }
    return result;
}

void QOpenCVWidget::startSave()
{
    if (m_savingFrame) {
        setBusy(false);
        refuseCapture(Ek::Warning, tr("Saving captured frame at the moment. Please wait"));
        return;
    }
    // Called once a grab has been handled: nothing is left to wait for but its hand-over.
    waitForGrab(QDeadlineTimer(taskWaitMs), false);
    m_taskKind = 1;
    // Set before returning to imgFinishedAction(), which then neither clears the busy state nor
    // starts a grab until the save has ended.
    setSavingFrame(true);
    emit frameSaveStarted();
    setBusy(true);

    SaveRequest request;
    // Shares the pixels without copying them. Later frames replace m_currentImage and do not write
    // into it.
    request.image = m_currentImage;
    request.frameExt = m_frameExt;
    request.fullPath = m_fullPath;
    request.tumbPath = m_tumbPath;
    request.crop = m_crop;
    request.cropX = m_cropX;
    request.cropY = m_cropY;
    request.cropW = m_cropW;
    request.cropH = m_cropH;
    request.myScale = m_myScale;
    request.grayscale = m_grayscale;
    request.rotate = m_rotate;
    request.thumbSide = thumbSize.width();
    m_fullPath.clear();

    auto end = std::make_shared<TaskEnd>();
    m_saveEnd = end;
    m_saveFuture = QtConcurrent::run(QThreadPool::globalInstance(), [request, end] {
        SaveResult result = saveCapturedFrame(request);
        end->finish();
        return result;
    });
    m_taskPending = true;
    m_watcher.setFuture(QFuture<void>(m_saveFuture));
}

QOpenCVWidget::SaveResult QOpenCVWidget::saveCapturedFrame(const SaveRequest &request)
{
    SaveResult result;
    // No error text is added, so an empty path shows only as frameSaveError().
    if (request.fullPath.isEmpty())
        return result;
    const QString ext = request.frameExt.toLower();
    if (ext != QLatin1String("jpg") && ext != QLatin1String("png")) {
        result.errors.append({Ek::Error, tr("Not supported file extention")});
        return result;
    }

    QImage image = request.image;
    if (request.crop && request.cropX >= 0 && request.cropY >= 0 && request.cropW != 0 && request.cropH != 0
        && request.myScale > 0) {
        // Only the corner is divided by the scale; width and height are taken as image pixels.
        // With cropX 100, cropW 300 and scale 0.5 the part runs from 200 to 500. If it does not
        // fit into the image, the whole picture is saved.
        const float x = request.cropX / request.myScale;
        const float y = request.cropY / request.myScale;
        if (!(y + request.cropH > image.height() || x + request.cropW > image.width()))
            image = image.copy(int(x), int(y), request.cropW, request.cropH);
    }
    if (request.grayscale) {
        // The loop reads each pixel as a 32-bit QRgb, which the 24-bit rows of a grabbed frame
        // would not fit.
        image = image.convertToFormat(QImage::Format_RGB32);
        for (int row = 0; row < image.height(); ++row) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
            for (int x = 0; x < image.width(); ++x) {
                const int grey = (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3;
                line[x] = qRgb(grey, grey, grey);
            }
        }
    }
    // Mirroring both ways equals the turn by 180 degrees that paint() makes on screen.
    if (request.rotate)
        image = image.mirrored(true, true);

    // JPEG data whatever the extension says. Each file is written whole or not at all.
    if (!FileWriter::write(request.fullPath, FileWriter::encodeImage(image, "JPG"))) {
        result.errors.append({Ek::Error, tr("Error saving image to ") + request.fullPath});
        return result;
    }
    // Set before the thumbnail is made: if that fails, its error is reported, but the picture
    // still counts as saved.
    result.saved = true;

    const QImage thumb =
        image.scaled(request.thumbSide, request.thumbSide, Qt::KeepAspectRatio, Qt::FastTransformation);
    // The format follows the thumbnail's suffix.
    QString error;
    const QByteArray thumbData =
            FileWriter::encodeImage(thumb, QFileInfo(request.tumbPath).suffix().toLower().toLatin1(), -1, &error);
    if (thumbData.isEmpty() || !FileWriter::write(request.tumbPath, thumbData, &error))
        result.errors.append({Ek::Error, error});
    return result;
}

void QOpenCVWidget::imgFinishedAction()
{
    // The watcher's signal can still arrive for a grab that disconnects() has already dropped.
    if (!m_taskPending)
        return;
    if (m_taskKind == 0) {
        if (!m_grabFuture.isFinished())
            return;
        // Cleared even if the result is then dropped because of a pause; otherwise startGrab()
        // would refuse to start after resuming.
        m_taskPending = false;
        const GrabResult result = m_grabFuture.result();
        if (!m_device || m_paused)
            return;

        if (result.frameSize.isValid())
            setCoordSystem(result.frameSize);
        if (result.formatError)
            reportCameraError(Ek::Error, tr("Image format not supported. Must be an 8-bit 3 channel image"));
        if (!result.histogramImage.isNull()) {
            m_histogramImage = result.histogramImage;
            publishHistograms(result.histograms);
        }
        if (result.image.isNull()) {
            reportCameraError(Ek::Error, tr("Probably, resolution is not supported by your camera"));
            disconnects();
            return;
        }
        // Comes before the capture request is served, since startSave() takes its picture from
        // here.
        m_currentImage = result.image;
        if (m_captureRequested) {
            m_captureRequested = false;
            if (!m_savingFrame)
                startSave();
            else
                refuseCapture(Ek::Warning, tr("Saving captured frame. Please wait"));
        }
        if (!m_currentImage.isNull())
            update();
        // A save just started keeps the item busy until it ends.
        if (!m_savingFrame)
            setBusy(false);
        // The first frame handled makes the connection. The flag is set before the signal because
        // enableGrayscale() tests it.
        if (!m_connected) {
            m_connected = true;
            emit gotConnection();
        }
        m_frameCounter += 1;
        // During a save no grab is started; the end of the save does that at the bottom of this
        // method.
        if (!m_savingFrame)
            startGrab();
        return;
    }

    if (!m_saveFuture.isFinished())
        return;
    m_taskPending = false;
    const SaveResult result = m_saveFuture.result();
    for (const auto &[type, text] : result.errors)
        reportCameraError(type, text);
    // Both states are cleared before the signals below, so a handler can ask for the next picture
    // at once, and startGrab() needs m_savingFrame to be false.
    setSavingFrame(false);
    setBusy(false);
    if (result.saved)
        emit frameSaved();
    else
        emit frameSaveError();
    startGrab();
}

// Copies the wish into the effect that paint() uses, but only while connected. A change made
// earlier takes effect with the first frame, through gotConnection().
void QOpenCVWidget::enableGrayscale()
{
    if (!m_connected)
        return;
    m_grayEffect = m_grayscale;
    update();
}

void QOpenCVWidget::paint(QPainter *painter)
{
    if (m_currentImage.isNull())
        return;
    painter->setRenderHint(QPainter::Antialiasing, m_smoothRender);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, m_smoothRender);
    // Turns only the painter. The stored image stays as grabbed, and saveCapturedFrame() does its
    // own turn.
    if (m_rotate) {
        const int cx = m_currentImage.width() / 2;
        const int cy = m_currentImage.height() / 2;
        painter->translate(cx, cy);
        painter->rotate(180);
        painter->translate(-cx, -cy);
    }
    if (m_grayEffect)
        painter->drawImage(0, 0, m_currentImage.convertToFormat(QImage::Format_Grayscale8));
    else
        painter->drawImage(0, 0, m_currentImage);
}

void QOpenCVWidget::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_fpsTimer.timerId()) {
        QQuickPaintedItem::timerEvent(event);
        return;
    }
    // 45 frames in the interval give 15. The integer division shows fewer than three as 0.
    m_fps = m_frameCounter / 3;
    m_frameCounter = 0;
    emit fpsChanged();
}

// Helpers

void QOpenCVWidget::TaskEnd::finish()
{
    // Setting the flag under the lock keeps a waiter from missing the wake-up between its test and
    // its sleep.
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    ended.notify_all();
}

bool QOpenCVWidget::TaskEnd::waitFor(const QDeadlineTimer &deadline)
{
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate covers a task that ended before the wait began as well as spurious wake-ups. A
    // deadline already past only looks at the flag.
    return ended.wait_for(lock, std::chrono::milliseconds(qMax<qint64>(deadline.remainingTime(), 0)),
                          [this] { return done; });
}

// True means that no grab is running any more, also when there was none. With letGo a grab that
// misses the deadline is forgotten; without it the item keeps waiting for its result.
bool QOpenCVWidget::waitForGrab(const QDeadlineTimer &deadline, bool letGo)
{
    if (!m_grabEnd)
        return true;
    if (!m_grabEnd->waitFor(deadline)) {
        if (!letGo)
            return false;
        // Left to end on its own: it holds the device, and its result goes nowhere.
        qDebug() << "The webcam does not answer; its grab is left to end on its own";
        m_grabEnd.reset();
        // An empty future no longer counts as running, so a new device can start grabbing although
        // the old call still hangs.
        m_grabFuture = QFuture<GrabResult>();
        // With kind 1 the pending result belongs to a save, which still has to be handled.
        if (m_taskKind == 0)
            m_taskPending = false;
        return false;
    }
    m_grabEnd.reset();
    m_grabFuture.waitForFinished(); // only the result's hand-over is left
    return true;
}

void QOpenCVWidget::waitForTasks(const QDeadlineTimer &deadline)
{
    waitForGrab(deadline, true);
    // A save touches nothing of the item: one still running reports its end later.
    if (m_saveEnd && m_saveEnd->waitFor(deadline)) {
        m_saveEnd.reset();
        m_saveFuture.waitForFinished();
    }
}

void QOpenCVWidget::reportCameraError(int type, const QString &text)
{
    // The type goes first, so that a handler of the text's signal already finds the matching type.
    m_cameraErrorType = type;
    emit cameraErrorTypeChanged();
    m_cameraErrorString = text;
    emit cameraErrorStringChanged();
    qDebug() << text;
}

void QOpenCVWidget::refuseCapture(int type, const QString &text)
{
    reportCameraError(type, text);
    emit frameSaveError();
}

void QOpenCVWidget::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void QOpenCVWidget::setSavingFrame(bool saving)
{
    if (saving == m_savingFrame)
        return;
    m_savingFrame = saving;
    emit savingFrameChanged();
}

void QOpenCVWidget::setCoordSystem(const QSize &size)
{
    if (size.width() == m_coordSystemWidth && size.height() == m_coordSystemHeight)
        return;
    m_coordSystemWidth = size.width();
    m_coordSystemHeight = size.height();
    // The item takes the frame's size in pixels, so paint() can draw at (0, 0) without scaling.
    setSize(QSizeF(size));
    emit coordSystemChanged();
}

void QOpenCVWidget::publishHistograms(const HistogramLists &lists)
{
    // All four lists are stored before the first signal, so a handler never sees channels of
    // different samples mixed.
    m_histogramDataY = lists.y;
    m_histogramDataR = lists.r;
    m_histogramDataG = lists.g;
    m_histogramDataB = lists.b;
    emit histogramDataYChanged();
    emit histogramDataRChanged();
    emit histogramDataGChanged();
    emit histogramDataBChanged();
}

void QOpenCVWidget::closeDevice(const QDeadlineTimer &deadline)
{
    if (!m_device)
        return;
    // Released after its last call; waited for only while the device answers.
    m_device->close(deadline);
    m_device.reset();
}
