/*
 * Shows live-view JPEG frames on the GUI thread, driven by posted events. A frame-ready event
 * copies the shared buffer under its mutex, decodes the copy outside the lock, adopts the
 * picture's size and asks for a repaint; the other events switch flags that the next paint reads.
 * The displayBusy flag is up while a frame is being handled. One JPEG reader and the last
 * landscape size are shared by all display items, which works only because they stay on one
 * thread.
 */
#include "capture/canon/qcanoncamcapturewnd.h"

#include "capture/canon/liveviewbuffer.h"
#include "capture/canon/qcanoncamevent.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>

#include <cstring>
#include <utility>

// Stays 0 x 0 until a landscape frame arrives, and showFrame() does not resize the items while it
// is.
QSize QCanonCamCaptureWnd::s_lastFrameSize(0, 0);

namespace {

// One decoder for every frame of the program run.
QImageReader &frameReader()
{
    static QImageReader reader;
    return reader;
}

} // namespace

QCanonCamCaptureWnd::QCanonCamCaptureWnd(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setClip(true);
    setFlag(ItemHasContents, true);
    setSize(QSizeF(360, 250));
    if (parent)
        parent->setSize(QSizeF(360, 250));
}

QCanonCamCaptureWnd::~QCanonCamCaptureWnd() = default;

void QCanonCamCaptureWnd::customEvent(QEvent *event)
{
    QCanonCamEvent::received(event);
    // A state change shows at once: a retained scene repaints only what asks for it.
    switch (int(event->type())) {
    case CAMEVENT_LV_FRAME_READY:
        showFrame();
        break;
    case CAMEVENT_LV_STARTED:
        m_hasImage = true;
        update();
        break;
    case CAMEVENT_LV_PAUSE:
        // Only the copying stops; the last picture stays on screen and can still be rotated or
        // turned grey.
        m_copyFrames = false;
        break;
    case CAMEVENT_LV_RESUME:
        m_copyFrames = true;
        break;
    case CAMEVENT_ROTATE_ON:
    case CAMEVENT_ROTATE_OFF:
        m_rotate = event->type() == QEvent::Type(CAMEVENT_ROTATE_ON);
        update();
        break;
    case CAMEVENT_SMOOTH_ON:
    case CAMEVENT_SMOOTH_OFF:
        m_smooth = event->type() == QEvent::Type(CAMEVENT_SMOOTH_ON);
        update();
        break;
    case CAMEVENT_GRAYSCALE_ON:
    case CAMEVENT_GRAYSCALE_OFF:
        m_gray = event->type() == QEvent::Type(CAMEVENT_GRAYSCALE_ON);
        // Converts the picture at hand, so the change shows even while paused.
        updateGrayCopy();
        update();
        break;
    case CAMEVENT_SHUTDOWN:
    case CAMEVENT_LV_STOPPED:
        m_gray = false;
        updateGrayCopy();
        m_hasImage = false;
        update();
        break;
    default:
        break;
    }
    event->accept();
}

void QCanonCamCaptureWnd::showFrame()
{
    if (!m_copyFrames)
        return;
    displayBusy.storeRelease(1);
    int length = -1;
    {
        // Held for the copy alone, so the writer of the buffer need not wait for the JPEG
        // decoding.
        QMutexLocker lock(&liveViewBufferMutex);
        if (liveViewBuffer && liveViewBufferLength > 0) {
            length = liveViewBufferLength;
            if (m_frameCopy.size() < length)
                m_frameCopy.resize(length);
            std::memcpy(m_frameCopy.data(), liveViewBuffer, size_t(length));
        }
    }
    if (length > 0 && decodeFrame(length)) {
        m_hasImage = true;
        int w = m_image.width();
        int h = m_image.height();
        // A 960 x 640 frame sets the size; a 640 x 960 or square one falls to the branch below and
        // keeps the last landscape size.
        if (w > 0 && h < w) {
            s_lastFrameSize = QSize(w, h);
        } else {
            // A frame that is not wider than tall never changes the size.
            w = s_lastFrameSize.width();
            h = s_lastFrameSize.height();
        }
        if (w > 0 && h > 0) {
            QQuickItem *parent = parentItem();
            if (width() != w) {
                setWidth(w);
                if (parent)
                    parent->setWidth(w);
            }
            if (height() != h) {
                setHeight(h);
                if (parent)
                    parent->setHeight(h);
            }
        }
        updateGrayCopy();
        update(QRect(0, 0, w, h));
    }
    displayBusy.storeRelease(0);
}

bool QCanonCamCaptureWnd::decodeFrame(int length)
{
    // Reads the copy in place; a frame that does not decode leaves the last picture alone.
    QBuffer buffer;
    buffer.setData(QByteArray::fromRawData(m_frameCopy.constData(), length));
    buffer.open(QIODevice::ReadOnly);
    QImageReader &reader = frameReader();
    reader.setDevice(&buffer);
    reader.setFormat("jpeg");
    const bool ok = reader.read(&m_decoded) && !m_decoded.isNull();
    // The reader outlives this call and the buffer does not, so it must let go of it before
    // returning.
    reader.setDevice(nullptr);
    if (!ok)
        return false;
    // The previous picture becomes the next decoding target, whose memory the reader can reuse
    // when size and format match.
    std::swap(m_image, m_decoded);
    return true;
}

void QCanonCamCaptureWnd::updateGrayCopy()
{
    if (m_gray && !m_image.isNull())
        m_grayImage = m_image.convertToFormat(QImage::Format_Grayscale8);
    else
        m_grayImage = QImage();
}

void QCanonCamCaptureWnd::paint(QPainter *painter)
{
    if (m_image.isNull() || !m_hasImage) {
        // Source mode writes the transparent pixels over the old ones; blending them in would
        // change nothing.
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->fillRect(QRect(0, 0, int(width()), int(height())), Qt::transparent);
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing, m_smooth);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, m_smooth);
    if (m_rotate) {
        const qreal cx = m_image.width() / 2.0;
        const qreal cy = m_image.height() / 2.0;
        painter->translate(cx, cy);
        painter->rotate(180);
        painter->translate(-cx, -cy);
    }
    painter->drawImage(0, 0, m_gray && !m_grayImage.isNull() ? m_grayImage : m_image);
}
