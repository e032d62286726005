#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// A repeating timer whose shots keep to a grid laid from its start: shot k is due k intervals
// after the start however late the event loop delivered the shot before, so the shots keep the
// interval on average, each as close to its time as the loop allows (Qt Quick's Timer runs on
// the animation clock, which the scene graph may drive faster than real time). A shot missed by
// more than an interval is dropped, not caught up. Interval in milliseconds; GUI thread only.
class IntervalTimer : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool triggeredOnStart READ triggeredOnStart WRITE setTriggeredOnStart NOTIFY triggeredOnStartChanged)
    // clang-format on

public:
    // Monotonic milliseconds.
    using Clock = std::function<qint64()>;

    explicit IntervalTimer(QObject *parent = nullptr);

    int interval() const { return m_interval; }
    // At least 1; a change while running lays a new grid from now, without a shot.
    void setInterval(int interval);
    bool running() const { return m_running; }
    void setRunning(bool running);
    bool triggeredOnStart() const { return m_triggeredOnStart; }
    // The first shot at the start itself (delivered from the event loop), instead of one
    // interval later.
    void setTriggeredOnStart(bool on);

    // Milliseconds from now to the next shot by the clock; -1 while stopped.
    Q_INVOKABLE int remainingTime() const;
    // The first time of the grid origin + k * interval (k >= 1) that lies after `now`.
    static qint64 nextShot(qint64 origin, int interval, qint64 now);
    // Seam for tests: the clock the grid is laid and read by; nullptr restores the steady clock.
    static void setClock(Clock clock);

signals:
    void intervalChanged();
    void runningChanged();
    void triggeredOnStartChanged();
    void triggered();

private:
    void start();
    void shoot();
    void wait();

    QTimer m_timer;
    int m_interval = 1000;
    bool m_running = false;
    bool m_triggeredOnStart = false;
    qint64 m_origin = 0;
    qint64 m_due = 0;
    quint64 m_runs = 0; // counts starts, so a shot's handler that restarts the timer is noticed
};
