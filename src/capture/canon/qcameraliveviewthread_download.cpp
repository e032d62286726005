/*
 * Turns the picture the camera has offered in pendingItem into files on disk. The data passes
 * through memory streams: it is transferred whole, developed by the SDK if it is RAW, decoded into
 * capturedImage, then cropped, greyed, turned and written. One error code travels through these
 * steps, and a step runs only while the code is still EDS_ERR_OK. Success and failure meet at the
 * end, where one event tells the window the outcome and the capture state is reset.
 */
#include "capture/canon/qcameraliveviewthread.h"

#include "capture/canon/liveviewbuffer.h"
#include "capture/canon/qcanoncamevent.h"
#include "shell/ek.h"
#include "shell/filewriter.h"
#include "shell/globalconstants.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>

namespace {

// Releases the SDK references of one download, whatever way it ends.
struct DownloadRefs {
    EdsStreamRef stream = nullptr;
    EdsImageRef image = nullptr;
    EdsStreamRef developed = nullptr;
    ~DownloadRefs()
    {
        // Reverse order of creation: the image was made from the stream, so the stream is released
        // last. A reference that was never obtained is null and is skipped.
        for (EdsBaseRef ref : {developed, image, stream}) {
            if (ref)
                EdsRelease(ref);
        }
    }
};

// Pointer and length of a stream's bytes; a length of 0 is "not ready".
EdsError streamBytes(EdsStreamRef stream, const QString &what, QByteArray *bytes)
{
    void *data = nullptr;
    EdsUInt64 length = 0;
    EdsError err = EdsGetPointer(stream, &data);
    if (err != EDS_ERR_OK) {
        QCameraLiveViewThread::logEdsError(QStringLiteral("EdsGetPointer (%1)").arg(what), err);
        return err;
    }
    err = EdsGetLength(stream, &length);
    if (err != EDS_ERR_OK)
        return err;
    if (length == 0)
        return EDS_ERR_OBJECT_NOTREADY;
    *bytes = QByteArray::fromRawData(static_cast<const char *>(data), qsizetype(length));
    return EDS_ERR_OK;
}

} // namespace

// Leaves the decoded picture in capturedImage, or a null image when the bytes cannot be read as a
// picture, which is what the return value reports.
bool QCameraLiveViewThread::decodeCapturedImage(const QByteArray &bytes, const char *format)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    capturedImage = reader.read();
    return !capturedImage.isNull();
}

// Needs pendingItem and the capture parameters (paths, frame, crop, grayscale, rotate) set
// beforehand. There is no early return: a failure is kept in result and falls through to the event
// and the reset at the end. pendingItem itself is not released here.
int QCameraLiveViewThread::downloadImage()
{
    EdsError readError = EDS_ERR_OK;
    const QString name = readText(cameraRef, kEdsPropID_ProductName, &readError);
    if (readError == EDS_ERR_OK) {
        // The GUI thread may read the published state meanwhile. The lock covers only the
        // assignment, not the SDK call before it, and a failed read keeps the previous name.
        QMutexLocker lock(&stateMutex);
        productName = name;
    }
    // Must be emptied first: after a failed transfer nothing is decoded, and the size test further
    // down would otherwise find the previous capture's picture and save it again.
    capturedImage = QImage();
    // Read once, because the GUI thread can change the setting during the download. The
    // development target, the decoder format and the TIFF file must all follow the same choice.
    const bool saveTiff = photoSaveTIFF;
    EdsError result = EDS_ERR_OK;
    bool cancelled = false;
    // Several failure paths can be taken in one run; the flag keeps the item from being cancelled
    // twice.
    auto cancel = [&] {
        if (!cancelled)
            EdsDownloadCancel(pendingItem);
        cancelled = true;
    };

    EdsDirectoryItemInfo info{};
    const EdsError infoError = EdsGetDirectoryItemInfo(pendingItem, &info);
    if (infoError != EDS_ERR_OK) {
        logEdsError(QStringLiteral("err EdsGetDirectoryItemInfo"), infoError);
        result = EDS_ERR_INTERNAL_ERROR;
    }
    setProgressAction(tr("Transfer image..."));

    DownloadRefs refs;
    if (infoError != EDS_ERR_OK) {
        setProgressCurrent(60);
    } else {
        const EdsError streamError = EdsCreateMemoryStream(0, &refs.stream);
        setProgressCurrent(60);
        if (streamError != EDS_ERR_OK) {
            result = streamError;
        } else {
            // A failed or short transfer is the result: a partial picture must not be saved.
            result = EdsDownload(pendingItem, info.size, refs.stream);
            EdsUInt64 length = 0;
            if (result == EDS_ERR_OK && EdsGetLength(refs.stream, &length) == EDS_ERR_OK && length != info.size)
                result = EDS_ERR_STREAM_READ_ERROR;
            if (result == EDS_ERR_OK)
                result = EdsDownloadComplete(pendingItem);
            else
                cancel();
        }
    }
    // Cleared on failure too, and already here: the slow developing and saving that follow no
    // longer need the camera's file.
    downloadBusy.storeRelease(0);
    setProgressCurrent(63);

    // Either of the two bits selects the RAW path: a format of 4 gives 4 & 6 = 4, RAW, while 1
    // gives 0, JPEG.
    const bool raw = (info.format & 6) != 0;
    // Only a view into a stream held by refs, not a copy, so it must not be used once refs is
    // gone.
    QByteArray bytes;
    if (result == EDS_ERR_OK) {
        if (!raw) {
            result = streamBytes(refs.stream, QStringLiteral("jpeg"), &bytes);
        } else {
            setProgressAction(tr("Processing RAW data. Please wait"));
            setProgressCurrent(69);
            result = EdsCreateImageRef(refs.stream, &refs.image);
            if (result == EDS_ERR_OK)
                result = EdsCreateMemoryStream(0, &refs.developed);
            if (result == EDS_ERR_OK) {
                qint32 value = 0;
                // The camera's current colour space and white balance are carried over to the
                // development. A value that cannot be read is left as the image has it, and does
                // not fail the capture.
                if (readProperty(kEdsPropID_ColorSpace, &value))
                    EdsSetPropertyData(refs.image, kEdsPropID_ColorSpace, 0, sizeof(value), &value);
                if (readProperty(kEdsPropID_Evf_WhiteBalance, &value))
                    EdsSetPropertyData(refs.image, kEdsPropID_WhiteBalance, 0, sizeof(value), &value);
                result = EdsSaveImage(refs.image, saveTiff ? kEdsTargetImageType_TIFF : kEdsTargetImageType_Jpeg,
                                      EdsSaveImageSetting{10, nullptr, 0}, refs.developed);
                logEdsError(QStringLiteral("EdsSaveImage:"), result);
            }
            if (result == EDS_ERR_OK)
                result = streamBytes(refs.developed, QStringLiteral("raw"), &bytes);
        }
    }

    if (result != EDS_ERR_OK) {
        logEdsError(QStringLiteral("err EdsDownload"), result);
    } else {
        setProgressAction(tr("Processing image..."));
        setProgressCurrent(75);
        const char *format = raw && saveTiff ? "TIFF" : "JPEG";
        if (!decodeCapturedImage(bytes, format)) {
            qDebug().noquote() << QStringLiteral("downloadImage: Failed to read \"%1\" image").arg(QLatin1String(format));
            cancel();
            result = EDS_ERR_INTERNAL_ERROR;
        }
    }
    bytes.clear();

    setProgressCurrent(80);
    QString unwritten;
    // Also reached by every earlier failure, since capturedImage is then still null; the first
    // error is kept.
    if (capturedImage.width() == 0 || capturedImage.height() == 0) {
        cancel();
        if (result == EDS_ERR_OK)
            result = EDS_ERR_INTERNAL_ERROR;
    } else {
        processAndSave(raw, saveTiff, &result, &unwritten);
    }

    setProgressCurrent(100);
    if (result == EDS_ERR_OK) {
        QCanonCamEvent::post(window, CAMEVENT_FRAME_SAVED, 0, true);
    } else {
        logEdsError(QStringLiteral("objectEvent: downloadImage: "), result);
        // The file that the disk did not take, for the user; 0 when the picture never came.
        QCanonCamEvent::post(window, CAMEVENT_FRAME_SAVE_ERROR,
                             unwritten.isEmpty() ? QVariant(0) : QVariant(unwritten), true);
    }

    setProgressAction(QString());
    setProgressCurrent(0);
    setProgressTotal(0);
    setPaused(false);
    downloading = false;
    captureId = -1;
    return int(result);
}

// Works on a local picture, so capturedImage stays as decoded. *result is written only on failure,
// so the caller passes it in as EDS_ERR_OK.
void QCameraLiveViewThread::processAndSave(bool raw, bool saveTiff, EdsError *result, QString *unwritten)
{
    QImage picture = capturedImage;
    setProgressCurrent(85);
    if (crop) {
        // A frame size of 0 means the picture's own size. The cut is centred: a 4000 x 4000 frame
        // in a 6000 x 4000 picture gives left = 1000, top = 0.
        const int width = frameWidth > 0 ? frameWidth : picture.width();
        const int height = frameHeight > 0 ? frameHeight : picture.height();
        const int left = qMax(0, (picture.width() - width) / 2);
        const int top = qMax(0, (picture.height() - height) / 2);
        picture = picture.copy(left, top, width, height);
        setProgressCurrent(90);
    }

    setProgressCurrent(92);
    if (grayscale) {
        setProgressAction(tr("Applying grayscale..."));
        // The loop below treats each line as an array of 32-bit QRgb, which holds only after this
        // conversion. Grey is the plain mean: 200, 100, 30 becomes 110.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                const int grey = (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3;
                line[x] = qRgba(grey, grey, grey, 255);
            }
        }
    }

    setProgressCurrent(95);
    // Mirroring on both axes is a turn by 180 degrees, so width and height stay the same.
    if (rotate)
        picture = picture.mirrored(true, true);

    // The TIFF is an extra: its failure is shown as progress text but leaves *result alone, and
    // the JPEG is still written.
    if (raw && saveTiff) {
        setProgressAction(tr("Saving TIFF file..."));
        const QString folder = QFileInfo(fullPath).absolutePath() + pathSeparator + tiffDirName + pathSeparator;
        if (!Ek::ensureDir(folder)) {
            setProgressAction(tr("Error: Failed to make dir to save TIFF image"));
        } else if (!FileWriter::write(folder + QFileInfo(fullPath).baseName() + QStringLiteral(".") + tiffExt,
                                      FileWriter::encodeImage(picture, "TIFF", 100))) {
            setProgressAction(tr("Error: Failed to save TIFF image"));
        }
    }

    // Each file is written whole or not at all; a capture leaves both files or neither.
    setProgressAction(tr("Saving JPEG file..."));
    const QByteArray jpeg = FileWriter::encodeImage(picture, "JPEG", 100);
    if (jpeg.isEmpty() || !FileWriter::write(fullPath, jpeg)) {
        setProgressAction(tr("Error: Failed to save processed image"));
        *result = EDS_ERR_INTERNAL_ERROR;
        // Set only when there were bytes to write. If the encoding failed, the path stays empty
        // and the error event carries 0.
        if (!jpeg.isEmpty())
            *unwritten = fullPath;
        return;
    }
    // Made from the finished picture, so the thumbnail shows the same crop, grey and rotation as
    // the JPEG.
    const QImage thumb = picture.scaled(thumbSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    const QByteArray thumbData = FileWriter::encodeImage(thumb, defaultThumbExt.toLatin1(), 70);
    if (thumbData.isEmpty() || !FileWriter::write(tumbPath, thumbData)) {
        setProgressAction(tr("Error: Failed to save thumb"));
        *result = EDS_ERR_INTERNAL_ERROR;
        QFile::remove(fullPath);
        if (!thumbData.isEmpty())
            *unwritten = tumbPath;
    }
}
