/*
 * Holds the state of a frame-capture application as Qt properties, so that QML bindings and C++
 * code read the same members. A write goes through a setter into a member, and the property's
 * NOTIFY signal then makes QML bindings call the getter again. Beside these values it declares
 * plain signals that carry commands, such as capturing a frame or stepping the timeline, from
 * whoever emits them to whoever is connected. Starting values come from the member initialisers,
 * apart from one that the constructor fills in. The members have no lock, so reads and writes
 * belong on the object's own thread.
 */
#pragma once

#include "shell/ek.h"
#include "shell/globalconstants.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Application-wide state shared by the native code and the QML, and the signal bus through
// which they send each other commands. Lives in the GUI thread and has no Qt parent: the main
// window keeps the current instance for the whole run.
class WebcamGlobal : public QObject
{
    Q_OBJECT
    // clang-format off
    // Live view, device and capture
    Q_PROPERTY(bool connected READ connected WRITE setConnected NOTIFY connectedChanged)
    Q_PROPERTY(bool ready READ ready WRITE setReady NOTIFY readyChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(bool savingFrame READ savingFrame WRITE setSavingFrame NOTIFY savingFrameChanged)
    Q_PROPERTY(int fps READ fps WRITE setFps NOTIFY fpsChanged)
    Q_PROPERTY(int width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int height READ height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(int maxScreenWidth READ maxScreenWidth WRITE setMaxScreenWidth NOTIFY maxScreenWidthChanged)
    Q_PROPERTY(int maxScreenHeight READ maxScreenHeight WRITE setMaxScreenHeight NOTIFY maxScreenHeightChanged)
    Q_PROPERTY(float camScale READ camScale WRITE setCamScale NOTIFY camScaleChanged)
    Q_PROPERTY(int camindex READ camindex WRITE setCamindex NOTIFY camIndexChanged)
    Q_PROPERTY(int connectedCamIndex READ connectedCamIndex WRITE setConnectedCamIndex NOTIFY connectedCamIndexChanged)
    Q_PROPERTY(int lastWebcamIndex READ lastWebcamIndex WRITE setLastWebcamIndex NOTIFY lastWebcamIndexChanged)
    Q_PROPERTY(QString cameraName READ cameraName WRITE setCameraName NOTIFY cameraNameChanged)
    Q_PROPERTY(QString cameraErrorString READ cameraErrorString WRITE setCameraErrorString NOTIFY cameraErrorStringChanged)
    Q_PROPERTY(bool cameraZoomed READ cameraZoomed WRITE setCameraZoomed NOTIFY cameraZoomedChanged)
    Q_PROPERTY(int captureMode READ captureMode WRITE setCaptureMode NOTIFY captureModeChanged)
    Q_PROPERTY(int capturingInprogress READ capturingInprogress WRITE setCapturingInprogress NOTIFY capturingInprogressChanged)
    Q_PROPERTY(QString unsavedCapturedFull READ unsavedCapturedFull WRITE setUnsavedCapturedFull NOTIFY unsavedCapturedFullChanged)
    Q_PROPERTY(QString unsavedCapturedTumb READ unsavedCapturedTumb WRITE setUnsavedCapturedTumb NOTIFY unsavedCapturedTumbChanged)
    Q_PROPERTY(QString frameExt READ frameExt WRITE setFrameExt NOTIFY frameExtChanged)
    Q_PROPERTY(QString thumbExt READ thumbExt WRITE setThumbExt NOTIFY thumbExtChanged)
    Q_PROPERTY(QString frameLabel READ frameLabel NOTIFY frameLabelChanged)
    Q_PROPERTY(QString thumbLabel READ thumbLabel NOTIFY thumbLabelChanged)
    Q_PROPERTY(bool useFrameNameMask READ useFrameNameMask WRITE setUseFrameNameMask NOTIFY useFrameNameMaskChanged)
    Q_PROPERTY(QString frameNameMask READ frameNameMask WRITE setFrameNameMask NOTIFY frameNameMaskChanged)
    Q_PROPERTY(bool photoSaveTIFF READ photoSaveTIFF WRITE setPhotoSaveTIFF NOTIFY photoSaveTIFFChanged)
    Q_PROPERTY(QVariantMap cameraSettings READ cameraSettings WRITE setCameraSettings NOTIFY cameraSettingsChanged)
    Q_PROPERTY(bool closeWhenDisconnected READ closeWhenDisconnected NOTIFY closeWhenDisconnectedChanged)
    Q_PROPERTY(int frameWidth READ frameWidth WRITE setFrameWidth NOTIFY frameWidthChanged)
    Q_PROPERTY(int frameHeight READ frameHeight WRITE setFrameHeight NOTIFY frameHeightChanged)
    // Display geometry
    Q_PROPERTY(qreal displayScale READ displayScale WRITE setDisplayScale NOTIFY displayScaleChanged)
    Q_PROPERTY(qreal coordSystemScale READ coordSystemScale WRITE setCoordSystemScale NOTIFY coordSystemScaleChanged)
    Q_PROPERTY(qreal coordSystemWidth READ coordSystemWidth WRITE setCoordSystemWidth NOTIFY coordSystemWidthChanged)
    Q_PROPERTY(qreal coordSystemHeight READ coordSystemHeight WRITE setCoordSystemHeight NOTIFY coordSystemHeightChanged)
    Q_PROPERTY(bool autoResizeDisplay READ autoResizeDisplay WRITE setAutoResizeDisplay NOTIFY autoResizeDisplayChanged)
    // Picture processing and crop area
    Q_PROPERTY(bool resize READ resize WRITE setResize NOTIFY resizeChanged)
    Q_PROPERTY(bool grayscale READ grayscale WRITE setGrayscale NOTIFY grayscaleChanged)
    Q_PROPERTY(bool rotate READ rotate WRITE setRotate NOTIFY rotateChanged)
    Q_PROPERTY(bool crop READ crop WRITE setCrop NOTIFY cropChanged)
    Q_PROPERTY(bool smoothRender READ smoothRender WRITE setSmoothRender NOTIFY smoothRenderChanged)
    Q_PROPERTY(bool cropAreaOn READ cropAreaOn WRITE setCropAreaOn NOTIFY cropAreaOnChanged)
    Q_PROPERTY(int cropAreaX READ cropAreaX WRITE setCropAreaX NOTIFY cropAreaXChanged)
    Q_PROPERTY(int cropAreaY READ cropAreaY WRITE setCropAreaY NOTIFY cropAreaYChanged)
    Q_PROPERTY(int cropAreaW READ cropAreaW WRITE setCropAreaW NOTIFY cropAreaWChanged)
    Q_PROPERTY(int cropAreaH READ cropAreaH WRITE setCropAreaH NOTIFY cropAreaHChanged)
    Q_PROPERTY(float camScaledCropAreaW READ camScaledCropAreaW WRITE setCamScaledCropAreaW NOTIFY camScaledCropAreaWChanged)
    Q_PROPERTY(float camScaledCropAreaH READ camScaledCropAreaH WRITE setCamScaledCropAreaH NOTIFY camScaledCropAreaHChanged)
    // Composition overlays and onion skin
    Q_PROPERTY(bool marginsOn READ marginsOn WRITE setMarginsOn NOTIFY marginsOnChanged)
    Q_PROPERTY(qreal marginsOpacity READ marginsOpacity WRITE setMarginsOpacity NOTIFY marginsOpacityChanged)
    Q_PROPERTY(bool gridOn READ gridOn WRITE setGridOn NOTIFY gridOnChanged)
    Q_PROPERTY(bool guidesOn READ guidesOn WRITE setGuidesOn NOTIFY guidesOnChanged)
    Q_PROPERTY(int gridVStep READ gridVStep WRITE setGridVStep NOTIFY gridVStepChanged)
    Q_PROPERTY(int gridHStep READ gridHStep WRITE setGridHStep NOTIFY gridHStepChanged)
    Q_PROPERTY(bool crossOn READ crossOn WRITE setCrossOn NOTIFY crossOnChanged)
    Q_PROPERTY(bool techInfoOn READ techInfoOn WRITE setTechInfoOn NOTIFY techInfoOnChanged)
    Q_PROPERTY(bool histogramOn READ histogramOn WRITE setHistogramOn NOTIFY histogramOnChanged)
    Q_PROPERTY(int stackMode READ stackMode WRITE setStackMode NOTIFY stackModeChanged)
    Q_PROPERTY(int stackDepth READ stackDepth WRITE setStackDepth NOTIFY stackPastChanged)
    // Preview window
    Q_PROPERTY(int previewImageShiftX READ previewImageShiftX WRITE setPreviewImageShiftX NOTIFY previewImageShiftXChanged)
    Q_PROPERTY(int previewImageShiftY READ previewImageShiftY WRITE setPreviewImageShiftY NOTIFY previewImageShiftYChanged)
    Q_PROPERTY(bool previewImageMirror READ previewImageMirror WRITE setPreviewImageMirror NOTIFY previewImageMirrorChanged)
    Q_PROPERTY(bool previewImageScaled READ previewImageScaled WRITE setPreviewImageScaled NOTIFY scalePreviewImageChanged)
    // Render and export
    Q_PROPERTY(QString renderFormatNameStr READ renderFormatNameStr WRITE setRenderFormatNameStr NOTIFY renderFormatNameStrChanged)
    Q_PROPERTY(QString renderExt READ renderExt WRITE setRenderExt NOTIFY renderExtChanged)
    Q_PROPERTY(QString renderFileName READ renderFileName WRITE setRenderFileName NOTIFY renderFileNameChanged)
    Q_PROPERTY(int renderBitrate READ renderBitrate WRITE setRenderBitrate NOTIFY renderBitrateChanged)
    Q_PROPERTY(bool renderTimecode READ renderTimecode WRITE setRenderTimecode NOTIFY renderTimecodeChanged)
    Q_PROPERTY(bool translitOn READ translitOn WRITE setTranslitOn NOTIFY translitOnChanged)
    Q_PROPERTY(int exportPicFormat READ exportPicFormat WRITE setExportPicFormat NOTIFY exportPicFormatChanged)
    Q_PROPERTY(QString exportPath READ exportPath WRITE setExportPath NOTIFY exportPathChanged)
    Q_PROPERTY(bool exportFramesInRangeOnly READ exportFramesInRangeOnly WRITE setExportFramesInRangeOnly NOTIFY exportFramesInRangeOnlyChanged)
    Q_PROPERTY(QString lastRenderedPath READ lastRenderedPath WRITE setLastRenderedPath NOTIFY lastRenderedPathChanged)
    Q_PROPERTY(QString lastCreatedPDF READ lastCreatedPDF WRITE setLastCreatedPDF NOTIFY lastCreatedPDFChanged)
    // Video player
    Q_PROPERTY(bool playerPlaying READ playerPlaying WRITE setPlayerPlaying NOTIFY playerPlayingChanged)
    Q_PROPERTY(bool playerPaused READ playerPaused WRITE setPlayerPaused NOTIFY playerPausedChanged)
    Q_PROPERTY(QString playerSource READ playerSource WRITE setPlayerSource NOTIFY playerSourceChanged)
    Q_PROPERTY(int playerRangeStart READ playerRangeStart WRITE setPlayerRangeStart NOTIFY playerRangeStartChanged)
    Q_PROPERTY(int playerRangeEnd READ playerRangeEnd WRITE setPlayerRangeEnd NOTIFY playerRangeEndChanged)
    Q_PROPERTY(bool playerInitialized READ playerInitialized WRITE setPlayerInitialized NOTIFY playerInitializedChanged)
    Q_PROPERTY(bool startPlayerOnTabEnabled READ startPlayerOnTabEnabled WRITE setStartPlayerOnTabEnabled NOTIFY startPlayerOnTabEnabledChanged)
    Q_PROPERTY(QVariant videoPlaybackError READ videoPlaybackError WRITE setVideoPlaybackError NOTIFY videoPlaybackErrorChanged)
    Q_PROPERTY(bool gotVideoPlaybackError READ gotVideoPlaybackError WRITE setGotVideoPlaybackError NOTIFY gotVideoPlaybackErrorChanged)
    // RAM preview
    Q_PROPERTY(int ramPreviewWidth READ ramPreviewWidth WRITE setRamPreviewWidth NOTIFY ramPreviewWidthChanged)
    Q_PROPERTY(int ramPreviewHeight READ ramPreviewHeight WRITE setRamPreviewHeight NOTIFY ramPreviewHeightChanged)
    Q_PROPERTY(bool ramPreviewCaching READ ramPreviewCaching WRITE setRamPreviewCaching NOTIFY cachingChanged)
    Q_PROPERTY(bool ramPaused READ ramPaused WRITE setRamPaused NOTIFY ramPausedChanged)
    Q_PROPERTY(int ramCacheSize READ ramCacheSize WRITE setRamCacheSize NOTIFY ramCacheSizeChanged)
    Q_PROPERTY(int ramCacheUsed READ ramCacheUsed WRITE setRamCacheUsed NOTIFY ramCacheUsedChanged)
    Q_PROPERTY(qreal ramCacheUsedPercent READ ramCacheUsedPercent WRITE setRamCacheUsedPercent NOTIFY ramCacheUsedPercentChanged)
    Q_PROPERTY(bool emptyCache READ emptyCache WRITE setEmptyCache NOTIFY emptyCacheChanged)
    // Project description and state
    Q_PROPERTY(QString authorName READ authorName WRITE setAuthorName NOTIFY authorNameChanged)
    Q_PROPERTY(QString authorSurname READ authorSurname WRITE setAuthorSurname NOTIFY authorSurnameChanged)
    Q_PROPERTY(QString authorMiddleName READ authorMiddleName WRITE setAuthorMiddleName NOTIFY authorMiddleNameChanged)
    Q_PROPERTY(QString movieTitle READ movieTitle WRITE setMovieTitle NOTIFY movieTitleChanged)
    Q_PROPERTY(QString movieDirector READ movieDirector WRITE setMovieDirector NOTIFY movieDirectorChanged)
    Q_PROPERTY(QString movieScene READ movieScene WRITE setMovieScene NOTIFY movieSceneChanged)
    Q_PROPERTY(QString movieLayer READ movieLayer WRITE setMovieLayer NOTIFY movieLayerChanged)
    Q_PROPERTY(bool projectChanged READ projectChanged WRITE setProjectChanged NOTIFY projectChangedChanged)
    Q_PROPERTY(bool needRegenExpolist READ needRegenExpolist WRITE setNeedRegenExpolist NOTIFY needRegenExpolistChanged)
    // Interface state
    Q_PROPERTY(int currentActiveTab READ currentActiveTab WRITE setCurrentActiveTab NOTIFY currentActiveTabChanged)
    Q_PROPERTY(QString mainTabsState READ mainTabsState WRITE setMainTabsState NOTIFY mainTabsStateChanged)
    Q_PROPERTY(bool timelineInteractive READ timelineInteractive WRITE setTimelineInteractive NOTIFY timelineInteractiveChanged)
    Q_PROPERTY(bool montageMode READ montageMode WRITE setMontageMode NOTIFY montageModeChanged)
    Q_PROPERTY(int frameWrapper READ frameWrapper WRITE setFrameWrapper NOTIFY frameWrapperChanged)
    Q_PROPERTY(QVariant hoveredItem READ hoveredItem WRITE setHoveredItem NOTIFY hoveredItemChanged)
    Q_PROPERTY(QVariant hoveredFrame READ hoveredFrame WRITE setHoveredFrame NOTIFY hoveredFrameChanged)
    Q_PROPERTY(bool showToolTips READ showToolTips WRITE setShowToolTips NOTIFY showToolTipsChanged)
    Q_PROPERTY(int currWinId READ currWinId WRITE setCurrWinId NOTIFY currWinIdChanged)
    Q_PROPERTY(bool dialogRemainsVisible READ dialogRemainsVisible WRITE setDialogRemainsVisible NOTIFY dialogRemainsVisibleChanged)
    Q_PROPERTY(int afterConfirmAction READ afterConfirmAction WRITE setAfterConfirmAction NOTIFY afterConfirmActionChanged)
    Q_PROPERTY(QString openProjectAfterConfirmPath READ openProjectAfterConfirmPath WRITE setOpenProjectAfterConfirmPath NOTIFY openProjectAfterConfirmPathChanged)
    Q_PROPERTY(int webFrameTab READ webFrameTab WRITE setWebFrameTab NOTIFY webFrameTabChanged)
    Q_PROPERTY(int lastWebFrameTab READ lastWebFrameTab WRITE setLastWebFrameTab NOTIFY lastWebFrameTabChanged)
    Q_PROPERTY(QString lastVisitedWebUrl READ lastVisitedWebUrl WRITE setLastVisitedWebUrl NOTIFY lastVisitedWebUrlChanged)
    Q_PROPERTY(QString currentWebUrl READ currentWebUrl WRITE setCurrentWebUrl NOTIFY currentWebUrlChanged)
    // clang-format on

public:
    explicit WebcamGlobal(QObject *parent = nullptr);

    // Live view, device and capture
    bool connected() const { return m_connected; }
    // Qt does not emit a NOTIFY signal for a property that has a WRITE function, so the emission
    // has to come from the setter. If a member changes without it, QML bindings keep showing the
    // old value. Assigning to a member directly elsewhere in the class has the same effect.
    void setConnected(bool connected);
    bool ready() const { return m_ready; }
    void setReady(bool ready);
    bool paused() const { return m_paused; }
    void setPaused(bool paused);
    bool savingFrame() const { return m_savingFrame; }
    void setSavingFrame(bool saving);
    int fps() const { return m_fps; }
    void setFps(int fps);
    int width() const { return m_width; }
    void setWidth(int width);
    int height() const { return m_height; }
    void setHeight(int height);
    int maxScreenWidth() const { return m_maxScreenWidth; }
    void setMaxScreenWidth(int width);
    int maxScreenHeight() const { return m_maxScreenHeight; }
    void setMaxScreenHeight(int height);
    // This is a float, while numbers in QML are doubles, so a value written from QML is rounded on
    // its way in. 1.5 comes back exactly, but 0.1 comes back as about 0.1000000015, and comparing
    // that with 0.1 in QML gives false.
    float camScale() const { return m_camScale; }
    void setCamScale(float scale);
    int camindex() const { return m_camindex; }
    void setCamindex(int index);
    int connectedCamIndex() const { return m_connectedCamIndex; }
    void setConnectedCamIndex(int index);
    int lastWebcamIndex() const { return m_lastWebcamIndex; }
    void setLastWebcamIndex(int index);
    // String getters return by value. QString shares its data implicitly, so this costs a
    // reference count and not a copy of the text, and the caller's string stays the same when the
    // member is replaced later.
    QString cameraName() const { return m_cameraName; }
    void setCameraName(const QString &name);
    QString cameraErrorString() const { return m_cameraErrorString; }
    void setCameraErrorString(const QString &text);
    bool cameraZoomed() const { return m_cameraZoomed; }
    void setCameraZoomed(bool zoomed);
    int captureMode() const { return m_captureMode; }
    void setCaptureMode(int mode);
    // An int and not a flag, although the name reads like one. It starts at -1, which counts as
    // true in a condition in both C++ and JavaScript, while 0 counts as false, so compare it with
    // a number and do not test it directly.
    int capturingInprogress() const { return m_capturingInprogress; }
    void setCapturingInprogress(int row);
    QString unsavedCapturedFull() const { return m_unsavedCapturedFull; }
    void setUnsavedCapturedFull(const QString &path);
    QString unsavedCapturedTumb() const { return m_unsavedCapturedTumb; }
    void setUnsavedCapturedTumb(const QString &path);
    QString frameExt() const { return m_frameExt; }
    void setFrameExt(const QString &ext);
    QString thumbExt() const { return m_thumbExt; }
    void setThumbExt(const QString &ext);
    // The two labels have no setter and no WRITE function. They start from constants, and QML can
    // read them but not assign to them.
    QString frameLabel() const { return m_frameLabel; }
    QString thumbLabel() const { return m_thumbLabel; }
    bool useFrameNameMask() const { return m_useFrameNameMask; }
    void setUseFrameNameMask(bool use);
    QString frameNameMask() const { return m_frameNameMask; }
    void setFrameNameMask(const QString &mask);
    bool photoSaveTIFF() const { return m_photoSaveTIFF; }
    void setPhotoSaveTIFF(bool save);
    // The caller gets its own copy of the map, so inserting a key into the returned value leaves
    // the stored settings as they were. To change one entry in C++, take the map, edit it and pass
    // the whole of it to setCameraSettings().
    QVariantMap cameraSettings() const { return m_cameraSettings; }
    void setCameraSettings(const QVariantMap &settings);
    // The property is declared without WRITE, so an assignment from QML is rejected, while
    // bindings can still follow the value through its NOTIFY signal.
    bool closeWhenDisconnected() const { return m_closeWhenDisconnected; }
    void setCloseWhenDisconnected(bool close); // native code only
    int frameWidth() const { return m_frameWidth; }
    void setFrameWidth(int width);
    int frameHeight() const { return m_frameHeight; }
    void setFrameHeight(int height);

    // Display geometry
    qreal displayScale() const { return m_displayScale; }
    void setDisplayScale(qreal scale);
    qreal coordSystemScale() const { return m_coordSystemScale; }
    void setCoordSystemScale(qreal scale);
    qreal coordSystemWidth() const { return m_coordSystemWidth; }
    void setCoordSystemWidth(qreal width);
    qreal coordSystemHeight() const { return m_coordSystemHeight; }
    void setCoordSystemHeight(qreal height);
    bool autoResizeDisplay() const { return m_autoResizeDisplay; }
    void setAutoResizeDisplay(bool autoResize);

    // Picture processing and crop area
    bool resize() const { return m_resize; }
    void setResize(bool resize);
    bool grayscale() const { return m_grayscale; }
    void setGrayscale(bool grayscale);
    bool rotate() const { return m_rotate; }
    void setRotate(bool rotate);
    bool crop() const { return m_crop; }
    void setCrop(bool crop);
    bool smoothRender() const { return m_smoothRender; }
    void setSmoothRender(bool smooth);
    bool cropAreaOn() const { return m_cropAreaOn; }
    void setCropAreaOn(bool on);
    int cropAreaX() const { return m_cropAreaX; }
    // The rectangle has four separate setters, each with its own signal, so a listener can run
    // between two of them. If values are stored as passed, going from x 0, width 640 to x 100,
    // width 320 puts the right edge at 740 after the first write and at 420 after the second. Code
    // that reacts to one signal should tolerate such an in-between rectangle.
    void setCropAreaX(int x);
    int cropAreaY() const { return m_cropAreaY; }
    void setCropAreaY(int y);
    int cropAreaW() const { return m_cropAreaW; }
    void setCropAreaW(int w);
    int cropAreaH() const { return m_cropAreaH; }
    void setCropAreaH(int h);
    float camScaledCropAreaW() const { return m_camScaledCropAreaW; }
    // This size is kept as a value of its own, and its getter does no scaling. Whoever changes the
    // scale or the crop size has to see that this pair is written too, or it keeps describing the
    // earlier state.
    void setCamScaledCropAreaW(float w);
    float camScaledCropAreaH() const { return m_camScaledCropAreaH; }
    void setCamScaledCropAreaH(float h);

    // Composition overlays and onion skin
    bool marginsOn() const { return m_marginsOn; }
    void setMarginsOn(bool on);
    qreal marginsOpacity() const { return m_marginsOpacity; }
    void setMarginsOpacity(qreal opacity);
    bool gridOn() const { return m_gridOn; }
    void setGridOn(bool on);
    bool guidesOn() const { return m_guidesOn; }
    void setGuidesOn(bool on);
    int gridVStep() const { return m_gridVStep; }
    void setGridVStep(int step);
    int gridHStep() const { return m_gridHStep; }
    void setGridHStep(int step);
    bool crossOn() const { return m_crossOn; }
    void setCrossOn(bool on);
    bool techInfoOn() const { return m_techInfoOn; }
    void setTechInfoOn(bool on);
    bool histogramOn() const { return m_histogramOn; }
    void setHistogramOn(bool on);
    int stackMode() const { return m_stackMode; }
    void setStackMode(int mode);
    int stackDepth() const { return m_stackDepth; }
    void setStackDepth(int depth);

    // Preview window
    int previewImageShiftX() const { return m_previewImageShiftX; }
    void setPreviewImageShiftX(int shift);
    int previewImageShiftY() const { return m_previewImageShiftY; }
    void setPreviewImageShiftY(int shift);
    bool previewImageMirror() const { return m_previewImageMirror; }
    void setPreviewImageMirror(bool mirror);
    bool previewImageScaled() const { return m_previewImageScaled; }
    void setPreviewImageScaled(bool scaled);

    // Render and export
    QString renderFormatNameStr() const { return m_renderFormatNameStr; }
    // The format name and the file extension are separate properties with separate members. Code
    // that picks a new format has to make sure that the extension ends up matching it.
    void setRenderFormatNameStr(const QString &format);
    QString renderExt() const { return m_renderExt; }
    void setRenderExt(const QString &ext);
    QString renderFileName() const { return m_renderFileName; }
    void setRenderFileName(const QString &name);
    int renderBitrate() const { return m_renderBitrate; }
    void setRenderBitrate(int bitrate);
    bool renderTimecode() const { return m_renderTimecode; }
    void setRenderTimecode(bool on);
    bool translitOn() const { return m_translitOn; }
    void setTranslitOn(bool on);
    int exportPicFormat() const { return m_exportPicFormat; }
    void setExportPicFormat(int format);
    QString exportPath() const { return m_exportPath; }
    void setExportPath(const QString &path);
    bool exportFramesInRangeOnly() const { return m_exportFramesInRangeOnly; }
    void setExportFramesInRangeOnly(bool inRange);
    QString lastRenderedPath() const { return m_lastRenderedPath; }
    void setLastRenderedPath(const QString &path);
    QString lastCreatedPDF() const { return m_lastCreatedPDF; }
    void setLastCreatedPDF(const QString &path);

    // Video player
    bool playerPlaying() const { return m_playerPlaying; }
    void setPlayerPlaying(bool playing);
    bool playerPaused() const { return m_playerPaused; }
    // Playing and paused are two independent flags and not one state, so four combinations can be
    // represented. Read both before deciding what the player is doing, and consider the other one
    // when changing either.
    void setPlayerPaused(bool paused);
    QString playerSource() const { return m_playerSource; }
    void setPlayerSource(const QString &source);
    int playerRangeStart() const { return m_playerRangeStart; }
    // The range ends are written one at a time. If values are stored as passed, moving a range
    // from 10-20 to 30-40 by its start first gives 30-20 for a moment, while writing the end first
    // gives 10-40, which stays in order. For a move downwards the start should go first.
    void setPlayerRangeStart(int start);
    int playerRangeEnd() const { return m_playerRangeEnd; }
    void setPlayerRangeEnd(int end);
    bool playerInitialized() const { return m_playerInitialized; }
    void setPlayerInitialized(bool initialized);
    bool startPlayerOnTabEnabled() const { return m_startPlayerOnTabEnabled; }
    void setStartPlayerOnTabEnabled(bool enabled);
    QVariant videoPlaybackError() const { return m_videoPlaybackError; }
    // A QVariant lets the error be whatever kind of value the player reports. The flag set by
    // setGotVideoPlaybackError() is stored apart from it, so clearing an error means looking after
    // both.
    void setVideoPlaybackError(const QVariant &error);
    bool gotVideoPlaybackError() const { return m_gotVideoPlaybackError; }
    void setGotVideoPlaybackError(bool got);

    // RAM preview
    int ramPreviewWidth() const { return m_ramPreviewWidth; }
    void setRamPreviewWidth(int width);
    int ramPreviewHeight() const { return m_ramPreviewHeight; }
    void setRamPreviewHeight(int height);
    bool ramPreviewCaching() const { return m_ramPreviewCaching; }
    void setRamPreviewCaching(bool caching);
    bool ramPaused() const { return m_ramPaused; }
    void setRamPaused(bool paused);
    int ramCacheSize() const { return m_ramCacheSize; }
    void setRamCacheSize(int size);
    int ramCacheUsed() const { return m_ramCacheUsed; }
    void setRamCacheUsed(int used);
    qreal ramCacheUsedPercent() const { return m_ramCacheUsedPercent; }
    // The percentage is stored and not worked out from the size and the used amount when read. The
    // three values can therefore disagree between calls to their setters, and code that computes
    // the percentage has to handle a cache size of 0, which is where it starts.
    void setRamCacheUsedPercent(qreal percent);
    bool emptyCache() const { return m_emptyCache; }
    void setEmptyCache(bool empty);

    // Project description and state
    QString authorName() const { return m_authorName; }
    void setAuthorName(const QString &name);
    QString authorSurname() const { return m_authorSurname; }
    void setAuthorSurname(const QString &name);
    QString authorMiddleName() const { return m_authorMiddleName; }
    void setAuthorMiddleName(const QString &name);
    QString movieTitle() const { return m_movieTitle; }
    void setMovieTitle(const QString &title);
    QString movieDirector() const { return m_movieDirector; }
    void setMovieDirector(const QString &name);
    QString movieScene() const { return m_movieScene; }
    void setMovieScene(const QString &scene);
    QString movieLayer() const { return m_movieLayer; }
    void setMovieLayer(const QString &layer);
    bool projectChanged() const { return m_projectChanged; }
    void setProjectChanged(bool modified);
    bool needRegenExpolist() const { return m_needRegenExpolist; }
    void setNeedRegenExpolist(bool need);

    // Interface state
    int currentActiveTab() const { return m_currentActiveTab; }
    // The tab number and the text in mainTabsState are separate members that both describe what
    // the main tabs show. Code that changes one should consider the other.
    void setCurrentActiveTab(int tab);
    QString mainTabsState() const { return m_mainTabsState; }
    void setMainTabsState(const QString &state);
    bool timelineInteractive() const { return m_timelineInteractive; }
    void setTimelineInteractive(bool interactive);
    bool montageMode() const { return m_montageMode; }
    void setMontageMode(bool on);
    int frameWrapper() const { return m_frameWrapper; }
    void setFrameWrapper(int wrapper);
    // The one property getter without an inline body, because the stored value may refer to an
    // object with a lifetime of its own. It works with the guard members declared beside
    // m_hoveredItem.
    QVariant hoveredItem() const;
    // Takes any value, since a QML property of type var may hold an item, a plain value or
    // undefined. An item arrives as a QObject pointer inside the QVariant, and the QVariant does
    // not keep that object alive.
    void setHoveredItem(const QVariant &item);
    QVariant hoveredFrame() const { return m_hoveredFrame; }
    void setHoveredFrame(const QVariant &frame);
    bool showToolTips() const { return m_showToolTips; }
    void setShowToolTips(bool show);
    int currWinId() const { return m_currWinId; }
    void setCurrWinId(int id);
    bool dialogRemainsVisible() const { return m_dialogRemainsVisible; }
    void setDialogRemainsVisible(bool visible);
    int afterConfirmAction() const { return m_afterConfirmAction; }
    // The action is stored here and the path of the project to open is stored by
    // setOpenProjectAfterConfirmPath(). An action that needs the path should have it in place
    // before the confirmation is signalled, since globalConfirm() carries no arguments.
    void setAfterConfirmAction(int action);
    QString openProjectAfterConfirmPath() const { return m_openProjectAfterConfirmPath; }
    void setOpenProjectAfterConfirmPath(const QString &path);
    int webFrameTab() const { return m_webFrameTab; }
    void setWebFrameTab(int tab);
    int lastWebFrameTab() const { return m_lastWebFrameTab; }
    void setLastWebFrameTab(int tab);
    QString lastVisitedWebUrl() const { return m_lastVisitedWebUrl; }
    void setLastVisitedWebUrl(const QString &url);
    QString currentWebUrl() const { return m_currentWebUrl; }
    void setCurrentWebUrl(const QString &url);

    // A QML binding that calls this function gets no change signal from it, so the text is not
    // refreshed as time passes. Call it at the moment when the stamp is needed.
    Q_INVOKABLE QString timeStamp() const;
    Q_INVOKABLE QString stringIconName(int icn) const;
    // The argument is a const reference and stays as it was, so the caller has to use the returned
    // string.
    Q_INVOKABLE QString ensureDirSeparator(const QString &path) const;
    // Returns nothing and is not const, so its outcome has to be read from the object's state and
    // not from the call. A binding cannot track it either: QML has to call it again when the
    // available area changes.
    Q_INVOKABLE void calculateDisplayAndCoordSystemScale(qreal availWidth, qreal availHeight);

    // Native code only: these reach the QML as signals.
    void emitAppendMessage(int msgSender, int msgType, const QString &msgText);
    // Not marked Q_INVOKABLE, so QML cannot call these functions. It can still connect to the
    // signals behind them, and it could emit those signals itself, because QML can call a signal
    // like a method.
    void emitCameraSettingsJustLoaded();
    void emitCapturingDeviceDisconnect();

private slots:
    // Takes no arguments, so it has to find its inputs in the members and can be connected to a
    // change signal whatever that signal is about. This works only if the new value is stored
    // before the signal is emitted: a directly connected slot runs during the emission and would
    // otherwise read the old one.
    void updateCoordSystemSize();

signals:
    // Live view, device and capture
    void connectedChanged();
    // The NOTIFY signals carry no value, and a receiver calls the getter to learn the new one. A
    // setter must therefore store first and emit afterwards.
    void readyChanged();
    void pausedChanged();
    void savingFrameChanged();
    void fpsChanged();
    void widthChanged();
    void heightChanged();
    void maxScreenWidthChanged();
    void maxScreenHeightChanged();
    void camScaleChanged();
    void camIndexChanged();
    void connectedCamIndexChanged();
    void lastWebcamIndexChanged();
    void cameraNameChanged();
    void cameraErrorStringChanged();
    void cameraZoomedChanged();
    void captureModeChanged();
    void capturingInprogressChanged();
    void unsavedCapturedFullChanged();
    void unsavedCapturedTumbChanged();
    void frameExtChanged();
    void thumbExtChanged();
    // The labels have no setter, but a property still needs a NOTIFY signal, or a CONSTANT mark,
    // for QML to bind to it without a warning.
    void frameLabelChanged();
    void thumbLabelChanged();
    void useFrameNameMaskChanged();
    void frameNameMaskChanged();
    void photoSaveTIFFChanged();
    void cameraSettingsChanged();
    void closeWhenDisconnectedChanged();
    void frameWidthChanged();
    void frameHeightChanged();
    // Display geometry
    void displayScaleChanged();
    void coordSystemScaleChanged();
    void coordSystemWidthChanged();
    void coordSystemHeightChanged();
    void autoResizeDisplayChanged();
    // Picture processing and crop area
    void resizeChanged();
    void grayscaleChanged();
    void rotateChanged();
    void cropChanged();
    void smoothRenderChanged();
    void cropAreaOnChanged();
    void cropAreaXChanged();
    void cropAreaYChanged();
    void cropAreaWChanged();
    void cropAreaHChanged();
    void camScaledCropAreaWChanged();
    void camScaledCropAreaHChanged();
    // Composition overlays and onion skin
    void marginsOnChanged();
    void marginsOpacityChanged();
    void gridOnChanged();
    void guidesOnChanged();
    void gridVStepChanged();
    void gridHStepChanged();
    void crossOnChanged();
    void techInfoOnChanged();
    void histogramOnChanged();
    void stackModeChanged();
    // The change signal of stackDepth. Its name does not follow the property, so QML has to listen
    // with onStackPastChanged, and renaming it means changing both the Q_PROPERTY line and such
    // handlers.
    void stackPastChanged();
    // Preview window
    void previewImageShiftXChanged();
    void previewImageShiftYChanged();
    void previewImageMirrorChanged();
    // Belongs to previewImageScaled, with the words in a different order, so handlers are named
    // onScalePreviewImageChanged.
    void scalePreviewImageChanged();
    // Render and export
    void renderFormatNameStrChanged();
    void renderExtChanged();
    void renderFileNameChanged();
    void renderBitrateChanged();
    void renderTimecodeChanged();
    void translitOnChanged();
    void exportPicFormatChanged();
    void exportPathChanged();
    void exportFramesInRangeOnlyChanged();
    void lastRenderedPathChanged();
    void lastCreatedPDFChanged();
    // Video player
    void playerPlayingChanged();
    void playerPausedChanged();
    void playerSourceChanged();
    void playerRangeStartChanged();
    void playerRangeEndChanged();
    void playerInitializedChanged();
    void startPlayerOnTabEnabledChanged();
    void videoPlaybackErrorChanged();
    void gotVideoPlaybackErrorChanged();
    // RAM preview
    void ramPreviewWidthChanged();
    void ramPreviewHeightChanged();
    // Belongs to ramPreviewCaching, although the name lacks the prefix that the neighbouring
    // signals have.
    void cachingChanged();
    void ramPausedChanged();
    void ramCacheSizeChanged();
    void ramCacheUsedChanged();
    void ramCacheUsedPercentChanged();
    void emptyCacheChanged();
    // Project description and state
    void authorNameChanged();
    void authorSurnameChanged();
    void authorMiddleNameChanged();
    void movieTitleChanged();
    void movieDirectorChanged();
    void movieSceneChanged();
    void movieLayerChanged();
    // The property is itself called projectChanged, hence the doubled ending. The handler in QML
    // is onProjectChangedChanged, and changed() further down is a separate signal that neither
    // sets nor reports this flag by itself.
    void projectChangedChanged();
    void needRegenExpolistChanged();
    // Interface state
    void currentActiveTabChanged();
    void mainTabsStateChanged();
    void timelineInteractiveChanged();
    void montageModeChanged();
    void frameWrapperChanged();
    // Bindings that read hoveredItem are evaluated again when this is emitted. That matters when
    // the hovered item is destroyed as well as when the pointer moves on, because the end of an
    // object does not refresh a binding on its own.
    void hoveredItemChanged();
    void hoveredFrameChanged();
    void showToolTipsChanged();
    void currWinIdChanged();
    void dialogRemainsVisibleChanged();
    void afterConfirmActionChanged();
    void openProjectAfterConfirmPathChanged();
    void webFrameTabChanged();
    void lastWebFrameTabChanged();
    void lastVisitedWebUrlChanged();
    void currentWebUrlChanged();

    // Project and document
    void changed();
    // Like the rest of this group, it carries no path and no result. A listener takes the details
    // from the properties or from its own state, and an emitter cannot tell from the call whether
    // the work succeeded, since signals return nothing.
    void saved();
    // Default connections between objects in the same thread are direct, so the listeners of a
    // request like this have finished by the time the emit statement returns, except for work they
    // start and leave running.
    void globalSave();
    void autosave();
    void saveProject();
    void saveAndCleanup();
    void projectCreateNew();
    void updateExpolist();

    // Dialogs and focus
    void globalDismiss();
    // Neither this signal nor globalDismiss() names the dialog that it is meant for, and each
    // connected listener receives it. A listener has to check whether the answer concerns it
    // before acting.
    void globalConfirm();
    void tab();
    void dialogClosing();

    // Views detach from and re-attach to the frames model
    void connectModel();
    // The two signals form a pair, but emissions are not counted. After two disconnectModel() and
    // one connectModel() the views have been told to attach, so nested users of the pair would
    // re-attach them too early.
    void disconnectModel();

    // Capturing device
    void doCaptureFrame();
    // Where doCaptureFrame() carries nothing, this one names the extension and the two target
    // files. The arguments are three strings in a row, so a swapped pair still compiles. The
    // parameter names matter too: moc records them, and a QML handler without its own parameter
    // list sees the values under these names.
    void captureFrame(QString frameExt, QString fullPath, QString tumbPath);
    void capturingDeviceConnect();
    // Native code can raise this through emitCapturingDeviceDisconnect(). It is a separate signal
    // from connectedChanged(), which reports the state of the connected property, so emitting it
    // does not change that property by itself.
    void capturingDeviceDisconnect();
    void reloadCapturingDevice();
    // Reads like a getter but is a request, and as a signal it returns nothing. The list has to
    // come back some other way, and capturingDevicesListChanged() carries no list either.
    void getCapturingDevicesList();
    void capturingDevicesListChanged();
    // In spite of its name this is a signal and not a setter. Emitting it stores nothing by
    // itself: frameWidth and frameHeight change only if somebody writes them. It carries qreal
    // values while those two properties are ints, so a fraction is lost if the size is passed on
    // to them.
    void setFrameSize(qreal fraWidth, qreal fraHeight);
    void showCamSettings();
    void displayRightClick();
    void needRedraw();
    void unlockScreenSize();
    void accessToUnavailFeature(int featureIndex);

    // Timeline
    void timelineDismiss();
    void timelinePrevFrame();
    void timelineNextFrame();
    void timelineSelectFrame();
    // The timeline signals carry no frame number or selection. The receiver applies them to
    // whatever it regards as current when the signal arrives, so the selection must be right
    // before the emission.
    void timelineDeleteFrames();
    void timelineGotoStart();
    void timelineGotoEnd();
    void timelineFrameDuplicate();
    void maximizeRange();

    // Video player
    void togglePlayerPlayPause();
    void videoPlayerStepRight();
    void videoPlayerStepLeft();
    void videoPlayerStop();
    void videoScanProjectDir();

    // Documentation tab
    void webPaneReload();
    void webPaneGoBack();
    void webPaneExpand();

    // Messages: Ek MessageSources, Ek MessageTypes, text
    void appendMessage(int msgSender, int msgType, QString msgText);

    // Multimedia keys of the keyboard
    void key_MediaPlay();
    // Qt has separate key codes for play, pause and the combined toggle, and each has its own
    // signal here. QML capitalises just the first letter of a signal name, so the handler for this
    // one is onKey_MediaPause.
    void key_MediaPause();
    void key_MediaTogglePlayPause();
    void key_MediaStop();
    void key_MediaRecord();
    void key_MediaNext();
    void key_MediaPrevious();
    void key_VolumeMute();
    void key_VolumeDown();
    void key_VolumeUp();
    void key_HomePage();
    void key_ZoomIn();
    void key_ZoomOut();
    void key_Camera();
    void key_Video();
    void key_KeypadEnter();
    void key_KeypadNumLock();
    void key_KeypadSlash();

    // Separate from cameraSettingsChanged(), the NOTIFY signal of the map, so a listener can
    // respond to a load without responding to each later change. Native code raises it through
    // emitCameraSettingsJustLoaded().
    void cameraSettingsJustLoaded();

    // Never emitted; QML handlers name some of them.
    void saveCropedChanged();
    // Before removing one of these, search the QML for its handler. QML reports a handler whose
    // signal does not exist, and a handler written as a property assignment can stop the whole
    // component from loading.
    void camObjectChanged();
    void videoDirPathChanged();
    void projContntDirPathChanged();
    void stackFutureChanged();
    void guiLangChanged();
    void searchStaticness();
    void photocamChanged();
    void previewRectChanged();
    void renderedVideoDirChanged(QString path);
    void applicationLoaded();

private:
    // An ordinary member function and not a slot, so it can be connected by member pointer or from
    // a lambda but not by name with SLOT(). QObject clears QPointers before it emits destroyed(),
    // so code run from that signal finds m_hoveredObject already null and cannot identify the old
    // item through it.
    void hoveredObjectDestroyed();

    // Live view, device and capture
    bool m_connected = false;
    // Starting values are put in place without a signal. A binding picks them up when it is first
    // evaluated, so native code that needs to act on a starting value has to read it and not wait
    // for a change.
    bool m_ready = false;
    bool m_paused = false;
    bool m_savingFrame = false;
    // The rate and the picture size are 0 until somebody sets them. Code that derives an interval
    // such as 1000 / fps has to check first, because integer division by zero is undefined in C++.
    int m_fps = 0;
    int m_width = 0;
    int m_height = 0;
    // Unlike m_width and m_height, the screen limits start above zero, so a calculation that
    // divides by them works before their first write.
    int m_maxScreenWidth = 711;
    int m_maxScreenHeight = 400;
    float m_camScale = 1.0f;
    int m_camindex = 0;
    // The chosen and the connected index both start at 0, so they are equal before anything is
    // connected. Equality alone does not show that the chosen camera is in use: check m_connected
    // as well.
    int m_connectedCamIndex = 0;
    int m_lastWebcamIndex = 0;
    QString m_cameraName;
    QString m_cameraErrorString;
    bool m_cameraZoomed = false;
    // Modes are kept as int so that QML can pass them as plain numbers. The compiler will not
    // reject a number outside the enumeration, so code that switches on the mode should allow for
    // an unexpected value.
    int m_captureMode = Ek::CaptureModeAppend;
    int m_capturingInprogress = -1;
    QString m_unsavedCapturedFull;
    QString m_unsavedCapturedTumb;
    QString m_frameExt = defaultFrameExt;
    QString m_thumbExt = defaultThumbExt;
    QString m_frameLabel = fullFrameLabel;
    QString m_thumbLabel = thumbFrameLabel;
    bool m_useFrameNameMask = false;
    // Kept apart from the flag that turns the mask on, so a mask can be present while it is
    // unused. Test m_useFrameNameMask, and not whether this text is empty, to see if it applies.
    QString m_frameNameMask = QStringLiteral("frame");
    bool m_photoSaveTIFF = false;
    QVariantMap m_cameraSettings;
    bool m_closeWhenDisconnected = false;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    // Display geometry
    qreal m_displayScale = 1.0;
    // A scale of 1.0 leaves sizes unchanged, and the width and height below start above zero. Code
    // that multiplies or divides by these values therefore gets finite results before the first
    // layout calculation.
    qreal m_coordSystemScale = 1.0;
    qreal m_coordSystemWidth = 100.0;
    qreal m_coordSystemHeight = 100.0;
    bool m_autoResizeDisplay = true;
    // Picture processing and crop area
    bool m_resize = true;
    bool m_grayscale = false;
    bool m_rotate = false;
    bool m_crop = false;
    bool m_smoothRender = false;
    bool m_cropAreaOn = false;
    int m_cropAreaX = 0;
    int m_cropAreaY = 0;
    int m_cropAreaW = 640;
    int m_cropAreaH = 480;
    // The same numbers as the unscaled crop size, which agrees with the starting camera scale: 640
    // * 1.0 = 640 and 480 * 1.0 = 480. If one of these defaults changes, the others have to follow
    // to keep the start consistent.
    float m_camScaledCropAreaW = 640.0f;
    float m_camScaledCropAreaH = 480.0f;
    // Composition overlays and onion skin
    bool m_marginsOn = false;
    qreal m_marginsOpacity = 0.5;
    bool m_gridOn = false;
    bool m_guidesOn = false;
    // Both steps start above zero. A loop that draws lines by adding the step would never end with
    // 0, so that value needs care wherever the steps are changed.
    int m_gridVStep = 100;
    int m_gridHStep = 100;
    bool m_crossOn = false;
    bool m_techInfoOn = true;
    bool m_histogramOn = true;
    int m_stackMode = Ek::NoStack;
    // The depth has a value although the starting mode is NoStack. It says how deep the stack is
    // once a mode is chosen, not whether one is active, so test m_stackMode for that.
    int m_stackDepth = 4;
    // Preview window
    int m_previewImageShiftX = 0;
    int m_previewImageShiftY = 0;
    bool m_previewImageMirror = false;
    bool m_previewImageScaled = true;
    // Render and export
    QString m_renderFormatNameStr = VideoFormatMPEG4;
    QString m_renderExt = aviExt;
    QString m_renderFileName = defaultRenderFileName;
    // Fits an int, whose usual limit is 2147483647, but products of it may not: 60000000 * 60 is
    // 3600000000. Convert to a 64-bit type before multiplying, for example when estimating a size
    // from a duration.
    int m_renderBitrate = 60000000;
    bool m_renderTimecode = true;
    bool m_translitOn = false;
    int m_exportPicFormat = Ek::ExportPNG;
    // Empty until a path is set, so code that exports has to handle the case where none has been
    // chosen.
    QString m_exportPath;
    bool m_exportFramesInRangeOnly = true;
    QString m_lastRenderedPath;
    QString m_lastCreatedPDF;
    // Video player
    bool m_playerPlaying = false;
    bool m_playerPaused = false;
    QString m_playerSource;
    int m_playerRangeStart = 0;
    // Both ends start at 0, so equal ends are the state before a range has been set. Code that
    // computes a length from them has to cope with a difference of 0.
    int m_playerRangeEnd = 0;
    bool m_playerInitialized = false;
    bool m_startPlayerOnTabEnabled = false;
    QVariant m_videoPlaybackError; // set by the constructor
    bool m_gotVideoPlaybackError = false;
    // RAM preview
    int m_ramPreviewWidth = 600;
    int m_ramPreviewHeight = 300;
    bool m_ramPreviewCaching = false;
    bool m_ramPaused = false;
    // With a size of 0 and nothing used, a percentage computed as used / size would divide zero by
    // zero. The percentage below is a separate field and starts at 0.0.
    int m_ramCacheSize = 0;
    int m_ramCacheUsed = 0;
    qreal m_ramCacheUsedPercent = 0.0;
    bool m_emptyCache = false;
    // Project description and state
    QString m_authorName;
    QString m_authorSurname;
    QString m_authorMiddleName;
    QString m_movieTitle;
    QString m_movieDirector;
    QString m_movieScene;
    QString m_movieLayer;
    bool m_projectChanged = false;
    bool m_needRegenExpolist = false;
    // Interface state
    int m_currentActiveTab = Ek::CaptureTab;
    // Goes together with CaptureTab above, so that both describe the same starting view. The text
    // is matched exactly and the compiler cannot check it: a change here has to be made in the QML
    // that uses this name too.
    QString m_mainTabsState = QStringLiteral("captureUIisOn");
    bool m_timelineInteractive = true;
    bool m_montageMode = false;
    int m_frameWrapper = Ek::NoFrameWrapper;
    // An empty QVariant reaches QML as undefined and not as null, which matters to code that
    // compares with ===. If it holds an item, it holds the bare pointer, which is not cleared when
    // the item is destroyed.
    QVariant m_hoveredItem;
    // Guards m_hoveredItem when it holds a QML item, which may die while hovered.
    QPointer<QObject> m_hoveredObject;
    // A null QPointer has two meanings: no object was ever stored, or the stored one has been
    // destroyed. This flag tells them apart, so it has to be updated together with m_hoveredItem
    // and m_hoveredObject.
    bool m_hoveredIsObject = false;
    // Keeping the handle allows one particular connection to be broken when another item takes
    // over, without touching other connections between the same two objects. A default-constructed
    // handle is invalid, and disconnecting it does nothing but return false.
    QMetaObject::Connection m_hoveredConnection;
    QVariant m_hoveredFrame;
    bool m_showToolTips = true;
    int m_currWinId = 0;
    bool m_dialogRemainsVisible = false;
    // Starts with no action pending. An action left here after it has been carried out would still
    // be found by the next confirmation, so whoever handles it has to reset it.
    int m_afterConfirmAction = Ek::NoAfterConfirmAction;
    QString m_openProjectAfterConfirmPath;
    int m_webFrameTab = 0;
    // The last tab is stored separately from the current one, and both start at 0. Code that
    // switches tabs and wants to return later has to save the old number before overwriting
    // m_webFrameTab.
    int m_lastWebFrameTab = 0;
    QString m_lastVisitedWebUrl;
    QString m_currentWebUrl;
};
