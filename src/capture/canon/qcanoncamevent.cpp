/*
 * Wraps a camera code and its payload in a Qt event and queues it for a receiver, pairing both
 * ends for ThreadSanitizer.
 */
#include "capture/canon/qcanoncamevent.h"

#include "platform/threadsanitizer.h"

#include <QCoreApplication>


QCanonCamEvent::QCanonCamEvent(int code, const QVariant &payload)
    : QEvent(QEvent::Type(code))
    , payload(payload)
{
}

QCanonCamEvent::~QCanonCamEvent() = default;

void QCanonCamEvent::post(QObject *receiver, int code, const QVariant &payload, bool high)
{
    if (!receiver)
        return;
    auto *event = new QCanonCamEvent(code, payload);
    // Must precede postEvent(): the receiver may handle the event at once.
    tsanRelease(event);
    QCoreApplication::postEvent(receiver, event, high ? Qt::HighEventPriority : Qt::NormalEventPriority);
}

const QCanonCamEvent *QCanonCamEvent::received(const QEvent *event)
{
    tsanAcquire(event);
    return static_cast<const QCanonCamEvent *>(event);
}
