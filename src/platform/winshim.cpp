/*
 * Gives the camera worker its sleep, clock and callback pump on top of Qt and the simulated SDK,
 * with a clock that can be replaced under a mutex.
 */
#include "platform/winshim.h"

#include "platform/edssim.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

namespace {

QMutex sourceMutex;

std::function<quint32()> &source()
{
    static std::function<quint32()> fn;
    return fn;
}

quint32 monotonicMs()
{
    // Started by the first call that gets here; the 32-bit result wraps after about 49.7 days.
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return quint32(started.elapsed());
}

} // namespace

void sleepMs(int ms)
{
    QThread::msleep(ulong(qMax(ms, 0)));
}

quint32 tickCountMs()
{
    {
        // The lock is held while the source runs, so a source must not call tickCountMs() or
        // setTickCountSource() itself.
        QMutexLocker lock(&sourceMutex);
        if (source())
            return source()();
    }
    return monotonicMs();
}

void setTickCountSource(std::function<quint32()> fn)
{
    QMutexLocker lock(&sourceMutex);
    source() = std::move(fn);
}

bool pumpMessages(int timeoutMs)
{
    return EdsSim::pump(timeoutMs);
}
