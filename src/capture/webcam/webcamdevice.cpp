#include "capture/webcam/webcamdevice.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Standard primitives, so that ThreadSanitizer sees the hand-overs.
struct WebcamDevice::Shared
{
    std::mutex mutex;
    std::condition_variable changed;
    std::unique_ptr<WebcamBackend> backend; // the device thread's alone once it runs
    std::deque<std::function<void(WebcamBackend &)>> calls;
    bool closing = false;
    bool released = false;
};

WebcamDevice::WebcamDevice(std::unique_ptr<WebcamBackend> backend)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->backend = std::move(backend);
    // Detached: a thread stuck in the driver is waited for by nobody, not even at the end.
    std::thread(serve, m_shared).detach();
}

WebcamDevice::~WebcamDevice()
{
    close(QDeadlineTimer(0));
}

void WebcamDevice::serve(const std::shared_ptr<Shared> &shared)
{
    std::unique_lock<std::mutex> lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->closing || !shared->calls.empty(); });
        if (shared->calls.empty())
            break;
        std::function<void(WebcamBackend &)> call = std::move(shared->calls.front());
        shared->calls.pop_front();
        lock.unlock();
        call(*shared->backend);
        call = nullptr; // what the call holds goes with it, outside the lock
        lock.lock();
    }
    lock.unlock();
    shared->backend->release();
    shared->backend.reset();
    lock.lock();
    shared->released = true;
    shared->changed.notify_all();
}

void WebcamDevice::post(std::function<void(WebcamBackend &)> call)
{
    if (m_closed)
        return;
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->calls.push_back(std::move(call));
    m_shared->changed.notify_all();
}

bool WebcamDevice::close(const QDeadlineTimer &deadline)
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    m_closed = true;
    m_shared->closing = true;
    m_shared->changed.notify_all();
    return m_shared->changed.wait_for(lock, std::chrono::milliseconds(qMax<qint64>(deadline.remainingTime(), 0)),
                                      [this] { return m_shared->released; });
}
