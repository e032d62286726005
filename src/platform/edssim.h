#pragma once

#include "platform/edsdk.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// One simulated camera body.
struct EdsSimCamera {
    QString productName;
    QString firmware;
    bool openFails = false;
    QHash<EdsPropertyID, qint32> values;         // 4-byte properties
    QHash<EdsPropertyID, QVector<qint32>> descs; // allowed values, in the camera's order
};

// The picture the shutter produces. A RAW picture is developed from `image` by EdsSaveImage.
struct EdsSimPicture {
    enum Kind { Jpeg, Raw };
    Kind kind = Jpeg;
    QImage image;
    bool truncated = false; // EdsDownload delivers only half of the bytes and reports success
};

// Controls of the simulated SDK. Tests set it up while no session runs and inspect it from any
// thread; the SDK functions themselves are meant for the camera worker thread. The running
// program uses the default camera: live view shows a moving test scene.
class EdsSim
{
public:
    enum class Transfer { AfterShutter, Never };

    // Back to one default camera, no failures, an empty log and no pending callbacks.
    static void reset();
    static EdsSimCamera defaultCamera(const QString &productName = QStringLiteral("Canon EOS 600D"));
    static void setCameras(const QVector<EdsSimCamera> &cameras);
    static void setInitializeFails(bool fails);

    static void setProperty(int camera, EdsPropertyID property, qint32 value);
    static qint32 property(int camera, EdsPropertyID property);
    static void setPropertyDesc(int camera, EdsPropertyID property, const QVector<qint32> &values);
    // The desc reports this many elements whatever the array holds (a misbehaving device).
    static void setReportedDescCount(int count);

    // Live view: scripted JPEG frames, used in turn, the last one repeated; none: the test scene.
    static void setLiveViewFrames(const QList<QByteArray> &frames);
    static void setEvfNotReadyCount(int count);
    static void setHistograms(const std::array<std::array<quint32, 256>, 4> &histograms);
    static void setCoordinateSystem(const QSize &size);

    static void setCapturedPicture(const EdsSimPicture &picture);
    static void setTransfer(Transfer transfer);
    // Whether an exposure value set by the host is answered with a property-changed event (on).
    static void setEchoHostChanges(bool echo);

    // The nth matching call (1-based; 0: every call) of `function` fails with `error`. `key` is
    // the property id or command code to match, -1 for any.
    static void injectFailure(const QString &function, EdsError error, int key = -1, int nth = 0);

    // Callbacks fired from any thread; the worker's pump delivers them.
    static void fireProperty(EdsPropertyEvent event, EdsPropertyID property, EdsUInt32 param = 0);
    static void fireState(EdsStateEvent event, EdsUInt32 param = 0);
    static void fireObject(EdsObjectEvent event);
    static int pendingCallbacks();

    // Delivers the pending callbacks on the calling thread, waiting at most `timeoutMs` for one.
    static bool pump(int timeoutMs);

    static QStringList callLog();
    static void clearCallLog();
    static int callCount(const QString &entryPrefix);
    static int liveRefs();
    // SDK calls made between start and end of the SDK from another thread than the first one.
    static int foreignThreadCalls();
    static bool sdkRunning();
    static QVector<EdsCapacity> capacities();
    static int picturesCancelled();
    static int picturesCompleted();
    // Colour space and white balance set on the last developed RAW picture (-1: not set).
    static QPair<qint32, qint32> lastDevelopSettings();
};
