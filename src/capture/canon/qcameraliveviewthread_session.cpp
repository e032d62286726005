/*
 * Opens and closes the camera session, switches live view and receives the SDK's callbacks.
 * openCameraSession starts the SDK, picks a camera, registers the three handlers and opens the
 * session; closeCameraSession undoes this in reverse and also cleans up after a failed open.
 * Property events are turned into requests and state events into messages for the window. Object
 * events bring the pictures: takesTransfer matches each file to the shots in awaitedShots by order
 * and number, and objectEvent downloads it only if it belongs to the running capture.
 */
#include "capture/canon/qcameraliveviewthread.h"

#include "capture/canon/canonsdk.h"
#include "capture/canon/liveviewbuffer.h"
#include "capture/canon/qcanoncamevent.h"

#include <QDebug>
#include <QMutexLocker>
#include <QVariantMap>

#include <cstring>

namespace {

// The SDK hands back the context given at registration, which is the thread object, so that object
// must live as long as the handlers can be called. The two callbacks below rely on the same.
EdsError propertyCallback(EdsPropertyEvent event, EdsPropertyID property, EdsUInt32 param, void *context)
{
    static_cast<QCameraLiveViewThread *>(context)->handlePropertyEvent(event, property, param);
    return EDS_ERR_OK;
}

EdsError stateCallback(EdsStateEvent event, EdsUInt32 param, void *context)
{
    static_cast<QCameraLiveViewThread *>(context)->handleStateEvent(event, param);
    return EDS_ERR_OK;
}

EdsError objectCallback(EdsObjectEvent event, EdsBaseRef object, void *context)
{
    static_cast<QCameraLiveViewThread *>(context)->objectEvent(event, object);
    return EDS_ERR_OK;
}

// Device texts fill a buffer of this size.
constexpr int deviceTextSize = 256;

} // namespace

// Silent on success, so callers can pass a result without testing it. A code without a name is
// printed in hex: 0xAD19 becomes "UNKNOWN 0xAD19".
void QCameraLiveViewThread::logEdsError(const QString &prefix, EdsError error)
{
    if (error == EDS_ERR_OK)
        return;
    const char *name = edsErrorName(error);
    const QString text = name ? QString::fromLatin1(name)
                              : QStringLiteral("UNKNOWN 0x") + QString::number(error, 16).toUpper();
    qDebug().noquote() << QStringLiteral("\"%1\" %2").arg(prefix, text);
}

QString QCameraLiveViewThread::readText(EdsBaseRef ref, EdsPropertyID property, EdsError *error)
{
    // A device may fill the whole buffer without ending the text: read no further than its end.
    char buffer[deviceTextSize] = {};
    *error = EdsGetPropertyData(ref, property, 0, sizeof(buffer), buffer);
    // An empty text can also be a valid answer, so callers tell failure by error and not by the
    // string.
    if (*error != EDS_ERR_OK)
        return QString();
    return QString::fromLocal8Bit(buffer, int(qstrnlen(buffer, sizeof(buffer))));
}

void QCameraLiveViewThread::postCameraList()
{
    QCanonCamEvent::post(window, CAMEVENT_CAMLIST, cameraList, true);
}

// Returns true only with a session open on cameraRef. After a false return cameraRef may still
// hold a reference and the SDK may still be running; closeCameraSession takes care of both.
bool QCameraLiveViewThread::openCameraSession()
{
    cameraRef = nullptr;
    if (CanonSdk::start() != EDS_ERR_OK) {
        qDebug() << "Failed to initialize SDK";
        // Keeps closeCameraSession from ending an SDK that never started.
        sdkInitialized = false;
        cameraList.clear();
        QCanonCamEvent::post(window, CAMEVENT_CAMLIST, cameraList);
        qDebug() << "No camera found";
        return false;
    }
    sdkInitialized = true;

    EdsCameraListRef list = nullptr;
    if (EdsGetCameraList(&list) != EDS_ERR_OK) {
        // The window is sent an empty list only if the last known count was 0; otherwise the
        // earlier list stands.
        if (cameraCount == 0) {
            cameraList.clear();
            QCanonCamEvent::post(window, CAMEVENT_CAMLIST, cameraList);
        }
        if (list)
            EdsRelease(list);
        qDebug() << "No camera found";
        return false;
    }

    EdsUInt32 count = 0;
    const EdsError countError = EdsGetChildCount(list, &count);
    cameraCount = count;
    // Tested before countError, so a failed count that left 0 here also empties the list.
    if (count == 0) {
        EdsRelease(list);
        cameraList.clear();
        postCameraList();
        return false;
    }
    if (countError != EDS_ERR_OK) {
        EdsRelease(list);
        qDebug() << "No camera found";
        return false;
    }

    // Listing mode works once: it opens each camera just long enough to read its name, posts the
    // list and clears the flag. The result is false because no camera stays open. The "value" of
    // an entry is its position in the SDK list, the kind of index camindex stands for below.
    if (listOnly) {
        cameraList.clear();
        for (EdsUInt32 i = 0; i < count; ++i) {
            EdsCameraRef camera = nullptr;
            if (EdsGetChildAtIndex(list, EdsInt32(i), &camera) == EDS_ERR_OK && camera) {
                if (EdsOpenSession(camera) == EDS_ERR_OK) {
                    EdsError error = EDS_ERR_OK;
                    const QString name = readText(camera, kEdsPropID_ProductName, &error);
                    if (error == EDS_ERR_OK)
                        cameraList.append(QVariantMap{{QStringLiteral("name"), name},
                                                      {QStringLiteral("value"), QVariant(uint(i))}});
                } else {
                    qDebug() << "Get CamList only: Failed to open session";
                }
                EdsCloseSession(camera);
            }
            if (camera)
                EdsRelease(camera);
        }
        EdsRelease(list);
        postCameraList();
        listOnly = false;
        return false;
    }

    const EdsError childError = EdsGetChildAtIndex(list, camindex, &cameraRef);
    // The camera has its own reference, so the list can go before cameraRef is used.
    EdsRelease(list);
    if (!cameraRef) {
        qDebug() << "No camera found";
        return false;
    }
    if (childError != EDS_ERR_OK)
        return false;

    // The handlers are registered before the session opens, so events raised while it opens aren't
    // lost. If one can't be registered, opening fails.
    EdsError err = EdsSetObjectEventHandler(cameraRef, kEdsObjectEvent_All, objectCallback, this);
    logEdsError(QStringLiteral("Error adding event handler 'kEdsObjectEvent_All'"), err);
    if (err != EDS_ERR_OK)
        return false;
    err = EdsSetPropertyEventHandler(cameraRef, kEdsPropertyEvent_All, propertyCallback, this);
    logEdsError(QStringLiteral("Error adding event handler 'kEdsPropertyEvent_All'"), err);
    if (err != EDS_ERR_OK)
        return false;
    err = EdsSetCameraStateEventHandler(cameraRef, kEdsStateEvent_All, stateCallback, this);
    logEdsError(QStringLiteral("Error adding event handler 'kEdsStateEvent_All'"), err);
    if (err != EDS_ERR_OK)
        return false;
    err = EdsOpenSession(cameraRef);
    if (err != EDS_ERR_OK)
        return false;

    qint32 value = kEdsSaveTo_Host;
    err = EdsSetPropertyData(cameraRef, kEdsPropID_SaveTo, 0, sizeof(value), &value);
    logEdsError(QStringLiteral("kEdsPropID_SaveTo"), err);
    // Pictures are saved to the host, and a camera refuses to shoot when it believes the host has
    // no room, so a very large capacity is reported.
    EdsSetCapacity(cameraRef, EdsCapacity{0x7FFFFFFF, 0x1000, 1});
    value = kEdsColorSpace_sRGB;
    err = EdsSetPropertyData(cameraRef, kEdsPropID_ColorSpace, 0, sizeof(value), &value);
    logEdsError(QStringLiteral("kEdsPropID_ColorSpace"), err);
    if (window) {
        const QString firmware = readText(cameraRef, kEdsPropID_FirmwareVersion, &err);
        logEdsError(QStringLiteral("kEdsPropID_FirmwareVersion"), err);
        QCanonCamEvent::post(window, CAMEVENT_FIRMWARE_VERSION, firmware);
    }
    // err holds the last result: the firmware read if there is a window, otherwise the colour
    // space. A failure to set SaveTo is only logged.
    return err == EDS_ERR_OK;
}

bool QCameraLiveViewThread::startLiveView()
{
    // The mode is switched on only if the camera reports it as 0; a failed read leaves it alone.
    // Success depends solely on the output device below.
    qint32 mode = 0;
    if (EdsGetPropertyData(cameraRef, kEdsPropID_Evf_Mode, 0, sizeof(mode), &mode) == EDS_ERR_OK && mode == 0) {
        qDebug() << "Setting Evf_Mode again";
        mode = 1;
        EdsSetPropertyData(cameraRef, kEdsPropID_Evf_Mode, 0, sizeof(mode), &mode);
    }
    const qint32 device = kEdsEvfOutputDevice_PC;
    const EdsError err = EdsSetPropertyData(cameraRef, kEdsPropID_Evf_OutputDevice, 0, sizeof(device), &device);
    if (err != EDS_ERR_OK) {
        QCanonCamEvent::post(window, CAMEVENT_LV_NOTSTARTED);
        return false;
    }
    // True means the camera accepted the request. evfOutputOnHost is raised later, when command 7
    // reads the device back.
    return true;
}

bool QCameraLiveViewThread::stopLiveView()
{
    qint32 device = 0;
    if (EdsGetPropertyData(cameraRef, kEdsPropID_Evf_OutputDevice, 0, sizeof(device), &device) != EDS_ERR_OK)
        return false;
    // Clears the host bit only and keeps other outputs: with 1 for the camera's screen and 2 for
    // the host, 3 becomes 1.
    device &= ~qint32(kEdsEvfOutputDevice_PC);
    if (EdsSetPropertyData(cameraRef, kEdsPropID_Evf_OutputDevice, 0, sizeof(device), &device) != EDS_ERR_OK)
        return false;
    evfOutputOnHost = false;
    return true;
}

// The order matters: live view is stopped while the session is open, the session is closed before
// its reference is released, and the SDK ends last. A second call finds nothing to do and returns
// true. The result reflects only the closing of the session.
bool QCameraLiveViewThread::closeCameraSession()
{
    if (cameraRef)
        stopLiveView();
    bool closed = true;
    if (cameraRef) {
        closed = EdsCloseSession(cameraRef) == EDS_ERR_OK;
        EdsRelease(cameraRef);
        cameraRef = nullptr;
    }
    if (sdkInitialized) {
        CanonSdk::end();
        sdkInitialized = false;
    }
    return closed;
}

void QCameraLiveViewThread::readProductName()
{
    EdsError error = EDS_ERR_OK;
    QString name = readText(cameraRef, kEdsPropID_ProductName, &error);
    if (error != EDS_ERR_OK)
        qDebug() << "Failed to get ProductName";
    // A failed read and an empty name both end as a placeholder, so productName is never left
    // empty here.
    if (name.isEmpty())
        name = tr("Unknown camera");
    QMutexLocker lock(&stateMutex);
    productName = name;
}

// Reads nothing from the camera itself, but calls the matching request method. A changed value
// asks for the value and a changed description for the list of choices, while AE and AF mode are
// treated alike for both events. Other properties are ignored.
void QCameraLiveViewThread::handlePropertyEvent(EdsPropertyEvent event, EdsPropertyID property, EdsUInt32 param)
{
    Q_UNUSED(param)
    if (event != kEdsPropertyEvent_PropertyChanged && event != kEdsPropertyEvent_PropertyDescChanged)
        return;
    if (property == kEdsPropID_AEModeSelect || property == kEdsPropID_AEMode) {
        requestAeMode();
        return;
    }
    if (property == kEdsPropID_AFMode) {
        requestAfMode();
        return;
    }
    if (event == kEdsPropertyEvent_PropertyChanged) {
        switch (property) {
        case kEdsPropID_Evf_OutputDevice: requestEvfOutputDevice(); break;
        case kEdsPropID_ISOSpeed: requestIso(); break;
        case kEdsPropID_Av: requestAv(); break;
        case kEdsPropID_WhiteBalance: requestWhiteBalance(); break;
        case kEdsPropID_Tv: requestTv(); break;
        default: break;
        }
        return;
    }
    switch (property) {
    case kEdsPropID_Av: requestAvList(); break;
    case kEdsPropID_Tv: requestTvList(); break;
    case kEdsPropID_WhiteBalance: requestWbList(); break;
    case kEdsPropID_ISOSpeed: requestIsoList(); break;
    case kEdsPropID_DriveMode: requestDriveMode(); break;
    default: break;
    }
}

void QCameraLiveViewThread::handleStateEvent(EdsStateEvent event, EdsUInt32 param)
{
    switch (event) {
    case kEdsStateEvent_Shutdown:
        // Asks the thread to stop before the window hears of the shutdown.
        requestStop();
        QCanonCamEvent::post(window, CAMEVENT_SHUTDOWN, 0);
        break;
    case kEdsStateEvent_WillSoonShutDown:
        QCanonCamEvent::post(window, CAMEVENT_WILLSHUTDOWNSOON, int(param));
        break;
    case kEdsStateEvent_CaptureError: {
        QString text;
        switch (param) {
        case 1: text = tr("Shooting failure"); break;
        case 2: text = tr("The lens was closed"); break;
        case 3: text = tr("General error from the shooting mode, such as errors from the bulb or mirror-up mechanism"); break;
        case 4: text = tr("Sensor cleaning"); break;
        case 5: text = tr("Error because the camera was set for silent operation"); break;
        case 6: text = tr("Prohibited settings using CFn-2, and no card inserted"); break;
        case 7: text = tr("Card error (including CARD-FULL/No.-FULL)"); break;
        case 8: text = tr("Write-protected"); break;
        default: text = tr("Unknown capture error"); break;
        }
        qDebug() << text;
        QCanonCamEvent::post(window, CAMEVENT_CAPTURE_ERROR, text);
        // The shot is lost: a pending capture would otherwise wait for a picture forever.
        if (captureId != -1 && !downloading) {
            // takePicture appends at the end, so the entry of the running capture can only be the
            // last one. Earlier entries stay, because their files may still arrive and must be
            // matched.
            if (!awaitedShots.isEmpty() && awaitedShots.last().captureId == captureId)
                awaitedShots.removeLast();
            failPendingCapture();
        }
        break;
    }
    case kEdsStateEvent_InternalError:
        QCanonCamEvent::post(window, CAMEVENT_CAPTURE_ERROR, tr("Internal error"));
        // As with a capture error, the pending shot is given up, but not during a download, when
        // its picture has already arrived.
        if (captureId != -1 && !downloading) {
            if (!awaitedShots.isEmpty() && awaitedShots.last().captureId == captureId)
                awaitedShots.removeLast();
            failPendingCapture();
        }
        break;
    default:
        break;
    }
}

// Decides whether a file belongs to the running capture. It updates the queue and the numbering
// even when the answer is false, so it must see every transfer request, in order.
bool QCameraLiveViewThread::takesTransfer(EdsBaseRef item)
{
    EdsDirectoryItemInfo info{};
    QString name;
    if (EdsGetDirectoryItemInfo(item, &info) == EDS_ERR_OK) {
        name = QString::fromLatin1(info.szFileName, int(qstrnlen(info.szFileName, sizeof(info.szFileName))));
        // "IMG_0123.CR2" becomes "IMG_0123"; without a dot lastIndexOf gives -1 and left(-1) keeps
        // the whole name.
        name = name.left(name.lastIndexOf(QLatin1Char('.')));
    }
    // The second file of a shot (RAW and JPEG) has the first one's name: one picture per shot.
    if (!name.isEmpty() && name == lastShotFile)
        return false;
    // If the file's details couldn't be read this is empty, and the next file is then not taken
    // for a second half.
    lastShotFile = name;
    // Counts the digits at the end: "IMG_0123" has 4, which gives number 123. With no digits, or
    // too many for an int, numbered stays false and the numbering below is skipped.
    int digits = 0;
    while (digits < name.size() && name.at(name.size() - 1 - digits).isDigit())
        ++digits;
    bool numbered = false;
    const int number = name.right(digits).toInt(&numbered);

    forgetLostShots();
    // A failed shot whose number the camera has passed never comes.
    while (numbered && !awaitedShots.isEmpty() && awaitedShots.first().failed
           && awaitedShots.first().fileNumber >= 0 && awaitedShots.first().fileNumber < number)
        awaitedShots.removeFirst();
    if (numbered) {
        // The real number corrects the predictions made by takePicture: after file 124, the
        // entries at positions 1 and 2 expect 125 and 126. Position 0 is left alone, as it is
        // taken off the queue just below.
        lastFileNumber = number;
        for (int i = 1; i < awaitedShots.size(); ++i)
            awaitedShots[i].fileNumber = number + i;
    }
    if (awaitedShots.isEmpty())
        return false; // taken on the camera itself
    const AwaitedShot shot = awaitedShots.takeFirst();
    // The file uses up its entry but isn't saved. Since matching goes by order and number, it
    // might have been the running capture's own picture, so that entry keeps waiting and is
    // flagged.
    if (shot.failed || shot.captureId != captureId) {
        qDebug() << "Capture: a picture came for a capture that already failed; it is not saved";
        for (AwaitedShot &waiting : awaitedShots) {
            if (waiting.captureId == captureId)
                waiting.maybeServed = true;
        }
        return false;
    }
    return true;
}

void QCameraLiveViewThread::objectEvent(EdsObjectEvent event, EdsBaseRef object)
{
    // The object's reference is ours: every branch releases it.
    if (event == kEdsObjectEvent_DirItemRequestTransfer) {
        // Matched to its shot first, also when nothing waits for it: the order must hold.
        const bool awaited = takesTransfer(object);
        // All four must hold: a window to report to, no download under way, a capture pending, and
        // a file that matches it.
        if (window && !downloading && captureId != -1 && awaited) {
            QCanonCamEvent::post(window, CAMEVENT_DOWNLOAD_STARTED, 0, true);
            downloading = true;
            setPaused(true);
            downloadBusy.storeRelease(1);
            pendingItem = object;
            // Works on pendingItem and returns when the picture is saved or has failed; it also
            // resets downloading, captureId and the pause.
            downloadImage();
            // Cleared before the release below, so it doesn't point to a released object.
            pendingItem = nullptr;
        } else if (downloadBusy.loadAcquire() == 0) {
            // An unwanted file is refused so the camera doesn't keep it waiting, but not while
            // another transfer is running.
            EdsDownloadCancel(object);
        }
    }
    if (object)
        EdsRelease(object);
}
