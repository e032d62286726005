#pragma once

#include "capture/webcam/webcambackend.h"

class WebcamDevice;

#include <QBasicTimer>
#include <QColor>
#include <QDeadlineTimer>
#include <QFuture>
#include <QFutureWatcher>
#include <QImage>
#include <QQuickPaintedItem>
#include <QVariantList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

// The webcam item (QML type WebCamera): grabs frames from a capture device, one grab after the
// other, shows the latest, counts the frame rate, computes histograms, and on request saves the
// next frame and its thumbnail.
//
// Every property change and every signal happens in the GUI thread. The device is called only on
// its own thread (WebcamDevice): opening, grabs and sets; the save runs on the global pool. A task
// gets copies of what it needs and hands its result back by value; the item applies it in
// imgFinishedAction. At most one task runs at a time: a save waits for the running grab, the grab
// loop waits for a save. The GUI thread waits for the device at most taskWaitMs.
class QOpenCVWidget : public QQuickPaintedItem
{
    Q_OBJECT
    // clang-format off
    // Display
    Q_PROPERTY(QColor background READ background WRITE setBackground NOTIFY backgroundChanged)
    Q_PROPERTY(bool smoothRender READ smoothRender WRITE setSmoothRender NOTIFY smoothRenderChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(bool rotate READ rotate WRITE setRotate NOTIFY rotateChanged)
    Q_PROPERTY(bool resize READ resize WRITE setResize NOTIFY resizeChanged)
    Q_PROPERTY(bool grayscale READ grayscale WRITE setGrayscale NOTIFY grayscaleChanged)
    Q_PROPERTY(float myScale READ myScale WRITE setMyScale NOTIFY imageScaleChanged)
    Q_PROPERTY(int maxScreenWidth READ maxScreenWidth NOTIFY maxScreenWidthChanged)
    Q_PROPERTY(int maxScreenHeight READ maxScreenHeight NOTIFY maxScreenHeightChanged)
    Q_PROPERTY(qreal coordSystemWidth READ coordSystemWidth NOTIFY coordSystemChanged)
    Q_PROPERTY(qreal coordSystemHeight READ coordSystemHeight NOTIFY coordSystemChanged)
    // Histograms
    Q_PROPERTY(QVariantList histogramDataY READ histogramDataY NOTIFY histogramDataYChanged)
    Q_PROPERTY(QVariantList histogramDataR READ histogramDataR NOTIFY histogramDataRChanged)
    Q_PROPERTY(QVariantList histogramDataG READ histogramDataG NOTIFY histogramDataGChanged)
    Q_PROPERTY(QVariantList histogramDataB READ histogramDataB NOTIFY histogramDataBChanged)
    Q_PROPERTY(bool histogramOn READ histogramOn WRITE setHistogramOn NOTIFY histogramOnChanged)
    // Saving
    Q_PROPERTY(bool crop READ crop WRITE setCrop NOTIFY cropChanged)
    Q_PROPERTY(int cropX READ cropX WRITE setCropX NOTIFY cropXChanged)
    Q_PROPERTY(int cropY READ cropY WRITE setCropY NOTIFY cropYChanged)
    Q_PROPERTY(int cropW READ cropW WRITE setCropW NOTIFY cropWChanged)
    Q_PROPERTY(int cropH READ cropH WRITE setCropH NOTIFY cropHChanged)
    Q_PROPERTY(bool savingFrame READ savingFrame NOTIFY savingFrameChanged)
    // Device and state
    Q_PROPERTY(int camindex READ camindex WRITE setCamindex NOTIFY camIndexChanged)
    Q_PROPERTY(int IEEE1394Key READ IEEE1394Key NOTIFY IEEE1394KeyChanged)
    Q_PROPERTY(qreal fps READ fps NOTIFY fpsChanged)
    Q_PROPERTY(int cameraErrorType READ cameraErrorType NOTIFY cameraErrorTypeChanged)
    Q_PROPERTY(QString cameraErrorString READ cameraErrorString NOTIFY cameraErrorStringChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY gotConnection)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // clang-format on

public:
    explicit QOpenCVWidget(QQuickItem *parent = nullptr);
    ~QOpenCVWidget() override;

    // Makes the devices of items that connect from now on; an empty factory restores the real device.
    static void setBackendFactory(WebcamBackendFactory factory);
    // The longest the GUI thread waits for the device or a save (milliseconds).
    static constexpr int taskWaitMs = 2000;
    // The OpenCV version the program is built with.
    static QString openCVVersion();

    // 257 numbers per channel (Y, R, G, B): each bin's share of the pixels, then the largest share.
    struct HistogramLists
    {
        QVariantList y, r, g, b;
    };
    static HistogramLists histogramLists(const QImage &image);

    QColor background() const { return m_background; }
    void setBackground(const QColor &color);
    bool smoothRender() const { return m_smoothRender; }
    void setSmoothRender(bool on);
    bool paused() const { return m_paused; }
    void setPaused(bool paused);
    bool rotate() const { return m_rotate; }
    void setRotate(bool on);
    bool resize() const { return m_resize; }
    void setResize(bool on);
    bool grayscale() const { return m_grayscale; }
    void setGrayscale(bool on);
    float myScale() const { return m_myScale; }
    void setMyScale(float scale);
    int maxScreenWidth() const { return 711; }
    int maxScreenHeight() const { return 400; }
    qreal coordSystemWidth() const { return m_coordSystemWidth; }
    qreal coordSystemHeight() const { return m_coordSystemHeight; }

    QVariantList histogramDataY() const { return m_histogramDataY; }
    QVariantList histogramDataR() const { return m_histogramDataR; }
    QVariantList histogramDataG() const { return m_histogramDataG; }
    QVariantList histogramDataB() const { return m_histogramDataB; }
    bool histogramOn() const { return m_histogramOn; }
    void setHistogramOn(bool on);

    bool crop() const { return m_crop; }
    void setCrop(bool on);
    int cropX() const { return m_cropX; }
    void setCropX(int x);
    int cropY() const { return m_cropY; }
    void setCropY(int y);
    int cropW() const { return m_cropW; }
    void setCropW(int w);
    int cropH() const { return m_cropH; }
    void setCropH(int h);
    bool savingFrame() const { return m_savingFrame; }

    int camindex() const { return m_camindex; }
    void setCamindex(int index);
    int IEEE1394Key() const { return 300; }
    qreal fps() const { return m_fps; }
    int cameraErrorType() const { return m_cameraErrorType; }
    QString cameraErrorString() const { return m_cameraErrorString; }
    bool connected() const { return m_connected; }
    bool busy() const { return m_busy; }

    Q_INVOKABLE void connects();
    Q_INVOKABLE void disconnects();
    Q_INVOKABLE void captureFrame(const QString &frameExt, const QString &fullPath, const QString &tumbPath);
    Q_INVOKABLE void setFrameSize(int width, int height);
    // Histograms of the last sampled frame, published to the four histogram properties.
    Q_INVOKABLE bool calcHistogramData();
    Q_INVOKABLE void showSettingsDialog(int show);

    void paint(QPainter *painter) override;

public slots:
    void imgFinishedAction();
    void enableGrayscale();

signals:
    void backgroundChanged();
    void smoothRenderChanged();
    void pausedChanged();
    void rotateChanged();
    void resizeChanged();
    void grayscaleChanged();
    void imageScaleChanged();
    void maxScreenWidthChanged();
    void maxScreenHeightChanged();
    void coordSystemChanged();
    void histogramDataYChanged();
    void histogramDataRChanged();
    void histogramDataGChanged();
    void histogramDataBChanged();
    void histogramOnChanged();
    void cropChanged();
    void cropXChanged();
    void cropYChanged();
    void cropWChanged();
    void cropHChanged();
    void savingFrameChanged();
    void camIndexChanged();
    void IEEE1394KeyChanged();
    void fpsChanged();
    void cameraErrorTypeChanged();
    void cameraErrorStringChanged();
    void gotConnection();
    void busyChanged();

    void handleResult();
    void frameSaveStarted();
    void frameSaved();
    void frameSaveError();
    void frameWidthChanged();
    void frameHeightChanged();
    void scaledCropAreaHChanged();
    void frameExtChanged();
    void usbdevicesChanged();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct GrabResult
    {
        QImage image; // null when no usable frame arrived
        QSize frameSize; // invalid when no frame arrived
        bool formatError = false; // the frame is not 8-bit with 3 channels
        QImage histogramImage; // the sampled frame, null when this grab was not sampled
        HistogramLists histograms;
    };
    struct SaveRequest
    {
        QImage image;
        QString frameExt, fullPath, tumbPath;
        bool crop = false;
        int cropX = 0, cropY = 0, cropW = 0, cropH = 0;
        float myScale = 1.0f;
        bool grayscale = false;
        bool rotate = false;
        int thumbSide = 88;
    };
    struct SaveResult
    {
        bool saved = false;
        QList<std::pair<int, QString>> errors; // (Ek::MessageTypes, text)
    };

    // Told by a task when it is done with everything it was given; the GUI thread waits for
    // it with a bound, so a task that hangs in the device is left to end on its own.
    struct TaskEnd
    {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        void finish();
        bool waitFor(const QDeadlineTimer &deadline);
    };

    static GrabResult grabFrame(WebcamBackend *backend, bool sampleHistogram);
    static SaveResult saveCapturedFrame(const SaveRequest &request);

    void startGrab();
    void startSave();
    // Waits for the running tasks until `deadline`; a grab still running then is let go: it
    // ends on its own and its result goes nowhere.
    void waitForTasks(const QDeadlineTimer &deadline);
    // Whether the grab has ended by `deadline`; one still running is let go when `letGo` is set.
    bool waitForGrab(const QDeadlineTimer &deadline, bool letGo);
    void reportCameraError(int type, const QString &text);
    void refuseCapture(int type, const QString &text);
    void setBusy(bool busy);
    void setSavingFrame(bool saving);
    void setCoordSystem(const QSize &size);
    void publishHistograms(const HistogramLists &lists);
    // Lets go of the device: released after its last call, waited for until `deadline`.
    void closeDevice(const QDeadlineTimer &deadline);

    // Null while not connected.
    std::shared_ptr<WebcamDevice> m_device;
    QImage m_currentImage;
    QImage m_histogramImage;
    bool m_captureRequested = false;
    QString m_frameExt;
    QString m_fullPath;
    QString m_tumbPath;
    double m_frameCounter = 0;
    int m_histogramCounter = 0;
    int m_taskKind = 0; // 0 grab, 1 save
    bool m_taskPending = false; // the watched task's result is not handled yet
    QFuture<GrabResult> m_grabFuture;
    QFuture<SaveResult> m_saveFuture;
    std::shared_ptr<TaskEnd> m_grabEnd;
    std::shared_ptr<TaskEnd> m_saveEnd;
    QFutureWatcher<void> m_watcher;
    QBasicTimer m_fpsTimer;
    bool m_grayEffect = false;

    QColor m_background = Qt::black;
    bool m_smoothRender = false;
    bool m_paused = false;
    bool m_rotate = false;
    bool m_resize = true;
    bool m_grayscale = false;
    float m_myScale = 1.0f;
    qreal m_coordSystemWidth = 100;
    qreal m_coordSystemHeight = 100;
    QVariantList m_histogramDataY, m_histogramDataR, m_histogramDataG, m_histogramDataB;
    bool m_histogramOn = true;
    bool m_crop = false;
    int m_cropX = 0;
    int m_cropY = 0;
    int m_cropW = 640;
    int m_cropH = 480;
    bool m_savingFrame = false;
    int m_camindex = 0;
    qreal m_fps = 0;
    int m_cameraErrorType = 1;
    QString m_cameraErrorString;
    bool m_connected = false;
    bool m_busy = true;
};
