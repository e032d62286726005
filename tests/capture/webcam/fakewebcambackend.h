#pragma once

#include "capture/webcam/webcambackend.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>

#include <condition_variable>
#include <memory>
#include <mutex>

// A scripted capture device shared by a test and the backends the item makes of it.
// Frames are drawn by `draw` (a solid `color` by default) at `size`, which set(3/4) changes, and
// handed out as a view into a wider buffer, so their rows are padded as a real device's may be.
struct FakeCamera
{
    // Standard primitives, so that ThreadSanitizer sees the hand-overs.
    mutable std::mutex mutex;
    bool openOk = true;
    int failingReadsAfterOpen = 0; // reads that deliver nothing right after open
    int framesBeforeStop = -1; // after this many frames every read fails; -1 never
    int corruptFrameAt = -1; // this frame (counted from open, from 1) is 8-bit 4-channel
    QSize size{160, 120};
    QColor color = Qt::red;
    std::function<QImage(const QSize &)> draw;
    bool holdReads = false; // a read waits while this is set: a device that hangs
    std::condition_variable readsLetGo;

    int readsHeld = 0;
    bool releasedDuringRead = false; // the device was released while a read used it
    int opens = 0;
    int releases = 0;
    int reads = 0; // successful ones, over the whole test
    bool isOpen = false;
    int openedIndex = -1;
    QList<std::pair<int, double>> sets;

    int readCount() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return reads;
    }
    bool opened() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return isOpen;
    }
    QList<std::pair<int, double>> setsSoFar() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return sets;
    }
    int held() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return readsHeld;
    }
    void letReadsGo()
    {
        std::lock_guard<std::mutex> lock(mutex);
        holdReads = false;
        readsLetGo.notify_all();
    }
    template<typename F>
    void change(F &&f)
    {
        std::lock_guard<std::mutex> lock(mutex);
        f(*this);
    }
};

class FakeWebcamBackend : public WebcamBackend
{
public:
    explicit FakeWebcamBackend(std::shared_ptr<FakeCamera> camera)
        : m_camera(std::move(camera))
    {
    }

    bool open(int index) override
    {
        std::lock_guard<std::mutex> lock(m_camera->mutex);
        ++m_camera->opens;
        m_camera->openedIndex = index;
        m_camera->isOpen = m_camera->openOk;
        m_framesSinceOpen = 0;
        m_readsSinceOpen = 0;
        return m_camera->openOk;
    }

    bool read(cv::Mat &frame) override
    {
        std::unique_lock<std::mutex> lock(m_camera->mutex);
        FakeCamera &c = *m_camera;
        m_reading = true;
        while (c.holdReads) {
            ++c.readsHeld;
            c.readsLetGo.wait(lock);
            --c.readsHeld;
        }
        m_reading = false;
        ++m_readsSinceOpen;
        if (!c.isOpen || m_readsSinceOpen <= c.failingReadsAfterOpen
            || (c.framesBeforeStop >= 0 && m_framesSinceOpen >= c.framesBeforeStop)) {
            frame.release();
            return false;
        }
        ++m_framesSinceOpen;
        ++c.reads;
        if (m_framesSinceOpen == c.corruptFrameAt) {
            frame = cv::Mat(c.size.height(), c.size.width(), CV_8UC4, cv::Scalar(0, 0, 255, 255));
            return true;
        }
        QImage picture;
        if (c.draw) {
            picture = c.draw(c.size);
        } else {
            picture = QImage(c.size, QImage::Format_RGB32);
            picture.fill(c.color);
        }
        const QImage bgr = picture.convertToFormat(QImage::Format_RGB888).rgbSwapped();
        cv::Mat wide(bgr.height(), bgr.width() + 7, CV_8UC3, cv::Scalar(0, 255, 0));
        cv::Mat(bgr.height(), bgr.width(), CV_8UC3, const_cast<uchar *>(bgr.constBits()), bgr.bytesPerLine())
            .copyTo(wide(cv::Rect(0, 0, bgr.width(), bgr.height())));
        frame = wide(cv::Rect(0, 0, bgr.width(), bgr.height()));
        return true;
    }

    bool set(int propertyId, double value) override
    {
        std::lock_guard<std::mutex> lock(m_camera->mutex);
        m_camera->sets.append({propertyId, value});
        if (propertyId == 3)
            m_camera->size.setWidth(int(value));
        else if (propertyId == 4)
            m_camera->size.setHeight(int(value));
        return propertyId == 3 || propertyId == 4;
    }

    void release() override
    {
        std::lock_guard<std::mutex> lock(m_camera->mutex);
        if (m_reading)
            m_camera->releasedDuringRead = true;
        ++m_camera->releases;
        m_camera->isOpen = false;
    }

private:
    std::shared_ptr<FakeCamera> m_camera;
    int m_framesSinceOpen = 0;
    int m_readsSinceOpen = 0;
    bool m_reading = false; // under the camera's mutex
};
