/*
 * Test-side events enter the shared EdsSimState queue under its mutex, and pump() takes them out
 * on the thread whose handlers are registered for the body. An event waits until its due time, so
 * a picture announced for the shutter's closing is not delivered early. Handlers run with the
 * mutex released, so they may call back into the simulator, and whatever pump() needs afterwards
 * is looked up again.
 */
#include "platform/edssim.h"

#include "platform/edssimshutter.h"
#include "platform/edssimstate.h"

#include <QThread>

#include <algorithm>

// The body's callbacks: fired by tests or by the body itself, delivered by the pump of the
// thread that registered the body's handlers.

using namespace EdsSimNames;

void EdsSim::unplug(int camera)
{
    fireState(kEdsStateEvent_Shutdown, 0, camera);
}

// Sets the flag and nothing more: gone() has already advanced the body's connection number, so
// references from before the unplugging still report a lost connection and the host must fetch new
// ones.
void EdsSim::plugIn(int camera)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (camera >= 0 && camera < s.bodies.size())
        s.bodies[camera].plugged = true;
}

void EdsSim::fireProperty(EdsPropertyEvent event, EdsPropertyID property, EdsUInt32 param, int camera)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    s.queueEvent({Pending::Property, event, property, param, 0, camera, Clock::now()});
}

void EdsSim::fireState(EdsStateEvent event, EdsUInt32 param, int camera)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    // gone() removes the body's queued events, so it has to run before the shutdown event is
    // queued, or that event would be thrown away too.
    if (event == kEdsStateEvent_Shutdown)
        s.gone(camera);
    s.queueEvent({Pending::State, event, 0, param, 0, camera, Clock::now()});
}

void EdsSim::fireObject(EdsObjectEvent event, int camera)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (camera < 0 || camera >= s.bodies.size())
        return;
    if (event == kEdsObjectEvent_DirItemRequestTransfer) {
        // A picture taken on the body itself: its shutter and transfer as any other's.
        EdsSimShutter::takeShot(s, camera, false);
        return;
    }
    quint64 handle = 0;
    Object *item = s.newObject(Kind::DirectoryItem, &handle);
    // newObject() made the firing thread the owner. Without an owner, lookup() counts no foreign
    // call until pump() names the receiving thread.
    item->owner = nullptr;
    item->camera = camera;
    item->connection = s.bodies[camera].connection;
    s.queueEvent({Pending::Object, event, 0, 0, handle, camera, Clock::now()});
}

int EdsSim::pendingCallbacks()
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    return int(s.pending.size());
}

// Returns true after delivering one batch, false once the timeout passes without one. A timeout of
// 0 or less still scans the queue once. With 100 ms to wait and an event due in 30 ms, it sleeps
// 30 ms, delivers and returns.
bool EdsSim::pump(int timeoutMs)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    QThread *self = QThread::currentThread();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        const Clock::time_point now = Clock::now();
        std::deque<Pending> batch;
        Clock::time_point next = deadline;
        for (auto it = s.pending.begin(); it != s.pending.end();) {
            const QThread *listener = s.handlersOf(it->camera).thread;
            const bool orphan = !listener;
            // Another thread's events stay queued for that thread's own pump.
            if (!orphan && listener != self) {
                ++it;
                continue;
            }
            if (it->due > now) {
                next = std::min(next, it->due);
                ++it;
                continue;
            }
            if (orphan) {
                // Nobody listens to the body: the event is lost.
                if (it->object)
                    s.releaseHandle(it->object);
            } else {
                batch.push_back(*it);
            }
            it = s.pending.erase(it);
        }
        if (!batch.empty()) {
            // Each call looks its handler up again: an earlier one may close the session.
            for (const Pending &p : batch) {
                const Handlers h = s.handlersOf(p.camera);
                lock.unlock();
                switch (p.type) {
                case Pending::Property:
                    // The handlers were copied under the lock, but an earlier callback in this
                    // batch may have removed them or moved them to another thread, hence the
                    // check.
                    if (h.property && h.thread == self)
                        h.property(p.event, p.id, p.param, h.propertyContext);
                    break;
                case Pending::State:
                    if (h.state && h.thread == self)
                        h.state(p.event, p.param, h.stateContext);
                    break;
                case Pending::Object:
                    lock.lock();
                    if (Object *item = s.objects.value(p.object))
                        item->owner = self;
                    lock.unlock();
                    // The handler owns the item's reference.
                    if (h.object && h.thread == self) {
                        h.object(p.event, EdsSimState::toRef(p.object), h.objectContext);
                    } else {
                        lock.lock();
                        // No handler took over the reference, so it is given back here, or the
                        // item would stay in the object table.
                        s.releaseHandle(p.object);
                        lock.unlock();
                    }
                    break;
                }
                lock.lock();
            }
            return true;
        }
        if (now >= deadline)
            return false;
        // Wakes at the earliest due time or the deadline, or sooner when a new event is queued;
        // the loop then scans everything again.
        s.changed.wait_until(lock, next);
    }
}

