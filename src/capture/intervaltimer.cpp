/*
 * Arms a single-shot QTimer anew for each shot, so that one late wake-up does not shift those that
 * follow. start() lays the grid, wait() arms the timer for m_due, and shoot() emits and lets
 * nextShot() choose the next due time. The clock is shared by all timers of the process.
 */
#include "capture/intervaltimer.h"

#include <QElapsedTimer>

#include <limits>

namespace {

IntervalTimer::Clock &clockOverride()
{
    static IntervalTimer::Clock clock;
    return clock;
}

qint64 now()
{
    if (clockOverride())
        return clockOverride()();
    static QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return steady.elapsed();
}

} // namespace

IntervalTimer::IntervalTimer(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &IntervalTimer::shoot);
}

void IntervalTimer::setInterval(int interval)
{
    interval = qMax(1, interval);
    if (interval == m_interval)
        return;
    m_interval = interval;
    if (m_running) {
        m_origin = now();
        m_due = m_origin + m_interval;
        wait();
    }
    emit intervalChanged();
}

void IntervalTimer::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (running)
        start();
    else
        m_timer.stop();
    emit runningChanged();
}

void IntervalTimer::setTriggeredOnStart(bool on)
{
    if (on == m_triggeredOnStart)
        return;
    m_triggeredOnStart = on;
    emit triggeredOnStartChanged();
}

int IntervalTimer::remainingTime() const
{
    if (!m_running)
        return -1;
    return int(qMax<qint64>(0, m_due - now()));
}

qint64 IntervalTimer::nextShot(qint64 origin, int interval, qint64 now)
{
    interval = qMax(1, interval);
    // Reached when a handler changes the interval during a shot: the new origin can be later than
    // the time the shot was taken.
    if (now < origin)
        return origin + interval;
    // With origin 1000 and interval 500, a time of 2600 gives 3000. Exactly 2500 gives 3000 too,
    // as the result must lie after now.
    return origin + ((now - origin) / interval + 1) * interval;
}

void IntervalTimer::setClock(Clock clock)
{
    clockOverride() = std::move(clock);
}

void IntervalTimer::start()
{
    ++m_runs;
    m_origin = now();
    m_due = m_triggeredOnStart ? m_origin : m_origin + m_interval;
    wait();
}

void IntervalTimer::shoot()
{
    if (!m_running)
        return;
    const qint64 at = now();
    // A timer may wake a little early: no shot before its time.
    if (at < m_due) {
        wait();
        return;
    }
    const quint64 run = m_runs;
    emit triggered();
    // A restart in the handler has already set m_due and armed the timer; going on would overwrite
    // both.
    if (!m_running || run != m_runs)
        return;
    m_due = nextShot(m_origin, m_interval, at);
    wait();
}

void IntervalTimer::wait()
{
    m_timer.start(int(qBound(qint64(0), m_due - now(), qint64(std::numeric_limits<int>::max()))));
}
