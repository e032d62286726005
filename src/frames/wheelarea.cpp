/*
 * Reports each wheel event as one signal, for the axis that moved further.
 */
#include "frames/wheelarea.h"

#include <QWheelEvent>

#include <cstdlib>

WheelArea::WheelArea(QQuickItem *parent) : QQuickItem(parent) {}

void WheelArea::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // Equal amounts, such as 120 and 120, count as vertical.
    if (delta.x() != 0 && std::abs(delta.x()) > std::abs(delta.y())) {
        emit horizontalWheel(delta.x());
        event->accept();
    } else if (delta.y() != 0) {
        emit verticalWheel(delta.y());
        event->accept();
    } else {
        event->ignore();
    }
}
