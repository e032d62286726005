#include "capture/canon/qcanoncamwindow.h"

#include "capture/canon/canoneventrelay.h"
#include "capture/canon/qcameraliveviewthread.h"
#include "capture/canon/qcanoncamcapturewnd.h"
#include "capture/canon/qcanoncamevent.h"
#include "shell/ek.h"
#include "platform/threadsanitizer.h"
#include "shell/webcamglobal.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QPointF>

#include <memory>
#include <utility>

int QCanonCamWindow::s_camindex = 0;
// Shared by all items: 0 lets endSession() ask the worker to stop, anything higher makes it clean
// up without waiting for finished().
int QCanonCamWindow::s_stopRequests = 0;
bool QCanonCamWindow::s_startThreads = true;
// Threads that were let go and have not ended yet; while it is above zero, connects() queues
// instead of starting.
int QCanonCamWindow::s_endingSessions = 0;
// Guarded pointers, because an item can be destroyed while it waits.
QList<QPointer<QCanonCamWindow>> QCanonCamWindow::s_waitingItems;

namespace {

// Posted by the item to itself.
constexpr int zoomNeedsChangeEvent = 1128;

} // namespace

QCanonCamWindow::QCanonCamWindow(QQuickItem *parent)
    : QQuickItem(parent)
    , m_defaultGlobal(std::make_unique<WebcamGlobal>())
{
    m_global = m_defaultGlobal.get();
    connect(m_defaultGlobal.get(), &WebcamGlobal::cameraSettingsJustLoaded, this,
            &QCanonCamWindow::loadCameraSettings, Qt::UniqueConnection);
    m_display = new QCanonCamCaptureWnd(this);
}

QCanonCamWindow::~QCanonCamWindow()
{
    // The QML may destroy the item during a session: the worker is stopped here, and whatever
    // it still posts goes to relays that no longer lead here.
    releaseThread(stopWaitMs);
    // disconnectsContinued() does not run here. A count left at 1 would send another item's first
    // disconnect straight to the cleanup.
    s_stopRequests = 0;
}

void QCanonCamWindow::setStartSessionThreads(bool start)
{
    // With false, startSession() still sets up the thread and relays but never runs the thread, so
    // no finished() follows.
    s_startThreads = start;
}

bool QCanonCamWindow::isLive() const
{
    return m_thread && m_thread->liveViewRunning;
}

QString QCanonCamWindow::settingText(const QString &key) const
{
    return m_cameraSettings.value(key).toString();
}

QString QCanonCamWindow::imageQualityCurrent() const
{
    const auto it = m_cameraSettings.constFind(QStringLiteral("ImgType"));
    return it == m_cameraSettings.cend() ? QStringLiteral("JPEG") : it.value().toString();
}

void QCanonCamWindow::setCameraSetting(const QString &key, const QVariant &value)
{
    // An empty string never overwrites a stored value. The resets in disconnectsContinued()
    // therefore leave the last Tv, Av and so on in the map, and only their change signals take
    // effect.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return;
    m_cameraSettings.insert(key, value);
    emit cameraSettingsChanged();
    if (auto *global = qobject_cast<WebcamGlobal *>(m_global.data()))
        global->setCameraSettings(m_cameraSettings);
}

// ---- Sessions

void QCanonCamWindow::connects(bool getListOnly)
{
    // A running session refuses a second one. The exception is a list-only session, which
    // remembers a request for a full one.
    if (m_thread) {
        if (m_listOnlySession && !getListOnly) {
            // The camera list is being read: the session starts once that has ended.
            m_connectAfterList = true;
            qDebug() << "Connects once the camera list is read";
            return;
        }
        qDebug() << "Cannot start - thread is already running";
        return;
    }
    if (m_sessionWaiting) {
        // Requests made while waiting merge: list-only survives only if both want it, so true
        // followed by false gives a full session.
        m_waitingListOnly = m_waitingListOnly && getListOnly;
        qDebug() << "Cannot start - the previous session is still ending";
        return;
    }
    emit message(Ek::Info, getListOnly ? tr("Looking for connected cameras") : tr("Connecting..."));
    if (s_endingSessions > 0) {
        // The camera still serves a session that was let go; this one starts when it has ended.
        emit message(Ek::Warning, tr("The camera is still busy with the previous session. It connects when it is free"));
        m_sessionWaiting = true;
        m_waitingListOnly = getListOnly;
        s_waitingItems.append(this);
        setBusy(true);
        return;
    }
    startSession(getListOnly);
}

void QCanonCamWindow::sessionEnded()
{
    // With two sessions let go, the first end brings the count to 1 and returns; the second brings
    // it to 0 and starts the waiting items.
    if (--s_endingSessions > 0)
        return;
    // The list is emptied before the loop, so an item that queues up during it lands in the new
    // list and does not disturb the iteration.
    const QList<QPointer<QCanonCamWindow>> waiting = std::exchange(s_waitingItems, {});
    for (const QPointer<QCanonCamWindow> &item : waiting) {
        // Null means the item is gone; a cleared flag means a disconnect cancelled the wait.
        if (!item || !item->m_sessionWaiting)
            continue;
        item->m_sessionWaiting = false;
        item->startSession(item->m_waitingListOnly);
    }
}

void QCanonCamWindow::getDevices()
{
    connects(true);
}

void QCanonCamWindow::startSession(bool getListOnly)
{
    setBusy(true);
    // Each session gets its own pair of relays. Detaching them later cuts off the old worker
    // without touching the events of the next session.
    m_windowRelay = new CanonEventRelay(this);
    m_displayRelay = new CanonEventRelay(m_display);
    auto *thread = new QCameraLiveViewThread(m_windowRelay);
    thread->camindex = s_camindex;
    thread->setDisplay(m_displayRelay, getListOnly);
    m_thread = thread;
    m_listOnlySession = getListOnly;
    // Connected before the start, so that a session that ends at once is not missed; a late
    // finished() of an earlier session must not end this one.
    connect(thread, &QThread::finished, this, [this, thread] {
        if (m_thread == thread)
            disconnectsContinued();
    });
    // For ThreadSanitizer: the worker's last touch of its object lies before this point.
    connect(thread, &QThread::finished, thread, [thread] { tsanRelease(thread); }, Qt::DirectConnection);
    if (s_startThreads)
        thread->start(QThread::HighestPriority);
}

void QCanonCamWindow::disconnects()
{
    // An explicit disconnect also cancels the connect that was waiting for the camera list.
    m_connectAfterList = false;
    endSession();
}

void QCanonCamWindow::endSession()
{
    m_currentStorage.clear();
    emit currentStorageChanged();
    m_firmWareVer.clear();
    emit firmWareVerChanged();
    // The first call only asks: it returns at once, and the cleanup follows from finished(). With
    // no thread, or a stop already asked for, the cleanup runs directly.
    if (m_thread && s_stopRequests == 0) {
        m_thread->stop();
        ++s_stopRequests;
    } else {
        disconnectsContinued();
    }
}

void QCanonCamWindow::releaseThread(int waitMs)
{
    // The members are emptied first, so nothing called from here on can reach the old session.
    // startSession() sets all three together, so a null thread means there are no relays either.
    QCameraLiveViewThread *thread = std::exchange(m_thread, nullptr);
    CanonEventRelay *windowRelay = std::exchange(m_windowRelay, nullptr);
    CanonEventRelay *displayRelay = std::exchange(m_displayRelay, nullptr);
    if (!thread)
        return;
    disconnect(thread, nullptr, this, nullptr);
    windowRelay->detach();
    displayRelay->detach();
    // isRunning() is already false while the thread is still emitting finished(): only wait()
    // tells that it is done with its object.
    thread->stop();
    // Returns as soon as the thread ends, after waitMs at the latest; a thread that was never
    // started counts as ended.
    const bool ended = thread->wait(QDeadlineTimer(waitMs));
    if (ended)
        tsanAcquire(thread);
    // Deferred: this may run inside an event that one of the relays is handing on.
    if (ended) {
        thread->deleteLater();
        windowRelay->deleteLater();
        displayRelay->deleteLater();
        return;
    }
    qDebug() << "Camera thread did not stop in time; it is left to end by itself";
    for (QObject *object : {static_cast<QObject *>(windowRelay), static_cast<QObject *>(displayRelay)})
        connect(thread, &QThread::finished, object, &QObject::deleteLater);
    letGo(thread);
}

void QCanonCamWindow::letGo(QCameraLiveViewThread *thread)
{
    // Counted until it ends, wherever the end is seen first: its finished() (queued to the GUI
    // thread) or the check right after connecting to it.
    ++s_endingSessions;
    // finished() and the check at the end can both call the lambda; the shared flag lets only the
    // first one lower the count.
    auto counted = std::make_shared<bool>(false);
    auto ended = [thread, counted] {
        if (*counted)
            return;
        *counted = true;
        // finished() is emitted before the thread has fully ended, so the object may be deleted
        // only after this wait.
        thread->wait();
        tsanAcquire(thread);
        thread->deleteLater();
        sessionEnded();
    };
    // The application is the context because this item may be destroyed before the thread ends.
    connect(thread, &QThread::finished, QCoreApplication::instance(), ended, Qt::QueuedConnection);
    // For ThreadSanitizer: the emission of finished() touches the thread object up to here.
    connect(thread, &QThread::finished, thread, [thread] { tsanRelease(thread); }, Qt::DirectConnection);
    // The thread may have ended before the connection was made, and its finished() would then
    // never arrive.
    if (thread->isFinished())
        ended();
}

void QCanonCamWindow::disconnectsContinued()
{
    // Events handled inside the frame-rate handler's processEvents may bring this back.
    if (m_continuing)
        return;
    m_continuing = true;
    // Finished, or a second disconnect that gives up on a session that does not stop.
    releaseThread(letGoWaitMs);
    if (m_sessionWaiting) {
        m_sessionWaiting = false;
        s_waitingItems.removeAll(this);
    }
    // The next session's camera brings its own lists; the stored values wait for them.
    m_pendingSettings.clear();
    const std::pair<QVariantMap *, void (QCanonCamWindow::*)()> lists[] = {
        {&m_tvList, &QCanonCamWindow::tvListChanged},       {&m_avList, &QCanonCamWindow::avListChanged},
        {&m_isoList, &QCanonCamWindow::isoListChanged},     {&m_wbList, &QCanonCamWindow::wbListChanged},
        {&m_expoCompList, &QCanonCamWindow::expoCompListChanged},
        {&m_aemModeList, &QCanonCamWindow::aemModeListChanged}};
    for (const auto &[list, changed] : lists) {
        if (list->isEmpty())
            continue;
        list->clear();
        emit(this->*changed)();
    }

    setCameraSetting(QStringLiteral("Tv"), QString());
    emit tvListCurrentNameChanged();
    m_wbIndex = -1;
    setCameraSetting(QStringLiteral("WB"), QString());
    emit wbListCurrentNameChanged();
    setCameraSetting(QStringLiteral("ExpoComp"), QString());
    emit expoCompListCurrentNameChanged();
    setCameraSetting(QStringLiteral("Av"), QString());
    emit avListCurrentChanged();
    setCameraSetting(QStringLiteral("ISO"), QString());
    emit isoListCurrentChanged();
    if (!m_cameraName.isEmpty()) {
        m_cameraName.clear();
        emit cameraNameChanged();
    }
    setDofEnabled(false);
    setManualFocusEnabled(false);
    m_zoomEnabled = false;
    emit zoomEnabledChanged();
    if (m_zoomed) {
        m_zoomed = false;
        emit zoomedChanged();
    }
    // The next session starts unzoomed until its camera reports otherwise.
    if (m_zoomFactor != 1) {
        m_zoomFactor = 1;
        emit zoomFactorChanged();
    }
    setBusy(false);
    m_fps = 0;
    emit fpsChanged();
    if (m_batteryLevel != 0) {
        m_batteryLevel = 0;
        emit batteryLevelChanged();
    }
    setCameraSetting(QStringLiteral("ImgType"), QString());
    emit imageCurrentNameChanged();
    // A capture's progress that a session let go of could not end itself.
    if (m_progressTotal != 0 || m_progressCurrent != 0 || !m_progressAction.isEmpty()) {
        m_progressAction.clear();
        emit progressActionChanged();
        m_progressCurrent = 0;
        emit progressCurrentChanged();
        m_progressTotal = 0;
        emit progressTotalChanged();
    }
    m_connected = false;
    emit connectedChanged();
    s_stopRequests = 0;
    m_continuing = false;
    if (std::exchange(m_connectAfterList, false))
        connects(false);
}

void QCanonCamWindow::setBusy(bool on)
{
    if (m_busy == on)
        return;
    m_busy = on;
    emit busyChanged();
}

void QCanonCamWindow::setCameraNameFromThread()
{
    const QString name = m_thread->publishedState().productName;
    if (name == m_cameraName)
        return;
    m_cameraName = name;
    emit cameraNameChanged();
}

void QCanonCamWindow::updateLiveViewGeometry()
{
    // A copy, so the sizes tested below are the ones divided. The caller must have a session.
    const QCameraLiveViewThread::PublishedState state = m_thread->publishedState();
    m_coordSystemWidth = state.coordSystemWidth;
    m_coordSystemHeight = state.coordSystemHeight;
    emit coordSystemChanged();
    const int cw = state.coordSystemWidth;
    const int ch = state.coordSystemHeight;
    const int iw = state.evfImageWidth;
    const int ih = state.evfImageHeight;
    if (cw > 0 && ch > 0 && iw > 0 && ih > 0) {
        // A coordinate system 5760 units wide, shown 960 pixels wide, gives 6. An empty size would
        // mean a division by zero, so the former scale is then kept.
        m_coordScaleX = qreal(cw) / iw;
        m_coordScaleY = qreal(ch) / ih;
        m_display->setCoordScale(m_coordScaleX, m_coordScaleY);
        return;
    }
    if (cw <= 0 || ch <= 0)
        qDebug().noquote() << QStringLiteral("m_coordSystemSize is empty: %1x%2").arg(qreal(cw)).arg(qreal(ch));
    if (iw <= 0 || ih <= 0)
        qDebug().noquote() << QStringLiteral("lvSize is empty: %1x%2").arg(qreal(iw)).arg(qreal(ih));
}

void QCanonCamWindow::getCamerasConnectedCount()
{
    if (!isLive())
        return;
    const int count = int(m_thread->cameraCount.load());
    if (count == m_camcount)
        return;
    m_camcount = count;
    emit camcountChanged();
}

void QCanonCamWindow::requestModes()
{
    if (!m_thread) {
        qDebug() << "requestModes: Camera is not connected";
        return;
    }
    if (!m_thread->liveViewRunning) {
        qDebug() << "LiveView was uninitialized";
        return;
    }
    m_thread->requestAeModeList();
    m_thread->requestAfMode();
    m_thread->requestTvList();
    m_thread->requestTv();
    m_thread->requestEvfOutputDevice();
    m_thread->requestAvList();
    m_thread->requestAv();
    m_thread->requestIsoList();
    m_thread->requestIso();
    m_thread->requestWbList();
    m_thread->requestWhiteBalance();
    m_thread->requestImageQuality();
    m_thread->requestBatteryLevel();
    m_thread->requestExpoCompList();
    m_thread->requestExpoComp();
}

// ---- Exposure values

void QCanonCamWindow::selectFromList(const QVariantMap &list, const QString &key, const QString &text,
                                     const char *name, void (QCanonCamWindow::*notify)(),
                                     void (QCameraLiveViewThread::*command)(int))
{
    if (text.isEmpty()) {
        qDebug().noquote() << QStringLiteral("%1Selected: received an empty string").arg(QString::fromLatin1(name).toLower());
        return;
    }
    // The list maps a setting's text to the number sent to the camera; a text the current list
    // does not hold is ignored.
    const auto it = list.constFind(text);
    if (it == list.cend())
        return;
    bool ok = false;
    const int index = it.value().toInt(&ok);
    if (!ok) {
        qDebug().noquote() << QStringLiteral("Failed to get %1 value from m_%2List")
                                  .arg(QString::fromLatin1(name), QString::fromLatin1(name).toLower());
        return;
    }
    if (!isLive())
        return;
    // A null command means the aperture, whose request also carries the m_dofEnabled flag and so
    // does not fit the one-number signature. If the list holds 48 for 5.6 and the flag is off,
    // requestSetAv(48, 0) goes out.
    if (command) {
        (m_thread->*command)(index);
    } else {
        m_thread->requestSetAv(index, m_dofEnabled ? 1 : 0);
    }
    // Stored only after the request went out, so a refused choice leaves the settings as they
    // were.
    setCameraSetting(key, text);
    emit(this->*notify)();
}

void QCanonCamWindow::tvSelected(const QString &strtv)
{
    selectFromList(m_tvList, QStringLiteral("Tv"), strtv, "TV", &QCanonCamWindow::tvListCurrentNameChanged,
                   &QCameraLiveViewThread::requestSetTv);
}

void QCanonCamWindow::avSelected(const QString &strav)
{
    selectFromList(m_avList, QStringLiteral("Av"), strav, "AV", &QCanonCamWindow::avListCurrentChanged, nullptr);
}

void QCanonCamWindow::isoSelected(const QString &_iso)
{
    selectFromList(m_isoList, QStringLiteral("ISO"), _iso, "ISO", &QCanonCamWindow::isoListCurrentChanged,
                   &QCameraLiveViewThread::requestSetIso);
}

void QCanonCamWindow::wbSelected(const QString &strwb, int wb_temp)
{
    if (strwb.isEmpty()) {
        qDebug() << "wbSelected: received an empty string";
        return;
    }
    const auto it = m_wbList.constFind(strwb);
    if (it == m_wbList.cend())
        return;
    bool ok = false;
    const int index = it.value().toInt(&ok);
    if (!ok)
        return;
    emit wbListCurrentNameChanged();
    if (strwb == QLatin1String("ColorTemp")) {
        qDebug() << "--> Color Temp!!!";
        // Out-of-range values fall back to 2800, not to the nearest limit: 5200 stays, 12000
        // becomes 2800.
        m_wbTempValue = wb_temp >= 2800 && wb_temp <= 10000 ? wb_temp : 2800;
        setCameraSetting(QStringLiteral("WBtemp"), m_wbTempValue);
        emit wbTempValueChanged();
        m_wbTempValueEnabled = true;
    } else {
        m_wbTempValueEnabled = false;
    }
    emit wbTempValueEnabledChanged();
    if (!isLive())
        return;
    // The temperature goes along with every choice; for one other than ColorTemp it is the last
    // one kept.
    m_thread->requestSetWhiteBalance(index, m_wbTempValue);
    m_wbIndex = index;
    setCameraSetting(QStringLiteral("WB"), strwb);
    emit wbListCurrentNameChanged();
}

void QCanonCamWindow::aeSelected(const QString &straem)
{
    Q_UNUSED(straem)
}

void QCanonCamWindow::calcHistogramData()
{
}

void QCanonCamWindow::loadCameraSettings()
{
    auto *global = qobject_cast<WebcamGlobal *>(m_global.data());
    if (!global)
        return;
    m_cameraSettings = global->cameraSettings();
    // All values are read before the first is applied, because applying one writes to
    // m_cameraSettings and to the shared object.
    const QString av = settingText(QStringLiteral("Av"));
    const QString tv = settingText(QStringLiteral("Tv"));
    const QString wb = settingText(QStringLiteral("WB"));
    const QString iso = settingText(QStringLiteral("ISO"));
    // The stored colour temperature goes back to the camera instead of the default.
    bool hasTemperature = false;
    const int temperature = m_cameraSettings.value(QStringLiteral("WBtemp")).toInt(&hasTemperature);
    // On the first connection the camera's lists are still on their way: what cannot be applied
    // now is applied when its list arrives, and the camera's own value does not replace it.
    m_pendingSettings.clear();
    // A value is kept if there is no live view or its list lacks it; the selectors below send
    // nothing in those same cases.
    keepIfNotApplied(m_avList, QStringLiteral("Av"), av);
    keepIfNotApplied(m_tvList, QStringLiteral("Tv"), tv);
    keepIfNotApplied(m_wbList, QStringLiteral("WB"), wb);
    keepIfNotApplied(m_isoList, QStringLiteral("ISO"), iso);
    if (!av.isEmpty())
        avSelected(av);
    if (!tv.isEmpty())
        tvSelected(tv);
    if (!wb.isEmpty())
        wbSelected(wb, hasTemperature ? temperature : 2800);
    if (!iso.isEmpty())
        isoSelected(iso);
}

void QCanonCamWindow::keepIfNotApplied(const QVariantMap &list, const QString &key, const QString &text)
{
    if (!text.isEmpty() && (!isLive() || !list.contains(text)))
        m_pendingSettings.insert(key, text);
}

void QCanonCamWindow::applyPendingSetting(const QString &key)
{
    const auto it = m_pendingSettings.constFind(key);
    if (it == m_pendingSettings.cend() || !isLive())
        return;
    const QString text = it.value().toString();
    const QVariantMap *list = key == QLatin1String("Av")   ? &m_avList
                              : key == QLatin1String("Tv") ? &m_tvList
                              : key == QLatin1String("WB") ? &m_wbList
                                                           : &m_isoList;
    // An empty list is no answer yet (the camera's mode offers no choice); a list without the
    // value says the camera cannot take it.
    if (list->isEmpty())
        return;
    // Removed before it is applied or dropped, so a later list does not bring the old value back
    // over a newer choice.
    m_pendingSettings.remove(key);
    if (!list->contains(text))
        return;
    if (key == QLatin1String("Av")) {
        avSelected(text);
    } else if (key == QLatin1String("Tv")) {
        tvSelected(text);
    } else if (key == QLatin1String("ISO")) {
        isoSelected(text);
    } else {
        bool hasTemperature = false;
        const int temperature = m_cameraSettings.value(QStringLiteral("WBtemp")).toInt(&hasTemperature);
        wbSelected(text, hasTemperature ? temperature : 2800);
    }
}

void QCanonCamWindow::printMessage(int err, const QString &text)
{
    Q_UNUSED(err)
    qDebug().noquote() << text;
}

// ---- Focus, zoom, capture

void QCanonCamWindow::queueFocus(int direction, int step)
{
    if (isLive())
        m_thread->requestDriveLens(direction, step);
}

// The first number is the direction, 0 for near and 1 for far; the second is the step size from 1
// to 3.
void QCanonCamWindow::focusNear3() { queueFocus(0, 3); }
void QCanonCamWindow::focusNear2() { queueFocus(0, 2); }
void QCanonCamWindow::focusNear1() { queueFocus(0, 1); }
void QCanonCamWindow::focusFar1() { queueFocus(1, 1); }
void QCanonCamWindow::focusFar2() { queueFocus(1, 2); }
void QCanonCamWindow::focusFar3() { queueFocus(1, 3); }

void QCanonCamWindow::zoom(int zooFactor)
{
    // Only 1, 5 and 10 are accepted, so 3 becomes 1. From x5, asking for x10 also gives 1, and the
    // view must be zoomed again from there.
    int factor = zooFactor == 1 || zooFactor == 5 || zooFactor == 10 ? zooFactor : 1;
    if (!m_zoomEnabled || m_zoomed)
        factor = 1; // a zoomed view always returns to 1
    m_zoomFactor = factor;
    QCanonCamEvent::post(this, zoomNeedsChangeEvent, 0);
    emit zoomFactorChanged();
    // Zoomed means a factor other than 1, also when "x1" is asked for from the unzoomed view.
    const bool zoomedNow = factor != 1;
    if (zoomedNow != m_zoomed) {
        m_zoomed = zoomedNow;
        emit zoomedChanged();
    }
}

void QCanonCamWindow::setZoomRectPos(qreal px, qreal py)
{
    // Live-view pixels become camera units: with a scale of 6, the point 100, 50 is sent as 600,
    // 300.
    QCanonCamEvent::post(this, CAMEVENT_ZOOMPOS_NEEDCHANGE, QPointF(px * m_coordScaleX, py * m_coordScaleY));
}

void QCanonCamWindow::captureFrame(const QString &frameExt, const QString &fullPath, const QString &tumbPath,
                                   int frameWidth, int frameHeight, bool crop, bool grayscale, bool rotate)
{
    if (!isLive()) {
        // The QML waits for one of the two endings of a capture.
        emit frameSaveError();
        return;
    }
    m_thread->requestCapture(frameExt, fullPath, tumbPath, frameWidth, frameHeight, crop, grayscale, rotate);
}

// ---- Accessors

void QCanonCamWindow::setManualFocusEnabled(bool on)
{
    m_manualFocusEnabled = on;
    setCameraSetting(QStringLiteral("AFMode"), on ? 1 : 0);
    emit manualFocusEnabledChanged();
}

void QCanonCamWindow::setDofEnabled(bool on)
{
    if (on == m_dofEnabled)
        return;
    m_dofEnabled = on;
    emit dofEnabledChanged();
    // The flag reaches the camera only as part of the aperture request, so the current aperture is
    // sent again. m_dofEnabled must already hold the new value.
    const QString av = avListCurrent();
    if (!av.isEmpty())
        avSelected(av);
}

void QCanonCamWindow::setZoomRectPosX(qreal x)
{
    m_zoomRectPosX = x;
    emit zoomRectPosXChanged();
}

void QCanonCamWindow::setZoomRectPosY(qreal y)
{
    m_zoomRectPosY = y;
    emit zoomRectPosYChanged();
}

void QCanonCamWindow::setFocusFrameOn(bool on)
{
    m_focusFrameOn = on;
    emit focusFrameOnChanged();
}

void QCanonCamWindow::setCamindex(int index)
{
    // Shared by all items and read when a session is created; the running thread is told below as
    // well.
    s_camindex = index;
    emit camIndexChanged();
    qDebug().noquote() << QStringLiteral("current cam index: \"%1\"").arg(index);
    if (m_thread)
        m_thread->camindex = index;
}

void QCanonCamWindow::setGlobal(QObject *global)
{
    if (global == m_global)
        return;
    if (m_global)
        disconnect(m_global, nullptr, this, nullptr);
    m_global = global;
    emit globalChanged();
    // An object of another type is kept as the property but takes no part in loading or saving
    // settings.
    if (auto *shared = qobject_cast<WebcamGlobal *>(global))
        connect(shared, &WebcamGlobal::cameraSettingsJustLoaded, this, &QCanonCamWindow::loadCameraSettings,
                Qt::UniqueConnection);
}

void QCanonCamWindow::setPowerFactor(int ms)
{
    if (!isLive())
        return;
    m_thread->requestSetTimerInterval(ms);
    m_powerFactor = ms;
    emit powerFactorChanged();
}

// ---- Live-only switches

void QCanonCamWindow::setRotate(bool on) { applySwitch(SwitchRotate, on, true); }
void QCanonCamWindow::setPaused(bool on) { applySwitch(SwitchPaused, on, true); }
void QCanonCamWindow::setRenderSmooth(bool on) { applySwitch(SwitchSmooth, on, true); }
void QCanonCamWindow::setHistogramOn(bool on) { applySwitch(SwitchHistogram, on, true); }
void QCanonCamWindow::setGrayscale(bool on) { applySwitch(SwitchGray, on, true); }
void QCanonCamWindow::setPhotoSaveTIFF(bool on) { applySwitch(SwitchTiff, on, true); }

// The one place where a switch changes. A write from QML is remembered and takes effect only in
// live view; for a new session fromWrite is false, and a thread is all it needs. The result tells
// whether the switch was passed on.
bool QCanonCamWindow::applySwitch(LiveSwitch which, bool on, bool fromWrite)
{
    if (fromWrite) {
        // Kept for the next live session when this one refuses it.
        m_requested[which] = on;
        // For example, setGrayscale(true) before the connection leaves the property false, but
        // m_requested brings it back in applyRequestedSwitches().
        if (!isLive() || (which == SwitchGray && !m_connected))
            return false;
    } else if (!m_thread) {
        return false;
    }
    bool *value = nullptr;
    void (QCanonCamWindow::*notify)() = nullptr;
    switch (which) {
    case SwitchRotate:
        value = &m_rotate;
        notify = &QCanonCamWindow::rotateChanged;
        m_thread->setRotate(on);
        break;
    case SwitchPaused:
        value = &m_paused;
        notify = &QCanonCamWindow::pausedChanged;
        m_thread->setPaused(on);
        break;
    case SwitchSmooth:
        value = &m_renderSmooth;
        notify = &QCanonCamWindow::renderSmoothChanged;
        m_thread->setRenderSmooth(on);
        break;
    case SwitchHistogram:
        value = &m_histogramOn;
        notify = &QCanonCamWindow::histogramOnChanged;
        m_thread->setHistogramOn(on);
        break;
    case SwitchGray:
        value = &m_grayscale;
        notify = &QCanonCamWindow::grayscaleChanged;
        m_thread->setGrayscale(on);
        break;
    case SwitchTiff:
        value = &m_photoSaveTIFF;
        notify = &QCanonCamWindow::photoSaveTIFFChanged;
        m_thread->setPhotoSaveTIFF(on);
        break;
    // Not a switch but their number; returning here keeps the null pointers from being used.
    case SwitchCount:
        return false;
    }
    // A write during live view signals every time; a switch carried into a new session only
    // when it changes the property.
    const bool changed = *value != on;
    *value = on;
    if (fromWrite || changed)
        emit(this->*notify)();
    return true;
}

// Relies on the switches being numbered from 0 without gaps. A new one goes before SwitchCount and
// needs a case in applySwitch(), or the null pointers there are used.
void QCanonCamWindow::applyRequestedSwitches()
{
    // A new session's thread and the display learn every switch; the properties take the last
    // values the QML asked for.
    for (int i = 0; i < SwitchCount; ++i)
        applySwitch(LiveSwitch(i), m_requested[i], false);
}
