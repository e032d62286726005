/*
 * Passes custom events on synchronously: sendEvent returns only after the target has handled them,
 * and a cleared target drops them.
 */
#include "capture/canon/canoneventrelay.h"

#include "capture/canon/qcanoncamevent.h"

#include <QCoreApplication>

CanonEventRelay::CanonEventRelay(QObject *target)
    : m_target(target)
{
}

void CanonEventRelay::customEvent(QEvent *event)
{
    QCanonCamEvent::received(event);
    if (m_target)
        QCoreApplication::sendEvent(m_target, event);
    event->accept();
}
