#pragma once

#include <QHash>
#include <QImage>
#include <QSize>

// What stands in front of the simulated body's lens and how the body's exposure values make it
// brighter or darker. Pure functions of their arguments; internal to src/platform.
//
// Qt converts and scales large images on a thread pool of its own, whose hand-overs the
// ThreadSanitizer runs cannot see; the body does its few conversions itself, on its own thread.
class EdsSimScene
{
public:
    // The moving test scene at `msSinceStart`, unexposed.
    static QImage testScene(const QSize &size, qint64 msSinceStart);
    // The still picture scaled to `size`, or the test scene when there is none.
    static QImage sceneFor(const QImage &still, const QSize &size, qint64 ms);

    // 1 at ISO 100, 1/125 s, f/5.6; each stop doubles or halves it.
    static double exposureFactor(qint32 iso, qint32 tv, qint32 av);
    // The factor of a body's current ISO, Tv and Av properties.
    static double exposureOf(const QHash<quint32, qint32> &values);
    // How long a Tv code keeps the shutter open; 0 for bulb or an unknown code.
    static double tvSeconds(qint32 tv);
    static QImage exposed(QImage image, double factor);

    static QImage rgb32(const QImage &image);
    static QImage scaledTo(const QImage &source, const QSize &size);
};
