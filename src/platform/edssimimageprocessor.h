#pragma once

#include "platform/edssimstate.h"

#include <QByteArray>
#include <QImage>

// The simulated body's image processor: the picture of each shot made and written as its files
// on a thread of its own, then offered to the host, not before the shutter has closed; and the
// file formats of those pictures. Internal to src/platform.
class EdsSimImageProcessor
{
public:
    // Starts the processor's thread unless it runs. Lock held.
    static void start(EdsSimState &s);
    // Makes a directory item's file from its shot now, outside the lock, when the host asks for
    // it before the processor got to it. The item is looked up again after.
    static void makeFile(EdsSimState &s, EdsSimState::Lock &lock, EdsBaseRef ref);

    static QImage pictureOf(const EdsSimState::Shot &shot);
    static QByteArray encode(const QImage &image, const char *format, int quality);
    // A RAW file: a mark, width and height as 32-bit numbers, then the RGB pixels row by row.
    static QByteArray rawFile(const QImage &picture);
    static bool isRaw(const QByteArray &bytes);
    // The picture of a RAW file, null when the file is not one or is cut short.
    static QImage developRaw(const QByteArray &bytes);

private:
    static void run();
};
