#pragma once

#include "platform/edsdk.h"
#include "platform/edssimcamera.h"
#include "platform/edssimtiming.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// Controls of the simulated SDK. Tests set it up while no session runs and inspect it from any
// thread; the SDK functions themselves are meant for the camera worker thread. The running
// program uses the default body: a moving test scene in front of a 6000 x 4000 sensor, exposed
// by the body's ISO, Tv and Av, delivered with a real body's delays.
class EdsSim
{
public:
    enum class Transfer {
        AfterShutter, // the picture is offered once the shutter has closed
        Held,         // offered only by releaseHeldTransfers(), in the order of the shots
        Never,        // the shot is lost on the body
    };

    // Back to one default body, default timing, no failures, an empty log and no pending
    // callbacks; blocked calls are released.
    static void reset();
    static EdsSimCamera defaultCamera(const QString &productName = QStringLiteral("Canon EOS 600D"));
    static void setCameras(const QVector<EdsSimCamera> &cameras);
    static void setInitializeFails(bool fails);
    static void setTiming(const EdsSimTiming &timing);

    static void setProperty(int camera, EdsPropertyID property, qint32 value);
    static qint32 property(int camera, EdsPropertyID property);
    static void setPropertyDesc(int camera, EdsPropertyID property, const QVector<qint32> &values);
    // The desc reports this many elements whatever the array holds (a misbehaving device).
    static void setReportedDescCount(int count);

    // What stands in front of the lens: a still picture, scaled to the sensor for a shot and to
    // the live-view size for live view; a null image brings back the moving test scene.
    static void setScene(const QImage &still);
    // The moving test scene at `msSinceStart` (the scene's clock starts at reset()), unexposed.
    static QImage testScene(const QSize &size, qint64 msSinceStart);
    // Brightness factor of the exposure values ISO, Tv and Av: 1 at ISO 100, 1/125 s, f/5.6;
    // each stop doubles or halves it.
    static double exposureFactor(qint32 iso, qint32 tv, qint32 av);

    // Live view: scripted JPEG frames, used in turn, the last one repeated; none: the scene.
    static void setLiveViewFrames(const QList<QByteArray> &frames);
    static void setEvfNotReadyCount(int count);
    static void setHistograms(const std::array<std::array<quint32, 256>, 4> &histograms);
    // Every body's coordinate system, and with it the size of its shots.
    static void setCoordinateSystem(const QSize &size);

    static void setTransfer(Transfer transfer);
    static void releaseHeldTransfers();
    // EdsDownload delivers only half of the bytes and reports success.
    static void setTransferTruncated(bool truncated);
    // Whether an exposure value set by the host is answered with a property-changed event (on).
    static void setEchoHostChanges(bool echo);

    // The nth matching call (1-based; 0: every call) of `function` fails with `error`. `key` is
    // the property id or command code to match, -1 for any.
    static void injectFailure(const QString &function, EdsError error, int key = -1, int nth = 0);
    // The next `count` matching calls (0: every one) wait, holding no lock of the simulation,
    // until releaseBlockedCalls(); a stuck USB transfer, a hung driver.
    static void blockCalls(const QString &function, int key = -1, int count = 1);
    static int blockedCalls();
    static void releaseBlockedCalls();

    // The body goes away (cable pulled): a shutdown state event, and every later call on its
    // references fails with EDS_ERR_COMM_DISCONNECTED. plugIn() brings it back for new
    // references; a camera shut down by fireState(kEdsStateEvent_Shutdown) is gone the same way.
    static void unplug(int camera = 0);
    static void plugIn(int camera = 0);

    // Callbacks of a body (fired from any thread); the pump of the thread that registered the
    // body's handlers delivers them.
    static void fireProperty(EdsPropertyEvent event, EdsPropertyID property, EdsUInt32 param = 0, int camera = 0);
    static void fireState(EdsStateEvent event, EdsUInt32 param = 0, int camera = 0);
    // A transfer request is a picture taken on the body itself, with the body's timing and
    // transfer mode; any other event comes with a directory item of no picture.
    static void fireObject(EdsObjectEvent event, int camera = 0);
    static int pendingCallbacks();

    // Delivers the calling thread's due callbacks, waiting at most `timeoutMs` for one.
    static bool pump(int timeoutMs);

    static QStringList callLog();
    static void clearCallLog();
    static int callCount(const QString &entryPrefix);
    // References handed out and never released, also those still held when the SDK ended.
    static int liveRefs();
    // Directory items only: live view does not create them, so their count is stable while it runs.
    static int liveDirectoryItems();
    // Calls that used a reference on another thread than the one that obtained it.
    static int foreignThreadCalls();
    static bool sdkRunning();
    static QVector<EdsCapacity> capacities();
    // Shots the host took (not those taken on the body itself).
    static int shotsTaken();
    static int picturesCancelled();
    static int picturesCompleted();
    // Colour space and white balance set on the last developed RAW picture (-1: not set).
    static QPair<qint32, qint32> lastDevelopSettings();
};
