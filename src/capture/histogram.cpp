/*
 * Draws a list of numbers as bars that grow from the bottom edge, with the last entry as the
 * scale. New data is taken and bars are painted just while running is set; stopping keeps the
 * stored list but leaves the next repaint empty.
 */
#include "capture/histogram.h"

#include <QPainter>

Histogram::Histogram(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setFlag(ItemHasContents, true);
    setClip(true);
}

void Histogram::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    update();
    emit runningChanged();
}

void Histogram::setBodyColor(const QColor &color)
{
    m_bodyColor = color;
}

void Histogram::setHistogramData(const QVariantList &data)
{
    if (!m_running)
        return;
    m_histogramData = data;
    update();
}

void Histogram::paint(QPainter *painter)
{
    if (!m_running || m_histogramData.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);

    bool ok = false;
    const double scale = m_histogramData.constLast().toDouble(&ok);
    // Written as a negation so that NaN is refused as well as zero, which would break the division
    // below.
    if (!ok || !(scale > 0))
        return;

    const qreal h = height();
    const qreal barWidth = width() / 256;
    const QBrush brush(m_bodyColor);
    for (int i = 0; i < m_histogramData.size() - 1; ++i) {
        const double value = m_histogramData.at(i).toDouble(&ok);
        if (!ok)
            continue;
        // With h 100, value 0.02 and scale 0.04 the bar is 50 high.
        const qreal barHeight = h * value / scale;
        painter->fillRect(QRectF(barWidth * i, h - barHeight, barWidth, barHeight), brush);
    }
}
