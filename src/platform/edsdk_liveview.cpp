#include "platform/edssimliveview.h"
#include "platform/edssimstate.h"

#include <algorithm>

// Memory streams and the live-view image.

using namespace EdsSimNames;

EdsError EdsCreateMemoryStream(EdsUInt64 bufferSize, EdsStreamRef *outStream)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (!outStream)
        return EDS_ERR_INVALID_POINTER;
    *outStream = nullptr;
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsCreateMemoryStream"), {}))
        return e;
    if (!s.initialized)
        return EDS_ERR_INTERNAL_ERROR;
    quint64 handle = 0;
    Object *stream = s.newObject(Kind::Stream, &handle);
    stream->data.reserve(qsizetype(std::min<EdsUInt64>(bufferSize, 1 << 20)));
    *outStream = EdsSimState::toRef(handle);
    return EDS_ERR_OK;
}

EdsError EdsGetPointer(EdsStreamRef stream, void **outPointer)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsGetPointer"), {}))
        return e;
    Object *object = s.lookup(stream);
    if (!object || object->kind != Kind::Stream || !outPointer)
        return EDS_ERR_INVALID_HANDLE;
    *outPointer = object->data.data();
    return EDS_ERR_OK;
}

EdsError EdsGetLength(EdsStreamRef stream, EdsUInt64 *outLength)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsGetLength"), {}))
        return e;
    const Object *object = s.lookup(stream);
    if (!object || object->kind != Kind::Stream || !outLength)
        return EDS_ERR_INVALID_HANDLE;
    *outLength = EdsUInt64(object->data.size());
    return EDS_ERR_OK;
}

EdsError EdsCreateEvfImageRef(EdsStreamRef stream, EdsEvfImageRef *outEvfImage)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (!outEvfImage)
        return EDS_ERR_INVALID_POINTER;
    *outEvfImage = nullptr;
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsCreateEvfImageRef"), {}))
        return e;
    Object *streamObject = s.lookup(stream);
    if (!streamObject || streamObject->kind != Kind::Stream)
        return EDS_ERR_INVALID_HANDLE;
    quint64 handle = 0;
    Object *evf = s.newObject(Kind::EvfImage, &handle);
    evf->stream = EdsSimState::toHandle(stream);
    ++streamObject->refs;
    *outEvfImage = EdsSimState::toRef(handle);
    return EDS_ERR_OK;
}

EdsError EdsDownloadEvfImage(EdsCameraRef camera, EdsEvfImageRef evfImage)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsDownloadEvfImage"), {}))
        return e;
    EdsError error = EDS_ERR_OK;
    Body *body = s.liveBody(s.lookup(camera), &error);
    if (!body)
        return error;
    const Object *evf = s.lookup(evfImage);
    if (!evf || evf->kind != Kind::EvfImage)
        return EDS_ERR_INVALID_HANDLE;
    const int index = s.lookup(camera)->camera;
    if (const EdsError notReady = EdsSimLiveView::ready(s, index))
        return notReady;
    const EdsSimLiveView::Frame frame = EdsSimLiveView::nextFrame(s, lock, index);

    // Looked up again: the session may have ended meanwhile.
    body = s.liveBody(s.objects.value(EdsSimState::toHandle(camera)), &error);
    if (!body)
        return error;
    Object *target = s.objects.value(EdsSimState::toHandle(evfImage));
    Object *stream = target ? s.objects.value(target->stream) : nullptr;
    if (!stream)
        return EDS_ERR_INVALID_HANDLE;
    stream->data = frame.jpeg;
    target->filled = true;
    target->zoom = body->camera.values.value(kEdsPropID_Evf_Zoom, 1);
    target->zoomPosition = body->zoomPosition;
    target->histograms = frame.histograms;
    target->coordinateSystem = body->camera.sensorSize;
    return EDS_ERR_OK;
}

