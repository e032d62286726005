#pragma once

#include <QAtomicInt>
#include <QByteArray>
#include <QMutex>

// The latest live-view JPEG, shared by the camera worker (writer) and the live-view display item
// (reader); one per process. Touch the pointer and the length only under liveViewBufferMutex.
extern char *liveViewBuffer;          // null while no session runs
extern int liveViewBufferLength;      // bytes of the JPEG in the buffer
extern QBasicMutex liveViewBufferMutex;

// Set by the display item while it handles a frame-ready event.
extern QAtomicInt displayBusy;
// Set while a captured picture is transferred from the camera.
extern QAtomicInt downloadBusy;

// Frames longer than this are skipped, not copied.
inline constexpr int liveViewFrameCap = 32 * 1024 * 1024;

// A copy of the latest frame, empty when there is none; for the display item.
QByteArray copyLiveViewFrame();

// Frees the buffer and clears pointer and length together, under the mutex.
void freeLiveViewBuffer();
