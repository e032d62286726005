#include "platform/edssim.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPoint>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <deque>

namespace {

enum class Kind { CameraList, Camera, Stream, EvfImage, DirectoryItem, Image };

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::CameraList: return "list";
    case Kind::Camera: return "camera";
    case Kind::Stream: return "stream";
    case Kind::EvfImage: return "evf";
    case Kind::DirectoryItem: return "item";
    case Kind::Image: return "image";
    }
    return "?";
}

using Histograms = std::array<std::array<quint32, 256>, 4>;

const QByteArray rawMagic("SIMRAW01");

} // namespace

struct EdsObject {
    Kind kind;
    int refs = 1;
    int camera = -1;
    QByteArray data;                 // stream bytes; directory item: the picture's bytes
    EdsObject *stream = nullptr;     // evf image: its stream (counted)
    bool filled = false;             // evf image: downloaded
    qint32 zoom = 0;
    QPoint zoomPosition;
    Histograms histograms{};
    QSize coordinateSystem;
    EdsUInt32 format = 0;            // directory item
    bool truncated = false;
    QImage developed;                // image: the developed RAW picture
    qint32 colorSpace = -1;
    qint32 whiteBalance = -1;
};

namespace {

struct Failure {
    QString function;
    EdsError error;
    int key;
    int nth;
    int seen = 0;
};

struct Pending {
    enum Type { Property, State, Object } type;
    EdsUInt32 event;
    EdsUInt32 id;
    EdsUInt32 param;
    EdsBaseRef object;
};

struct SimCameraState {
    EdsSimCamera camera;
    bool sessionOpen = false;
    QPoint zoomPosition;
};

struct State {
    // Standard primitives, so that ThreadSanitizer sees every hand-over (Debian's Qt is not
    // instrumented).
    std::mutex mutex;
    std::condition_variable pendingAdded;
    QVector<SimCameraState> cameras;
    bool initializeFails = false;
    bool initialized = false;
    int reportedDescCount = -1;

    int handlerCamera = -1;
    EdsObjectEventHandler objectHandler = nullptr;
    void *objectContext = nullptr;
    EdsPropertyEventHandler propertyHandler = nullptr;
    void *propertyContext = nullptr;
    EdsStateEventHandler stateHandler = nullptr;
    void *stateContext = nullptr;

    QList<QByteArray> frames;
    int frameIndex = 0;
    int notReady = 0;
    bool customHistograms = false;
    Histograms histograms{};
    QSize coordinateSystem{6000, 4000};
    quint32 sceneFrame = 0;

    EdsSimPicture picture;
    EdsSim::Transfer transfer = EdsSim::Transfer::AfterShutter;
    bool echoHostChanges = true;

    QVector<Failure> failures;
    std::deque<Pending> pending;
    QStringList log;
    int liveRefs = 0;
    QThread *sdkThread = nullptr;
    int foreignCalls = 0;
    QVector<EdsCapacity> capacities;
    int cancelled = 0;
    int completed = 0;
    qint32 developColorSpace = -1;
    qint32 developWhiteBalance = -1;
};

void resetLocked(State &s);

State &st()
{
    static State state;
    static const bool ready = (resetLocked(state), true);
    Q_UNUSED(ready)
    return state;
}

QString hex(quint32 value)
{
    return QStringLiteral("0x") + QString::number(value, 16);
}

// Logs the call, checks its thread and answers an injected failure. Called with the mutex held.
EdsError enter(State &s, const QString &function, const QString &args, int key = -1)
{
    s.log.append(args.isEmpty() ? function : function + QLatin1Char('(') + args + QLatin1Char(')'));
    if (s.sdkThread && QThread::currentThread() != s.sdkThread)
        ++s.foreignCalls;
    for (Failure &f : s.failures) {
        if (f.function != function || (f.key != -1 && f.key != key))
            continue;
        ++f.seen;
        if (f.nth == 0 || f.nth == f.seen)
            return f.error;
    }
    return EDS_ERR_OK;
}

EdsObject *newObject(State &s, Kind kind)
{
    auto *object = new EdsObject{kind};
    ++s.liveRefs;
    return object;
}

void releaseObject(State &s, EdsObject *object)
{
    if (--object->refs > 0)
        return;
    if (object->stream)
        releaseObject(s, object->stream);
    delete object;
    --s.liveRefs;
}

QByteArray encode(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

QImage sceneImage(quint32 frame)
{
    QImage image(640, 424, QImage::Format_RGB32);
    image.fill(QColor(40, 60, 90));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(0, 300, 640, 124, QColor(90, 120, 60));
    const int x = int(frame * 6 % 760) - 60;
    painter.setBrush(QColor(230, 200, 60));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(x, 200 + int(frame % 40) - 20), 50, 50);
    painter.setBrush(QColor(200, 60, 50));
    painter.drawRect(260, 220, 120, 80);
    return image;
}

Histograms histogramsOf(const QImage &image)
{
    Histograms h{};
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            ++h[0][(r * 299 + g * 587 + b * 114) / 1000];
            ++h[1][r];
            ++h[2][g];
            ++h[3][b];
        }
    }
    return h;
}

QByteArray pictureBytes(const EdsSimPicture &picture)
{
    if (picture.kind == EdsSimPicture::Raw)
        return rawMagic + encode(picture.image, "png", 100);
    return encode(picture.image, "jpeg", 95);
}

// The camera announces a new picture; called with the mutex held.
void queueTransfer(State &s, int camera)
{
    EdsObject *item = newObject(s, Kind::DirectoryItem);
    item->camera = camera;
    item->data = pictureBytes(s.picture);
    item->format = s.picture.kind == EdsSimPicture::Raw ? kEdsObjectFormat_Raw : kEdsObjectFormat_Jpeg;
    item->truncated = s.picture.truncated;
    s.pending.push_back({Pending::Object, kEdsObjectEvent_DirItemRequestTransfer, 0, 0, item});
    s.pendingAdded.notify_all();
}

SimCameraState *cameraOf(State &s, EdsBaseRef ref)
{
    if (!ref || ref->kind != Kind::Camera || ref->camera < 0 || ref->camera >= s.cameras.size())
        return nullptr;
    return &s.cameras[ref->camera];
}

void writeText(const QString &text, EdsUInt32 size, void *out)
{
    // A device fills at most `size` bytes and ends the text only when it fits.
    const QByteArray bytes = text.toLatin1();
    const auto n = std::min<qsizetype>(bytes.size(), size);
    std::memcpy(out, bytes.constData(), size_t(n));
    if (n < qsizetype(size))
        static_cast<char *>(out)[n] = '\0';
}

bool isHistogram(EdsPropertyID property)
{
    return property >= kEdsPropID_Evf_HistogramY && property <= kEdsPropID_Evf_HistogramB;
}

bool sendsChangeEvent(EdsPropertyID property)
{
    switch (property) {
    case kEdsPropID_Av:
    case kEdsPropID_Tv:
    case kEdsPropID_ISOSpeed:
    case kEdsPropID_WhiteBalance:
    case kEdsPropID_ExposureCompensation:
    case kEdsPropID_AEMode:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- Controls

void EdsSim::reset()
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    resetLocked(s);
}

namespace {

void resetLocked(State &s)
{
    for (const Pending &p : s.pending) {
        if (p.object)
            releaseObject(s, p.object);
    }
    s.pending.clear();
    s.cameras = {SimCameraState{EdsSim::defaultCamera()}};
    s.initializeFails = false;
    s.initialized = false;
    s.reportedDescCount = -1;
    s.handlerCamera = -1;
    s.objectHandler = nullptr;
    s.propertyHandler = nullptr;
    s.stateHandler = nullptr;
    s.frames.clear();
    s.frameIndex = 0;
    s.notReady = 0;
    s.customHistograms = false;
    s.coordinateSystem = QSize(6000, 4000);
    s.picture = EdsSimPicture();
    s.picture.image = sceneImage(7);
    s.transfer = EdsSim::Transfer::AfterShutter;
    s.echoHostChanges = true;
    s.failures.clear();
    s.log.clear();
    s.sdkThread = nullptr;
    s.foreignCalls = 0;
    s.capacities.clear();
    s.cancelled = 0;
    s.completed = 0;
    s.developColorSpace = -1;
    s.developWhiteBalance = -1;
}

} // namespace

EdsSimCamera EdsSim::defaultCamera(const QString &productName)
{
    EdsSimCamera c;
    c.productName = productName;
    c.firmware = QStringLiteral("1.0.2");
    c.values = {
        {kEdsPropID_BatteryLevel, 75},
        {kEdsPropID_SaveTo, 1},
        {kEdsPropID_ImageQuality, 0x0010FF0F},
        {kEdsPropID_WhiteBalance, 0},
        {kEdsPropID_ColorSpace, 1},
        {kEdsPropID_AEMode, 3},
        {kEdsPropID_AEModeSelect, 3},
        {kEdsPropID_DriveMode, 0},
        {kEdsPropID_ISOSpeed, 0x48},
        {kEdsPropID_AFMode, 3},
        {kEdsPropID_Av, 0x30},
        {kEdsPropID_Tv, 0x70},
        {kEdsPropID_ExposureCompensation, 0},
        {kEdsPropID_Evf_OutputDevice, 1},
        {kEdsPropID_Evf_Mode, 0},
        {kEdsPropID_Evf_WhiteBalance, 0},
        {kEdsPropID_Evf_DepthOfFieldPreview, 0},
        {kEdsPropID_Evf_Zoom, 1},
    };
    c.descs = {
        {kEdsPropID_Av, {0x20, 0x23, 0x25, 0x28, 0x2B, 0x2D, 0x30, 0x33, 0x35, 0x38, 0x3B, 0x3D, 0x40,
                         0x43, 0x45, 0x48, 0x4B, 0x4D, 0x50, 0x53, 0x55, 0x58}},
        {kEdsPropID_Tv, {0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0x40, 0x48, 0x50, 0x58, 0x60, 0x68, 0x70,
                         0x78, 0x80, 0x88, 0x90, 0x98}},
        {kEdsPropID_ISOSpeed, {0x48, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78}},
        {kEdsPropID_Evf_WhiteBalance, {0, 1, 2, 3, 4, 5, 6, 8, 9}},
        {kEdsPropID_ExposureCompensation, {0x18, 0x10, 0x08, 0x00, 0xF8, 0xF0, 0xE8}},
    };
    return c;
}

void EdsSim::setCameras(const QVector<EdsSimCamera> &cameras)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.cameras.clear();
    for (const EdsSimCamera &c : cameras)
        s.cameras.append(SimCameraState{c});
}

void EdsSim::setInitializeFails(bool fails)
{
    std::unique_lock<std::mutex> lock(st().mutex);
    st().initializeFails = fails;
}

void EdsSim::setProperty(int camera, EdsPropertyID property, qint32 value)
{
    std::unique_lock<std::mutex> lock(st().mutex);
    if (camera >= 0 && camera < st().cameras.size())
        st().cameras[camera].camera.values[property] = value;
}

qint32 EdsSim::property(int camera, EdsPropertyID property)
{
    std::unique_lock<std::mutex> lock(st().mutex);
    if (camera < 0 || camera >= st().cameras.size())
        return -1;
    return st().cameras[camera].camera.values.value(property, -1);
}

void EdsSim::setPropertyDesc(int camera, EdsPropertyID property, const QVector<qint32> &values)
{
    std::unique_lock<std::mutex> lock(st().mutex);
    if (camera >= 0 && camera < st().cameras.size())
        st().cameras[camera].camera.descs[property] = values;
}

void EdsSim::setReportedDescCount(int count)
{
    std::unique_lock<std::mutex> lock(st().mutex);
    st().reportedDescCount = count;
}

void EdsSim::setLiveViewFrames(const QList<QByteArray> &frames)
{
    std::unique_lock<std::mutex> lock(st().mutex);
    st().frames = frames;
    st().frameIndex = 0;
}

void EdsSim::setEvfNotReadyCount(int count)
{
    std::unique_lock<std::mutex> lock(st().mutex);
    st().notReady = count;
}

void EdsSim::setHistograms(const std::array<std::array<quint32, 256>, 4> &histograms)
{
    std::unique_lock<std::mutex> lock(st().mutex);
    st().histograms = histograms;
    st().customHistograms = true;
}

void EdsSim::setCoordinateSystem(const QSize &size)
{
    std::unique_lock<std::mutex> lock(st().mutex);
    st().coordinateSystem = size;
}

void EdsSim::setCapturedPicture(const EdsSimPicture &picture)
{
    std::unique_lock<std::mutex> lock(st().mutex);
    st().picture = picture;
}

void EdsSim::setTransfer(Transfer transfer)
{
    std::unique_lock<std::mutex> lock(st().mutex);
    st().transfer = transfer;
}

void EdsSim::setEchoHostChanges(bool echo)
{
    std::unique_lock<std::mutex> lock(st().mutex);
    st().echoHostChanges = echo;
}

void EdsSim::injectFailure(const QString &function, EdsError error, int key, int nth)
{
    std::unique_lock<std::mutex> lock(st().mutex);
    st().failures.append(Failure{function, error, key, nth});
}

void EdsSim::fireProperty(EdsPropertyEvent event, EdsPropertyID property, EdsUInt32 param)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.pending.push_back({Pending::Property, event, property, param, nullptr});
    s.pendingAdded.notify_all();
}

void EdsSim::fireState(EdsStateEvent event, EdsUInt32 param)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.pending.push_back({Pending::State, event, 0, param, nullptr});
    s.pendingAdded.notify_all();
}

void EdsSim::fireObject(EdsObjectEvent event)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (event == kEdsObjectEvent_DirItemRequestTransfer) {
        queueTransfer(s, 0);
        return;
    }
    EdsObject *item = newObject(s, Kind::DirectoryItem);
    s.pending.push_back({Pending::Object, event, 0, 0, item});
    s.pendingAdded.notify_all();
}

int EdsSim::pendingCallbacks()
{
    std::unique_lock<std::mutex> lock(st().mutex);
    return int(st().pending.size());
}

bool EdsSim::pump(int timeoutMs)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.pending.empty() && timeoutMs > 0)
        s.pendingAdded.wait_for(lock, std::chrono::milliseconds(timeoutMs));
    if (s.pending.empty())
        return false;
    std::deque<Pending> batch;
    batch.swap(s.pending);
    const auto objectHandler = s.objectHandler;
    void *objectContext = s.objectContext;
    const auto propertyHandler = s.propertyHandler;
    void *propertyContext = s.propertyContext;
    const auto stateHandler = s.stateHandler;
    void *stateContext = s.stateContext;
    lock.unlock();

    for (const Pending &p : batch) {
        switch (p.type) {
        case Pending::Property:
            if (propertyHandler)
                propertyHandler(p.event, p.id, p.param, propertyContext);
            break;
        case Pending::State:
            if (stateHandler)
                stateHandler(p.event, p.param, stateContext);
            break;
        case Pending::Object:
            // The handler owns the object's reference.
            if (objectHandler) {
                objectHandler(p.event, p.object, objectContext);
            } else {
                std::unique_lock<std::mutex> relock(s.mutex);
                releaseObject(s, p.object);
            }
            break;
        }
    }
    return true;
}

QStringList EdsSim::callLog()
{
    // A list of its own: the worker appends to the log in place.
    std::unique_lock<std::mutex> lock(st().mutex);
    return QStringList(st().log.cbegin(), st().log.cend());
}

void EdsSim::clearCallLog()
{
    std::unique_lock<std::mutex> lock(st().mutex);
    st().log.clear();
}

int EdsSim::callCount(const QString &entryPrefix)
{
    std::unique_lock<std::mutex> lock(st().mutex);
    return int(std::count_if(st().log.cbegin(), st().log.cend(),
                             [&](const QString &e) { return e.startsWith(entryPrefix); }));
}

int EdsSim::liveRefs()
{
    std::unique_lock<std::mutex> lock(st().mutex);
    return st().liveRefs;
}

int EdsSim::foreignThreadCalls()
{
    std::unique_lock<std::mutex> lock(st().mutex);
    return st().foreignCalls;
}

bool EdsSim::sdkRunning()
{
    std::unique_lock<std::mutex> lock(st().mutex);
    return st().initialized;
}

QVector<EdsCapacity> EdsSim::capacities()
{
    std::unique_lock<std::mutex> lock(st().mutex);
    return QVector<EdsCapacity>(st().capacities.cbegin(), st().capacities.cend());
}

int EdsSim::picturesCancelled()
{
    std::unique_lock<std::mutex> lock(st().mutex);
    return st().cancelled;
}

int EdsSim::picturesCompleted()
{
    std::unique_lock<std::mutex> lock(st().mutex);
    return st().completed;
}

QPair<qint32, qint32> EdsSim::lastDevelopSettings()
{
    std::unique_lock<std::mutex> lock(st().mutex);
    return {st().developColorSpace, st().developWhiteBalance};
}

// ---- SDK functions

EdsError EdsInitializeSDK()
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsInitializeSDK"), {}))
        return e;
    if (s.initializeFails)
        return EDS_ERR_INTERNAL_ERROR;
    s.initialized = true;
    s.sdkThread = QThread::currentThread();
    return EDS_ERR_OK;
}

EdsError EdsTerminateSDK()
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    const EdsError e = enter(s, QStringLiteral("EdsTerminateSDK"), {});
    s.initialized = false;
    s.sdkThread = nullptr;
    s.handlerCamera = -1;
    s.objectHandler = nullptr;
    s.propertyHandler = nullptr;
    s.stateHandler = nullptr;
    return e;
}

EdsError EdsGetCameraList(EdsCameraListRef *outList)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!outList)
        return EDS_ERR_INVALID_POINTER;
    *outList = nullptr;
    if (const EdsError e = enter(s, QStringLiteral("EdsGetCameraList"), {}))
        return e;
    if (!s.initialized)
        return EDS_ERR_INTERNAL_ERROR;
    *outList = newObject(s, Kind::CameraList);
    return EDS_ERR_OK;
}

EdsError EdsGetChildCount(EdsBaseRef ref, EdsUInt32 *outCount)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsGetChildCount"), {}))
        return e;
    if (!ref || ref->kind != Kind::CameraList || !outCount)
        return EDS_ERR_INVALID_HANDLE;
    *outCount = EdsUInt32(s.cameras.size());
    return EDS_ERR_OK;
}

EdsError EdsGetChildAtIndex(EdsBaseRef ref, EdsInt32 index, EdsBaseRef *outRef)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!outRef)
        return EDS_ERR_INVALID_POINTER;
    *outRef = nullptr;
    if (const EdsError e = enter(s, QStringLiteral("EdsGetChildAtIndex"), QString::number(index)))
        return e;
    if (!ref || ref->kind != Kind::CameraList)
        return EDS_ERR_INVALID_HANDLE;
    if (index < 0 || index >= s.cameras.size())
        return EDS_ERR_INVALID_INDEX;
    EdsObject *camera = newObject(s, Kind::Camera);
    camera->camera = index;
    *outRef = camera;
    return EDS_ERR_OK;
}

EdsUInt32 EdsRelease(EdsBaseRef ref)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!ref)
        return 0;
    enter(s, QStringLiteral("EdsRelease"), QString::fromLatin1(kindName(ref->kind)));
    const int remaining = ref->refs - 1;
    releaseObject(s, ref);
    return EdsUInt32(remaining);
}

EdsError EdsOpenSession(EdsCameraRef camera)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsOpenSession"), {}))
        return e;
    SimCameraState *c = cameraOf(s, camera);
    if (!c)
        return EDS_ERR_INVALID_HANDLE;
    if (c->camera.openFails)
        return EDS_ERR_DEVICE_INVALID;
    c->sessionOpen = true;
    return EDS_ERR_OK;
}

EdsError EdsCloseSession(EdsCameraRef camera)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsCloseSession"), {}))
        return e;
    SimCameraState *c = cameraOf(s, camera);
    if (!c)
        return EDS_ERR_INVALID_HANDLE;
    c->sessionOpen = false;
    if (s.handlerCamera == camera->camera) {
        s.objectHandler = nullptr;
        s.propertyHandler = nullptr;
        s.stateHandler = nullptr;
    }
    return EDS_ERR_OK;
}

EdsError EdsGetPropertyData(EdsBaseRef ref, EdsPropertyID property, EdsInt32 param, EdsUInt32 size,
                            void *outData)
{
    Q_UNUSED(param)
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    const QString args = QString::fromLatin1(ref ? kindName(ref->kind) : "null") + QLatin1Char(',') + hex(property);
    if (const EdsError e = enter(s, QStringLiteral("EdsGetPropertyData"), args, int(property)))
        return e;
    if (!ref || !outData)
        return EDS_ERR_INVALID_POINTER;
    auto put32 = [&](qint32 v) {
        if (size < 4)
            return EDS_ERR_INVALID_LENGTH;
        std::memcpy(outData, &v, 4);
        return EDS_ERR_OK;
    };
    auto put64 = [&](qint32 a, qint32 b) {
        if (size < 8)
            return EDS_ERR_INVALID_LENGTH;
        std::memcpy(outData, &a, 4);
        std::memcpy(static_cast<char *>(outData) + 4, &b, 4);
        return EDS_ERR_OK;
    };
    switch (ref->kind) {
    case Kind::Camera: {
        SimCameraState *c = cameraOf(s, ref);
        if (!c)
            return EDS_ERR_INVALID_HANDLE;
        if (!c->sessionOpen)
            return EDS_ERR_SESSION_NOT_OPEN;
        if (property == kEdsPropID_ProductName || property == kEdsPropID_FirmwareVersion) {
            writeText(property == kEdsPropID_ProductName ? c->camera.productName : c->camera.firmware,
                      size, outData);
            return EDS_ERR_OK;
        }
        if (property == kEdsPropID_Evf_ZoomPosition)
            return put64(c->zoomPosition.x(), c->zoomPosition.y());
        if (!c->camera.values.contains(property))
            return EDS_ERR_PROPERTIES_UNAVAILABLE;
        return put32(c->camera.values.value(property));
    }
    case Kind::EvfImage:
        if (!ref->filled)
            return EDS_ERR_OBJECT_NOTREADY;
        if (property == kEdsPropID_Evf_Zoom)
            return put32(ref->zoom);
        if (property == kEdsPropID_Evf_ZoomPosition)
            return put64(ref->zoomPosition.x(), ref->zoomPosition.y());
        if (property == kEdsPropID_Evf_CoordinateSystem)
            return put64(ref->coordinateSystem.width(), ref->coordinateSystem.height());
        if (isHistogram(property)) {
            if (size < 1024)
                return EDS_ERR_INVALID_LENGTH;
            std::memcpy(outData, ref->histograms[property - kEdsPropID_Evf_HistogramY].data(), 1024);
            return EDS_ERR_OK;
        }
        return EDS_ERR_PROPERTIES_UNAVAILABLE;
    case Kind::Image:
        if (property == kEdsPropID_ColorSpace && ref->colorSpace != -1)
            return put32(ref->colorSpace);
        if (property == kEdsPropID_WhiteBalance && ref->whiteBalance != -1)
            return put32(ref->whiteBalance);
        return EDS_ERR_PROPERTIES_UNAVAILABLE;
    default:
        return EDS_ERR_INVALID_HANDLE;
    }
}

EdsError EdsSetPropertyData(EdsBaseRef ref, EdsPropertyID property, EdsInt32 param, EdsUInt32 size,
                            const void *data)
{
    Q_UNUSED(param)
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    qint32 value = 0;
    qint32 second = 0;
    if (data && size >= 4)
        std::memcpy(&value, data, 4);
    if (data && size >= 8)
        std::memcpy(&second, static_cast<const char *>(data) + 4, 4);
    QString args = QString::fromLatin1(ref ? kindName(ref->kind) : "null") + QLatin1Char(',') + hex(property)
                   + QLatin1Char(',') + hex(quint32(value));
    if (size >= 8)
        args += QLatin1Char(',') + hex(quint32(second));
    if (const EdsError e = enter(s, QStringLiteral("EdsSetPropertyData"), args, int(property)))
        return e;
    if (!ref || !data || size < 4)
        return EDS_ERR_INVALID_PARAMETER;

    if (ref->kind == Kind::Image) {
        if (property == kEdsPropID_ColorSpace)
            ref->colorSpace = value;
        else if (property == kEdsPropID_WhiteBalance)
            ref->whiteBalance = value;
        else
            return EDS_ERR_NOT_SUPPORTED;
        return EDS_ERR_OK;
    }
    SimCameraState *c = cameraOf(s, ref);
    if (!c)
        return EDS_ERR_INVALID_HANDLE;
    if (!c->sessionOpen)
        return EDS_ERR_SESSION_NOT_OPEN;
    if (property == kEdsPropID_ProductName || property == kEdsPropID_FirmwareVersion)
        return EDS_ERR_NOT_SUPPORTED;
    if (property == kEdsPropID_Evf_ZoomPosition) {
        if (size < 8)
            return EDS_ERR_INVALID_LENGTH;
        c->zoomPosition = QPoint(value, second);
        return EDS_ERR_OK;
    }
    const QVector<qint32> allowed = c->camera.descs.value(
        property == kEdsPropID_WhiteBalance ? kEdsPropID_Evf_WhiteBalance : property);
    if (!allowed.isEmpty() && !allowed.contains(value))
        return EDS_ERR_INVALID_PARAMETER;
    c->camera.values[property] = value;
    if (property == kEdsPropID_WhiteBalance)
        c->camera.values[kEdsPropID_Evf_WhiteBalance] = value;

    if (property == kEdsPropID_Evf_OutputDevice) {
        // Delivered inside the set call, on the caller's thread, as the body's driver does.
        const auto handler = s.handlerCamera == ref->camera ? s.propertyHandler : nullptr;
        void *context = s.propertyContext;
        lock.unlock();
        if (handler)
            handler(kEdsPropertyEvent_PropertyChanged, property, 0, context);
        return EDS_ERR_OK;
    }
    if (s.echoHostChanges && sendsChangeEvent(property)) {
        s.pending.push_back({Pending::Property, kEdsPropertyEvent_PropertyChanged, property, 0, nullptr});
        s.pendingAdded.notify_all();
    }
    return EDS_ERR_OK;
}

EdsError EdsGetPropertyDesc(EdsBaseRef ref, EdsPropertyID property, EdsPropertyDesc *outDesc)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsGetPropertyDesc"), hex(property), int(property)))
        return e;
    SimCameraState *c = cameraOf(s, ref);
    if (!c || !outDesc)
        return EDS_ERR_INVALID_HANDLE;
    if (!c->sessionOpen)
        return EDS_ERR_SESSION_NOT_OPEN;
    if (!c->camera.descs.contains(property))
        return EDS_ERR_PROPERTIES_UNAVAILABLE;
    const QVector<qint32> values = c->camera.descs.value(property);
    *outDesc = EdsPropertyDesc{};
    const int n = std::min<int>(int(values.size()), 128);
    std::copy_n(values.cbegin(), n, outDesc->propDesc);
    outDesc->numElements = s.reportedDescCount >= 0 ? s.reportedDescCount : EdsInt32(values.size());
    return EDS_ERR_OK;
}

EdsError EdsSendCommand(EdsCameraRef camera, EdsCameraCommand command, EdsInt32 param)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsSendCommand"),
                                 hex(command) + QLatin1Char(',') + hex(quint32(param)), int(command)))
        return e;
    SimCameraState *c = cameraOf(s, camera);
    if (!c)
        return EDS_ERR_INVALID_HANDLE;
    if (!c->sessionOpen)
        return EDS_ERR_SESSION_NOT_OPEN;
    switch (command) {
    case kEdsCameraCommand_TakePicture:
        if (s.transfer == EdsSim::Transfer::AfterShutter)
            queueTransfer(s, camera->camera);
        return EDS_ERR_OK;
    case kEdsCameraCommand_PressShutterButton:
        if (param == kEdsCameraCommand_ShutterButton_Completely_NonAF
            && s.transfer == EdsSim::Transfer::AfterShutter)
            queueTransfer(s, camera->camera);
        return EDS_ERR_OK;
    case kEdsCameraCommand_ExtendShutDownTimer:
    case kEdsCameraCommand_DoEvfAf:
    case kEdsCameraCommand_DriveLensEvf:
        return EDS_ERR_OK;
    default:
        return EDS_ERR_NOT_SUPPORTED;
    }
}

EdsError EdsSetCapacity(EdsCameraRef camera, EdsCapacity capacity)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsSetCapacity"),
                                 hex(quint32(capacity.numberOfFreeClusters)) + QLatin1Char(',')
                                     + hex(quint32(capacity.bytesPerSector)) + QLatin1Char(',')
                                     + QString::number(capacity.reset)))
        return e;
    if (!cameraOf(s, camera))
        return EDS_ERR_INVALID_HANDLE;
    s.capacities.append(capacity);
    return EDS_ERR_OK;
}

namespace {

template<typename Handler>
EdsError setHandler(const char *function, EdsCameraRef camera, EdsUInt32 event, Handler handler,
                    void *context, Handler State::*slot, void *State::*contextSlot)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QString::fromLatin1(function), hex(event)))
        return e;
    if (!cameraOf(s, camera))
        return EDS_ERR_INVALID_HANDLE;
    s.handlerCamera = camera->camera;
    s.*slot = handler;
    s.*contextSlot = context;
    return EDS_ERR_OK;
}

} // namespace

EdsError EdsSetObjectEventHandler(EdsCameraRef camera, EdsObjectEvent event, EdsObjectEventHandler handler,
                                  void *context)
{
    return setHandler("EdsSetObjectEventHandler", camera, event, handler, context, &State::objectHandler,
                      &State::objectContext);
}

EdsError EdsSetPropertyEventHandler(EdsCameraRef camera, EdsPropertyEvent event,
                                    EdsPropertyEventHandler handler, void *context)
{
    return setHandler("EdsSetPropertyEventHandler", camera, event, handler, context, &State::propertyHandler,
                      &State::propertyContext);
}

EdsError EdsSetCameraStateEventHandler(EdsCameraRef camera, EdsStateEvent event, EdsStateEventHandler handler,
                                       void *context)
{
    return setHandler("EdsSetCameraStateEventHandler", camera, event, handler, context, &State::stateHandler,
                      &State::stateContext);
}

EdsError EdsCreateMemoryStream(EdsUInt64 bufferSize, EdsStreamRef *outStream)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!outStream)
        return EDS_ERR_INVALID_POINTER;
    *outStream = nullptr;
    if (const EdsError e = enter(s, QStringLiteral("EdsCreateMemoryStream"), {}))
        return e;
    EdsObject *stream = newObject(s, Kind::Stream);
    stream->data.reserve(qsizetype(bufferSize));
    *outStream = stream;
    return EDS_ERR_OK;
}

EdsError EdsGetPointer(EdsStreamRef stream, void **outPointer)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsGetPointer"), {}))
        return e;
    if (!stream || stream->kind != Kind::Stream || !outPointer)
        return EDS_ERR_INVALID_HANDLE;
    *outPointer = stream->data.data();
    return EDS_ERR_OK;
}

EdsError EdsGetLength(EdsStreamRef stream, EdsUInt64 *outLength)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsGetLength"), {}))
        return e;
    if (!stream || stream->kind != Kind::Stream || !outLength)
        return EDS_ERR_INVALID_HANDLE;
    *outLength = EdsUInt64(stream->data.size());
    return EDS_ERR_OK;
}

EdsError EdsCreateEvfImageRef(EdsStreamRef stream, EdsEvfImageRef *outEvfImage)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!outEvfImage)
        return EDS_ERR_INVALID_POINTER;
    *outEvfImage = nullptr;
    if (const EdsError e = enter(s, QStringLiteral("EdsCreateEvfImageRef"), {}))
        return e;
    if (!stream || stream->kind != Kind::Stream)
        return EDS_ERR_INVALID_HANDLE;
    EdsObject *evf = newObject(s, Kind::EvfImage);
    evf->stream = stream;
    ++stream->refs;
    *outEvfImage = evf;
    return EDS_ERR_OK;
}

EdsError EdsDownloadEvfImage(EdsCameraRef camera, EdsEvfImageRef evfImage)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsDownloadEvfImage"), {}))
        return e;
    SimCameraState *c = cameraOf(s, camera);
    if (!c || !evfImage || evfImage->kind != Kind::EvfImage)
        return EDS_ERR_INVALID_HANDLE;
    if (!c->sessionOpen)
        return EDS_ERR_SESSION_NOT_OPEN;
    if (!(c->camera.values.value(kEdsPropID_Evf_OutputDevice) & kEdsEvfOutputDevice_PC))
        return EDS_ERR_OBJECT_NOTREADY;
    if (s.notReady > 0) {
        --s.notReady;
        return EDS_ERR_OBJECT_NOTREADY;
    }
    QByteArray frame;
    Histograms histograms = s.histograms;
    if (!s.frames.isEmpty()) {
        frame = s.frames.at(std::min<int>(s.frameIndex, int(s.frames.size()) - 1));
        ++s.frameIndex;
    } else {
        const QImage scene = sceneImage(s.sceneFrame++);
        frame = encode(scene, "jpeg", 80);
        if (!s.customHistograms)
            histograms = histogramsOf(scene);
    }
    evfImage->stream->data = frame;
    evfImage->filled = true;
    evfImage->zoom = c->camera.values.value(kEdsPropID_Evf_Zoom, 1);
    evfImage->zoomPosition = c->zoomPosition;
    evfImage->histograms = histograms;
    evfImage->coordinateSystem = s.coordinateSystem;
    return EDS_ERR_OK;
}

EdsError EdsGetDirectoryItemInfo(EdsDirectoryItemRef item, EdsDirectoryItemInfo *outInfo)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsGetDirectoryItemInfo"), {}))
        return e;
    if (!item || item->kind != Kind::DirectoryItem || !outInfo)
        return EDS_ERR_INVALID_HANDLE;
    *outInfo = EdsDirectoryItemInfo{};
    outInfo->size = EdsUInt64(item->data.size());
    outInfo->format = item->format;
    writeText(item->format == kEdsObjectFormat_Raw ? QStringLiteral("IMG_0001.CR2") : QStringLiteral("IMG_0001.JPG"),
              sizeof(outInfo->szFileName) - 1, outInfo->szFileName);
    return EDS_ERR_OK;
}

EdsError EdsDownload(EdsDirectoryItemRef item, EdsUInt64 size, EdsStreamRef stream)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsDownload"), QString::number(size)))
        return e;
    if (!item || item->kind != Kind::DirectoryItem || !stream || stream->kind != Kind::Stream)
        return EDS_ERR_INVALID_HANDLE;
    qsizetype n = std::min<qsizetype>(qsizetype(size), item->data.size());
    if (item->truncated)
        n /= 2;
    stream->data.append(item->data.constData(), n);
    return EDS_ERR_OK;
}

EdsError EdsDownloadComplete(EdsDirectoryItemRef item)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsDownloadComplete"), {}))
        return e;
    if (!item || item->kind != Kind::DirectoryItem)
        return EDS_ERR_INVALID_HANDLE;
    ++s.completed;
    return EDS_ERR_OK;
}

EdsError EdsDownloadCancel(EdsDirectoryItemRef item)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsDownloadCancel"), {}))
        return e;
    if (!item || item->kind != Kind::DirectoryItem)
        return EDS_ERR_INVALID_HANDLE;
    ++s.cancelled;
    return EDS_ERR_OK;
}

EdsError EdsCreateImageRef(EdsStreamRef stream, EdsImageRef *outImage)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!outImage)
        return EDS_ERR_INVALID_POINTER;
    *outImage = nullptr;
    if (const EdsError e = enter(s, QStringLiteral("EdsCreateImageRef"), {}))
        return e;
    if (!stream || stream->kind != Kind::Stream)
        return EDS_ERR_INVALID_HANDLE;
    if (!stream->data.startsWith(rawMagic))
        return EDS_ERR_INVALID_PARAMETER;
    QImage developed;
    developed.loadFromData(stream->data.mid(rawMagic.size()), "png");
    if (developed.isNull())
        return EDS_ERR_STREAM_READ_ERROR;
    EdsObject *image = newObject(s, Kind::Image);
    image->developed = developed;
    *outImage = image;
    return EDS_ERR_OK;
}

EdsError EdsSaveImage(EdsImageRef image, EdsTargetImageType type, EdsSaveImageSetting settings,
                      EdsStreamRef outStream)
{
    State &s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (const EdsError e = enter(s, QStringLiteral("EdsSaveImage"), QString::number(type)))
        return e;
    if (!image || image->kind != Kind::Image || !outStream || outStream->kind != Kind::Stream)
        return EDS_ERR_INVALID_HANDLE;
    s.developColorSpace = image->colorSpace;
    s.developWhiteBalance = image->whiteBalance;
    QByteArray bytes;
    if (type == kEdsTargetImageType_Jpeg)
        bytes = encode(image->developed, "jpeg", int(std::clamp<EdsUInt32>(settings.JPEGQuality, 1, 10)) * 10);
    else if (type == kEdsTargetImageType_TIFF)
        bytes = encode(image->developed, "tiff", 100);
    else
        return EDS_ERR_NOT_SUPPORTED;
    if (bytes.isEmpty())
        return EDS_ERR_FILE_IO_ERROR;
    outStream->data.append(bytes);
    return EDS_ERR_OK;
}

const char *edsErrorName(EdsError error)
{
    switch (error) {
    case EDS_ERR_OK: return "EDS_ERR_OK";
    case EDS_ERR_UNIMPLEMENTED: return "EDS_ERR_UNIMPLEMENTED";
    case EDS_ERR_INTERNAL_ERROR: return "EDS_ERR_INTERNAL_ERROR";
    case EDS_ERR_MEM_ALLOC_FAILED: return "EDS_ERR_MEM_ALLOC_FAILED";
    case EDS_ERR_FILE_IO_ERROR: return "EDS_ERR_FILE_IO_ERROR";
    case EDS_ERR_INVALID_PARAMETER: return "EDS_ERR_INVALID_PARAMETER";
    case EDS_ERR_INVALID_HANDLE: return "EDS_ERR_INVALID_HANDLE";
    case EDS_ERR_INVALID_POINTER: return "EDS_ERR_INVALID_POINTER";
    case EDS_ERR_INVALID_INDEX: return "EDS_ERR_INVALID_INDEX";
    case EDS_ERR_INVALID_LENGTH: return "EDS_ERR_INVALID_LENGTH";
    case EDS_ERR_DEVICE_NOT_FOUND: return "EDS_ERR_DEVICE_NOT_FOUND";
    case EDS_ERR_DEVICE_BUSY: return "EDS_ERR_DEVICE_BUSY";
    case EDS_ERR_DEVICE_INVALID: return "EDS_ERR_DEVICE_INVALID";
    case EDS_ERR_SESSION_NOT_OPEN: return "EDS_ERR_SESSION_NOT_OPEN";
    case EDS_ERR_COMM_DISCONNECTED: return "EDS_ERR_COMM_DISCONNECTED";
    case EDS_ERR_NOT_SUPPORTED: return "EDS_ERR_NOT_SUPPORTED";
    case EDS_ERR_PROPERTIES_UNAVAILABLE: return "EDS_ERR_PROPERTIES_UNAVAILABLE";
    case EDS_ERR_STREAM_READ_ERROR: return "EDS_ERR_STREAM_READ_ERROR";
    case EDS_ERR_TAKE_PICTURE_CARD_NG: return "EDS_ERR_TAKE_PICTURE_CARD_NG";
    case EDS_ERR_OBJECT_NOTREADY: return "EDS_ERR_OBJECT_NOTREADY";
    default: return nullptr;
    }
}
