#include "capture/canon/qcanoncamevent.h"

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
    QCoreApplication::postEvent(receiver, new QCanonCamEvent(code, payload),
                                high ? Qt::HighEventPriority : Qt::NormalEventPriority);
}
