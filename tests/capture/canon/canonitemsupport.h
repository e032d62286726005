#pragma once

// Shared fixture of the camera item tests: an item with a session thread that exists but does not
// run, whose queue and published state the test reads and sets, and helpers to hand the item
// events as the worker would.

#include "camerasupport.h"

#include "capture/canon/qcanoncamwindow.h"
#include "shell/webcamglobal.h"

#include <QSignalSpy>

// "code(value1,value2)" of every queued command, separated by spaces.
inline QString queued(QCameraLiveViewThread *thread)
{
    QStringList out;
    for (const CameraCommand &c : thread->queuedCommands())
        out.append(QStringLiteral("%1(%2,%3)").arg(c.code).arg(c.value1).arg(c.value2));
    return out.join(QLatin1Char(' '));
}

// Delivers an event the way the worker's posting would, and whatever the item posted to itself.
inline void deliver(QObject *item, int code, const QVariant &payload = QVariant())
{
    QCanonCamEvent event(code, payload);
    QCoreApplication::sendEvent(item, &event);
    QCoreApplication::sendPostedEvents(item, 0);
}

inline QString keys(const QVariantMap &map)
{
    return map.keys().join(QLatin1Char(','));
}

struct ItemFixture {
    WebcamGlobal global;
    std::unique_ptr<QCanonCamWindow> item = std::make_unique<QCanonCamWindow>();
    QCameraLiveViewThread *thread = nullptr;

    ItemFixture() { item->setGlobal(&global); }
    ~ItemFixture() { QCanonCamWindow::setStartSessionThreads(true); }

    // A session whose thread never runs: live view as the test says.
    void attach(bool live = true)
    {
        QCanonCamWindow::setStartSessionThreads(false);
        item->connects();
        thread = item->sessionThread();
        thread->liveViewRunning = live;
    }
    void publish(const QCameraLiveViewThread::PublishedState &state) { thread->setPublishedState(state); }
    // Live and connected, then the given value lists announced: the order the worker posts them.
    void goLive(const QCameraLiveViewThread::PublishedState &state = {})
    {
        attach(true);
        publish(state);
        deliver(item.get(), CAMEVENT_LV_STARTED);
        announceLists();
        clearQueue();
    }
    void announceLists()
    {
        for (int code : {CAMEVENT_AVLIST_CHANGED, CAMEVENT_TVLIST_CHANGED, CAMEVENT_WBLIST_CHANGED,
                         CAMEVENT_ISOLIST_CHANGED, CAMEVENT_AEMODELIST_CHANGED, CAMEVENT_EXPOCOM_LIST_CHANGED})
            deliver(item.get(), code);
    }
    // The thread does not run, so its queue only grows: newCommands() lists what came after this.
    void clearQueue() { baseline = int(thread->queuedCommands().size()); }
    QString newCommands()
    {
        const QList<CameraCommand> all = thread->queuedCommands();
        QStringList out;
        for (int i = baseline; i < all.size(); ++i)
            out.append(QStringLiteral("%1(%2,%3)").arg(all[i].code).arg(all[i].value1).arg(all[i].value2));
        return out.join(QLatin1Char(' '));
    }
    int baseline = 0;
};

// Rows of the value tables by text, for published lists.
inline QCameraLiveViewThread::PublishedState exposureState()
{
    QCameraLiveViewThread::PublishedState s;
    s.avList = {3, 4, 7, 9, 29};     // "1.2" twice, "1.8", "2", "11"
    s.tvList = {47, 60, 48, 40};     // "1/100", "1/1000", "1/125", "1/30"
    s.isoList = {4, 7, 10, 14};      // "100", "200", "400", "1000"
    s.wbList = {0, 1, 8};            // "Auto", "Daylight", "ColorTemp"
    s.expoCompList = {8, 12, 16};    // "+1", "0", "-1"
    s.aeModeList = {0, 1, 2, 3, 4};
    s.productName = QStringLiteral("Canon EOS 600D");
    s.coordSystemWidth = 4800;
    s.coordSystemHeight = 3200;
    s.evfImageWidth = 960;
    s.evfImageHeight = 800;
    return s;
}
