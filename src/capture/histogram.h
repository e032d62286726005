#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>

// Bar graph of one histogram channel. The list holds the 256 bin values followed by the largest
// of them, which is the drawing scale. Lives and paints in the GUI thread.
class Histogram : public QQuickPaintedItem
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(QColor bodyColor READ bodyColor WRITE setBodyColor)
    Q_PROPERTY(QVariantList histogramData READ histogramData WRITE setHistogramData)
    // clang-format on

public:
    explicit Histogram(QQuickItem *parent = nullptr);

    bool running() const { return m_running; }
    void setRunning(bool running);
    QColor bodyColor() const { return m_bodyColor; }
    // Takes effect with the next repaint.
    void setBodyColor(const QColor &color);
    QVariantList histogramData() const { return m_histogramData; }
    // Ignored while not running.
    void setHistogramData(const QVariantList &data);

    void paint(QPainter *painter) override;

signals:
    void runningChanged();

private:
    bool m_running = false;
    QColor m_bodyColor = QColor(QStringLiteral("#99ff5544"));
    QVariantList m_histogramData;
};
