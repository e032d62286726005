/*
 * Declares the item that stands between QML and a camera session. QML reads properties backed by
 * cached members and calls invokable methods, while answers come back through customEvent, which
 * hands camera events to handleEvent to update those members and emit the notify signals. Value
 * lists and current values are tied together by text: a list maps a row's text to its index, and
 * the current value is stored under a short key such as "Tv". Much of this rests on m_thread,
 * which is null between sessions. The camera index and the bookkeeping of ending sessions are
 * static, so the program's items share them.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include <memory>

// Forward declarations are enough here because this header uses these types just through pointers,
// references and a unique_ptr. Code that calls into them has to include their own headers, as the
// event handling does for the thread and the event.
class CanonEventRelay;
class QRect;
class QCameraLiveViewThread;
class QCanonCamCaptureWnd;
class QCanonCamEvent;
class WebcamGlobal;

// The QML item through which the interface drives a Canon EOS camera (QML type CanonCamera).
// It owns the live-view display as a child item, runs one camera session at a time on a
// QCameraLiveViewThread, turns user choices into queued camera commands, and keeps what the
// camera reports as properties. GUI thread only; the session thread is reached through its
// thread-safe operations and answers with posted events (customEvent, qcanoncamwindow_events.cpp).
//
// Value lists map a row's text to its row index. They reach QML as JS objects, which list
// number-like keys first; QML that needs the lists' text order sorts the keys as strings, which
// gives the same order as the map's own (QString compares UTF-16 code units like JS sort).
class QCanonCamWindow : public QQuickItem
{
    Q_OBJECT
    // clang-format off
    // Value lists and current values
    Q_PROPERTY(QVariantMap tvList READ tvList NOTIFY tvListChanged)
    Q_PROPERTY(QString tvListCurrent READ tvListCurrent NOTIFY tvListCurrentNameChanged)
    Q_PROPERTY(QVariantMap expoCompList READ expoCompList NOTIFY expoCompListChanged)
    Q_PROPERTY(QString expoCompListCurrent READ expoCompListCurrent NOTIFY expoCompListCurrentNameChanged)
    Q_PROPERTY(QVariantMap avList READ avList NOTIFY avListChanged)
    Q_PROPERTY(QString avListCurrent READ avListCurrent NOTIFY avListCurrentChanged)
    Q_PROPERTY(QVariantMap isoList READ isoList NOTIFY isoListChanged)
    Q_PROPERTY(QString isoListCurrent READ isoListCurrent NOTIFY isoListCurrentChanged)
    Q_PROPERTY(QVariant aemModeList READ aemModeList NOTIFY aemModeListChanged)
    Q_PROPERTY(QString aemModeListCurrent READ aemModeListCurrent NOTIFY aemModeListCurrentChanged)
    Q_PROPERTY(QVariantMap wbList READ wbList NOTIFY wbListChanged)
    Q_PROPERTY(QString wbListCurrent READ wbListCurrent NOTIFY wbListCurrentNameChanged)
    Q_PROPERTY(bool wbTempValueEnabled READ wbTempValueEnabled NOTIFY wbTempValueEnabledChanged)
    Q_PROPERTY(int wbTempValue READ wbTempValue NOTIFY wbTempValueChanged)
    Q_PROPERTY(QString imageQualityCurrent READ imageQualityCurrent NOTIFY imageCurrentNameChanged)
    // Session and camera state
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(int fps READ fps NOTIFY fpsChanged)
    Q_PROPERTY(bool zoomed READ zoomed NOTIFY zoomedChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString cameraName READ cameraName NOTIFY cameraNameChanged)
    Q_PROPERTY(int camcount READ camcount NOTIFY camcountChanged)
    Q_PROPERTY(bool manualFocusEnabled READ manualFocusEnabled NOTIFY manualFocusEnabledChanged)
    Q_PROPERTY(bool zoomEnabled READ zoomEnabled NOTIFY zoomEnabledChanged)
    Q_PROPERTY(bool dofEnabled READ dofEnabled WRITE setDofEnabled NOTIFY dofEnabledChanged)
    Q_PROPERTY(qreal batteryLevel READ batteryLevel NOTIFY batteryLevelChanged)
    Q_PROPERTY(qreal batteryQuality READ batteryQuality NOTIFY batteryQualityChanged)
    // Live-only switches
    Q_PROPERTY(bool rotate READ rotate WRITE setRotate NOTIFY rotateChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(bool renderSmooth READ renderSmooth WRITE setRenderSmooth NOTIFY renderSmoothChanged)
    Q_PROPERTY(bool histogramOn READ histogramOn WRITE setHistogramOn NOTIFY histogramOnChanged)
    Q_PROPERTY(bool grayscale READ grayscale WRITE setGrayscale NOTIFY grayscaleChanged)
    // Histograms and camera list
    Q_PROPERTY(QVariantList histogramDataY READ histogramDataY NOTIFY histogramDataYChanged)
    Q_PROPERTY(QVariantList histogramDataR READ histogramDataR NOTIFY histogramDataRChanged)
    Q_PROPERTY(QVariantList histogramDataG READ histogramDataG NOTIFY histogramDataGChanged)
    Q_PROPERTY(QVariantList histogramDataB READ histogramDataB NOTIFY histogramDataBChanged)
    Q_PROPERTY(QVariantList camlist READ camlist NOTIFY camlistChanged)
    // Zoom rectangle and coordinates
    Q_PROPERTY(qreal zoomRectWidth READ zoomRectWidth NOTIFY zoomRectWidthChanged)
    Q_PROPERTY(qreal zoomRectHeight READ zoomRectHeight NOTIFY zoomRectHeightChanged)
    Q_PROPERTY(qreal zoomRectPosX READ zoomRectPosX WRITE setZoomRectPosX NOTIFY zoomRectPosXChanged)
    Q_PROPERTY(qreal zoomRectPosY READ zoomRectPosY WRITE setZoomRectPosY NOTIFY zoomRectPosYChanged)
    Q_PROPERTY(qreal coordSystemWidth READ coordSystemWidth NOTIFY coordSystemChanged)
    Q_PROPERTY(qreal coordSystemHeight READ coordSystemHeight NOTIFY coordSystemChanged)
    // Capture progress
    Q_PROPERTY(QString progressAction READ progressAction NOTIFY progressActionChanged)
    Q_PROPERTY(int progressTotal READ progressTotal NOTIFY progressTotalChanged)
    Q_PROPERTY(int progressCurrent READ progressCurrent NOTIFY progressCurrentChanged)
    // Focus frame, zoom, camera choice and information
    Q_PROPERTY(bool focusFrameOn READ focusFrameOn WRITE setFocusFrameOn NOTIFY focusFrameOnChanged)
    Q_PROPERTY(int zoomFactor READ zoomFactor NOTIFY zoomFactorChanged)
    Q_PROPERTY(int camindex READ camindex WRITE setCamindex NOTIFY camIndexChanged)
    Q_PROPERTY(QString currentStorage READ currentStorage NOTIFY currentStorageChanged)
    Q_PROPERTY(QString firmWareVer READ firmWareVer NOTIFY firmWareVerChanged)
    Q_PROPERTY(QObject *global READ global WRITE setGlobal NOTIFY globalChanged)
    Q_PROPERTY(bool enableSharedMemo READ enableSharedMemo WRITE setEnableSharedMemo NOTIFY enableSharedMemoChanged)
    Q_PROPERTY(int powerFactor READ powerFactor WRITE setPowerFactor NOTIFY powerFactorChanged)
    Q_PROPERTY(bool photoSaveTIFF READ photoSaveTIFF WRITE setPhotoSaveTIFF NOTIFY photoSaveTIFFChanged)
    // clang-format on

public:
    explicit QCanonCamWindow(QQuickItem *parent = nullptr);
    // Defined out of line because m_defaultGlobal is a unique_ptr to a type that is incomplete
    // here. A destructor generated in this header would not compile for users that have not
    // included the WebcamGlobal header.
    ~QCanonCamWindow() override;

    // The list getters return copies, so a script that changes the object it received does not
    // change the item's list. Qt's implicit sharing keeps such a copy cheap until one side is
    // modified.
    QVariantMap tvList() const { return m_tvList; }
    // The key has to be spelled exactly as in the event handling, which stores the camera's value
    // under "Tv" and then emits tvListCurrentNameChanged. With a differing key the signal would
    // still fire, but the getter would look in another place. The same holds for "Av", "ISO",
    // "ExpoComp", "WB" and "AEMode".
    QString tvListCurrent() const { return settingText(QStringLiteral("Tv")); }
    QVariantMap expoCompList() const { return m_expoCompList; }
    QString expoCompListCurrent() const { return settingText(QStringLiteral("ExpoComp")); }
    QVariantMap avList() const { return m_avList; }
    QString avListCurrent() const { return settingText(QStringLiteral("Av")); }
    QVariantMap isoList() const { return m_isoList; }
    QString isoListCurrent() const { return settingText(QStringLiteral("ISO")); }
    // Wraps the map in a QVariant because the property is declared with that type, unlike the
    // other value lists. Its content has the same form, text to row index.
    QVariant aemModeList() const { return QVariant(m_aemModeList); }
    QString aemModeListCurrent() const { return settingText(QStringLiteral("AEMode")); }
    QVariantMap wbList() const { return m_wbList; }
    QString wbListCurrent() const { return settingText(QStringLiteral("WB")); }
    bool wbTempValueEnabled() const { return m_wbTempValueEnabled; }
    int wbTempValue() const { return m_wbTempValue; }
    QString imageQualityCurrent() const;

    bool connected() const { return m_connected; }
    int fps() const { return m_fps; }
    bool zoomed() const { return m_zoomed; }
    bool busy() const { return m_busy; }
    QString cameraName() const { return m_cameraName; }
    int camcount() const { return m_camcount; }
    bool manualFocusEnabled() const { return m_manualFocusEnabled; }
    // Not a WRITE accessor of the property, so QML can read the state but not set it through the
    // property. The event handling calls it when the camera reports its focus mode.
    void setManualFocusEnabled(bool on);
    bool zoomEnabled() const { return m_zoomEnabled; }
    bool dofEnabled() const { return m_dofEnabled; }
    // Besides being the property's writer, this is called with false by handleAeMode when the
    // camera enters a mode outside 1 to 3.
    void setDofEnabled(bool on);
    qreal batteryLevel() const { return m_batteryLevel; }
    qreal batteryQuality() const { return m_batteryQuality; }

    bool rotate() const { return m_rotate; }
    void setRotate(bool on);
    bool paused() const { return m_paused; }
    void setPaused(bool on);
    bool renderSmooth() const { return m_renderSmooth; }
    void setRenderSmooth(bool on);
    bool histogramOn() const { return m_histogramOn; }
    void setHistogramOn(bool on);
    bool grayscale() const { return m_grayscale; }
    void setGrayscale(bool on);

    // The four histograms are replaced as whole lists, one event and one signal per channel. A
    // reader that combines channels can therefore briefly see a new Y list beside older R, G and B
    // lists.
    QVariantList histogramDataY() const { return m_histogramDataY; }
    QVariantList histogramDataR() const { return m_histogramDataR; }
    QVariantList histogramDataG() const { return m_histogramDataG; }
    QVariantList histogramDataB() const { return m_histogramDataB; }
    QVariantList camlist() const { return m_camlist; }

    qreal zoomRectWidth() const { return m_zoomRectWidth; }
    qreal zoomRectHeight() const { return m_zoomRectHeight; }
    qreal zoomRectPosX() const { return m_zoomRectPosX; }
    void setZoomRectPosX(qreal x);
    qreal zoomRectPosY() const { return m_zoomRectPosY; }
    void setZoomRectPosY(qreal y);
    qreal coordSystemWidth() const { return m_coordSystemWidth; }
    qreal coordSystemHeight() const { return m_coordSystemHeight; }

    QString progressAction() const { return m_progressAction; }
    int progressTotal() const { return m_progressTotal; }
    int progressCurrent() const { return m_progressCurrent; }

    bool focusFrameOn() const { return m_focusFrameOn; }
    void setFocusFrameOn(bool on);
    int zoomFactor() const { return m_zoomFactor; }
    // Reads a static member, so the chosen camera is common to the items of this class and
    // outlives any one of them.
    int camindex() const { return s_camindex; }
    void setCamindex(int index);
    QString currentStorage() const { return m_currentStorage; }
    QString firmWareVer() const { return m_firmWareVer; }
    // Gives null once the object has been destroyed, because m_global is a QPointer. Callers need
    // to check the result, also for its type, since the property accepts any QObject.
    QObject *global() const { return m_global; }
    void setGlobal(QObject *global);
    bool enableSharedMemo() const { return m_enableSharedMemo; }
    void setEnableSharedMemo(bool on) { m_enableSharedMemo = on; }
    int powerFactor() const { return m_powerFactor; }
    void setPowerFactor(int ms);
    bool photoSaveTIFF() const { return m_photoSaveTIFF; }
    void setPhotoSaveTIFF(bool on);

    // Plain C++ access to a copy of the stored settings; it is not a QML property. Changing the
    // returned map leaves the item's settings as they were.
    QVariantMap cameraSettings() const { return m_cameraSettings; }
    QCanonCamCaptureWnd *display() const { return m_display; }

    Q_INVOKABLE void setZoomRectPos(qreal px, qreal py);
    Q_INVOKABLE void getDevices();
    // A session answers with a camera list through CAMEVENT_CAMLIST, and handling that event ends
    // the session. A later connect is therefore a new session and not a continuation of the one
    // that read the list.
    Q_INVOKABLE void connects(bool getListOnly = false);
    Q_INVOKABLE void aeSelected(const QString &straem);
    Q_INVOKABLE void isoSelected(const QString &_iso);
    Q_INVOKABLE void avSelected(const QString &strav);
    Q_INVOKABLE void tvSelected(const QString &strtv);
    Q_INVOKABLE void wbSelected(const QString &strwb, int wb_temp = 2800);
    Q_INVOKABLE void focusNear3();
    Q_INVOKABLE void focusNear2();
    Q_INVOKABLE void focusNear1();
    Q_INVOKABLE void focusFar1();
    Q_INVOKABLE void focusFar2();
    Q_INVOKABLE void focusFar3();
    // Without an argument this asks for factor 1, the value that the event handling counts as not
    // zoomed.
    Q_INVOKABLE void zoom(int zooFactor = 1);
    Q_INVOKABLE void disconnects();
    Q_INVOKABLE void requestModes();
    Q_INVOKABLE void getCamerasConnectedCount();
    Q_INVOKABLE void calcHistogramData();
    // Returns nothing, as the outcome arrives later by event. A saved frame gives frameSaved, a
    // failed transfer gives frameSaveError followed by a warning message, and a capture error
    // gives a warning message without frameSaveError. QML that waits for the end of a capture has
    // to listen for these cases.
    Q_INVOKABLE void captureFrame(const QString &frameExt, const QString &fullPath, const QString &tumbPath,
                                  int frameWidth, int frameHeight, bool crop, bool grayscale, bool rotate);

    // Tests: the thread of the current session (null between sessions), and whether new
    // sessions' threads are started (off: the thread object exists but runs nothing).
    QCameraLiveViewThread *sessionThread() const { return m_thread; }
    // Static, so it affects sessions of every item in the process. A test that turns starting off
    // has to turn it on again for tests that need running threads.
    static void setStartSessionThreads(bool start);
    // How long the item's end may wait for its session to stop (milliseconds).
    static constexpr int stopWaitMs = 5000;
    // How long a disconnect that gives up on a session still running waits for it.
    static constexpr int letGoWaitMs = 500;
    // Sessions that were let go and still run, in the whole program: no new one starts beside them.
    static int endingSessions() { return s_endingSessions; }

public slots:
    void printMessage(int err, const QString &text);
    void loadCameraSettings();

signals:
    void frameSaved();
    void frameSaveError();
    void fpsChanged();
    void connectedChanged();
    void aemModeListChanged();
    void aemModeListCurrentChanged();
    void avListChanged();
    void avListCurrentChanged();
    void avListViewEnabledChanged();
    void tvListChanged();
    void tvListCurrentNameChanged();
    void expoCompListChanged();
    void expoCompListViewEnabledChanged();
    void expoCompListCurrentNameChanged();
    void isoListChanged();
    void isoListViewEnabledChanged();
    void isoListCurrentChanged();
    void zoomedChanged();
    void busyChanged();
    void cameraNameChanged();
    void camcountChanged();
    void manualFocusEnabledChanged();
    void zoomEnabledChanged();
    void dofEnabledChanged();
    void batteryLevelChanged();
    void batteryQualityChanged();
    void wbListViewEnabledChanged();
    void wbTempValueEnabledChanged();
    void wbListCurrentNameChanged();
    void wbTempValueChanged();
    void pausedChanged();
    void rotateChanged();
    // The first argument is an Ek severity passed as an int; the event handling emits it with
    // Ek::Info, Ek::Warning and Ek::Error. The text is already translated or comes from the
    // event's payload.
    void message(int mtype, const QString &mtext);
    void wbListChanged();
    void histogramOnChanged();
    void histogramDataYChanged();
    void histogramDataRChanged();
    void histogramDataGChanged();
    void histogramDataBChanged();
    void camlistChanged();
    void renderSmoothChanged();
    void zoomRectWidthChanged();
    void zoomRectHeightChanged();
    void zoomRectPosXChanged();
    void zoomRectPosYChanged();
    // One signal serves both coordSystemWidth and coordSystemHeight, so both members need their
    // new values before it is emitted. Otherwise a binding on both would compute with one old
    // side.
    void coordSystemChanged();
    void grayscaleChanged();
    void progressTotalChanged();
    void progressCurrentChanged();
    void progressActionChanged();
    void focusFrameOnChanged();
    void zoomFactorChanged();
    void camIndexChanged();
    void currentStorageChanged();
    void imageListChanged();
    void imageCurrentNameChanged();
    void cameraSettingsChanged();
    void globalChanged();
    void enableSharedMemoChanged();
    void firmWareVerChanged();
    void powerFactorChanged();
    void photoSaveTIFFChanged();

protected:
    // Entry point of what the session posts. Qt delivers posted events in the thread this item
    // lives in, so the members need no lock here.
    void customEvent(QEvent *event) override;

private slots:
    void disconnectsContinued();

private:
    // The six switches that only a live session takes; the last value asked for waits for one.
    enum LiveSwitch { SwitchRotate, SwitchPaused, SwitchSmooth, SwitchHistogram, SwitchGray, SwitchTiff, SwitchCount };

    // The guard that the event handling uses before it queues zoom commands. It asks for more than
    // a non-null m_thread where a command makes sense just with a live picture.
    bool isLive() const;
    void startSession(bool getListOnly);
    void endSession();
    // Stops the session thread, waits for it at most `waitMs` and lets it go either way.
    void releaseThread(int waitMs);
    void letGo(QCameraLiveViewThread *thread);
    // Static, so it can be called without an item; a session that was let go may outlast the item
    // that started it.
    static void sessionEnded();
    QString settingText(const QString &key) const;
    // Callers emit the setting's own notify signal after this, as takeCurrentValue and
    // handleAeMode do. Without that second step QML bindings on the current value would keep the
    // old text.
    void setCameraSetting(const QString &key, const QVariant &value);
    // The last two arguments are pointers to this item's signal and to the thread's command, so
    // one body serves several lists. The list, key, signal and command must belong to the same
    // setting: the compiler accepts a mixture because the signals share one signature and the
    // commands another.
    void selectFromList(const QVariantMap &list, const QString &key, const QString &text, const char *name,
                        void (QCanonCamWindow::*notify)(), void (QCameraLiveViewThread::*command)(int));
    void queueFocus(int direction, int step);
    void setBusy(bool on);
    void setCameraNameFromThread();
    void updateLiveViewGeometry();
    bool applySwitch(LiveSwitch which, bool on, bool liveOnly);
    void applyRequestedSwitches();

    // Event handling (qcanoncamwindow_events.cpp)
    void handleEvent(const QCanonCamEvent *event);
    // Takes a plain function pointer, which fits the text functions of CanonValueTables. A lambda
    // would fit just without captures.
    void rebuildList(QVariantMap *list, const QVector<int> &indices, QString (*text)(int));
    // The list, key and signal must be those of one setting. The signal is emitted after the value
    // is stored, so a binding that runs at once reads the new text.
    void takeCurrentValue(const QVariantMap &list, const QString &text, const QString &key,
                          void (QCanonCamWindow::*notify)());
    void handleAeMode(int mode);
    // A stored value the camera's list could not take yet; applied when that list arrives.
    void keepIfNotApplied(const QVariantMap &list, const QString &key, const QString &text);
    // Needs the rebuilt list, so the event handling calls it after rebuildList and after the
    // list's own signal. It is called there for the same four keys that m_pendingSettings can
    // hold.
    void applyPendingSetting(const QString &key);
    // Static and shared by the two places that report a missing camera, the no-camera event and an
    // empty camera list. The translation is looked up at each call, so it follows a language
    // change.
    static QString noCameraText();
    void handleZoomRect(const QRect &rect);

    QCanonCamCaptureWnd *m_display = nullptr;
    // Null between sessions. customEvent checks it before handling anything, and several cases of
    // handleEvent dereference it on the strength of that check.
    QCameraLiveViewThread *m_thread = nullptr;
    CanonEventRelay *m_windowRelay = nullptr;
    CanonEventRelay *m_displayRelay = nullptr;
    bool m_continuing = false;
    // A connect that waits for a session that was let go; list-only while only probes asked.
    bool m_sessionWaiting = false;
    bool m_waitingListOnly = false;
    bool m_listOnlySession = false; // the running session only reads the camera list
    bool m_connectAfterList = false; // a connect asked for while it does
    // Texts of the current values under the keys "Tv", "Av", "ISO", "ExpoComp", "WB" and "AEMode",
    // plus "ImgType" for the image quality.
    QVariantMap m_cameraSettings;
    // While a key is in here, the camera's report for that setting is ignored. With a stored "Av"
    // text waiting, for example, an aperture event changes neither m_cameraSettings nor the
    // display, so the stored choice is not lost before it can be applied.
    QVariantMap m_pendingSettings; // "Av", "Tv", "WB", "ISO" texts the camera has not taken yet
    // Each entry is a row's text with its int index in the value table. An empty map means that
    // the setting has no choices at present, and current-value events for it are then ignored,
    // except for m_aemModeList, which handleAeMode searches directly.
    QVariantMap m_tvList, m_avList, m_isoList, m_wbList, m_expoCompList, m_aemModeList;
    // The row the camera last reported and the item accepted, -1 until then. It is kept apart from
    // m_wbList because that list may hold a later row under the same text.
    int m_wbIndex = -1;
    // Camera coordinates per unit of item size: handleZoomRect divides by these factors to get
    // item positions. The start value of 1.0 leaves coordinates unchanged.
    qreal m_coordScaleX = 1.0;
    qreal m_coordScaleY = 1.0;
    // Owned by this item and destroyed with it, whereas m_global just observes an object and does
    // not keep it alive.
    std::unique_ptr<WebcamGlobal> m_defaultGlobal;
    QPointer<QObject> m_global;

    bool m_wbTempValueEnabled = false;
    int m_wbTempValue = 6700;
    bool m_connected = false;
    // A whole number; the fractional rate from the camera is cut, not rounded, and is held at 0
    // while not connected.
    int m_fps = 0;
    bool m_zoomed = false;
    bool m_busy = false;
    QString m_cameraName;
    int m_camcount = 0;
    bool m_manualFocusEnabled = false;
    bool m_zoomEnabled = false;
    bool m_dofEnabled = false;
    // Starts at 0 and signals just on a change, so a first report of 0 emits nothing.
    qreal m_batteryLevel = 0;
    qreal m_batteryQuality = 0;
    bool m_rotate = false;
    bool m_paused = false;
    bool m_renderSmooth = true;
    bool m_histogramOn = true;
    bool m_grayscale = false;
    bool m_photoSaveTIFF = false;
    // Indexed by LiveSwitch, so the order must follow that enum: the two true entries are
    // SwitchSmooth (2) and SwitchHistogram (3), matching the start values of m_renderSmooth and
    // m_histogramOn. A new switch belongs before SwitchCount, with its start value here at the
    // same position; a forgotten entry would start as false.
    bool m_requested[SwitchCount] = {false, false, true, true, false, false};
    QVariantList m_histogramDataY, m_histogramDataR, m_histogramDataG, m_histogramDataB;
    QVariantList m_camlist;
    // Placeholder geometry until the first zoom rectangle event, which sets the size to a fifth of
    // the item and places it inside the item.
    qreal m_zoomRectWidth = 10;
    qreal m_zoomRectHeight = 10;
    qreal m_zoomRectPosX = 200;
    qreal m_zoomRectPosY = 200;
    qreal m_coordSystemWidth = 99;
    qreal m_coordSystemHeight = 99;
    QString m_progressAction;
    int m_progressTotal = 0;
    int m_progressCurrent = 0;
    bool m_focusFrameOn = true;
    int m_zoomFactor = 1;
    // The question mark stands until the camera reports its storage; the firmware version below
    // starts the same way.
    QString m_currentStorage = QStringLiteral("?");
    QString m_firmWareVer = QStringLiteral("?");
    bool m_enableSharedMemo = false;
    int m_powerFactor = 40;

    static int s_camindex;
    static int s_stopRequests;
    static bool s_startThreads;
    static int s_endingSessions;
    // Holds QPointers so that an item destroyed while waiting turns into a null entry instead of a
    // dangling pointer. Code that walks the list has to skip null entries.
    static QList<QPointer<QCanonCamWindow>> s_waitingItems;
};
