/*
 * Keeps the newest frame in one process-wide block that grows when a longer frame comes. Storing,
 * copying out and freeing each hold the mutex throughout. A reader therefore gets a whole frame of
 * its own, which a later store or free cannot touch.
 */
#include "capture/canon/liveviewbuffer.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutexLocker>

#include <cstdlib>
#include <cstring>

char *liveViewBuffer = nullptr;
int liveViewBufferLength = 0;
int liveViewBufferCapacity = 0;
QBasicMutex liveViewBufferMutex;
QAtomicInt displayBusy;
QAtomicInt downloadBusy;

bool storeLiveViewFrame(const char *data, int length, QSize *size)
{
    QMutexLocker lock(&liveViewBufferMutex);
    if (length < 0)
        return false;
    if (!liveViewBuffer || liveViewBufferCapacity < length) {
        // The result goes to a separate pointer because a failed realloc leaves the old block
        // allocated, so the previous frame stays readable. An empty frame asks for 1 byte, not 0.
        char *grown = static_cast<char *>(std::realloc(liveViewBuffer, size_t(qMax(length, 1))));
        if (!grown)
            return false;
        liveViewBuffer = grown;
        liveViewBufferCapacity = qMax(length, 1);
    }
    if (length > 0)
        std::memcpy(liveViewBuffer, data, size_t(length));
    liveViewBufferLength = length;
    if (size) {
        QByteArray bytes = QByteArray::fromRawData(liveViewBuffer, length);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        *size = reader.read().size();
    }
    return true;
}

QByteArray copyLiveViewFrame()
{
    QMutexLocker lock(&liveViewBufferMutex);
    if (!liveViewBuffer || liveViewBufferLength <= 0)
        return {};
    return QByteArray(liveViewBuffer, liveViewBufferLength);
}

void freeLiveViewBuffer()
{
    QMutexLocker lock(&liveViewBufferMutex);
    std::free(liveViewBuffer);
    liveViewBuffer = nullptr;
    liveViewBufferLength = 0;
    liveViewBufferCapacity = 0;
}
