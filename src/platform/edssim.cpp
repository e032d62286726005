#include "platform/edssim.h"

#include "platform/edssimscene.h"
#include "platform/edssimstate.h"

#include <algorithm>

// The set-up of the simulation and what tests read of it; edssim_callbacks.cpp: the body's events.

using namespace EdsSimNames;

void EdsSim::reset()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.resetLocked();
}

EdsSimCamera EdsSim::defaultCamera(const QString &productName)
{
    EdsSimCamera c;
    c.productName = productName;
    c.firmware = QStringLiteral("1.0.2");
    // ISO 0x48, Tv 0x70 and Av 0x30 are the point where exposureFactor is 1. The quality gives one
    // JPEG file, and output device 1 lacks the PC bit, so live view is not ready until the host
    // sets it.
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
    // A settable number without a list here is accepted at any value. White balance for stills has
    // no list of its own: setting it is checked against the live-view list.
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
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.bodies.clear();
    for (const EdsSimCamera &c : cameras)
        s.bodies.append(Body{c});
}

void EdsSim::setInitializeFails(bool fails)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.initializeFails = fails;
}

void EdsSim::setTiming(const EdsSimTiming &timing)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.timing = timing;
}

void EdsSim::setProperty(int camera, EdsPropertyID property, qint32 value)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (camera >= 0 && camera < s.bodies.size())
        s.bodies[camera].camera.values[property] = value;
}

qint32 EdsSim::property(int camera, EdsPropertyID property)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (camera < 0 || camera >= s.bodies.size())
        return -1;
    return s.bodies[camera].camera.values.value(property, -1);
}

void EdsSim::setPropertyDesc(int camera, EdsPropertyID property, const QVector<qint32> &values)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (camera >= 0 && camera < s.bodies.size())
        s.bodies[camera].camera.descs[property] = values;
}

void EdsSim::setReportedDescCount(int count)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.reportedDescCount = count;
}

void EdsSim::setScene(const QImage &still)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.still = still;
}

QImage EdsSim::testScene(const QSize &size, qint64 msSinceStart)
{
    return EdsSimScene::testScene(size, msSinceStart);
}

double EdsSim::exposureFactor(qint32 iso, qint32 tv, qint32 av)
{
    return EdsSimScene::exposureFactor(iso, tv, av);
}

void EdsSim::setLiveViewFrames(const QList<QByteArray> &frames)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.frames = frames;
    s.frameIndex = 0;
}

void EdsSim::setEvfNotReadyCount(int count)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.notReady = count;
}

void EdsSim::setHistograms(const std::array<std::array<quint32, 256>, 4> &histograms)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.histograms = histograms;
    s.customHistograms = true;
}

void EdsSim::setCoordinateSystem(const QSize &size)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    for (Body &body : s.bodies)
        body.camera.sensorSize = size;
}

void EdsSim::setTransfer(Transfer transfer)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.transfer = transfer;
}

void EdsSim::releaseHeldTransfers()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    ++s.heldReleases; // also the shots whose files are still being written
    const Clock::time_point now = Clock::now();
    while (!s.held.empty()) {
        Pending event = s.held.front();
        s.held.pop_front();
        event.due = std::max(event.due, now);
        s.queueEvent(event);
    }
}

void EdsSim::setTransferTruncated(bool truncated)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.truncated = truncated;
}

void EdsSim::setEchoHostChanges(bool echo)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.echoHostChanges = echo;
}

void EdsSim::injectFailure(const QString &function, EdsError error, int key, int nth)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.failures.append(EdsSimState::Failure{function, error, key, nth});
}

void EdsSim::blockCalls(const QString &function, int key, int count)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.blocks.append(EdsSimState::Block{function, key, count > 0 ? count : -1});
}

int EdsSim::blockedCalls()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    return s.blockedNow;
}

void EdsSim::releaseBlockedCalls()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.blocks.clear();
    ++s.blockRelease;
    s.changed.notify_all();
}

QStringList EdsSim::callLog()
{
    // A list of its own: the worker appends to the log in place.
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    return QStringList(s.log.cbegin(), s.log.cend());
}

void EdsSim::clearCallLog()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.log.clear();
}

int EdsSim::callCount(const QString &entryPrefix)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    return int(std::count_if(s.log.cbegin(), s.log.cend(),
                             [&](const QString &e) { return e.startsWith(entryPrefix); }));
}

int EdsSim::liveRefs()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    int owned = 0;
    for (const Object *object : std::as_const(s.objects))
        owned += object->owner != nullptr; // not those still travelling in an event
    return owned + s.leaked;
}

int EdsSim::liveDirectoryItems()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    return s.liveItems;
}

int EdsSim::foreignThreadCalls()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    return s.foreignCalls;
}

bool EdsSim::sdkRunning()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    return s.initialized;
}

QVector<EdsCapacity> EdsSim::capacities()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    return QVector<EdsCapacity>(s.capacities.cbegin(), s.capacities.cend());
}

int EdsSim::shotsTaken()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    return s.shots;
}

int EdsSim::picturesCancelled()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    return s.cancelled;
}

int EdsSim::picturesCompleted()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    return s.completed;
}

QPair<qint32, qint32> EdsSim::lastDevelopSettings()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    return {s.developColorSpace, s.developWhiteBalance};
}

