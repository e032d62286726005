#include "platform/edssimshutter.h"
#include "platform/edssimstate.h"

#include <QThread>

#include <algorithm>
#include <cstring>

// Properties, their descriptions, camera commands and the capacity of the host.

using namespace EdsSimNames;

namespace {

bool isHistogram(EdsPropertyID property)
{
    return property >= kEdsPropID_Evf_HistogramY && property <= kEdsPropID_Evf_HistogramB;
}

// The exposure values a body answers with a property-changed event when the host sets them.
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

EdsError EdsGetPropertyData(EdsBaseRef ref, EdsPropertyID property, EdsInt32 param, EdsUInt32 size,
                            void *outData)
{
    Q_UNUSED(param)
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    const Object *known = s.objects.value(EdsSimState::toHandle(ref));
    const QString args = QString::fromLatin1(known ? EdsSimState::kindName(known->kind) : "null") + QLatin1Char(',') + EdsSimState::hex(property);
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsGetPropertyData"), args, int(property)))
        return e;
    if (!outData)
        return EDS_ERR_INVALID_POINTER;
    const Object *object = s.lookup(ref);
    if (!object)
        return EDS_ERR_INVALID_HANDLE;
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
    switch (object->kind) {
    case Kind::Camera: {
        EdsError error = EDS_ERR_OK;
        Body *body = s.liveBody(object, &error);
        if (!body)
            return error;
        if (property == kEdsPropID_ProductName || property == kEdsPropID_FirmwareVersion) {
            EdsSimState::writeText(property == kEdsPropID_ProductName ? body->camera.productName : body->camera.firmware, size,
                      outData);
            return EDS_ERR_OK;
        }
        if (property == kEdsPropID_Evf_ZoomPosition)
            return put64(body->zoomPosition.x(), body->zoomPosition.y());
        if (!body->camera.values.contains(property))
            return EDS_ERR_PROPERTIES_UNAVAILABLE;
        return put32(body->camera.values.value(property));
    }
    case Kind::EvfImage:
        if (!object->filled)
            return EDS_ERR_OBJECT_NOTREADY;
        if (property == kEdsPropID_Evf_Zoom)
            return put32(object->zoom);
        if (property == kEdsPropID_Evf_ZoomPosition)
            return put64(object->zoomPosition.x(), object->zoomPosition.y());
        if (property == kEdsPropID_Evf_CoordinateSystem)
            return put64(object->coordinateSystem.width(), object->coordinateSystem.height());
        if (isHistogram(property)) {
            if (size < 1024)
                return EDS_ERR_INVALID_LENGTH;
            std::memcpy(outData, object->histograms[property - kEdsPropID_Evf_HistogramY].data(), 1024);
            return EDS_ERR_OK;
        }
        return EDS_ERR_PROPERTIES_UNAVAILABLE;
    case Kind::Image:
        if (property == kEdsPropID_ColorSpace && object->colorSpace != -1)
            return put32(object->colorSpace);
        if (property == kEdsPropID_WhiteBalance && object->whiteBalance != -1)
            return put32(object->whiteBalance);
        return EDS_ERR_PROPERTIES_UNAVAILABLE;
    default:
        return EDS_ERR_INVALID_HANDLE;
    }
}

EdsError EdsSetPropertyData(EdsBaseRef ref, EdsPropertyID property, EdsInt32 param, EdsUInt32 size,
                            const void *data)
{
    Q_UNUSED(param)
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    qint32 value = 0;
    qint32 second = 0;
    if (data && size >= 4)
        std::memcpy(&value, data, 4);
    if (data && size >= 8)
        std::memcpy(&second, static_cast<const char *>(data) + 4, 4);
    const Object *known = s.objects.value(EdsSimState::toHandle(ref));
    QString args = QString::fromLatin1(known ? EdsSimState::kindName(known->kind) : "null") + QLatin1Char(',') + EdsSimState::hex(property)
                   + QLatin1Char(',') + EdsSimState::hex(quint32(value));
    if (size >= 8)
        args += QLatin1Char(',') + EdsSimState::hex(quint32(second));
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsSetPropertyData"), args, int(property)))
        return e;
    if (!data || size < 4)
        return EDS_ERR_INVALID_PARAMETER;
    Object *object = s.lookup(ref);
    if (!object)
        return EDS_ERR_INVALID_HANDLE;

    if (object->kind == Kind::Image) {
        if (property == kEdsPropID_ColorSpace)
            object->colorSpace = value;
        else if (property == kEdsPropID_WhiteBalance)
            object->whiteBalance = value;
        else
            return EDS_ERR_NOT_SUPPORTED;
        return EDS_ERR_OK;
    }
    EdsError error = EDS_ERR_OK;
    Body *body = s.liveBody(object, &error);
    if (!body)
        return error;
    if (property == kEdsPropID_ProductName || property == kEdsPropID_FirmwareVersion)
        return EDS_ERR_NOT_SUPPORTED;
    if (property == kEdsPropID_Evf_ZoomPosition) {
        if (size < 8)
            return EDS_ERR_INVALID_LENGTH;
        body->zoomPosition = QPoint(value, second);
        return EDS_ERR_OK;
    }
    const QVector<qint32> allowed =
        body->camera.descs.value(property == kEdsPropID_WhiteBalance ? kEdsPropID_Evf_WhiteBalance : property);
    if (!allowed.isEmpty() && !allowed.contains(value))
        return EDS_ERR_INVALID_PARAMETER;
    const qint32 before = body->camera.values.value(property);
    body->camera.values[property] = value;
    if (property == kEdsPropID_Evf_OutputDevice && (value & kEdsEvfOutputDevice_PC) && !(before & kEdsEvfOutputDevice_PC)) {
        // The body starts its live view for the host: its first frames take a while.
        body->liveViewOn = Clock::now();
        body->liveViewDownloads = 0;
        body->liveViewFrame = {};
    }
    if (property == kEdsPropID_WhiteBalance)
        body->camera.values[kEdsPropID_Evf_WhiteBalance] = value;

    if (property == kEdsPropID_Evf_OutputDevice) {
        // Delivered inside the set call, on the caller's thread, as the body's driver does.
        const Handlers h = body->handlers;
        lock.unlock();
        if (h.property && h.thread == QThread::currentThread())
            h.property(kEdsPropertyEvent_PropertyChanged, property, 0, h.propertyContext);
        return EDS_ERR_OK;
    }
    if (s.echoHostChanges && sendsChangeEvent(property))
        s.queueEvent({Pending::Property, kEdsPropertyEvent_PropertyChanged, property, 0, 0, object->camera,
                       Clock::now()});
    return EDS_ERR_OK;
}

EdsError EdsGetPropertyDesc(EdsBaseRef ref, EdsPropertyID property, EdsPropertyDesc *outDesc)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsGetPropertyDesc"), EdsSimState::hex(property), int(property)))
        return e;
    if (!outDesc)
        return EDS_ERR_INVALID_POINTER;
    EdsError error = EDS_ERR_OK;
    Body *body = s.liveBody(s.lookup(ref), &error);
    if (!body)
        return error;
    if (!body->camera.descs.contains(property))
        return EDS_ERR_PROPERTIES_UNAVAILABLE;
    const QVector<qint32> values = body->camera.descs.value(property);
    *outDesc = EdsPropertyDesc{};
    const int n = std::min<int>(int(values.size()), 128);
    std::copy_n(values.cbegin(), n, outDesc->propDesc);
    outDesc->numElements = s.reportedDescCount >= 0 ? s.reportedDescCount : EdsInt32(values.size());
    return EDS_ERR_OK;
}

EdsError EdsSendCommand(EdsCameraRef camera, EdsCameraCommand command, EdsInt32 param)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsSendCommand"),
                                 EdsSimState::hex(command) + QLatin1Char(',') + EdsSimState::hex(quint32(param)), int(command)))
        return e;
    // Letting go of the shutter button is taken while the body works.
    const bool release = command == kEdsCameraCommand_PressShutterButton && param == kEdsCameraCommand_ShutterButton_OFF;
    EdsError error = EDS_ERR_OK;
    const Object *object = s.lookup(camera);
    Body *body = s.liveBody(object, &error);
    if (!body && !(release && error == EDS_ERR_DEVICE_BUSY))
        return error;
    const int index = object->camera;
    switch (command) {
    case kEdsCameraCommand_TakePicture:
        EdsSimShutter::takeShot(s, index);
        return EDS_ERR_OK;
    case kEdsCameraCommand_PressShutterButton:
        if (param == kEdsCameraCommand_ShutterButton_Completely_NonAF)
            EdsSimShutter::takeShot(s, index);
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
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsSetCapacity"),
                                 EdsSimState::hex(quint32(capacity.numberOfFreeClusters)) + QLatin1Char(',')
                                     + EdsSimState::hex(quint32(capacity.bytesPerSector)) + QLatin1Char(',')
                                     + QString::number(capacity.reset)))
        return e;
    EdsError error = EDS_ERR_OK;
    if (!s.liveBody(s.lookup(camera), &error))
        return error;
    s.capacities.append(capacity);
    return EDS_ERR_OK;
}

