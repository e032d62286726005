/*
 * Simulates the way of a shot from the body to the host: a directory item's bytes go into a
 * stream, a RAW stream becomes a developed image, and the image is encoded into another stream.
 * The functions share one EdsSimState, hold its mutex and pass through enter() before they touch
 * its objects. Waiting, developing and encoding run with the mutex released, so what they need is
 * copied first and handles are looked up again afterwards. Camera and connection travel from item
 * to stream to image, so that later steps can tell which body they depend on.
 */
#include "platform/edssimimageprocessor.h"
#include "platform/edssimstate.h"

#include <algorithm>

// The pictures of the shots: directory items, their download, RAW development.

using namespace EdsSimNames;

EdsError EdsGetDirectoryItemInfo(EdsDirectoryItemRef item, EdsDirectoryItemInfo *outInfo)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    // This runs before the argument checks, so its error wins over a null outInfo.
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsGetDirectoryItemInfo"), {}))
        return e;
    if (!outInfo)
        return EDS_ERR_INVALID_POINTER;
    EdsError error = EDS_ERR_OK;
    if (!s.liveItem(item, &error))
        return error;
    if (s.sourceBusy(s.lookup(item)))
        return EDS_ERR_DEVICE_BUSY;
    // The size is read only after the file has been made. makeFile() is handed the lock, so the
    // item is looked up again instead of keeping an earlier pointer.
    EdsSimImageProcessor::makeFile(s, lock, item);
    const Object *object = s.liveItem(item, &error);
    if (!object)
        return error;
    *outInfo = EdsDirectoryItemInfo{};
    outInfo->size = EdsUInt64(object->data.size());
    outInfo->format = object->format;
    // The limit is 255 for the array of 256, which leaves the last byte of the zeroed struct as
    // the terminator.
    EdsSimState::writeText(object->fileName, sizeof(outInfo->szFileName) - 1, outInfo->szFileName);
    return EDS_ERR_OK;
}

// Blocks the caller for the simulated transfer time, then appends to the stream. A second download
// into the same stream therefore lands behind the first.
EdsError EdsDownload(EdsDirectoryItemRef item, EdsUInt64 size, EdsStreamRef stream)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsDownload"), QString::number(size)))
        return e;
    EdsError error = EDS_ERR_OK;
    const Object *source = s.liveItem(item, &error);
    if (!source)
        return error;
    const Object *target = s.lookup(stream);
    if (!target || target->kind != Kind::Stream)
        return EDS_ERR_INVALID_HANDLE;
    if (s.sourceBusy(source))
        return EDS_ERR_DEVICE_BUSY;
    EdsSimImageProcessor::makeFile(s, lock, item);
    source = s.liveItem(item, &error);
    if (!source)
        return error;
    // The minimum is taken unsigned before the cast, so a huge size cannot turn negative. For a
    // file of 1000 bytes, a size of 4000 gives 1000 and a size of 300 gives 300.
    qsizetype n = std::min<qsizetype>(qsizetype(std::min<EdsUInt64>(size, EdsUInt64(source->data.size()))),
                                      source->data.size());
    // A truncated picture delivers half, 500 of 1000 bytes, and the call still returns EDS_ERR_OK;
    // the stream's length is what shows the loss.
    if (source->truncated)
        n /= 2;
    // Copied now because the item may disappear while the lock is open during the wait.
    const QByteArray bytes = source->data.left(n);
    const int camera = source->camera;

    // The transfer runs at the body's speed; the body answers nothing else meanwhile.
    const qint64 rate = s.timing.transferBytesPerSecond;
    // At 50,000,000 bytes per second, 5,000,000 bytes take 100 ms. A rate of zero or less means no
    // wait and avoids dividing by zero.
    const qint64 ms = rate > 0 ? n * 1000 / rate : 0;
    ++s.bodies[camera].transferring;
    s.sleepUnlocked(lock, Clock::now() + std::chrono::milliseconds(ms));
    // Lowered before the checks below can return, or the body would stay marked as transferring
    // after its item vanished.
    --s.bodies[camera].transferring;

    // An item lost during the wait fails the call with nothing appended.
    if (!s.liveItem(item, &error))
        return error;
    const Object *from = s.objects.value(EdsSimState::toHandle(item));
    Object *out = s.objects.value(EdsSimState::toHandle(stream));
    if (!out)
        return EDS_ERR_INVALID_HANDLE;
    out->data.append(bytes);
    // The bytes' body: what the host does with them may wait for it.
    out->camera = from->camera;
    out->connection = from->connection;
    return EDS_ERR_OK;
}

namespace {

// The host is done with a picture, `function` says how; `count` counts it.
EdsError endTransfer(EdsDirectoryItemRef item, const QString &function, int EdsSimState::*count)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (const EdsError e = s.enter(lock, function, {}))
        return e;
    EdsError error = EDS_ERR_OK;
    const Object *object = s.liveItem(item, &error);
    if (!object)
        return error;
    if (s.sourceBusy(object))
        return EDS_ERR_DEVICE_BUSY;
    // The member pointer selects the counter, so both endings share the same checks and a refused
    // call counts nothing. The caller still holds its reference to the item.
    ++(s.*count);
    return EDS_ERR_OK;
}

} // namespace

EdsError EdsDownloadComplete(EdsDirectoryItemRef item)
{
    return endTransfer(item, QStringLiteral("EdsDownloadComplete"), &EdsSimState::completed);
}

EdsError EdsDownloadCancel(EdsDirectoryItemRef item)
{
    return endTransfer(item, QStringLiteral("EdsDownloadCancel"), &EdsSimState::cancelled);
}

EdsError EdsCreateImageRef(EdsStreamRef stream, EdsImageRef *outImage)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    // Checked ahead of enter() so that the reference can be set to null first; every later failure
    // then leaves the caller with null.
    if (!outImage)
        return EDS_ERR_INVALID_POINTER;
    *outImage = nullptr;
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsCreateImageRef"), {}))
        return e;
    const Object *source = s.lookup(stream);
    if (!source || source->kind != Kind::Stream)
        return EDS_ERR_INVALID_HANDLE;
    if (!EdsSimImageProcessor::isRaw(source->data))
        return EDS_ERR_INVALID_PARAMETER;
    // The SDK develops on the host, but waits while the body it talks to is busy.
    if (s.sourceBusy(source))
        return EDS_ERR_DEVICE_BUSY;
    const QByteArray bytes = source->data;
    const int camera = source->camera;
    const quint64 connection = source->connection;
    // Development works on the copied bytes, so the source stream may be changed or released
    // meanwhile and is not touched again.
    lock.unlock();
    const QImage developed = EdsSimImageProcessor::developRaw(bytes);
    lock.lock();
    // Passing isRaw() does not ensure that the data can be developed.
    if (developed.isNull())
        return EDS_ERR_STREAM_READ_ERROR;
    quint64 handle = 0;
    // The new reference goes to the caller, who gives it back with EdsRelease.
    Object *image = s.newObject(Kind::Image, &handle);
    image->developed = developed;
    image->camera = camera;
    image->connection = connection;
    *outImage = EdsSimState::toRef(handle);
    return EDS_ERR_OK;
}

EdsError EdsSaveImage(EdsImageRef image, EdsTargetImageType type, EdsSaveImageSetting settings,
                      EdsStreamRef outStream)
{
    EdsSimState &s = EdsSimState::instance();
    Lock lock(s.mutex);
    if (const EdsError e = s.enter(lock, QStringLiteral("EdsSaveImage"), QString::number(type)))
        return e;
    const Object *source = s.lookup(image);
    const Object *target = s.lookup(outStream);
    if (!source || source->kind != Kind::Image || !target || target->kind != Kind::Stream)
        return EDS_ERR_INVALID_HANDLE;
    // Recorded before the type and busy checks, so a call refused by either still updates both
    // values.
    s.developColorSpace = source->colorSpace;
    s.developWhiteBalance = source->whiteBalance;
    if (type != kEdsTargetImageType_Jpeg && type != kEdsTargetImageType_TIFF)
        return EDS_ERR_NOT_SUPPORTED;
    if (s.sourceBusy(source))
        return EDS_ERR_DEVICE_BUSY;
    const QImage developed = source->developed;
    lock.unlock();
    // Quality 8 becomes 80 for the encoder, 0 is raised to 1 and becomes 10, and 50 is cut to 10
    // and becomes 100.
    const QByteArray bytes =
        type == kEdsTargetImageType_Jpeg
            ? EdsSimImageProcessor::encode(developed, "jpeg", int(std::clamp<EdsUInt32>(settings.JPEGQuality, 1, 10)) * 10)
            : EdsSimImageProcessor::encode(developed, "tiff", 100);
    lock.lock();
    if (bytes.isEmpty())
        return EDS_ERR_FILE_IO_ERROR;
    // The target may have been released during encoding, so its earlier pointer is not reused.
    Object *out = s.objects.value(EdsSimState::toHandle(outStream));
    if (!out)
        return EDS_ERR_INVALID_HANDLE;
    out->data.append(bytes);
    return EDS_ERR_OK;
}

