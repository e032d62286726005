/*
 * Turns the events posted to the window into properties, signals and calls on m_thread.
 * customEvent() lets through only camera events of a session that still has its thread and passes
 * them to handleEvent(), whose switch does the work. List events fill maps from a row's text to
 * its index, and the current-value events look their text up in those maps, so a value that
 * arrives before its list is dropped. A change of AE mode can empty these maps again, after which
 * the values wait for new lists.
 */
#include "capture/canon/qcanoncamwindow.h"

#include "capture/canon/canonvaluetables.h"
#include "capture/canon/qcameraliveviewthread.h"
#include "capture/canon/qcanoncamevent.h"
#include "shell/ek.h"
#include "shell/webcamglobal.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointF>
#include <QRect>

using namespace CanonValueTables;

namespace {

// Compared with int(event->type()) in handleEvent() next to the CAMEVENT_ names. A number that
// equals one of those would be a duplicate case label and would not compile.
constexpr int batteryQualityEvent = 1118;
constexpr int busyOffEvent = 1127;
constexpr int zoomNeedsChangeEvent = 1128;
constexpr int currentStorageEvent = 1132;

} // namespace

void QCanonCamWindow::customEvent(QEvent *event)
{
    const auto *camEvent = dynamic_cast<const QCanonCamEvent *>(event);
    if (!camEvent) {
        QQuickItem::customEvent(event);
        return;
    }
    // Stands ahead of the thread check, so events that are then ignored as late pass through it
    // too.
    QCanonCamEvent::received(event);
    // Late events of a session that has been cleaned up are ignored.
    if (!m_thread)
        return;
    handleEvent(camEvent);
    setBusy(false);
    event->accept();
}

// Refills one value list, with a function of the value tables supplying the key for each row. The
// map sorts by text, so reading it back does not give the order in which the camera listed the
// rows.
void QCanonCamWindow::rebuildList(QVariantMap *list, const QVector<int> &indices, QString (*text)(int))
{
    // Rows with the same text collapse into one key holding the row that came last.
    list->clear();
    for (int index : indices)
        list->insert(text(index), index);
}

// Accepts a value reported by the camera as the current setting. Nothing is stored and nothing is
// signalled when the text is empty, is missing from the list or has a pending setting under the
// same key.
void QCanonCamWindow::takeCurrentValue(const QVariantMap &list, const QString &text, const QString &key,
                                       void (QCanonCamWindow::*notify)())
{
    // Found by the row's text: of two rows with one text the list holds only the later index.
    // A stored value still on its way to the camera is not replaced by the camera's own.
    if (text.isEmpty() || !list.contains(text) || m_pendingSettings.contains(key))
        return;
    // Stored before the signal, so that a handler reading the value back finds the new one.
    setCameraSetting(key, text);
    emit(this->*notify)();
}

// The payload's type depends on the event. Where ok is tested, a payload that cannot be converted
// leaves the old value in place; elsewhere it reads as 0, an empty text or an empty list.
void QCanonCamWindow::handleEvent(const QCanonCamEvent *event)
{
    const QVariant &payload = event->payload;
    bool ok = false;
    switch (int(event->type())) {
    // Session state
    case CAMEVENT_LV_STARTED:
    // Both events run the whole sequence, so the two signals below can come repeatedly in one
    // session, even when the values were already true.
    case CAMEVENT_COORDSYSTEM_SIZE:
        updateLiveViewGeometry();
        m_connected = true;
        emit connectedChanged();
        m_zoomEnabled = true;
        emit zoomEnabledChanged();
        applyRequestedSwitches();
        getCamerasConnectedCount();
        setCameraNameFromThread();
        // The cast gives null when m_global is unset or of another type, and the notice is then
        // skipped.
        if (auto *global = qobject_cast<WebcamGlobal *>(m_global.data()))
            global->emitCameraSettingsJustLoaded();
        break;
    case CAMEVENT_LV_NOTSTARTED:
        emit message(Ek::Info, tr("Failed to initialize LiveView. Probably your camera does not support this feature"));
        disconnects();
        break;
    case CAMEVENT_NOCAMERA:
        emit message(Ek::Error, noCameraText());
        disconnects();
        break;
    case CAMEVENT_SHUTDOWN:
        disconnects();
        emit message(Ek::Error, tr("No connection with camera"));
        break;
    case CAMEVENT_WILLSHUTDOWNSOON:
        m_thread->requestExtendShutDownTimer();
        break;
    case CAMEVENT_CAMLIST:
        m_camlist = payload.toList();
        // Said at once: a posted reminder would come after the session's end and be dropped.
        if (m_camlist.isEmpty())
            emit message(Ek::Error, noCameraText());
        emit camlistChanged();
        // A connect asked for meanwhile follows once this session has ended.
        endSession();
        break;

    // Current values: a row index of the value table
    case CAMEVENT_AV_CHANGED: {
        const int index = payload.toInt(&ok);
        // Without the test of ok, a payload that is no number would be looked up as row 0.
        if (ok && !m_avList.isEmpty())
            takeCurrentValue(m_avList, avText(index), QStringLiteral("Av"), &QCanonCamWindow::avListCurrentChanged);
        break;
    }
    case CAMEVENT_TV_CHANGED:
        if (!m_tvList.isEmpty())
            takeCurrentValue(m_tvList, tvText(payload.toInt()), QStringLiteral("Tv"),
                             &QCanonCamWindow::tvListCurrentNameChanged);
        break;
    case CAMEVENT_ISO_CHANGED: {
        const int index = payload.toInt(&ok);
        if (ok && !m_isoList.isEmpty())
            takeCurrentValue(m_isoList, isoText(index), QStringLiteral("ISO"), &QCanonCamWindow::isoListCurrentChanged);
        break;
    }
    case CAMEVENT_EXPOCOMP_CHANGED:
        if (!m_expoCompList.isEmpty())
            takeCurrentValue(m_expoCompList, expoCompText(payload.toInt()), QStringLiteral("ExpoComp"),
                             &QCanonCamWindow::expoCompListCurrentNameChanged);
        break;
    case CAMEVENT_WB_CHANGED: {
        const int index = payload.toInt(&ok);
        const QString text = wbText(index);
        // Repeats the conditions of takeCurrentValue(), because m_wbIndex must move together with
        // the stored text. Without them the index would change even where the text is refused, for
        // instance while a WB setting is pending.
        if (ok && !m_wbList.isEmpty() && !text.isEmpty() && m_wbList.contains(text)
            && !m_pendingSettings.contains(QStringLiteral("WB"))) {
            // Taken from the payload and not from the map: if rows 2 and 9 share one text, the map
            // holds 9, but a payload of 2 still gives 2 here.
            m_wbIndex = index;
            takeCurrentValue(m_wbList, text, QStringLiteral("WB"), &QCanonCamWindow::wbListCurrentNameChanged);
        }
        break;
    }
    case CAMEVENT_AEMODE_CHANGED:
        handleAeMode(payload.toInt());
        break;
    case CAMEVENT_AFMODE_CHANGED:
        // Only the value 3 turns manual focus on. Any other turns it off, including a payload that
        // cannot be converted, which reads as 0.
        setManualFocusEnabled(payload.toInt() == 3);
        break;

    // Value lists: the thread's published row indices
    case CAMEVENT_AVLIST_CHANGED:
        // The payload is not read for the list events; the rows come from the thread's published
        // state at the time the event is handled.
        rebuildList(&m_avList, m_thread->publishedState().avList, avText);
        emit avListChanged();
        // Follows the rebuild, so that the pending value meets the new list. Until it is no longer
        // pending, takeCurrentValue() refuses the camera's own value for this key.
        applyPendingSetting(QStringLiteral("Av"));
        break;
    case CAMEVENT_TVLIST_CHANGED:
        rebuildList(&m_tvList, m_thread->publishedState().tvList, tvText);
        emit tvListChanged();
        applyPendingSetting(QStringLiteral("Tv"));
        break;
    case CAMEVENT_AEMODELIST_CHANGED:
        rebuildList(&m_aemModeList, m_thread->publishedState().aeModeList, aeModeShortText);
        emit aemModeListChanged();
        break;
    case CAMEVENT_ISOLIST_CHANGED:
        rebuildList(&m_isoList, m_thread->publishedState().isoList, isoText);
        emit isoListChanged();
        applyPendingSetting(QStringLiteral("ISO"));
        break;
    case CAMEVENT_EXPOCOM_LIST_CHANGED:
        rebuildList(&m_expoCompList, m_thread->publishedState().expoCompList, expoCompText);
        emit expoCompListChanged();
        break;
    case CAMEVENT_WBLIST_CHANGED:
        rebuildList(&m_wbList, m_thread->publishedState().wbList, wbText);
        emit wbListChanged();
        applyPendingSetting(QStringLiteral("WB"));
        break;

    // Live view, zoom and focus frame
    case CAMEVENT_FPS: {
        const double fps = payload.toDouble(&ok);
        if (!ok) {
            qDebug() << "Failed to get FPS";
        } else {
            // The fraction is cut off, so 14.9 shows as 14. A rate that arrives before the
            // connection is reported counts as 0.
            m_fps = m_connected ? int(fps) : 0;
            emit fpsChanged();
        }
        // Delivers queued events before this one is finished, so handleEvent() can run nested here
        // and members may have changed on return.
        QCoreApplication::processEvents();
        break;
    }
    case CAMEVENT_ZOOMRECT_CHANGED:
        handleZoomRect(payload.toRect());
        break;
    case CAMEVENT_ZOOMPOS_NEEDCHANGE:
        if (isLive()) {
            const QPointF point = payload.toPointF();
            // Negative coordinates become 0 and fractions are cut off: (-4.2, 17.9) is requested
            // as (0, 17).
            m_thread->requestSetZoomPosition(point.x() > 0 ? int(point.x()) : 0, point.y() > 0 ? int(point.y()) : 0);
        }
        break;
    case zoomNeedsChangeEvent:
        if (isLive())
            m_thread->requestSetZoom(m_zoomFactor);
        break;
    case CAMEVENT_ZOOM_FACTOR: {
        const int factor = payload.toInt(&ok);
        if (ok) {
            m_zoomFactor = factor;
            emit zoomFactorChanged();
            // zoomedChanged() comes only when the factor moves to or from 1. Going from 5 to 10
            // signals just the factor, going from 5 to 1 signals both.
            if (m_zoomed != (factor != 1)) {
                m_zoomed = factor != 1;
                emit zoomedChanged();
            }
        }
        break;
    }
    case CAMEVENT_HISTOGRAM_Y:
        m_histogramDataY = payload.toList();
        emit histogramDataYChanged();
        break;
    case CAMEVENT_HISTOGRAM_R:
        m_histogramDataR = payload.toList();
        emit histogramDataRChanged();
        break;
    case CAMEVENT_HISTOGRAM_G:
        m_histogramDataG = payload.toList();
        emit histogramDataGChanged();
        break;
    case CAMEVENT_HISTOGRAM_B:
        m_histogramDataB = payload.toList();
        emit histogramDataBChanged();
        break;

    // Camera information
    case CAMEVENT_BATTERY_LEVEL: {
        const qreal level = payload.toDouble(&ok);
        if (!ok) {
            qDebug() << "Failed to get battery level";
        } else if (level != m_batteryLevel) {
            m_batteryLevel = level;
            emit batteryLevelChanged();
        }
        break;
    }
    case batteryQualityEvent: {
        const qreal quality = payload.toDouble(&ok);
        if (!ok) {
            qDebug() << "Failed to get battery quality";
            break;
        }
        // The signal is sent only for a new value, while the log line below is written for each
        // valid report.
        if (quality != m_batteryQuality) {
            m_batteryQuality = quality;
            emit batteryQualityChanged();
        }
        qDebug() << QStringLiteral("Battery quality %1").arg(quality);
        break;
    }
    case currentStorageEvent:
        m_currentStorage = payload.toString();
        emit currentStorageChanged();
        break;
    case CAMEVENT_IMAGE_QUALITY:
        // Stored as it comes: there is no list to check it against and no test for a pending
        // setting.
        setCameraSetting(QStringLiteral("ImgType"), payload.toString());
        emit imageCurrentNameChanged();
        break;
    case CAMEVENT_FIRMWARE_VERSION:
        m_firmWareVer = payload.toString();
        emit firmWareVerChanged();
        break;

    // Taking pictures
    case CAMEVENT_SHOWMSG:
    case CAMEVENT_CAPTURE_ERROR:
        emit message(Ek::Warning, payload.toString());
        break;
    case CAMEVENT_PROGRESS_CURRENT: {
        const int value = payload.toInt(&ok);
        if (ok) {
            m_progressCurrent = value;
            emit progressCurrentChanged();
        }
        break;
    }
    case CAMEVENT_PROGRESS_TOTAL: {
        const int value = payload.toInt(&ok);
        if (ok) {
            m_progressTotal = value;
            emit progressTotalChanged();
        }
        break;
    }
    case CAMEVENT_PROGRESS_ACTION:
        m_progressAction = payload.toString();
        emit progressActionChanged();
        break;
    case CAMEVENT_FRAME_SAVED:
        setCameraNameFromThread();
        // Cleared before frameSaved(), so that a handler which takes the next picture at once
        // finds the window idle; customEvent() would do it only after the signal.
        setBusy(false);
        emit frameSaved();
        break;
    case CAMEVENT_FRAME_SAVE_ERROR:
        emit frameSaveError();
        // The picture came, but the disk did not take it.
        if (payload.typeId() == QMetaType::QString)
            emit message(Ek::Error, tr("The picture could not be written to the disk: %1").arg(payload.toString()));
        else
            emit message(Ek::Warning, tr("Failed to receive image from camera"));
        break;
    case CAMEVENT_DOWNLOAD_STARTED:
        setBusy(true);
        break;
    case busyOffEvent:
        setBusy(false);
        break;
    default:
        break;
    }
}

QString QCanonCamWindow::noCameraText()
{
    return tr("Camera not present, not connected or not supported. Check hardware connection");
}

void QCanonCamWindow::handleAeMode(int mode)
{
    qDebug().noquote() << QStringLiteral("AEM Mode changed to \"%1\"").arg(mode);
    // With the lists empty, current-value events for these settings are ignored until a list event
    // refills them. Mode 0, for example, empties all five and then still goes on to the lookup
    // below. A mode above 6 passes here too before it ends the connection.
    if (mode != 1 && mode != 2 && mode != 3) {
        // Only Tv, Av and M let the user choose exposure values.
        m_avList.clear();
        emit avListChanged();
        setDofEnabled(false);
        m_tvList.clear();
        emit tvListChanged();
        m_expoCompList.clear();
        emit expoCompListChanged();
        m_isoList.clear();
        emit isoListChanged();
        m_wbList.clear();
        emit wbListChanged();
    }
    if (mode > 6) {
        emit message(Ek::Error, tr("AE mode is invalid"));
        disconnects();
        return;
    }
    // The map is keyed by text, so the row is searched by its value. A mode that is not listed
    // leaves the stored setting alone and requests nothing.
    for (auto it = m_aemModeList.cbegin(); it != m_aemModeList.cend(); ++it) {
        if (it.value().toInt() == mode) {
            setCameraSetting(QStringLiteral("AEMode"), it.key());
            emit aemModeListCurrentChanged();
            requestModes();
            return;
        }
    }
}

void QCanonCamWindow::handleZoomRect(const QRect &rect)
{
    // The rectangle shows the part of the picture that a fivefold zoom fills the view with.
    const qreal x = m_coordScaleX > 0 ? rect.width() / m_coordScaleX : 0;
    const qreal y = m_coordScaleY > 0 ? rect.height() / m_coordScaleY : 0;
    m_zoomRectWidth = width() / 5;
    emit zoomRectWidthChanged();
    m_zoomRectHeight = height() / 5;
    emit zoomRectHeightChanged();
    // Keeps the frame inside the item, which is why its size is set first. In an item 1000 wide
    // the frame is 200 wide, so its left edge stays within 0 to 800 and 950 becomes 800.
    m_zoomRectPosX = qBound<qreal>(0, x, width() - m_zoomRectWidth);
    emit zoomRectPosXChanged();
    m_zoomRectPosY = qBound<qreal>(0, y, height() - m_zoomRectHeight);
    emit zoomRectPosYChanged();
}
