#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSize>

// The Canon camera's live-view display, a child item of the camera item. The session thread
// tells it through posted QCanonCamEvents when a new JPEG lies in the global live-view buffer
// and how to draw. It copies the frame out of the buffer, decodes it, sizes itself and its
// parent to the picture and paints it. GUI thread only; paint() only draws.
class QCanonCamCaptureWnd : public QQuickPaintedItem
{
public:
    explicit QCanonCamCaptureWnd(QQuickItem *parent);
    ~QCanonCamCaptureWnd() override;

    void paint(QPainter *painter) override;

    // The last decoded live-view picture; null before the first one.
    const QImage &image() const { return m_image; }
    bool hasImage() const { return m_hasImage; }

    // Camera coordinate units per live-view pixel, horizontal and vertical, as the camera item
    // found them when live view started.
    void setCoordScale(qreal x, qreal y) { m_coordScale = QPointF(x, y); }
    QPointF coordScale() const { return m_coordScale; }

protected:
    void customEvent(QEvent *event) override;

private:
    void showFrame();
    bool decodeFrame(int length);
    void updateGrayCopy();

    QImage m_image;
    QImage m_decoded;   // the decoder's target; swapped with m_image after a good frame
    QImage m_grayImage; // grey copy of m_image while the grey display is on
    QByteArray m_frameCopy; // holds the largest frame seen; never shrinks
    bool m_hasImage = false;
    bool m_copyFrames = true;
    bool m_smooth = false;
    bool m_rotate = false;
    bool m_gray = false;
    QPointF m_coordScale{1.0, 1.0};

    // The size of the last frame that was wider than tall, for all display items.
    static QSize s_lastFrameSize;
};
