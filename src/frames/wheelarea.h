#pragma once

#include <QQuickItem>

// Reports mouse-wheel turns over the item, along the dominant axis of each event
// (delta in the event's units, usually 120 per notch).
class WheelArea : public QQuickItem
{
    Q_OBJECT

public:
    explicit WheelArea(QQuickItem *parent = nullptr);

signals:
    void verticalWheel(int delta);
    void horizontalWheel(int delta);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
