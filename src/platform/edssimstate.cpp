/*
 * One process-wide state holds the simulated bodies, the objects behind the host's references, the
 * event queues and the faults a test has planned. Its members are guarded by one mutex, and one
 * condition variable announces changes, so a waiter must recheck its own condition after waking.
 * References are numbers looked up in a table, which lets a stale one be refused instead of
 * followed. A connection number, copied into objects and advanced on unplugging, tells whether an
 * object still belongs to the present connection.
 */
#include "platform/edssimstate.h"

#include <QThread>

#include <algorithm>
#include <cstring>

EdsSimState &EdsSimState::instance()
{
    static EdsSimState state;
    // A second static runs the reset once, before any caller gets the state; C++ makes other
    // threads wait for it.
    static const bool ready = (state.resetLocked(), true);
    Q_UNUSED(ready)
    return state;
}

// The lock must be released before join(), because the processor's thread needs the mutex to wake,
// see stopping and return.
EdsSimState::~EdsSimState()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        changed.notify_all();
    }
    if (processor.joinable())
        processor.join();
}

QString EdsSimState::hex(quint32 value)
{
    return QStringLiteral("0x") + QString::number(value, 16);
}

const char *EdsSimState::kindName(Kind kind)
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

// Writes at most size bytes, cutting longer text. The terminator is added only when a byte is left
// for it.
void EdsSimState::writeText(const QString &text, EdsUInt32 size, void *out)
{
    const QByteArray bytes = text.toLatin1();
    const auto n = std::min<qsizetype>(bytes.size(), size);
    std::memcpy(out, bytes.constData(), size_t(n));
    if (n < qsizetype(size))
        static_cast<char *>(out)[n] = '\0';
}

// Expects the lock to be held once the state is in use. Body and Object pointers taken before it
// are invalid afterwards. The handle counter is not set back, so an old reference cannot match a
// new object.
void EdsSimState::resetLocked()
{
    for (const Pending &p : pending) {
        if (p.object)
            releaseHandle(p.object);
    }
    pending.clear();
    held.clear();
    jobs.clear();
    dropAllObjects();
    leaked = 0;
    bodies = {Body{EdsSim::defaultCamera()}};
    initializeFails = false;
    initialized = false;
    reportedDescCount = -1;
    timing = EdsSimTiming();
    still = QImage();
    sceneStart = Clock::now();
    frames.clear();
    frameIndex = 0;
    notReady = 0;
    customHistograms = false;
    transfer = EdsSim::Transfer::AfterShutter;
    truncated = false;
    echoHostChanges = true;
    failures.clear();
    blocks.clear();
    // These two counters free threads waiting in enter() and sleepUnlocked(), which compare them
    // with the value they saw at the start.
    ++blockRelease;
    ++resets;
    log.clear();
    foreignCalls = 0;
    capacities.clear();
    shots = 0;
    cancelled = 0;
    completed = 0;
    developColorSpace = -1;
    developWhiteBalance = -1;
    changed.notify_all();
}

// Logs the call, then applies planned blocks, then planned failures, so a failure added while the
// call is blocked still takes effect. A key of -1 matches any key.
EdsError EdsSimState::enter(Lock &lock, const QString &function, const QString &args, int key)
{
    log.append(args.isEmpty() ? function : function + QLatin1Char('(') + args + QLatin1Char(')'));
    if (log.size() > 200000)
        log.erase(log.begin(), log.begin() + 50000); // a program that runs for hours
    for (Block &b : blocks) {
        // A remaining count of 0 is used up, and a negative one blocks without limit.
        if (b.remaining == 0 || b.function != function || (b.key != -1 && b.key != key))
            continue;
        if (b.remaining > 0)
            --b.remaining;
        const quint64 release = blockRelease;
        ++blockedNow;
        changed.notify_all();
        // The list may have been cleared during the wait, so neither b nor the loop's iterators
        // may be used after this; the break ensures that.
        changed.wait(lock, [&] { return blockRelease != release; });
        --blockedNow;
        break;
    }
    for (Failure &f : failures) {
        if (f.function != function || (f.key != -1 && f.key != key))
            continue;
        ++f.seen;
        // An nth of 0 fails every match. With nth 2, the first match passes, the second fails and
        // the third passes again.
        if (f.nth == 0 || f.nth == f.seen)
            return f.error;
    }
    return EDS_ERR_OK;
}

void EdsSimState::sleepUnlocked(Lock &lock, Clock::time_point until)
{
    const quint64 start = resets;
    // Other changes notify the same condition, so the loop goes back to waiting until the time has
    // come or a reset has happened.
    while (Clock::now() < until && resets == start)
        changed.wait_until(lock, until);
}

EdsSimState::Object *EdsSimState::newObject(Kind kind, quint64 *handle)
{
    auto *object = new Object{kind};
    object->owner = QThread::currentThread();
    *handle = nextHandle++;
    objects.insert(*handle, object);
    if (kind == Kind::DirectoryItem)
        ++liveItems;
    return object;
}

// A call from a thread other than the owner is counted, not refused.
EdsSimState::Object *EdsSimState::lookup(EdsBaseRef ref)
{
    Object *object = objects.value(toHandle(ref));
    if (object && object->owner && object->owner != QThread::currentThread())
        ++foreignCalls;
    return object;
}

// Unknown handles are ignored. Dropping the last reference deletes the object and gives up its
// hold on its stream, so the caller's pointer may be dangling afterwards.
void EdsSimState::releaseHandle(quint64 handle)
{
    Object *object = objects.value(handle);
    if (!object || --object->refs > 0)
        return;
    objects.remove(handle);
    if (object->stream)
        releaseHandle(object->stream);
    if (object->kind == Kind::DirectoryItem)
        --liveItems;
    delete object;
}

void EdsSimState::dropAllObjects()
{
    for (Object *object : std::as_const(objects))
        delete object;
    objects.clear();
    liveItems = 0;
}

EdsSimState::Body *EdsSimState::bodyOf(const Object *object, EdsError *error)
{
    *error = EDS_ERR_INVALID_HANDLE;
    if (!object || object->camera < 0 || object->camera >= bodies.size())
        return nullptr;
    Body &body = bodies[object->camera];
    // Plugging in again is not enough: an object made at connection 0 stays disconnected once
    // gone() has moved the body to 1.
    if (!body.plugged || body.connection != object->connection) {
        *error = EDS_ERR_COMM_DISCONNECTED;
        return nullptr;
    }
    *error = EDS_ERR_OK;
    return &body;
}

// Errors come in a fixed order: wrong kind of object, lost connection, missing session, busy body.
EdsSimState::Body *EdsSimState::liveBody(const Object *object, EdsError *error, bool needSession)
{
    if (!object || object->kind != Kind::Camera) {
        *error = EDS_ERR_INVALID_HANDLE;
        return nullptr;
    }
    Body *body = bodyOf(object, error);
    if (!body)
        return nullptr;
    if (needSession && !body->sessionOpen) {
        *error = EDS_ERR_SESSION_NOT_OPEN;
        return nullptr;
    }
    if (body->busy()) {
        *error = EDS_ERR_DEVICE_BUSY;
        return nullptr;
    }
    return body;
}

// Unlike liveBody(), this does not refuse a busy body; sourceBusy() answers that separately.
EdsSimState::Object *EdsSimState::liveItem(EdsBaseRef ref, EdsError *error)
{
    Object *item = lookup(ref);
    if (!item || item->kind != Kind::DirectoryItem) {
        *error = EDS_ERR_INVALID_HANDLE;
        return nullptr;
    }
    if (!bodyOf(item, error))
        return nullptr;
    return item;
}

bool EdsSimState::sourceBusy(const Object *object) const
{
    if (!object || object->camera < 0 || object->camera >= bodies.size())
        return false;
    const Body &body = bodies[object->camera];
    return body.plugged && body.connection == object->connection && body.busy();
}

EdsSimState::Handlers EdsSimState::handlersOf(int camera) const
{
    return camera >= 0 && camera < bodies.size() ? bodies[camera].handlers : Handlers();
}

// The count drops only at plugged bodies: with plugged, unplugged, plugged, n = 1 gives index 2.
// Too large or negative an n gives -1.
int EdsSimState::pluggedIndex(int n) const
{
    for (int i = 0; i < bodies.size(); ++i) {
        if (bodies[i].plugged && n-- == 0)
            return i;
    }
    return -1;
}

void EdsSimState::queueEvent(const Pending &event)
{
    pending.push_back(event);
    changed.notify_all();
}

// The handlers stay registered so that a shutdown event queued afterwards can reach the host.
// Unfinished jobs stay too; the processor finds the connection changed and releases their items.
void EdsSimState::gone(int camera)
{
    if (camera < 0 || camera >= bodies.size())
        return;
    Body &body = bodies[camera];
    body.plugged = false;
    ++body.connection;
    body.sessionOpen = false;
    body.busyUntil = {};
    for (auto *queue : {&pending, &held}) {
        for (auto it = queue->begin(); it != queue->end();) {
            if (it->camera == camera) {
                // Each queued object event holds a reference, which must go with it.
                if (it->object)
                    releaseHandle(it->object);
                it = queue->erase(it);
            } else {
                ++it;
            }
        }
    }
}
