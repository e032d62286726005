#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program when the GUI thread stops answering or its memory runs away, as a user
// would end a frozen program: a heartbeat timer of the GUI thread beats while its event loop
// turns, and a thread of its own aborts the process, printing the step under way, when no beat
// came for `stallMs` or the resident memory grew by more than `growthLimitMb` since the start.
// Made and destroyed in the GUI thread.
class GuiWatchdog : public QObject
{
public:
    explicit GuiWatchdog(int stallMs = 10000, int growthLimitMb = 1500);
    ~GuiWatchdog() override;

    // What the test does now, for the message of an abort.
    void setStep(const QString &step);

    // The process's resident memory in MB.
    static qint64 residentMb();

private:
    void watch();

    QTimer m_heartbeat;
    const int m_stallMs;
    const qint64 m_limitMb;
    const qint64 m_startMb;
    std::atomic<qint64> m_lastBeat;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::string m_step;
    std::thread m_thread;
};
