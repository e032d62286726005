/*
 * Detects a stuck or swelling test process by having two threads watch one timestamp. The GUI
 * thread's timer refreshes m_lastBeat while a second thread compares it with the clock and
 * measures memory growth. The mutex guards the stop flag and the step text, while the timestamp is
 * atomic and needs no lock.
 */
#include "guiwatchdog.h"

#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
}

} // namespace

GuiWatchdog::GuiWatchdog(int stallMs, int growthLimitMb)
    : m_stallMs(stallMs), m_limitMb(growthLimitMb), m_startMb(residentMb()), m_lastBeat(monotonicMs())
{
    m_heartbeat.setInterval(50);
    connect(&m_heartbeat, &QTimer::timeout, this, [this] { m_lastBeat = monotonicMs(); });
    m_heartbeat.start();
    // Started last, so the thread finds the first beat and the starting memory already set.
    m_thread = std::thread([this] { watch(); });
}

GuiWatchdog::~GuiWatchdog()
{
    {
        // Setting the flag under the lock keeps watch() from missing the wake-up between its check
        // and its sleep. The lock is released before join(), because watch() needs it to return.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void GuiWatchdog::setStep(const QString &step)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_step = step.toStdString();
}

qint64 GuiWatchdog::residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field counts resident pages: 25600 pages of 4096 bytes give 100 MB.
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) / (1024 * 1024) : 0;
}

void GuiWatchdog::watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Waiting releases the mutex, so setStep() can get in; the body holds it again, which keeps
    // m_step stable while it is printed.
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_stop; })) {
        const qint64 silent = monotonicMs() - m_lastBeat;
        const qint64 grown = residentMb() - m_startMb;
        // With the defaults, 9999 ms of silence and 1499 MB of growth pass; 10000 ms or 1500 MB
        // aborts.
        if (silent < m_stallMs && grown < m_limitMb)
            continue;
        std::fprintf(stderr,
                     "FAIL! GuiWatchdog: %s at %s (no event handled for %lld ms, memory %lld MB above the start)\n",
                     silent >= m_stallMs ? "the GUI thread stopped answering" : "memory ran away", m_step.c_str(),
                     static_cast<long long>(silent), static_cast<long long>(grown));
        std::fflush(stderr);
        std::abort();
    }
}
