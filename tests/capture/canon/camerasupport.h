#pragma once

// Shared fixture of the camera worker tests: an event recorder standing in for the camera items,
// a catcher of debug lines from any thread, and a session on the simulated camera.

#include "capture/canon/liveviewbuffer.h"
#include "capture/canon/qcameraliveviewthread.h"
#include "capture/canon/qcanoncamevent.h"
#include "platform/edssim.h"
#include "platform/winshim.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <atomic>
#include <memory>

struct RecordedEvent {
    int code;
    QVariant payload;
};

class EventRecorder : public QObject
{
public:
    QList<RecordedEvent> events;

    QList<int> codes() const
    {
        QList<int> out;
        for (const RecordedEvent &e : events)
            out.append(e.code);
        return out;
    }
    // Codes in arrival order, only those in `filter`.
    QList<int> codesOf(const QList<int> &filter) const
    {
        QList<int> out;
        for (const RecordedEvent &e : events) {
            if (filter.contains(e.code))
                out.append(e.code);
        }
        return out;
    }
    int count(int code) const
    {
        int n = 0;
        for (const RecordedEvent &e : events)
            n += e.code == code;
        return n;
    }
    QVariantList payloads(int code) const
    {
        QVariantList out;
        for (const RecordedEvent &e : events) {
            if (e.code == code)
                out.append(e.payload);
        }
        return out;
    }
    QVariant last(int code) const
    {
        const QVariantList all = payloads(code);
        return all.isEmpty() ? QVariant() : all.last();
    }
    bool waitFor(int code, int n = 1, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return count(code) >= n; }, timeoutMs);
    }

protected:
    void customEvent(QEvent *event) override
    {
        const QCanonCamEvent *e = QCanonCamEvent::received(event);
        events.append({int(e->type()), e->payload});
    }
};

// Collects debug lines of every thread while it lives; a worker may log while it goes.
class MessageCatcher
{
public:
    MessageCatcher()
    {
        QMutexLocker lock(&guard());
        instance() = this;
        previous = qInstallMessageHandler(handler);
    }
    ~MessageCatcher()
    {
        QMutexLocker lock(&guard());
        qInstallMessageHandler(previous);
        instance() = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&guard());
        return QStringList(captured.cbegin(), captured.cend()); // not shared with the writers
    }
    bool contains(const QString &line) const { return lines().contains(line); }

private:
    static QMutex &guard()
    {
        static QMutex mutex;
        return mutex;
    }
    static MessageCatcher *&instance()
    {
        static MessageCatcher *current = nullptr;
        return current;
    }
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        QMutexLocker lock(&guard());
        MessageCatcher *self = instance();
        if (!self)
            return;
        self->captured.append(text);
        if (type != QtDebugMsg && self->previous)
            self->previous(type, context, text);
    }

    QStringList captured;
    QtMessageHandler previous = nullptr;
};

// A clock the test moves; tickCountMs reads it.
class FakeClock
{
public:
    explicit FakeClock(quint32 start = 1000)
        : now(start)
    {
        setTickCountSource([this] { return now.load(); });
    }
    ~FakeClock() { setTickCountSource({}); }
    void set(quint32 value) { now = value; }
    std::atomic<quint32> now;
};

// One worker session on the simulated camera; stopped and waited for when it goes.
class Session
{
public:
    EventRecorder window;
    EventRecorder display;
    std::unique_ptr<QCameraLiveViewThread> thread;

    explicit Session(bool withDisplay = true, bool listOnly = false, int camindex = 0)
        : thread(std::make_unique<QCameraLiveViewThread>(&window))
    {
        thread->setDisplay(withDisplay ? &display : nullptr, listOnly);
        thread->camindex = camindex;
    }
    ~Session() { finish(); }

    void start() { thread->start(QThread::HighestPriority); }
    bool startLive()
    {
        start();
        return window.waitFor(CAMEVENT_LV_STARTED);
    }
    // Stops the thread and reports whether it ended within the bound.
    bool finish(int timeoutMs = 5000)
    {
        if (!thread)
            return true;
        thread->stop();
        const bool ended = thread->wait(QDeadlineTimer(timeoutMs));
        QCoreApplication::sendPostedEvents();
        return ended;
    }
    bool ended(int timeoutMs = 5000) { return thread->wait(QDeadlineTimer(timeoutMs)); }
    // Lets `n` more live-view frames reach the display.
    bool frames(int n = 1, int timeoutMs = 5000)
    {
        const int target = display.count(CAMEVENT_LV_FRAME_READY) + n;
        return display.waitFor(CAMEVENT_LV_FRAME_READY, target, timeoutMs);
    }
    bool drained() { return thread->waitForQueueDrained(5000); }
};

inline QByteArray jpegOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

inline QImage filledImage(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Image-quality settings of the body: JPEG only, RAW only, RAW and JPEG of each shot.
inline constexpr qint32 qualityJpeg = 0x0010FF0F;
inline constexpr qint32 qualityRaw = 0x0064FF0F;
inline constexpr qint32 qualityRawJpeg = 0x00640013;

// The body looks at a still picture with a sensor of the picture's size, so that a shot at the
// default exposure is the picture itself, pixel for pixel.
inline void stillScene(const QImage &picture, qint32 quality = qualityJpeg)
{
    EdsSim::setScene(picture);
    EdsSim::setCoordinateSystem(picture.size());
    EdsSim::setProperty(0, kEdsPropID_ImageQuality, quality);
}
