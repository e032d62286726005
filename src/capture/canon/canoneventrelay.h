#pragma once

#include <QObject>
#include <QPointer>

// Stands between a camera session thread and one of the camera's GUI objects: the thread posts
// its events here and the relay hands them on while the target lives. A session thread that
// outlives its camera item keeps posting to the relay, which then drops everything. GUI thread.
class CanonEventRelay : public QObject
{
public:
    explicit CanonEventRelay(QObject *target);

    void detach() { m_target.clear(); }
    QObject *target() const { return m_target.data(); }

protected:
    void customEvent(QEvent *event) override;

private:
    QPointer<QObject> m_target;
};
