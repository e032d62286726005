#include "capture/canon/liveviewbuffer.h"

#include <QMutexLocker>

#include <cstdlib>

char *liveViewBuffer = nullptr;
int liveViewBufferLength = 0;
QBasicMutex liveViewBufferMutex;
QAtomicInt displayBusy;
QAtomicInt downloadBusy;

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
}
