/*
 * Turns numbered commands into Canon SDK calls on cameraRef and answers the window with posted
 * events. processCommand is the dispatcher: a write goes straight to the SDK, a read posts the
 * table index or value it found, and a list command fills a member list through fillList and then
 * posts a bare signal. takePicture only starts a capture: it leaves captureId set and an entry in
 * awaitedShots, and the picture comes later through the object callback. The lists and productName
 * are guarded by stateMutex, the capture request by queueMutex.
 */
#include "capture/canon/qcameraliveviewthread.h"

#include "capture/canon/canonvaluetables.h"
#include "capture/canon/qcanoncamevent.h"
#include "platform/winshim.h"

#include <QDebug>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <algorithm>
#include <climits>

using namespace CanonValueTables;

namespace {

// Entries hold no spaces, because isLegacyModel strips them from the product name before it
// compares.
const char *const legacyModels[] = {"1DMarkIII", "40D", "1DsMarkIII", "XSi", "450D", "KissX2", "XS", "1000D", "KISSF"};

// Values in neither this table nor rawQuality are reported as RAW+JPEG, so a further JPEG-only
// value has to be added here.
const quint32 jpegQualities[] = {0x0010FF0F, 0x0012FF0F, 0x0210FF0F, 0x0212FF0F, 0x0510FF0F,
                                 0x0610FF0F, 0x0013FF0F, 0x0113FF0F, 0x0112FF0F, 0x0213FF0F,
                                 0x0E12FF0F, 0x0E13FF0F, 0x0F13FF0F, 0x1013FF0F};
constexpr quint32 rawQuality = 0x0064FF0F;

// Number of elements propDesc can hold, the upper bound for the loop in fillList.
constexpr int maxDescElements = int(sizeof(EdsPropertyDesc::propDesc) / sizeof(EdsInt32));

} // namespace

// Matches by substring and ignores case: "Canon EOS 40D" becomes "CanonEOS40D" and contains "40D".
// A short entry such as "XS" therefore also covers "XSi". The answer decides which shutter command
// takePicture sends.
bool QCameraLiveViewThread::isLegacyModel(const QString &productName)
{
    const QString name = productName.simplified().remove(QLatin1Char(' '));
    return std::any_of(std::begin(legacyModels), std::end(legacyModels), [&](const char *model) {
        return name.contains(QLatin1String(model), Qt::CaseInsensitive);
    });
}

QString QCameraLiveViewThread::imageQualityClass(quint32 quality)
{
    if (std::find(std::begin(jpegQualities), std::end(jpegQualities), quality) != std::end(jpegQualities))
        return QStringLiteral("JPEG");
    if (quality == rawQuality)
        return QStringLiteral("RAW");
    return QStringLiteral("RAW+JPEG");
}

void QCameraLiveViewThread::setProgressAction(const QString &text)
{
    QCanonCamEvent::post(window, CAMEVENT_PROGRESS_ACTION, text);
}

void QCameraLiveViewThread::setProgressCurrent(int value)
{
    progressCurrent = value;
    QCanonCamEvent::post(window, CAMEVENT_PROGRESS_CURRENT, value);
}

void QCameraLiveViewThread::setProgressTotal(int value)
{
    progressTotal = value;
    QCanonCamEvent::post(window, CAMEVENT_PROGRESS_TOTAL, value);
}

// Reads a 32-bit property; callers use value only after a true return.
bool QCameraLiveViewThread::readProperty(EdsPropertyID property, qint32 *value)
{
    return EdsGetPropertyData(cameraRef, property, 0, sizeof(qint32), value) == EDS_ERR_OK;
}

// Replaces list with the table indexes of the values the camera currently offers. When the
// description can't be read, the old list stays as it was and the result is false.
bool QCameraLiveViewThread::fillList(EdsPropertyID property, int (*lookup)(quint32), int limit, int capacity,
                                     QVector<int> *list)
{
    EdsPropertyDesc desc{};
    if (EdsGetPropertyDesc(cameraRef, property, &desc) != EDS_ERR_OK)
        return false;
    // A device's count is not trusted beyond the array it filled.
    const int count = std::clamp(int(desc.numElements), 0, maxDescElements);
    // Locked only after the SDK call, so a slow camera doesn't hold up other users of stateMutex.
    QMutexLocker lock(&stateMutex);
    list->clear();
    for (int i = 0; i < count; ++i) {
        const int index = lookup(quint32(desc.propDesc[i]));
        // The limit is inclusive: with the Av limit of 53, index 53 is kept and 54 is dropped.
        // Entries beyond capacity are dropped too.
        if (index <= limit && list->size() < capacity)
            list->append(index);
    }
    return true;
}

// Unknown codes do nothing, and table rows are range-checked before use. The local value is shared
// by the cases and is read only after readProperty succeeded.
void QCameraLiveViewThread::processCommand(const CameraCommand &command)
{
    const int value1 = command.value1;
    const int value2 = command.value2;
    qint32 value = 0;
    auto set = [this](EdsPropertyID property, qint32 v) {
        return EdsSetPropertyData(cameraRef, property, 0, sizeof(v), &v);
    };

    switch (command.code) {
    case 0:
        if (validIndex(value1, wbRows))
            set(kEdsPropID_WhiteBalance, qint32(wbTable[value1].code));
        else
            qDebug() << "COMMAND_SET_WB failed to apply value";
        break;
    case 1:
        // Row 0 and rows outside the table skip the aperture write but still set the preview from
        // value2. A failed aperture read or write leaves the preview untouched.
        if (value1 >= 1 && value1 <= avRows - 1) {
            if (!readProperty(kEdsPropID_Av, &value))
                break;
            if (quint32(value) != avTable[value1].code && set(kEdsPropID_Av, qint32(avTable[value1].code)) != EDS_ERR_OK)
                break;
        }
        set(kEdsPropID_Evf_DepthOfFieldPreview, value2);
        break;
    case 2:
        if (readProperty(kEdsPropID_Av, &value))
            QCanonCamEvent::post(window, CAMEVENT_AV_CHANGED, avIndexOf(quint32(value)));
        break;
    case 3:
        // The event carries 0, not the list; the data is in avList, under stateMutex. The other
        // list commands work the same way.
        if (fillList(kEdsPropID_Av, avIndexOf, 53, 128, &avList))
            QCanonCamEvent::post(window, CAMEVENT_AVLIST_CHANGED, 0);
        else
            qDebug() << "Can't get Av list";
        break;
    case 4:
        // Writes only when the camera has a different value, which spares a needless property
        // change.
        if (validIndex(value1, tvRows) && readProperty(kEdsPropID_Tv, &value) && quint32(value) != tvTable[value1].code)
            set(kEdsPropID_Tv, qint32(tvTable[value1].code));
        break;
    case 5:
        if (readProperty(kEdsPropID_Tv, &value))
            QCanonCamEvent::post(window, CAMEVENT_TV_CHANGED, tvIndexOf(quint32(value)));
        break;
    case 6:
        if (fillList(kEdsPropID_Tv, tvIndexOf, 72, 128, &tvList))
            QCanonCamEvent::post(window, CAMEVENT_TVLIST_CHANGED, 0);
        else
            qDebug() << "EDS_ERROR";
        break;
    case 7:
        // The output device is a bit mask, so the host bit is tested alone. This case only raises
        // the flag; stopLiveView lowers it.
        if (readProperty(kEdsPropID_Evf_OutputDevice, &value) && (value & kEdsEvfOutputDevice_PC))
            evfOutputOnHost = true;
        break;
    case 8:
        if (readProperty(kEdsPropID_AEMode, &value))
            QCanonCamEvent::post(window, CAMEVENT_AEMODE_CHANGED, aeModeIndexOf(quint32(value)));
        break;
    case 9: {
        {
            // The inner block frees the mutex before the event is posted. This list is fixed and
            // not asked from the camera.
            QMutexLocker lock(&stateMutex);
            aeModeList = {0, 1, 2, 3, 4};
        }
        QCanonCamEvent::post(window, CAMEVENT_AEMODELIST_CHANGED, 0);
        break;
    }
    case 10: {
        // value1 picks the direction and value2 the step size: 0 and 2 give 2 (near), 1 and 2 give
        // 0x8002 (far). A size outside 1 to 3 falls back to the smallest near step.
        int step = kEdsEvfDriveLens_Near1;
        if (value2 >= 1 && value2 <= 3)
            step = value1 == 0 ? value2 : 0x8000 + value2;
        EdsSendCommand(cameraRef, kEdsCameraCommand_DriveLensEvf, step);
        break;
    }
    case 11:
        if (readProperty(kEdsPropID_AFMode, &value))
            QCanonCamEvent::post(window, CAMEVENT_AFMODE_CHANGED, int(value));
        break;
    case 12:
        set(kEdsPropID_Evf_Zoom, value1);
        break;
    case 13: {
        // The zoom position is one property made of two 32-bit coordinates, so both go in a single
        // write.
        const qint32 position[2] = {value1, value2};
        EdsSetPropertyData(cameraRef, kEdsPropID_Evf_ZoomPosition, 0, sizeof(position), position);
        break;
    }
    case 15:
        if (validIndex(value1, isoRows))
            set(kEdsPropID_ISOSpeed, qint32(isoTable[value1].code));
        break;
    case 16:
        if (readProperty(kEdsPropID_ISOSpeed, &value))
            QCanonCamEvent::post(window, CAMEVENT_ISO_CHANGED, isoIndexOf(quint32(value)));
        break;
    case 17:
        if (fillList(kEdsPropID_ISOSpeed, isoIndexOf, 20, 32, &isoList))
            QCanonCamEvent::post(window, CAMEVENT_ISOLIST_CHANGED, 0);
        break;
    case 19:
        EdsSendCommand(cameraRef, kEdsCameraCommand_ExtendShutDownTimer, 0);
        break;
    case 20:
        if (readProperty(kEdsPropID_BatteryLevel, &value)) {
            batteryLevel = value;
            QCanonCamEvent::post(window, CAMEVENT_BATTERY_LEVEL, batteryLevel);
        }
        break;
    case 21:
        if (readProperty(kEdsPropID_Evf_WhiteBalance, &value))
            QCanonCamEvent::post(window, CAMEVENT_WB_CHANGED, wbIndexOf(quint32(value)));
        break;
    case 22:
        if (fillList(kEdsPropID_Evf_WhiteBalance, wbIndexOf, 8, 128, &wbList))
            QCanonCamEvent::post(window, CAMEVENT_WBLIST_CHANGED, 0);
        else
            qDebug() << QStringLiteral("fillWbList: EDS_ERROR");
        break;
    case 23:
        if (readProperty(kEdsPropID_ExposureCompensation, &value))
            QCanonCamEvent::post(window, CAMEVENT_EXPOCOMP_CHANGED, expoCompIndexOf(quint32(value)));
        break;
    case 24:
        if (fillList(kEdsPropID_ExposureCompensation, expoCompIndexOf, 24, 128, &expoCompList))
            QCanonCamEvent::post(window, CAMEVENT_EXPOCOM_LIST_CHANGED, 0);
        else
            qDebug() << "EDS_ERROR";
        break;
    case 25:
        takePicture();
        break;
    case 34:
        // A failed read posts an empty string, so the window gets an answer either way.
        QCanonCamEvent::post(window, CAMEVENT_IMAGE_QUALITY,
                             readProperty(kEdsPropID_ImageQuality, &value) ? imageQualityClass(quint32(value)) : QString());
        break;
    case 38:
        // Values outside 0 to 400 keep the previous interval.
        if (value1 >= 0 && value1 <= 400)
            timerInterval = value1;
        break;
    default:
        break;
    }
}

// Allows one capture at a time. After a successful start captureId stays set until the download
// ends or the capture fails.
void QCameraLiveViewThread::takePicture()
{
    if (downloading || captureId != -1) {
        QCanonCamEvent::post(window, CAMEVENT_SHOWMSG, tr("Taking a picture. Please wait"));
        return;
    }
    {
        // Copies the request under the lock, so a later change to requestedCapture can't alter the
        // picture now being taken; processAndSave works from these copies.
        std::lock_guard<std::mutex> lock(queueMutex);
        frameExt = requestedCapture.frameExt;
        fullPath = requestedCapture.fullPath;
        tumbPath = requestedCapture.tumbPath;
        frameWidth = requestedCapture.frameWidth;
        frameHeight = requestedCapture.frameHeight;
        crop = requestedCapture.crop;
        grayscale = requestedCapture.grayscale;
        rotate = requestedCapture.rotate;
    }
    // bounded(INT_MAX) yields 0 to INT_MAX - 1, so an id never equals -1, the mark for no capture.
    captureId = int(QRandomGenerator::global()->bounded(INT_MAX));

    qint32 saveTo = kEdsSaveTo_Host;
    EdsSetPropertyData(cameraRef, kEdsPropID_SaveTo, 0, sizeof(saveTo), &saveTo);
    setProgressAction(tr("Capture..."));
    setProgressTotal(100);
    setProgressCurrent(10);

    QString name;
    {
        QMutexLocker lock(&stateMutex);
        name = productName;
    }
    EdsError err = EDS_ERR_OK;
    if (isLegacyModel(name)) {
        err = EdsSendCommand(cameraRef, kEdsCameraCommand_TakePicture, 0);
        qDebug() << "Take picture with legacy camera. OK";
    } else {
        // Presses the button fully without autofocus, then lets it go even if the press failed.
        // Only the result of the press counts as the capture's result.
        err = EdsSendCommand(cameraRef, kEdsCameraCommand_PressShutterButton,
                             kEdsCameraCommand_ShutterButton_Completely_NonAF);
        EdsSendCommand(cameraRef, kEdsCameraCommand_PressShutterButton, kEdsCameraCommand_ShutterButton_OFF);
        qDebug() << "Take picture with new camera. OK";
        logEdsError(QStringLiteral("COMMAND_CAPTURE 0: "), err);
    }
    if (err != EDS_ERR_OK) {
        // No shot was taken, so nothing is added to awaitedShots, and clearing captureId lets the
        // next request through.
        QCanonCamEvent::post(window, CAMEVENT_FRAME_SAVE_ERROR, 0);
        setProgressCurrent(0);
        setProgressTotal(0);
        logEdsError(QStringLiteral("COMMAND_CAPTURE 3: "), err);
        captureId = -1;
        return;
    }
    // The picture arrives later, as a transfer request through the object callback.
    captureStartTick = tickCountMs();
    forgetLostShots();
    // Predicts the file number: after file 120 with two shots still waiting it is 120 + 1 + 2 =
    // 123, or -1 while no number is known. Lost shots are dropped first because the queue's length
    // enters the sum.
    const int fileNumber = lastFileNumber >= 0 ? lastFileNumber + 1 + int(awaitedShots.size()) : -1;
    awaitedShots.append({captureId, captureStartTick, fileNumber, false, false});
}
