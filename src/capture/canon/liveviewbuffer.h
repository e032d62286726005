#pragma once

#include <QAtomicInt>
#include <QByteArray>
#include <QMutex>
#include <QSize>

// The latest live-view JPEG, shared by the camera worker (writer) and the live-view display item
// (reader); one per process. Touch the pointer, the length and the capacity only under
// liveViewBufferMutex.
extern char *liveViewBuffer;          // null while no session runs
extern int liveViewBufferLength;      // bytes of the JPEG in the buffer
extern int liveViewBufferCapacity;    // bytes allocated; grows, never shrinks while in use
extern QBasicMutex liveViewBufferMutex;

// Set by the display item while it handles a frame-ready event.
extern QAtomicInt displayBusy;
// Set while a captured picture is transferred from the camera.
extern QAtomicInt downloadBusy;

// Frames longer than this are skipped, not copied.
inline constexpr int liveViewFrameCap = 32 * 1024 * 1024;

// Copies a frame in, growing the buffer to fit; with `size` set, also decodes the frame for its
// pixel size (null when it does not decode). False when the buffer cannot grow.
bool storeLiveViewFrame(const char *data, int length, QSize *size = nullptr);

// A copy of the latest frame, empty when there is none; for the display item.
QByteArray copyLiveViewFrame();

// Frees the buffer and clears pointer, length and capacity together, under the mutex.
void freeLiveViewBuffer();
