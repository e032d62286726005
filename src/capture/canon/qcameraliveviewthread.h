#pragma once

#include "capture/canon/cameracommand.h"
#include "platform/edsdk.h"

#include <QImage>
#include <QMutex>
#include <QQueue>
#include <QRect>
#include <QString>
#include <QThread>
#include <QVariantList>
#include <QVector>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>

// One Canon camera session on a thread of its own: the only code that calls the camera SDK.
// The GUI thread hands it commands through the queue (the enqueue operations below) and it
// answers with QCanonCamEvents posted to the window object and the display item. One object
// serves one session; delete it after finished().
//
// Files: qcameraliveviewthread.cpp (queue, run, tick, live-view frames),
// qcameraliveviewthread_session.cpp (SDK session and callbacks),
// qcameraliveviewthread_commands.cpp (command processor), qcameraliveviewthread_download.cpp
// (captured picture).
class QCameraLiveViewThread : public QThread
{
    Q_OBJECT

public:
    // The thread's copy of what the camera offers and what it is, read by the GUI thread when it
    // handles the matching events.
    struct PublishedState {
        QVector<int> avList, tvList, wbList, expoCompList, isoList, aeModeList;
        QString productName;
        int coordSystemWidth = 0;
        int coordSystemHeight = 0;
        int evfImageWidth = 0;
        int evfImageHeight = 0;
    };

    explicit QCameraLiveViewThread(QObject *window);
    ~QCameraLiveViewThread() override;

    // GUI thread, before the start.
    void setDisplay(QObject *display, bool listOnly);
    // Any thread: the camera the session opens, read when it opens it.
    std::atomic<int> camindex{0};

    // GUI thread, any time.
    void setRotate(bool on);
    void setRenderSmooth(bool on);
    void setGrayscale(bool on);
    void setPaused(bool on);
    void setHistogramOn(bool on);
    void setPhotoSaveTIFF(bool on);
    void stop();

    PublishedState publishedState() const;

    // One channel of the camera's live-view histogram as the display takes it: the 256 counts,
    // then the largest; counts beyond int's range are held at its largest value.
    static QVariantList histogramList(const std::array<quint32, 256> &counts);
    std::atomic<bool> liveViewRunning{false};
    std::atomic<unsigned int> cameraCount{0};

    // Enqueue operations; the number is the command code.
    void requestSetWhiteBalance(int index, int colorTemperature); // 0
    void requestSetAv(int index, int depthOfFieldPreview);        // 1
    void requestAv();                                             // 2
    void requestAvList();                                         // 3
    void requestSetTv(int index);                                 // 4
    void requestTv();                                             // 5
    void requestTvList();                                         // 6
    void requestEvfOutputDevice();                                // 7
    void requestAeMode();                                         // 8
    void requestAeModeList();                                     // 9
    void requestDriveLens(int direction, int step);               // 10: direction 0 near, other far
    void requestAfMode();                                         // 11
    void requestSetZoom(int zoom);                                // 12
    void requestSetZoomPosition(int x, int y);                    // 13
    void requestSetIso(int index);                                // 15
    void requestIso();                                            // 16
    void requestIsoList();                                        // 17
    void requestExtendShutDownTimer();                            // 19
    void requestBatteryLevel();                                   // 20
    void requestWhiteBalance();                                   // 21
    void requestWbList();                                         // 22
    void requestExpoComp();                                       // 23
    void requestExpoCompList();                                   // 24
    // 25: the parameters travel with the command; a request while a capture is pending is refused.
    void requestCapture(const QString &frameExt, const QString &fullPath, const QString &tumbPath,
                        int frameWidth, int frameHeight, bool crop, bool grayscale, bool rotate);
    void requestDriveMode();                                      // 29
    void requestImageQuality();                                   // 34
    void requestSetTimerInterval(int ms);                         // 38: 0 to 400

    // Waits until a drain of the queue has run every command queued before the call.
    bool waitForQueueDrained(int timeoutMs);
    // Tests of the camera item: the commands still waiting, and the published state set directly.
    QList<CameraCommand> queuedCommands();
    void setPublishedState(const PublishedState &state);

    // Counters of the running session (any thread).
    quint64 framesDownloadedCount() const { return framesDownloaded.load(); }
    quint64 framesSkippedCount() const { return framesSkipped.load(); }
    int tickInterval() const { return timerInterval; }

    // Bounds of the waits (milliseconds): live-view start-up (real time) and the transfer
    // after the shutter (on tickCountMs).
    int startTimeoutMs = 5000;
    int transferTimeoutMs = 60000;

    // The SDK's callbacks run on the worker thread.
    void handlePropertyEvent(EdsPropertyEvent event, EdsPropertyID property, EdsUInt32 param);
    void handleStateEvent(EdsStateEvent event, EdsUInt32 param);
    void objectEvent(EdsObjectEvent event, EdsBaseRef object);

    static void logEdsError(const QString &prefix, EdsError error);
    static bool isLegacyModel(const QString &productName);
    static QString imageQualityClass(quint32 quality);

signals:
    void stopRunning();
    void continueRunning(int ms);

public slots:
    void accuireEvfImage();

protected:
    void run() override;

private:
    enum class StartWait { Ready, Stopped, TimedOut };

    struct CaptureRequest {
        QString frameExt, fullPath, tumbPath;
        int frameWidth = 0;
        int frameHeight = 0;
        bool crop = false;
        bool grayscale = false;
        bool rotate = false;
    };

    void enqueue(int code, int value1 = 0, int value2 = 0);
    bool takeCommand(CameraCommand *command);
    void drainQueue();
    void requestStop();
    StartWait waitForLiveViewStart();
    bool sleepUnlessStopped(int ms);
    bool fetchEvfFrame();
    void publishFrame();
    void checkCaptureTimeout();
    void failPendingCapture();
    void forgetLostShots();
    bool takesTransfer(EdsBaseRef item);

    // Session
    bool openCameraSession();
    bool startLiveView();
    bool stopLiveView();
    void readProductName();
    bool closeCameraSession();
    QString readText(EdsBaseRef ref, EdsPropertyID property, EdsError *error);
    void postCameraList();

    // Commands
    void processCommand(const CameraCommand &command);
    bool readProperty(EdsPropertyID property, qint32 *value);
    bool fillList(EdsPropertyID property, int (*lookup)(quint32), int limit, int capacity, QVector<int> *list);
    void takePicture();
    void setProgressAction(const QString &text);
    void setProgressCurrent(int value);
    void setProgressTotal(int value);

    // Download
    int downloadImage();
    bool decodeCapturedImage(const QByteArray &bytes, const char *format);
    // `unwritten` gets the path of a file that was made but could not be written to the disk.
    void processAndSave(bool raw, bool saveTiff, EdsError *result, QString *unwritten);

    QObject *window;
    QObject *display = nullptr;
    bool listOnly = false;
    EdsCameraRef cameraRef = nullptr;
    std::atomic<int> timerInterval{40};
    std::atomic<bool> evfOutputOnHost{false};
    std::atomic<bool> histogramOn{true};
    std::atomic<bool> photoSaveTIFF{false};
    std::atomic<bool> stopRequested{false};
    int captureId = -1;
    bool downloading = false;
    EdsDirectoryItemRef pendingItem = nullptr;
    quint32 captureStartTick = 0;
    // Shots whose picture the camera still owes, oldest first: the camera offers its files in
    // the order of the shots, so each transfer belongs to the oldest of them. A shot whose
    // capture failed meanwhile is kept, so that its late picture is recognised and refused.
    struct AwaitedShot {
        int captureId;
        quint32 shutterTick;
        int fileNumber; // the number the camera gives its file, -1 while unknown
        bool failed;
        // A failed shot's turn took a picture while this one waited: if this one's own never
        // comes, that picture was its own, and it is owed nothing more.
        bool maybeServed;
    };
    QList<AwaitedShot> awaitedShots;
    QString lastShotFile; // file name without its extension: the RAW and JPEG of one shot share it
    int lastFileNumber = -1; // the camera numbers its files one by one, in the order of the shots
    int progressCurrent = 0;
    int progressTotal = 0;
    int batteryLevel = 0;
    bool sdkInitialized = false;
    bool needCoordSystem = true;
    bool needImageSize = true;
    QString productName;
    int coordSystemWidth = 0;
    int coordSystemHeight = 0;
    int evfImageWidth = 0;
    int evfImageHeight = 0;
    qint32 evfZoom = 0;
    qint32 evfZoomPosX = 0;
    qint32 evfZoomPosY = 0;
    int lastZoom = -1;
    int lastZoomPosX = -1;
    int lastZoomPosY = -1;
    std::atomic<quint64> framesDownloaded{0};
    std::atomic<quint64> framesSkipped{0};
    int fpsTickCount = 0;
    double fps = 0;
    quint32 fpsBase = 0;
    quint32 batteryBase = 0;
    quint32 lastTick = 0;
    std::array<quint32, 256> histogramY{}, histogramR{}, histogramG{}, histogramB{};
    QVariantList histogramListY, histogramListR, histogramListG, histogramListB;
    QVariantList cameraList;
    QVector<int> avList, tvList, wbList, expoCompList, isoList, aeModeList;
    QString frameExt, fullPath, tumbPath;
    int frameWidth = 0;
    int frameHeight = 0;
    bool crop = false;
    bool grayscale = false;
    bool rotate = false;
    QImage capturedImage;

    CaptureRequest requestedCapture; // under queueMutex
    QQueue<CameraCommand> commandQueue;
    quint64 drainGeneration = 0; // under queueMutex
    // Standard primitives for the queue, so that ThreadSanitizer sees its hand-overs.
    std::mutex queueMutex;
    std::condition_variable queueDrained;
    mutable QMutex stateMutex;
    QMutex frameMutex;
    QMutex histogramMutex;
};
