/*
 * Holds application state that QML reads and writes: a setter stores its value and announces it by
 * signal. Some setters return early on an equal value, which stops binding loops and repeated
 * work, while others notify on repeated writes too. Setters of many project settings also emit
 * changed() after the property's own signal. Variants coming from QML are freed of their QJSValue
 * wrapper before they are kept, and the display scales are worked out from the picture size and
 * the room available.
 */
#include "shell/webcamglobal.h"

#include "shell/globalconstants.h"

#include <QJSValue>

#include <algorithm>
#include <cmath>

namespace {


// QML may hand a QVariant property a QJSValue; keep the plain variant instead.
QVariant unwrapJs(const QVariant &value)
{
    // toVariant() turns a script object into a map, an array into a list and a wrapped QObject
    // into a pointer, so later readers need no script engine.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

// The flag is set for pointers to QObject subclasses too, not just for QObject* itself. The
// variant stores the pointer, so constData() is the address of a pointer and is dereferenced once.
// Other contents give null.
QObject *objectIn(const QVariant &value)
{
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return *static_cast<QObject *const *>(value.constData());
}

} // namespace

WebcamGlobal::WebcamGlobal(QObject *parent)
    : QObject(parent)
{
    // Both keys exist from the start, so QML can read the icon and the text before an error has
    // been reported.
    m_videoPlaybackError = QVariantMap{{QStringLiteral("icon"), QString()},
                                       {QStringLiteral("text"), QString()}};
    // This connection is made first, so the coordinate system is already reset when listeners
    // connected later hear of a new camera index.
    connect(this, &WebcamGlobal::connectedCamIndexChanged, this,
            &WebcamGlobal::updateCoordSystemSize);
}

// Live view, device and capture

void WebcamGlobal::setConnected(bool connected)
{
    // updateCoordSystemSize() reads this flag: it must be true before setConnectedCamIndex() is
    // called if the current coordinate size is to survive.
    m_connected = connected;
    emit connectedChanged();
}

void WebcamGlobal::setReady(bool ready)
{
    m_ready = ready;
    emit readyChanged();
}

// Pausing works on whichever tab is active, resuming on the capture tab alone. With the picture
// paused and another tab active, setPaused(false) leaves m_paused true and still emits the signal,
// so a control that has already switched itself goes back to the paused state.
void WebcamGlobal::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    // Off the capture tab the picture stays frozen, but bindings still re-read it.
    if (paused || m_currentActiveTab == Ek::CaptureTab)
        m_paused = paused;
    emit pausedChanged();
}

void WebcamGlobal::setSavingFrame(bool saving)
{
    m_savingFrame = saving;
    emit savingFrameChanged();
}

void WebcamGlobal::setFps(int fps)
{
    if (fps == m_fps)
        return;
    m_fps = fps;
    emit fpsChanged();
}

// The width feeds calculateDisplayAndCoordSystemScale() but does not start it; the caller runs the
// calculation once the new size is complete. Zero is accepted and is treated there as a neutral
// factor.
void WebcamGlobal::setWidth(int width)
{
    m_width = width;
    emit widthChanged();
}

void WebcamGlobal::setHeight(int height)
{
    m_height = height;
    emit heightChanged();
}

void WebcamGlobal::setMaxScreenWidth(int width)
{
    m_maxScreenWidth = width;
    emit maxScreenWidthChanged();
}

void WebcamGlobal::setMaxScreenHeight(int height)
{
    m_maxScreenHeight = height;
    emit maxScreenHeightChanged();
}

void WebcamGlobal::setCamScale(float scale)
{
    m_camScale = scale;
    emit camScaleChanged();
}

void WebcamGlobal::setCamindex(int index)
{
    m_camindex = index;
    emit camIndexChanged();
}

// Notifies even for an unchanged index, so selecting the same camera again also resets the
// coordinate system while no camera is connected.
void WebcamGlobal::setConnectedCamIndex(int index)
{
    m_connectedCamIndex = index;
    emit connectedCamIndexChanged();
}

void WebcamGlobal::setLastWebcamIndex(int index)
{
    m_lastWebcamIndex = index;
    emit lastWebcamIndexChanged();
}

void WebcamGlobal::setCameraName(const QString &name)
{
    m_cameraName = name;
    emit cameraNameChanged();
}

void WebcamGlobal::setCameraErrorString(const QString &text)
{
    m_cameraErrorString = text;
    emit cameraErrorStringChanged();
}

void WebcamGlobal::setCameraZoomed(bool zoomed)
{
    m_cameraZoomed = zoomed;
    emit cameraZoomedChanged();
}

void WebcamGlobal::setCaptureMode(int mode)
{
    m_captureMode = mode;
    emit captureModeChanged();
}

// Holds a row number rather than a flag: going from one row to another notifies, repeating the
// same row does not.
void WebcamGlobal::setCapturingInprogress(int row)
{
    if (row == m_capturingInprogress)
        return;
    m_capturingInprogress = row;
    emit capturingInprogressChanged();
}

void WebcamGlobal::setUnsavedCapturedFull(const QString &path)
{
    m_unsavedCapturedFull = path;
    emit unsavedCapturedFullChanged();
}

void WebcamGlobal::setUnsavedCapturedTumb(const QString &path)
{
    m_unsavedCapturedTumb = path;
    emit unsavedCapturedTumbChanged();
}

void WebcamGlobal::setFrameExt(const QString &ext)
{
    m_frameExt = ext;
    emit frameExtChanged();
}

void WebcamGlobal::setThumbExt(const QString &ext)
{
    m_thumbExt = ext;
    emit thumbExtChanged();
}

void WebcamGlobal::setUseFrameNameMask(bool use)
{
    m_useFrameNameMask = use;
    emit useFrameNameMaskChanged();
}

// An empty mask is ignored without a signal and the previous one stays in force, so a text field
// that was cleared is not told to read the old mask back.
void WebcamGlobal::setFrameNameMask(const QString &mask)
{
    if (mask.isEmpty())
        return;
    m_frameNameMask = mask;
    emit frameNameMaskChanged();
}

void WebcamGlobal::setPhotoSaveTIFF(bool save)
{
    m_photoSaveTIFF = save;
    emit photoSaveTIFFChanged();
}

// The stored copy is rewritten in place and the caller's map stays untouched. Unwrapping covers
// the map's direct values; it does not descend into nested maps or lists.
void WebcamGlobal::setCameraSettings(const QVariantMap &settings)
{
    m_cameraSettings = settings;
    for (auto it = m_cameraSettings.begin(); it != m_cameraSettings.end(); ++it)
        it.value() = unwrapJs(it.value());
    emit cameraSettingsChanged();
}

void WebcamGlobal::setCloseWhenDisconnected(bool close)
{
    m_closeWhenDisconnected = close;
    emit closeWhenDisconnectedChanged();
}

// The new width is stored before either signal goes out, so listeners of both read the same value.
// An equal width emits neither.
void WebcamGlobal::setFrameWidth(int width)
{
    if (width == m_frameWidth)
        return;
    m_frameWidth = width;
    emit frameWidthChanged();
    emit changed();
}

void WebcamGlobal::setFrameHeight(int height)
{
    if (height == m_frameHeight)
        return;
    m_frameHeight = height;
    emit frameHeightChanged();
    emit changed();
}

// Display geometry

void WebcamGlobal::setDisplayScale(qreal scale)
{
    // A value set here lasts until the next calculateDisplayAndCoordSystemScale(), which writes
    // the same field.
    if (scale == m_displayScale)
        return;
    m_displayScale = scale;
    emit displayScaleChanged();
}

void WebcamGlobal::setCoordSystemScale(qreal scale)
{
    m_coordSystemScale = scale;
    emit coordSystemScaleChanged();
}

// The negated test also turns away NaN, which a check for width <= 0.0 would let through. The
// width is a divisor in the scale calculation, so a rejected value leaves the last good one in
// place.
void WebcamGlobal::setCoordSystemWidth(qreal width)
{
    if (!(width > 0.0))
        return;
    m_coordSystemWidth = width;
    emit coordSystemWidthChanged();
}

// Follows the same rule as the width, although the scale calculation uses the width alone.
void WebcamGlobal::setCoordSystemHeight(qreal height)
{
    if (!(height > 0.0))
        return;
    m_coordSystemHeight = height;
    emit coordSystemHeightChanged();
}

void WebcamGlobal::setAutoResizeDisplay(bool autoResize)
{
    if (autoResize == m_autoResizeDisplay)
        return;
    m_autoResizeDisplay = autoResize;
    emit autoResizeDisplayChanged();
}

// Picture processing and crop area

void WebcamGlobal::setResize(bool resize)
{
    // The flag decides whether the picture may be shrunk to fit. Nothing is recalculated here, so
    // a new value shows in the scales after the next calculation.
    if (resize == m_resize)
        return;
    m_resize = resize;
    emit resizeChanged();
    emit changed();
}

void WebcamGlobal::setGrayscale(bool grayscale)
{
    if (grayscale == m_grayscale)
        return;
    m_grayscale = grayscale;
    emit grayscaleChanged();
    emit changed();
}

void WebcamGlobal::setRotate(bool rotate)
{
    if (rotate == m_rotate)
        return;
    m_rotate = rotate;
    emit rotateChanged();
    emit changed();
}

// Independent of setCropAreaOn(): the two flags are stored separately and neither setter touches
// the other.
void WebcamGlobal::setCrop(bool crop)
{
    if (crop == m_crop)
        return;
    m_crop = crop;
    emit cropChanged();
    emit changed();
}

void WebcamGlobal::setSmoothRender(bool smooth)
{
    if (smooth == m_smoothRender)
        return;
    m_smoothRender = smooth;
    emit smoothRenderChanged();
    emit changed();
}

// Has no equality test, so writing the same state again also emits changed().
void WebcamGlobal::setCropAreaOn(bool on)
{
    m_cropAreaOn = on;
    emit cropAreaOnChanged();
    emit changed();
}

// Stored as given, without a bounds check. A move of the area sends its own signal but not
// changed(), unlike a change of its size.
void WebcamGlobal::setCropAreaX(int x)
{
    m_cropAreaX = x;
    emit cropAreaXChanged();
}

void WebcamGlobal::setCropAreaY(int y)
{
    m_cropAreaY = y;
    emit cropAreaYChanged();
}

// Capped at the top only: maxFrameSize + 1 becomes maxFrameSize, while zero and negative widths
// pass through. The signal goes out even when the stored width stays the same, so a field that
// asked for too much reads the capped value back.
void WebcamGlobal::setCropAreaW(int w)
{
    m_cropAreaW = std::min(w, maxFrameSize);
    emit cropAreaWChanged();
    emit changed();
}

// Capped separately from the width, so the proportions of the area can shift when one side reaches
// the limit.
void WebcamGlobal::setCropAreaH(int h)
{
    m_cropAreaH = std::min(h, maxFrameSize);
    emit cropAreaHChanged();
    emit changed();
}

void WebcamGlobal::setCamScaledCropAreaW(float w)
{
    m_camScaledCropAreaW = w;
    emit camScaledCropAreaWChanged();
}

void WebcamGlobal::setCamScaledCropAreaH(float h)
{
    m_camScaledCropAreaH = h;
    emit camScaledCropAreaHChanged();
}

// Composition overlays and onion skin

void WebcamGlobal::setMarginsOn(bool on)
{
    m_marginsOn = on;
    emit marginsOnChanged();
    emit changed();
}

// Accepts 0 to 100; the test is written so that NaN fails it too. An opacity of 12.345 becomes
// floor(1234.5) / 100 = 12.34. The equality test compares the raw argument with the rounded field,
// so passing 12.345 again is not seen as equal and notifies once more.
void WebcamGlobal::setMarginsOpacity(qreal opacity)
{
    if (!(opacity >= 0.0 && opacity <= 100.0) || opacity == m_marginsOpacity)
        return;
    // Two decimals, rounded down; the epsilon keeps 0.29 (28.999... hundredths) at 0.29.
    m_marginsOpacity = std::floor(opacity * 100.0 + 1e-9) / 100.0;
    emit marginsOpacityChanged();
    emit changed();
}

void WebcamGlobal::setGridOn(bool on)
{
    if (on == m_gridOn)
        return;
    m_gridOn = on;
    emit gridOnChanged();
    emit changed();
}

void WebcamGlobal::setGuidesOn(bool on)
{
    if (on == m_guidesOn)
        return;
    m_guidesOn = on;
    emit guidesOnChanged();
    emit changed();
}

// The step is stored without a range check, so zero and negative numbers reach the readers.
void WebcamGlobal::setGridVStep(int step)
{
    if (step == m_gridVStep)
        return;
    m_gridVStep = step;
    emit gridVStepChanged();
    emit changed();
}

void WebcamGlobal::setGridHStep(int step)
{
    if (step == m_gridHStep)
        return;
    m_gridHStep = step;
    emit gridHStepChanged();
    emit changed();
}

void WebcamGlobal::setCrossOn(bool on)
{
    if (on == m_crossOn)
        return;
    m_crossOn = on;
    emit crossOnChanged();
    emit changed();
}

void WebcamGlobal::setTechInfoOn(bool on)
{
    if (on == m_techInfoOn)
        return;
    m_techInfoOn = on;
    emit techInfoOnChanged();
    emit changed();
}

// Notifies on repeated writes and leaves changed() out, unlike the grid and guide switches.
void WebcamGlobal::setHistogramOn(bool on)
{
    m_histogramOn = on;
    emit histogramOnChanged();
}

void WebcamGlobal::setStackMode(int mode)
{
    if (mode == m_stackMode)
        return;
    m_stackMode = mode;
    emit stackModeChanged();
    emit changed();
}

// Depths outside 1 to 4 are ignored, not clamped: 5 leaves the old depth and sends no signal. The
// notification is called stackPastChanged, so connections must use that name.
void WebcamGlobal::setStackDepth(int depth)
{
    if (depth < 1 || depth > 4 || depth == m_stackDepth)
        return;
    m_stackDepth = depth;
    emit stackPastChanged();
    emit changed();
}

// Preview window

void WebcamGlobal::setPreviewImageShiftX(int shift)
{
    m_previewImageShiftX = shift;
    emit previewImageShiftXChanged();
    emit changed();
}

void WebcamGlobal::setPreviewImageShiftY(int shift)
{
    m_previewImageShiftY = shift;
    emit previewImageShiftYChanged();
    emit changed();
}

void WebcamGlobal::setPreviewImageMirror(bool mirror)
{
    m_previewImageMirror = mirror;
    emit previewImageMirrorChanged();
    emit changed();
}

// The notification is scalePreviewImageChanged, which does not follow the setter's name.
void WebcamGlobal::setPreviewImageScaled(bool scaled)
{
    m_previewImageScaled = scaled;
    emit scalePreviewImageChanged();
    emit changed();
}

// Render and export

void WebcamGlobal::setRenderFormatNameStr(const QString &format)
{
    // The file extension is not derived from the format; a caller that switches formats sets it
    // through setRenderExt() as well.
    if (format == m_renderFormatNameStr)
        return;
    m_renderFormatNameStr = format;
    emit renderFormatNameStrChanged();
}

void WebcamGlobal::setRenderExt(const QString &ext)
{
    m_renderExt = ext;
    emit renderExtChanged();
    emit changed();
}

void WebcamGlobal::setRenderFileName(const QString &name)
{
    if (name == m_renderFileName)
        return;
    m_renderFileName = name;
    emit renderFileNameChanged();
    emit changed();
}

void WebcamGlobal::setRenderBitrate(int bitrate)
{
    if (bitrate == m_renderBitrate)
        return;
    m_renderBitrate = bitrate;
    emit renderBitrateChanged();
    emit changed();
}

void WebcamGlobal::setRenderTimecode(bool on)
{
    m_renderTimecode = on;
    emit renderTimecodeChanged();
    emit changed();
}

void WebcamGlobal::setTranslitOn(bool on)
{
    if (on == m_translitOn)
        return;
    m_translitOn = on;
    emit translitOnChanged();
}

void WebcamGlobal::setExportPicFormat(int format)
{
    if (format == m_exportPicFormat)
        return;
    m_exportPicFormat = format;
    emit exportPicFormatChanged();
    emit changed();
}

// The path is kept as given. A caller that wants to append file names can pass it through
// ensureDirSeparator() first.
void WebcamGlobal::setExportPath(const QString &path)
{
    if (path == m_exportPath)
        return;
    m_exportPath = path;
    emit exportPathChanged();
    emit changed();
}

void WebcamGlobal::setExportFramesInRangeOnly(bool inRange)
{
    if (inRange == m_exportFramesInRangeOnly)
        return;
    m_exportFramesInRangeOnly = inRange;
    emit exportFramesInRangeOnlyChanged();
    emit changed();
}

// A second result at the same path sends no signal, so lastRenderedPathChanged cannot serve as a
// notice that a render has finished.
void WebcamGlobal::setLastRenderedPath(const QString &path)
{
    if (path == m_lastRenderedPath)
        return;
    m_lastRenderedPath = path;
    emit lastRenderedPathChanged();
}

void WebcamGlobal::setLastCreatedPDF(const QString &path)
{
    if (path == m_lastCreatedPDF)
        return;
    m_lastCreatedPDF = path;
    emit lastCreatedPDFChanged();
}

// Video player

void WebcamGlobal::setPlayerPlaying(bool playing)
{
    // Playing and paused are separate flags: this leaves m_playerPaused alone, and a caller
    // changing the player's state updates both where needed.
    m_playerPlaying = playing;
    emit playerPlayingChanged();
}

void WebcamGlobal::setPlayerPaused(bool paused)
{
    m_playerPaused = paused;
    emit playerPausedChanged();
}

// Assigning the current source again sends no signal, so it does not prompt listeners to reload a
// file that was rewritten under the same name.
void WebcamGlobal::setPlayerSource(const QString &source)
{
    if (source == m_playerSource)
        return;
    m_playerSource = source;
    emit playerSourceChanged();
}

// Not compared with the end of the range, which lets the two be set one after the other: moving
// 10-20 to 30-40 start first passes through 30-20. Listeners must cope with that moment.
void WebcamGlobal::setPlayerRangeStart(int start)
{
    if (start == m_playerRangeStart)
        return;
    m_playerRangeStart = start;
    emit playerRangeStartChanged();
    emit changed();
}

// Moving both ends emits changed() twice, once for each setter.
void WebcamGlobal::setPlayerRangeEnd(int end)
{
    if (end == m_playerRangeEnd)
        return;
    m_playerRangeEnd = end;
    emit playerRangeEndChanged();
    emit changed();
}

void WebcamGlobal::setPlayerInitialized(bool initialized)
{
    if (initialized == m_playerInitialized)
        return;
    m_playerInitialized = initialized;
    emit playerInitializedChanged();
}

void WebcamGlobal::setStartPlayerOnTabEnabled(bool enabled)
{
    if (enabled == m_startPlayerOnTabEnabled)
        return;
    m_startPlayerOnTabEnabled = enabled;
    emit startPlayerOnTabEnabledChanged();
}

// Notifies for a repeated error too. The flag behind setGotVideoPlaybackError() is not raised here
// and has to be set separately.
void WebcamGlobal::setVideoPlaybackError(const QVariant &error)
{
    m_videoPlaybackError = unwrapJs(error);
    emit videoPlaybackErrorChanged();
}

// The flag must go back to false before another true can notify.
void WebcamGlobal::setGotVideoPlaybackError(bool got)
{
    if (got == m_gotVideoPlaybackError)
        return;
    m_gotVideoPlaybackError = got;
    emit gotVideoPlaybackErrorChanged();
}

// RAM preview

void WebcamGlobal::setRamPreviewWidth(int width)
{
    if (width == m_ramPreviewWidth)
        return;
    m_ramPreviewWidth = width;
    emit ramPreviewWidthChanged();
    emit changed();
}

void WebcamGlobal::setRamPreviewHeight(int height)
{
    if (height == m_ramPreviewHeight)
        return;
    m_ramPreviewHeight = height;
    emit ramPreviewHeightChanged();
    emit changed();
}

// The notification is called cachingChanged, without the prefix that the setter has.
void WebcamGlobal::setRamPreviewCaching(bool caching)
{
    m_ramPreviewCaching = caching;
    emit cachingChanged();
}

void WebcamGlobal::setRamPaused(bool paused)
{
    if (paused == m_ramPaused)
        return;
    m_ramPaused = paused;
    emit ramPausedChanged();
}

void WebcamGlobal::setRamCacheSize(int size)
{
    if (size == m_ramCacheSize)
        return;
    m_ramCacheSize = size;
    emit ramCacheSizeChanged();
}

void WebcamGlobal::setRamCacheUsed(int used)
{
    if (used == m_ramCacheUsed)
        return;
    m_ramCacheUsed = used;
    emit ramCacheUsedChanged();
}

// The percentage is taken as given, not computed from the used and total sizes, so the caller
// keeps the three in step. The comparison is exact: the smallest difference notifies.
void WebcamGlobal::setRamCacheUsedPercent(qreal percent)
{
    if (percent == m_ramCacheUsedPercent)
        return;
    m_ramCacheUsedPercent = percent;
    emit ramCacheUsedPercentChanged();
}

// Works as a level, not as a command: a second true in a row is dropped, so the flag must be
// lowered before it can be raised again.
void WebcamGlobal::setEmptyCache(bool empty)
{
    if (empty == m_emptyCache)
        return;
    m_emptyCache = empty;
    emit emptyCacheChanged();
}

// Project description and state

void WebcamGlobal::setAuthorName(const QString &name)
{
    // Writing the same text back, as when a form is filled from the stored values, emits nothing
    // and so does not report a project change.
    if (name == m_authorName)
        return;
    m_authorName = name;
    emit authorNameChanged();
    emit changed();
}

void WebcamGlobal::setAuthorSurname(const QString &name)
{
    if (name == m_authorSurname)
        return;
    m_authorSurname = name;
    emit authorSurnameChanged();
    emit changed();
}

void WebcamGlobal::setAuthorMiddleName(const QString &name)
{
    if (name == m_authorMiddleName)
        return;
    m_authorMiddleName = name;
    emit authorMiddleNameChanged();
    emit changed();
}

void WebcamGlobal::setMovieTitle(const QString &title)
{
    if (title == m_movieTitle)
        return;
    m_movieTitle = title;
    emit movieTitleChanged();
    emit changed();
}

void WebcamGlobal::setMovieDirector(const QString &name)
{
    if (name == m_movieDirector)
        return;
    m_movieDirector = name;
    emit movieDirectorChanged();
    emit changed();
}

void WebcamGlobal::setMovieScene(const QString &scene)
{
    if (scene == m_movieScene)
        return;
    m_movieScene = scene;
    emit movieSceneChanged();
    emit changed();
}

void WebcamGlobal::setMovieLayer(const QString &layer)
{
    if (layer == m_movieLayer)
        return;
    m_movieLayer = layer;
    emit movieLayerChanged();
}

// Each write of false emits saved(), even if the flag was false already. The flag is stored first,
// so a listener of saved() reads the new state.
void WebcamGlobal::setProjectChanged(bool modified)
{
    m_projectChanged = modified;
    emit projectChangedChanged();
    if (!modified)
        emit saved();
}

void WebcamGlobal::setNeedRegenExpolist(bool need)
{
    if (need == m_needRegenExpolist)
        return;
    m_needRegenExpolist = need;
    emit needRegenExpolistChanged();
}

// Interface state

void WebcamGlobal::setCurrentActiveTab(int tab)
{
    // setPaused() reads this tab number. Entering the capture tab does not resume the picture by
    // itself; setPaused(false) takes effect once the tab has been switched.
    if (tab == m_currentActiveTab)
        return;
    m_currentActiveTab = tab;
    emit currentActiveTabChanged();
}

void WebcamGlobal::setMainTabsState(const QString &state)
{
    if (state == m_mainTabsState)
        return;
    m_mainTabsState = state;
    emit mainTabsStateChanged();
}

void WebcamGlobal::setTimelineInteractive(bool interactive)
{
    if (interactive == m_timelineInteractive)
        return;
    m_timelineInteractive = interactive;
    emit timelineInteractiveChanged();
}

void WebcamGlobal::setMontageMode(bool on)
{
    if (on == m_montageMode)
        return;
    m_montageMode = on;
    emit montageModeChanged();
}

void WebcamGlobal::setFrameWrapper(int wrapper)
{
    if (wrapper == m_frameWrapper)
        return;
    m_frameWrapper = wrapper;
    emit frameWrapperChanged();
}

// While the hovered object is being destroyed, its QPointer is already null but m_hoveredItem
// still holds the raw pointer. The check returns an invalid variant at that moment, so QML does
// not get a dangling pointer.
QVariant WebcamGlobal::hoveredItem() const
{
    if (m_hoveredIsObject && !m_hoveredObject)
        return QVariant();
    return m_hoveredItem;
}

void WebcamGlobal::setHoveredItem(const QVariant &item)
{
    // Without this, the end of a previously hovered object would clear the item that replaced it.
    // Disconnecting an empty connection does nothing, so the first call needs no special case.
    disconnect(m_hoveredConnection);
    m_hoveredItem = unwrapJs(item);
    m_hoveredObject = objectIn(m_hoveredItem);
    // Remembers that the variant held a live object, because m_hoveredObject becomes null by
    // itself later and could then not be told from a plain value.
    m_hoveredIsObject = !m_hoveredObject.isNull();
    if (m_hoveredIsObject)
        m_hoveredConnection = connect(m_hoveredObject, &QObject::destroyed, this,
                                      &WebcamGlobal::hoveredObjectDestroyed);
    emit hoveredItemChanged();
}

void WebcamGlobal::setHoveredFrame(const QVariant &frame)
{
    // Unwrapped before the comparison, so a new script wrapper around the same value does not
    // count as a change.
    const QVariant value = unwrapJs(frame);
    if (value == m_hoveredFrame)
        return;
    m_hoveredFrame = value;
    emit hoveredFrameChanged();
}

void WebcamGlobal::setShowToolTips(bool show)
{
    m_showToolTips = show;
    emit showToolTipsChanged();
}

void WebcamGlobal::setCurrWinId(int id)
{
    m_currWinId = id;
    emit currWinIdChanged();
}

void WebcamGlobal::setDialogRemainsVisible(bool visible)
{
    m_dialogRemainsVisible = visible;
    emit dialogRemainsVisibleChanged();
}

void WebcamGlobal::setAfterConfirmAction(int action)
{
    if (action == m_afterConfirmAction)
        return;
    m_afterConfirmAction = action;
    emit afterConfirmActionChanged();
}

void WebcamGlobal::setOpenProjectAfterConfirmPath(const QString &path)
{
    if (path == m_openProjectAfterConfirmPath)
        return;
    m_openProjectAfterConfirmPath = path;
    emit openProjectAfterConfirmPathChanged();
}

// Reduces the argument to two tabs: 3 becomes 1 and -1 becomes 0. The signal goes out on repeated
// writes as well, so a control that asked for another number can read the stored one.
void WebcamGlobal::setWebFrameTab(int tab)
{
    m_webFrameTab = tab > 0 ? 1 : 0;
    emit webFrameTabChanged();
}

// Kept as given, without the reduction to 0 or 1 that setWebFrameTab() applies.
void WebcamGlobal::setLastWebFrameTab(int tab)
{
    if (tab == m_lastWebFrameTab)
        return;
    m_lastWebFrameTab = tab;
    emit lastWebFrameTabChanged();
}

void WebcamGlobal::setLastVisitedWebUrl(const QString &url)
{
    if (url == m_lastVisitedWebUrl)
        return;
    m_lastVisitedWebUrl = url;
    emit lastVisitedWebUrlChanged();
}

// Does not update the last visited address; setLastVisitedWebUrl() keeps that one separately.
void WebcamGlobal::setCurrentWebUrl(const QString &url)
{
    if (url == m_currentWebUrl)
        return;
    m_currentWebUrl = url;
    emit currentWebUrlChanged();
}

QString WebcamGlobal::timeStamp() const
{
    return Ek::timeStamp();
}

// Three severities share one icon, and other numbers, unknown ones included, fall back to "info".
QString WebcamGlobal::stringIconName(int icn) const
{
    switch (icn) {
    case Ek::FatalError:
    case Ek::Error:
    case Ek::Warning:
        return QStringLiteral("warn");
    default:
        return QStringLiteral("info");
    }
}

// Looks at the last character alone: "out" becomes "out/", and a trailing backslash is replaced by
// a slash while backslashes further in stay. An empty path stays empty, since adding a slash would
// turn it into the root directory.
QString WebcamGlobal::ensureDirSeparator(const QString &path) const
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    if (path.endsWith(QLatin1Char('\\')))
        return path.left(path.size() - 1) + QLatin1Char('/');
    return path + QLatin1Char('/');
}

// The picture is only ever shrunk to fit the display, never enlarged.
void WebcamGlobal::calculateDisplayAndCoordSystemScale(qreal availWidth, qreal availHeight)
{
    // A side without a known size gets the neutral factor 1.0, which also avoids a division by
    // zero.
    const qreal sx = m_width > 0 ? availWidth / m_width : 1.0;
    const qreal sy = m_height > 0 ? availHeight / m_height : 1.0;
    // The smaller factor makes both sides fit: a 1920x1080 picture in 960x720 gives 0.5 and 0.667,
    // so 0.5 is used.
    const qreal fit = std::min(sx, sy);
    const qreal scale = (m_resize && fit < 1.0) ? fit : 1.0;
    if (scale != m_displayScale) {
        m_displayScale = scale;
        emit displayScaleChanged();
    }
    // Overlay coordinates wider than the picture must shrink further than the picture does. With a
    // picture width of 1920, a coordinate width of 3840 and a scale of 0.5, the ratio is 0.5 and
    // the result 0.25. A ratio of 1 or more leaves the picture's scale as it is.
    qreal coordScale = scale;
    if (m_coordSystemWidth > 0.0) {
        const qreal ratio = m_width / m_coordSystemWidth;
        if (ratio < 1.0)
            coordScale = scale * ratio;
    }
    m_coordSystemScale = coordScale;
    // Sent after each calculation, while displayScaleChanged is sent for a new value alone.
    emit coordSystemScaleChanged();
}

// Passes the message on without storing it, so listeners must be connected beforehand to receive
// it.
void WebcamGlobal::emitAppendMessage(int msgSender, int msgType, const QString &msgText)
{
    emit appendMessage(msgSender, msgType, msgText);
}

void WebcamGlobal::emitCameraSettingsJustLoaded()
{
    emit cameraSettingsJustLoaded();
}

// Raises the signal and nothing more: m_connected keeps its value until setConnected() is called.
void WebcamGlobal::emitCapturingDeviceDisconnect()
{
    emit capturingDeviceDisconnect();
}

// A connected camera sets the coordinate system itself.
void WebcamGlobal::updateCoordSystemSize()
{
    if (m_connected)
        return;
    // Both sides are written before either signal, so a listener to the width change does not see
    // a new width beside an old height. The setters are bypassed for that reason.
    m_coordSystemWidth = 100.0;
    m_coordSystemHeight = 100.0;
    emit coordSystemWidthChanged();
    emit coordSystemHeightChanged();
}

// Runs from the object's destructor, so the object itself must not be used here. The stored
// pointer is dropped before the signal, and listeners that read hoveredItem again get an invalid
// variant.
void WebcamGlobal::hoveredObjectDestroyed()
{
    m_hoveredItem = QVariant();
    m_hoveredIsObject = false;
    emit hoveredItemChanged();
}
