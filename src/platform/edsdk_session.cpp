#include "platform/edssimstate.h"

#include <QThread>

#include <algorithm>

// The SDK's start and end, camera lists, references, sessions and event handlers.

using namespace EdsSimNames;

EdsError EdsInitializeSDK()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsInitializeSDK"), {}))
        return e;
    if (s.initializeFails)
        return EDS_ERR_INTERNAL_ERROR;
    s.initialized = true;
    return EDS_ERR_OK;
}

EdsError EdsTerminateSDK()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    const EdsError e = s.enter(lock, QStringLiteral("EdsTerminateSDK"), {});
    // Every reference handed out is dead now, whoever holds it.
    for (const Object *object : std::as_const(s.objects))
        s.leaked += object->owner != nullptr;
    for (const Pending &p : s.pending) {
        if (p.object)
            s.releaseHandle(p.object);
    }
    s.pending.clear();
    s.held.clear();
    s.jobs.clear();
    s.dropAllObjects();
    for (Body &body : s.bodies) {
        body.handlers = Handlers();
        body.sessionOpen = false;
    }
    s.initialized = false;
    return e;
}

EdsError EdsGetCameraList(EdsCameraListRef *outList)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (!outList)
        return EDS_ERR_INVALID_POINTER;
    *outList = nullptr;
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsGetCameraList"), {}))
        return e;
    if (!s.initialized)
        return EDS_ERR_INTERNAL_ERROR;
    quint64 handle = 0;
    s.newObject(Kind::CameraList, &handle);
    *outList = EdsSimState::toRef(handle);
    return EDS_ERR_OK;
}

EdsError EdsGetChildCount(EdsBaseRef ref, EdsUInt32 *outCount)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsGetChildCount"), {}))
        return e;
    const Object *list = s.lookup(ref);
    if (!list || list->kind != Kind::CameraList || !outCount)
        return EDS_ERR_INVALID_HANDLE;
    *outCount = EdsUInt32(std::count_if(s.bodies.cbegin(), s.bodies.cend(), [](const Body &b) { return b.plugged; }));
    return EDS_ERR_OK;
}

EdsError EdsGetChildAtIndex(EdsBaseRef ref, EdsInt32 index, EdsBaseRef *outRef)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (!outRef)
        return EDS_ERR_INVALID_POINTER;
    *outRef = nullptr;
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsGetChildAtIndex"), QString::number(index)))
        return e;
    const Object *list = s.lookup(ref);
    if (!list || list->kind != Kind::CameraList)
        return EDS_ERR_INVALID_HANDLE;
    const int body = index < 0 ? -1 : s.pluggedIndex(index);
    if (body < 0)
        return EDS_ERR_INVALID_INDEX;
    quint64 handle = 0;
    Object *camera = s.newObject(Kind::Camera, &handle);
    camera->camera = body;
    camera->connection = s.bodies[body].connection;
    *outRef = EdsSimState::toRef(handle);
    return EDS_ERR_OK;
}

EdsUInt32 EdsRelease(EdsBaseRef ref)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (!ref)
        return 0;
    Object *object = s.objects.value(EdsSimState::toHandle(ref));
    s.enter(lock, QStringLiteral("EdsRelease"), QString::fromLatin1(object ? EdsSimState::kindName(object->kind) : "invalid"));
    object = s.lookup(ref);
    if (!object)
        return 0xFFFFFFFF;
    const int remaining = object->refs - 1;
    s.releaseHandle(EdsSimState::toHandle(ref));
    return EdsUInt32(remaining);
}

EdsError EdsOpenSession(EdsCameraRef camera)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsOpenSession"), {}))
        return e;
    EdsError error = EDS_ERR_OK;
    Body *body = s.liveBody(s.lookup(camera), &error, false);
    if (!body)
        return error;
    if (body->camera.openFails)
        return EDS_ERR_DEVICE_INVALID;
    body->sessionOpen = true;
    return EDS_ERR_OK;
}

EdsError EdsCloseSession(EdsCameraRef camera)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsCloseSession"), {}))
        return e;
    const Object *object = s.lookup(camera);
    if (!object || object->kind != Kind::Camera)
        return EDS_ERR_INVALID_HANDLE;
    EdsError error = EDS_ERR_OK;
    Body *body = s.bodyOf(object, &error);
    if (!body)
        return error;
    // The body's session ends for every reference to it, and its callbacks with it.
    body->sessionOpen = false;
    body->handlers = Handlers();
    return EDS_ERR_OK;
}

namespace {

template<typename Handler>
EdsError setHandler(const char *function, EdsCameraRef camera, EdsUInt32 event, Handler handler, void *context,
                    Handler Handlers::*slot, void *Handlers::*contextSlot)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (const EdsError e = s.enter(lock, QString::fromLatin1(function), EdsSimState::hex(event)))
        return e;
    EdsError error = EDS_ERR_OK;
    Body *body = s.liveBody(s.lookup(camera), &error, false);
    if (!body)
        return error;
    body->handlers.*slot = handler;
    body->handlers.*contextSlot = context;
    body->handlers.thread = QThread::currentThread();
    return EDS_ERR_OK;
}

} // namespace

EdsError EdsSetObjectEventHandler(EdsCameraRef camera, EdsObjectEvent event, EdsObjectEventHandler handler,
                                  void *context)
{
    return setHandler("EdsSetObjectEventHandler", camera, event, handler, context, &Handlers::object,
                      &Handlers::objectContext);
}

EdsError EdsSetPropertyEventHandler(EdsCameraRef camera, EdsPropertyEvent event,
                                    EdsPropertyEventHandler handler, void *context)
{
    return setHandler("EdsSetPropertyEventHandler", camera, event, handler, context, &Handlers::property,
                      &Handlers::propertyContext);
}

EdsError EdsSetCameraStateEventHandler(EdsCameraRef camera, EdsStateEvent event, EdsStateEventHandler handler,
                                       void *context)
{
    return setHandler("EdsSetCameraStateEventHandler", camera, event, handler, context, &Handlers::state,
                      &Handlers::stateContext);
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
