/*
 * Pins down the public behaviour of WebcamGlobal as its QML callers meet it: property names,
 * types, defaults, notify signals, value rules and the exact order of emitted signals. Most checks
 * go through the meta-object rather than C++ getters, so a renamed or retyped property fails here
 * even if the C++ still compiles. The common pattern is to build a fresh WebcamGlobal, put it into
 * the starting state, attach a SignalLog, act once, then compare both the stored value and the
 * logged names. The log records from the moment it is constructed, so setup has to come before it.
 * Expected logs are built by writeLog from two shared tables.
 */
#include "shell/ek.h"
#include "shell/webcamglobal.h"

#include <QJSEngine>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

// Records the names of all signals WebcamGlobal declares, in the order they are emitted.
class SignalLog : public QObject
{
    Q_OBJECT
public:
    // Subscribes through the meta-object, so a signal added to WebcamGlobal is logged without
    // touching this class. Connections are made here and last as long as both objects live;
    // anything emitted earlier is not recorded.
    explicit SignalLog(WebcamGlobal *global)
    {
        // Starting at methodOffset() leaves out the signals inherited from QObject, such as
        // destroyed() and objectNameChanged(), which would otherwise appear in the exact list
        // comparisons.
        const QMetaObject *mo = global->metaObject();
        // A slot without parameters can be connected to a signal of any signature, because Qt lets
        // a receiver ignore trailing arguments. That is why one slot serves
        // captureFrame(QString,QString,QString) as well as changed().
        const QMetaMethod hitSlot = metaObject()->method(metaObject()->indexOfSlot("hit()"));
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            if (mo->method(i).methodType() == QMetaMethod::Signal)
                connect(global, mo->method(i), this, hitSlot);
        }
    }
    QStringList names;

public slots:
    // sender() and senderSignalIndex() give a result only while a slot is being run by a signal.
    // Calling hit() directly would dereference a null sender. Only the name is kept, so arguments
    // have to be checked separately, as nativeOperations does with a QSignalSpy.
    void hit() { names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()); }
};

// Properties whose setter emits changed() after its own notify signal. The order is part of the
// check: changedFollowsNotify collects names in property declaration order and compares the two
// lists directly, so a new entry goes where its property stands in the class. Each fragment but
// the last ends in a space, since the literals are joined before the split and two names would
// otherwise run together.
const QStringList kChangedEmitters = QStringLiteral(
    "frameWidth frameHeight resize grayscale rotate crop smoothRender cropAreaOn cropAreaW cropAreaH "
    "marginsOn marginsOpacity gridOn guidesOn gridVStep gridHStep crossOn techInfoOn stackMode stackDepth "
    "previewImageShiftX previewImageShiftY previewImageMirror previewImageScaled renderExt renderFileName "
    "renderBitrate renderTimecode exportPicFormat exportPath exportFramesInRangeOnly playerRangeStart "
    "playerRangeEnd ramPreviewWidth ramPreviewHeight authorName authorSurname authorMiddleName movieTitle "
    "movieDirector movieScene").split(QLatin1Char(' '));

// Properties that QML can read and watch but not write. A writable property listed here, or a
// read-only one left out, fails the isWritable() check in properties().
const QStringList kReadOnly = {"frameLabel", "thumbLabel", "closeWhenDisconnected"};

// Maps a property to its notify signal by appending "Changed", unless the table says otherwise.
// The suffix is added blindly, so projectChanged yields projectChangedChanged, which is the real
// signal name. A property with an irregular notify signal needs an entry here or both property
// tests fail for it.
QString notifyName(const QString &property)
{
    static const QHash<QString, QString> exceptions = {{"camindex", "camIndexChanged"},
                                                       {"stackDepth", "stackPastChanged"},
                                                       {"previewImageScaled", "scalePreviewImageChanged"},
                                                       {"ramPreviewCaching", "cachingChanged"}};
    return exceptions.value(property, property + QStringLiteral("Changed"));
}

// The signals a successful write emits.
QStringList writeLog(const QString &property)
{
    // The notify signal comes first and changed() second. For example, crop gives cropChanged,
    // changed, while cropAreaX gives just cropAreaXChanged. The extra saved() that projectChanged
    // emits when false is written is not covered and is added by the caller.
    QStringList log{notifyName(property)};
    if (kChangedEmitters.contains(property))
        log << QStringLiteral("changed");
    return log;
}

// An unknown name gives index -1 and thus an invalid QMetaProperty, whose write() returns false. A
// misspelt property in a data row therefore fails at the QVERIFY around the write instead of
// passing unnoticed.
QMetaProperty metaProperty(const QObject *object, const char *name)
{
    return object->metaObject()->property(object->metaObject()->indexOfProperty(name));
}

// A valid value of the same type that differs from `value` and passes every range rule.
QVariant differing(const QVariant &value)
{
    // The switch looks at the type the variant holds now, not at the declared type of the
    // property. A property declared as QVariant is thus treated by its content: videoPlaybackError
    // starts as a map and gets a map.
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::Int:
        // Small numbers stay inside the ranges the setters enforce. The default stackDepth of 4
        // becomes 1, which is accepted, and the default webFrameTab of 0 becomes 1, its upper
        // limit.
        return value.toInt() == 1 ? 2 : 1;
    case QMetaType::Float:
    case QMetaType::Double:
        // Both fractions are exact in binary, so they survive storage in a float property and the
        // cut to two decimals in marginsOpacity. A value such as 0.1 would come back from a float
        // slightly altered and fail the comparison.
        return value.toDouble() == 0.25 ? 0.5 : 0.25;
    case QMetaType::QString:
        return value.toString() + QStringLiteral("x");
    case QMetaType::QVariantMap:
        return QVariantMap{{"k", 1}};
    default:
        // Reached by an invalid variant too, which is what hoveredItem and hoveredFrame hold by
        // default. A string is stored there unchanged, so it can be compared after the write.
        return QStringLiteral("x");
    }
}

} // namespace

// QtTest runs the private slots in declaration order. A slot ending in _data is not a test itself:
// it supplies the rows for the slot of the same name without the suffix, which is then run once
// per row.
class TstWebcamGlobal : public QObject
{
    Q_OBJECT

private slots:
    void declaredInterface();
    void signalArguments_data();
    void signalArguments();
    void properties_data();
    void properties();
    void changedFollowsNotify();
    void setterRules_data();
    void setterRules();
    void displayAndCoordSystemScale_data();
    void displayAndCoordSystemScale();
    void ensureDirSeparator_data();
    void ensureDirSeparator();
    void stringIconName_data();
    void stringIconName();
    void coordSystemResetOnCamIndex_data();
    void coordSystemResetOnCamIndex();
    void hoveredItemGuard_data();
    void hoveredItemGuard();
    void jsValuesAreUnwrapped_data();
    void jsValuesAreUnwrapped();
    void nativeOperations();
};

// Compares the declared meta-object with fixed counts and a fixed list of names, so adding or
// removing a property or signal is a deliberate change that has to be repeated here.
void TstWebcamGlobal::declaredInterface()
{
    WebcamGlobal global;
    const QMetaObject *mo = global.metaObject();
    // Counts declared properties alone, without objectName from QObject. properties_data holds one
    // row for each of these 116, so a new property needs a new row there as well as a new number
    // here.
    QCOMPARE(mo->propertyCount() - mo->propertyOffset(), 116);

    QStringList notifies;
    // Gathers the notify signal names first, so that the loop below can tell property signals from
    // standalone ones.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        notifies << QString::fromLatin1(mo->property(i).notifySignal().name());
    QStringList commands;
    int signalCount = 0;
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Signal)
            continue;
        ++signalCount;
        // What remains after removing notify signals are the signals that stand on their own.
        // Names ending in Changed can land here too: guiLangChanged() does, because no property
        // uses it as its notify signal.
        if (!notifies.contains(QString::fromLatin1(m.name())))
            commands << QString::fromLatin1(m.methodSignature());
    }
    // 116 notify signals plus 75 standalone ones make 191. The sum works out because no two
    // properties share a notify signal; sharing one would lower this count.
    QCOMPARE(signalCount, 191);

    QStringList expected = QStringLiteral(
        "changed() saved() globalSave() autosave() saveProject() saveAndCleanup() projectCreateNew() "
        "updateExpolist() globalDismiss() globalConfirm() tab() dialogClosing() connectModel() "
        "disconnectModel() doCaptureFrame() captureFrame(QString,QString,QString) capturingDeviceConnect() "
        "capturingDeviceDisconnect() reloadCapturingDevice() getCapturingDevicesList() "
        "capturingDevicesListChanged() setFrameSize(double,double) showCamSettings() displayRightClick() "
        "needRedraw() unlockScreenSize() accessToUnavailFeature(int) timelineDismiss() timelinePrevFrame() "
        "timelineNextFrame() timelineSelectFrame() timelineDeleteFrames() timelineGotoStart() "
        "timelineGotoEnd() timelineFrameDuplicate() maximizeRange() togglePlayerPlayPause() "
        "videoPlayerStepRight() videoPlayerStepLeft() videoPlayerStop() videoScanProjectDir() "
        "webPaneReload() webPaneGoBack() webPaneExpand() appendMessage(int,int,QString) key_MediaPlay() "
        "key_MediaPause() key_MediaTogglePlayPause() key_MediaStop() key_MediaRecord() key_MediaNext() "
        "key_MediaPrevious() key_VolumeMute() key_VolumeDown() key_VolumeUp() key_HomePage() key_ZoomIn() "
        "key_ZoomOut() key_Camera() key_Video() key_KeypadEnter() key_KeypadNumLock() key_KeypadSlash() "
        "cameraSettingsJustLoaded() saveCropedChanged() camObjectChanged() videoDirPathChanged() "
        "projContntDirPathChanged() stackFutureChanged() guiLangChanged() searchStaticness() "
        "photocamChanged() previewRectChanged() renderedVideoDirChanged(QString) applicationLoaded()")
        .split(QLatin1Char(' '));
    // Guards the list itself: a missing space between two fragments would merge two signatures and
    // show up here as 74, before the longer comparison.
    QCOMPARE(expected.size(), 75);
    // Both lists are sorted, so the order in which signals are declared in the class does not
    // matter, only their full signatures.
    expected.sort();
    commands.sort();
    QCOMPARE(commands, expected);

    // indexOfMethod() finds signals, slots and invokable methods, so these calls prove that QML
    // can reach the helpers by name. A plain C++ member function would give -1, which is what the
    // last two checks expect.
    QVERIFY(mo->indexOfMethod("timeStamp()") >= 0);
    QVERIFY(mo->indexOfMethod("stringIconName(int)") >= 0);
    QVERIFY(mo->indexOfMethod("ensureDirSeparator(QString)") >= 0);
    QVERIFY(mo->indexOfMethod("calculateDisplayAndCoordSystemScale(qreal,qreal)") >= 0);
    // The native operations stay out of the QML's reach.
    QCOMPARE(mo->indexOfMethod("setCloseWhenDisconnected(bool)"), -1);
    QCOMPARE(mo->indexOfMethod("emitAppendMessage(int,int,QString)"), -1);
}

// Lists the signals with parameters. Renaming a parameter in the header changes nothing for C++
// callers but breaks QML handlers, so the spelling has to match exactly, including tumbPath.
void TstWebcamGlobal::signalArguments_data()
{
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QByteArrayList>("names");
    QTest::newRow("captureFrame") << QByteArray("captureFrame(QString,QString,QString)")
                                  << QByteArrayList{"frameExt", "fullPath", "tumbPath"};
    QTest::newRow("setFrameSize") << QByteArray("setFrameSize(double,double)")
                                  << QByteArrayList{"fraWidth", "fraHeight"};
    QTest::newRow("accessToUnavailFeature") << QByteArray("accessToUnavailFeature(int)")
                                            << QByteArrayList{"featureIndex"};
    QTest::newRow("appendMessage") << QByteArray("appendMessage(int,int,QString)")
                                   << QByteArrayList{"msgSender", "msgType", "msgText"};
    QTest::newRow("renderedVideoDirChanged") << QByteArray("renderedVideoDirChanged(QString)")
                                             << QByteArrayList{"path"};
}

// QML handlers read the arguments by these names.
void TstWebcamGlobal::signalArguments()
{
    QFETCH(QByteArray, signature);
    QFETCH(QByteArrayList, names);
    // The static meta-object is enough here, as names and signatures belong to the class and no
    // instance is needed.
    const int index = WebcamGlobal::staticMetaObject.indexOfSignal(signature);
    QVERIFY(index >= 0);
    QCOMPARE(WebcamGlobal::staticMetaObject.method(index).parameterNames(), names);
}

// One row per property. The row name doubles as the property name that properties() looks up, so
// it must be spelt exactly as declared. Defaults are those of a freshly constructed object.
void TstWebcamGlobal::properties_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<bool>("rewriteEmits"); // writing the stored value again notifies

    // The last argument separates two kinds of setter. With false, the setter stays silent when
    // the value is the one already held; with true, it notifies on each write, and QML handlers
    // may depend on that repeat.
    const auto row = [](const char *name, const char *type, const QVariant &def, bool rewriteEmits) {
        QTest::newRow(name) << QByteArray(type) << def << rewriteEmits;
    };
    // Live view, device and capture
    row("connected", "bool", false, true);
    row("ready", "bool", false, true);
    row("paused", "bool", false, false);
    row("savingFrame", "bool", false, true);
    row("fps", "int", 0, false);
    row("width", "int", 0, true);
    row("height", "int", 0, true);
    row("maxScreenWidth", "int", 711, true);
    row("maxScreenHeight", "int", 400, true);
    row("camScale", "float", 1.0f, true);
    row("camindex", "int", 0, true);
    row("connectedCamIndex", "int", 0, true);
    row("lastWebcamIndex", "int", 0, true);
    row("cameraName", "QString", QString(), true);
    row("cameraErrorString", "QString", QString(), true);
    row("cameraZoomed", "bool", false, true);
    row("captureMode", "int", int(Ek::CaptureModeAppend), true);
    row("capturingInprogress", "int", -1, false);
    row("unsavedCapturedFull", "QString", QString(), true);
    row("unsavedCapturedTumb", "QString", QString(), true);
    row("frameExt", "QString", "jpg", true);
    row("thumbExt", "QString", "jpg", true);
    row("frameLabel", "QString", "_norm_", false);
    row("thumbLabel", "QString", "_mini_", false);
    row("useFrameNameMask", "bool", false, true);
    row("frameNameMask", "QString", "frame", true);
    row("photoSaveTIFF", "bool", false, true);
    row("cameraSettings", "QVariantMap", QVariantMap(), true);
    // For the three read-only properties the last column is not used, because properties() returns
    // before the rewrite. The native setter of this one does notify on an equal value, as
    // nativeOperations shows.
    row("closeWhenDisconnected", "bool", false, false);
    row("frameWidth", "int", 0, false);
    row("frameHeight", "int", 0, false);
    // Display geometry
    row("displayScale", "double", 1.0, false);
    row("coordSystemScale", "double", 1.0, true);
    row("coordSystemWidth", "double", 100.0, true);
    row("coordSystemHeight", "double", 100.0, true);
    row("autoResizeDisplay", "bool", true, false);
    // Picture processing and crop area
    row("resize", "bool", true, false);
    row("grayscale", "bool", false, false);
    row("rotate", "bool", false, false);
    row("crop", "bool", false, false);
    row("smoothRender", "bool", false, false);
    row("cropAreaOn", "bool", false, true);
    row("cropAreaX", "int", 0, true);
    row("cropAreaY", "int", 0, true);
    row("cropAreaW", "int", 640, true);
    row("cropAreaH", "int", 480, true);
    row("camScaledCropAreaW", "float", 640.0f, true);
    row("camScaledCropAreaH", "float", 480.0f, true);
    // Composition overlays and onion skin
    row("marginsOn", "bool", false, true);
    row("marginsOpacity", "double", 0.5, false);
    row("gridOn", "bool", false, false);
    row("guidesOn", "bool", false, false);
    row("gridVStep", "int", 100, false);
    row("gridHStep", "int", 100, false);
    row("crossOn", "bool", false, false);
    row("techInfoOn", "bool", true, false);
    row("histogramOn", "bool", true, true);
    row("stackMode", "int", int(Ek::NoStack), false);
    row("stackDepth", "int", 4, false);
    // Preview window
    row("previewImageShiftX", "int", 0, true);
    row("previewImageShiftY", "int", 0, true);
    row("previewImageMirror", "bool", false, true);
    row("previewImageScaled", "bool", true, true);
    // Render and export
    row("renderFormatNameStr", "QString", "mpeg", false);
    row("renderExt", "QString", "avi", true);
    row("renderFileName", "QString", "videotest", false);
    row("renderBitrate", "int", 60000000, false);
    row("renderTimecode", "bool", true, true);
    row("translitOn", "bool", false, false);
    row("exportPicFormat", "int", int(Ek::ExportPNG), false);
    row("exportPath", "QString", QString(), false);
    row("exportFramesInRangeOnly", "bool", true, false);
    row("lastRenderedPath", "QString", QString(), false);
    row("lastCreatedPDF", "QString", QString(), false);
    // Video player
    row("playerPlaying", "bool", false, true);
    row("playerPaused", "bool", false, true);
    row("playerSource", "QString", QString(), false);
    row("playerRangeStart", "int", 0, false);
    row("playerRangeEnd", "int", 0, false);
    row("playerInitialized", "bool", false, false);
    row("startPlayerOnTabEnabled", "bool", false, false);
    // Declared as a QVariant but never empty at start: both keys exist with empty texts, so a
    // handler can read icon and text before any error has occurred.
    row("videoPlaybackError", "QVariant", QVariantMap{{"icon", QString()}, {"text", QString()}}, true);
    row("gotVideoPlaybackError", "bool", false, false);
    // RAM preview
    row("ramPreviewWidth", "int", 600, false);
    row("ramPreviewHeight", "int", 300, false);
    row("ramPreviewCaching", "bool", false, true);
    row("ramPaused", "bool", false, false);
    row("ramCacheSize", "int", 0, false);
    row("ramCacheUsed", "int", 0, false);
    row("ramCacheUsedPercent", "double", 0.0, false);
    row("emptyCache", "bool", false, false);
    // Project description and state
    row("authorName", "QString", QString(), false);
    row("authorSurname", "QString", QString(), false);
    row("authorMiddleName", "QString", QString(), false);
    row("movieTitle", "QString", QString(), false);
    row("movieDirector", "QString", QString(), false);
    row("movieScene", "QString", QString(), false);
    row("movieLayer", "QString", QString(), false);
    row("projectChanged", "bool", false, true);
    row("needRegenExpolist", "bool", false, false);
    // Interface state
    row("currentActiveTab", "int", int(Ek::CaptureTab), false);
    row("mainTabsState", "QString", "captureUIisOn", false);
    row("timelineInteractive", "bool", true, false);
    row("montageMode", "bool", false, false);
    row("frameWrapper", "int", int(Ek::NoFrameWrapper), false);
    row("hoveredItem", "QVariant", QVariant(), true);
    row("hoveredFrame", "QVariant", QVariant(), false);
    row("showToolTips", "bool", true, true);
    row("currWinId", "int", 0, true);
    row("dialogRemainsVisible", "bool", false, true);
    row("afterConfirmAction", "int", int(Ek::NoAfterConfirmAction), false);
    row("openProjectAfterConfirmPath", "QString", QString(), false);
    row("webFrameTab", "int", 0, true);
    row("lastWebFrameTab", "int", 0, false);
    row("lastVisitedWebUrl", "QString", QString(), false);
    row("currentWebUrl", "QString", QString(), false);
}

// Name, type, default, notify signal, writability, and what writing the stored value again emits.
void TstWebcamGlobal::properties()
{
    QFETCH(QByteArray, type);
    QFETCH(QVariant, defaultValue);
    QFETCH(bool, rewriteEmits);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    WebcamGlobal global;
    const int index = global.metaObject()->indexOfProperty(QTest::currentDataTag());
    // An index below the offset would mean a property inherited from QObject, and -1 means no such
    // property; this check rejects both.
    QVERIFY(index >= global.metaObject()->propertyOffset());
    const QMetaProperty prop = global.metaObject()->property(index);
    QCOMPARE(QByteArray(prop.typeName()), type);
    QCOMPARE(prop.read(&global), defaultValue);
    QVERIFY(prop.hasNotifySignal());
    QCOMPARE(QString::fromLatin1(prop.notifySignal().name()), notifyName(name));
    QCOMPARE(prop.isWritable(), !kReadOnly.contains(name));
    if (!prop.isWritable())
        return;

    global.setConnected(true); // keeps the coordinate-system reset out of the camera index's log
    // Read after setConnected(true), not taken from the default column. For the connected row the
    // held value is now true, so writing the default false would be a real change rather than a
    // rewrite.
    const QVariant stored = prop.read(&global);
    SignalLog log(&global);
    QVERIFY(prop.write(&global, stored));
    QStringList expected;
    if (rewriteEmits) {
        expected = writeLog(name);
        // The value rewritten here is the default false, and writing false announces a save even
        // if the project was already unmodified. The full log is projectChangedChanged, saved.
        if (name == QLatin1String("projectChanged"))
            expected << QStringLiteral("saved");
    }
    QCOMPARE(log.names, expected);
    QCOMPARE(prop.read(&global), stored);
}

// Every setter that notifies a real change emits changed() right after it exactly when the
// property marks the project modified.
void TstWebcamGlobal::changedFollowsNotify()
{
    WebcamGlobal global;
    const QMetaObject *mo = global.metaObject();
    SignalLog log(&global);
    QStringList emitters;
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty prop = mo->property(i);
        if (!prop.isWritable())
            continue;
        const QString name = QString::fromLatin1(prop.name());
        const QVariant value = differing(prop.read(&global));
        // Clearing just before the write leaves exactly the signals of this one setter in the log.
        log.names.clear();
        QVERIFY2(prop.write(&global, value), prop.name());
        // Reading the value back shows that the setter stored it unaltered. A setter that clamps
        // or refuses the value from differing() would fail here, so a new range rule may need a
        // change there too.
        QCOMPARE(prop.read(&global), value);
        if (log.names.contains(QStringLiteral("changed")))
            emitters << name;
        QCOMPARE(log.names, writeLog(name));
    }
    QCOMPARE(emitters.size(), 41);
    // Comparing the whole list catches errors in both directions: a setter that lost its changed()
    // and one that gained it. The size check before it gives a shorter message when the number is
    // off.
    QCOMPARE(emitters, kChangedEmitters);
}

// Each row gives a property, the state before, the value written, the value expected afterwards
// and the exact signals. An empty log means the write was refused or changed nothing; a stored
// value that differs from the written one with a signal in the log means it was adjusted.
void TstWebcamGlobal::setterRules_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariantMap>("setup"); // written first, in key order
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("log");

    const QStringList opacity{"marginsOpacityChanged", "changed"};
    // Extra decimals are cut off, not rounded: 0.567 becomes 0.56, where rounding would give 0.57.
    QTest::newRow("opacity rounds down") << QByteArray("marginsOpacity") << QVariantMap() << QVariant(0.567) << QVariant(0.56) << opacity;
    // In double arithmetic 0.29 * 100 is 28.999999999999996, so simply cutting that product would
    // store 0.28. The setter has to allow for this error while still cutting 0.567 down.
    QTest::newRow("opacity keeps 0.29") << QByteArray("marginsOpacity") << QVariantMap() << QVariant(0.29) << QVariant(0.29) << opacity;
    // 0 and 100 are both accepted, while values outside are ignored and leave the default 0.5
    // without any signal.
    QTest::newRow("opacity 100") << QByteArray("marginsOpacity") << QVariantMap() << QVariant(100.0) << QVariant(100.0) << opacity;
    QTest::newRow("opacity 0") << QByteArray("marginsOpacity") << QVariantMap() << QVariant(0.0) << QVariant(0.0) << opacity;
    QTest::newRow("opacity 150") << QByteArray("marginsOpacity") << QVariantMap() << QVariant(150.0) << QVariant(0.5) << QStringList();
    QTest::newRow("opacity -0.1") << QByteArray("marginsOpacity") << QVariantMap() << QVariant(-0.1) << QVariant(0.5) << QStringList();
    // Each ordered comparison with NaN is false, so a test of the form "below 0 or above 100"
    // would let it through. The accepted range has to be checked in a way that NaN fails.
    QTest::newRow("opacity NaN") << QByteArray("marginsOpacity") << QVariantMap() << QVariant(qQNaN()) << QVariant(0.5) << QStringList();

    const QStringList depth{"stackPastChanged", "changed"};
    // Values out of range are dropped, not clamped: after writing 0 or 5 the depth is still 4 and
    // nothing is emitted.
    QTest::newRow("depth 0") << QByteArray("stackDepth") << QVariantMap() << QVariant(0) << QVariant(4) << QStringList();
    QTest::newRow("depth 5") << QByteArray("stackDepth") << QVariantMap() << QVariant(5) << QVariant(4) << QStringList();
    QTest::newRow("depth 1") << QByteArray("stackDepth") << QVariantMap() << QVariant(1) << QVariant(1) << depth;

    const QStringList cropW{"cropAreaWChanged", "changed"};
    // Here a value that is too large is clamped and announced, unlike the opacity and depth above:
    // 12000 is stored as 9000. The limit works on the upper side, and -5 is stored as given.
    QTest::newRow("crop w 12000") << QByteArray("cropAreaW") << QVariantMap() << QVariant(12000) << QVariant(9000) << cropW;
    QTest::newRow("crop w -5") << QByteArray("cropAreaW") << QVariantMap() << QVariant(-5) << QVariant(-5) << cropW;
    // The setup stores 9000 first, so this write changes nothing, yet both signals are emitted
    // again.
    QTest::newRow("crop w 9000 again") << QByteArray("cropAreaW") << QVariantMap{{"cropAreaW", 9000}} << QVariant(9000) << QVariant(9000) << cropW;
    QTest::newRow("crop h 9001") << QByteArray("cropAreaH") << QVariantMap() << QVariant(9001) << QVariant(9000) << QStringList{"cropAreaHChanged", "changed"};

    // Zero and negative sizes are refused and leave 100 in place, which keeps the width usable as
    // a divisor in the scale calculation. Fractions above zero, such as 0.5, are accepted.
    QTest::newRow("coord w 0") << QByteArray("coordSystemWidth") << QVariantMap() << QVariant(0.0) << QVariant(100.0) << QStringList();
    QTest::newRow("coord w -1") << QByteArray("coordSystemWidth") << QVariantMap() << QVariant(-1.0) << QVariant(100.0) << QStringList();
    QTest::newRow("coord w 50") << QByteArray("coordSystemWidth") << QVariantMap() << QVariant(50.0) << QVariant(50.0) << QStringList{"coordSystemWidthChanged"};
    QTest::newRow("coord h 0") << QByteArray("coordSystemHeight") << QVariantMap() << QVariant(0.0) << QVariant(100.0) << QStringList();
    QTest::newRow("coord h 0.5") << QByteArray("coordSystemHeight") << QVariantMap() << QVariant(0.5) << QVariant(0.5) << QStringList{"coordSystemHeightChanged"};

    // An empty mask is refused and the previous one stays, so clearing the text does not clear the
    // stored mask.
    QTest::newRow("mask empty") << QByteArray("frameNameMask") << QVariantMap() << QVariant(QString()) << QVariant("frame") << QStringList();
    QTest::newRow("mask shot") << QByteArray("frameNameMask") << QVariantMap() << QVariant("shot") << QVariant("shot") << QStringList{"frameNameMaskChanged"};

    // The index is clamped to 0 or 1: 7 becomes 1 and -3 becomes 0. The second row starts from 1,
    // because starting from the default 0 could not tell a clamped write from an ignored one.
    QTest::newRow("web tab 7") << QByteArray("webFrameTab") << QVariantMap() << QVariant(7) << QVariant(1) << QStringList{"webFrameTabChanged"};
    QTest::newRow("web tab -3") << QByteArray("webFrameTab") << QVariantMap{{"webFrameTab", 1}} << QVariant(-3) << QVariant(0) << QStringList{"webFrameTabChanged"};

    const QStringList paused{"pausedChanged"};
    QTest::newRow("unpause on capture tab") << QByteArray("paused") << QVariantMap{{"paused", true}} << QVariant(false) << QVariant(false) << paused;
    // While another tab is active, a request to unpause is not carried out, but pausedChanged is
    // still emitted with the value unchanged at true. QML handlers thus cannot take the signal as
    // proof that the value flipped. Pausing is allowed on any tab, as the last row of this group
    // shows for tab 2.
    QTest::newRow("unpause off capture tab") << QByteArray("paused") << QVariantMap{{"currentActiveTab", 2}, {"paused", true}} << QVariant(false) << QVariant(true) << paused;
    QTest::newRow("unpaused off capture tab") << QByteArray("paused") << QVariantMap{{"currentActiveTab", 2}} << QVariant(false) << QVariant(false) << QStringList();
    QTest::newRow("pause off capture tab") << QByteArray("paused") << QVariantMap{{"currentActiveTab", 2}} << QVariant(true) << QVariant(true) << paused;

    // saved() follows each write of false, whether or not the flag was true before, and never a
    // write of true.
    QTest::newRow("saved") << QByteArray("projectChanged") << QVariantMap{{"projectChanged", true}} << QVariant(false) << QVariant(false) << QStringList{"projectChangedChanged", "saved"};
    QTest::newRow("saved again") << QByteArray("projectChanged") << QVariantMap() << QVariant(false) << QVariant(false) << QStringList{"projectChangedChanged", "saved"};
    QTest::newRow("modified") << QByteArray("projectChanged") << QVariantMap() << QVariant(true) << QVariant(true) << QStringList{"projectChangedChanged"};
}

void TstWebcamGlobal::setterRules()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariantMap, setup);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    QFETCH(QStringList, log);

    WebcamGlobal global;
    // A QVariantMap iterates in ascending key order, not in the order the row lists its entries.
    // Rows that need a sequence rely on this: currentActiveTab sorts before paused, so the tab is
    // switched first. setProperty() returns true only for a declared property, so a wrong key
    // fails here.
    for (auto it = setup.cbegin(); it != setup.cend(); ++it)
        QVERIFY(global.setProperty(it.key().toLatin1(), it.value()));
    // Attached after the setup loop, so the signals of the preparing writes do not count towards
    // the expected log.
    SignalLog signalLog(&global);
    QVERIFY(metaProperty(&global, property).write(&global, value));
    QCOMPARE(global.property(property), stored);
    QCOMPARE(signalLog.names, log);
}

// The display scale is the smaller of available width / picture width and available height /
// picture height, at most 1, and is 1 when resizing is off. The coordinate scale equals it unless
// the coordinate system is wider than the picture, in which case it shrinks further by picture
// width / coordinate width.
void TstWebcamGlobal::displayAndCoordSystemScale_data()
{
    QTest::addColumn<QSizeF>("avail");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<qreal>("coordWidth");
    QTest::addColumn<qreal>("displayScale");
    QTest::addColumn<qreal>("coordScale");

    // Width gives 640 / 1280 = 0.5 and height 480 / 720 = 0.667, so width decides. The coordinate
    // width of 100 is below 1280 and has no effect.
    QTest::newRow("shrunk to fit") << QSizeF(640, 480) << QSize(1280, 720) << true << 100.0 << 0.5 << 0.5;
    // The coordinate system is twice as wide as the picture, so the display scale is halved again:
    // 0.5 * 1280 / 2560 = 0.25.
    QTest::newRow("wide coord system") << QSizeF(640, 480) << QSize(1280, 720) << true << 2560.0 << 0.5 << 0.25;
    QTest::newRow("no resize") << QSizeF(640, 480) << QSize(1280, 720) << false << 100.0 << 1.0 << 1.0;
    QTest::newRow("no resize, wide coord system") << QSizeF(640, 480) << QSize(1280, 720) << false << 2560.0 << 1.0 << 0.5;
    // The room would allow a factor of 3 in width and 2.25 in height, but the result is capped at
    // 1.
    QTest::newRow("never enlarged") << QSizeF(1920, 1080) << QSize(640, 480) << true << 640.0 << 1.0 << 1.0;
    // Width would allow 1000 / 1280 = 0.78, but height allows 360 / 720 = 0.5 and the smaller one
    // wins.
    QTest::newRow("height limits") << QSizeF(1000, 360) << QSize(1280, 720) << true << 100.0 << 0.5 << 0.5;
    // No picture width: the horizontal ratio counts as 1, and the coord ratio is 0.
    QTest::newRow("zero width") << QSizeF(640, 480) << QSize(0, 720) << true << 100.0 << 480.0 / 720.0 << 0.0;
}

void TstWebcamGlobal::displayAndCoordSystemScale()
{
    QFETCH(QSizeF, avail);
    QFETCH(QSize, picture);
    QFETCH(bool, resize);
    QFETCH(qreal, coordWidth);
    QFETCH(qreal, displayScale);
    QFETCH(qreal, coordScale);

    // The calculation takes just the available room as arguments and reads picture size, resize
    // flag and coordinate width from the object, so those have to be set beforehand.
    WebcamGlobal global;
    global.setWidth(picture.width());
    global.setHeight(picture.height());
    global.setResize(resize);
    global.setCoordSystemWidth(coordWidth);
    SignalLog log(&global);
    global.calculateDisplayAndCoordSystemScale(avail.width(), avail.height());
    QCOMPARE(global.displayScale(), displayScale);
    QCOMPARE(global.coordSystemScale(), coordScale);
    QStringList expected;
    // A new object already has a display scale of 1.0, and that setter is silent on an equal
    // value, so rows ending at 1.0 expect the coordinate signal alone. When both are emitted, the
    // display scale comes first.
    if (displayScale != 1.0)
        expected << QStringLiteral("displayScaleChanged");
    expected << QStringLiteral("coordSystemScaleChanged");
    QCOMPARE(log.names, expected);

    // Same input again: the display scale is unchanged, the coord scale notifies anyway.
    log.names.clear();
    global.calculateDisplayAndCoordSystemScale(avail.width(), avail.height());
    QCOMPARE(log.names, QStringList{"coordSystemScaleChanged"});
}

void TstWebcamGlobal::ensureDirSeparator_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");
    // An empty path stays empty. Appending a slash would turn "no path" into the root directory.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("plain") << "a" << "a/";
    QTest::newRow("slash") << "/home/u/proj/" << "/home/u/proj/";
    // Only the trailing backslash is replaced by a slash; separators inside the path stay as they
    // are. A path already ending in a slash comes back unchanged, so the call can be repeated
    // without harm.
    QTest::newRow("backslash") << "C:\\proj\\" << "C:\\proj/";
    QTest::newRow("root") << "/" << "/";
}

void TstWebcamGlobal::ensureDirSeparator()
{
    QFETCH(QString, path);
    QFETCH(QString, result);
    QCOMPARE(WebcamGlobal().ensureDirSeparator(path), result);
}

void TstWebcamGlobal::stringIconName_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("icon");
    QTest::newRow("fatal") << int(Ek::FatalError) << "warn";
    QTest::newRow("error") << int(Ek::Error) << "warn";
    QTest::newRow("warning") << int(Ek::Warning) << "warn";
    QTest::newRow("info") << int(Ek::Info) << "info";
    // Numbers that match no known message type fall back to the info icon, on both sides of the
    // listed values.
    QTest::newRow("-1") << -1 << "info";
    QTest::newRow("7") << 7 << "info";
}

void TstWebcamGlobal::stringIconName()
{
    QFETCH(int, type);
    QFETCH(QString, icon);
    QCOMPARE(WebcamGlobal().stringIconName(type), icon);
}

void TstWebcamGlobal::coordSystemResetOnCamIndex_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QSizeF>("before");
    QTest::addColumn<QSizeF>("after");
    QTest::addColumn<QStringList>("log");
    // The reset is connected first, so its signals come before the log sees the index change.
    const QStringList reset{"coordSystemWidthChanged", "coordSystemHeightChanged", "connectedCamIndexChanged"};
    QTest::newRow("disconnected") << false << QSizeF(50, 60) << QSizeF(100, 100) << reset;
    // The reset writes 100 without looking at the current size, and these setters notify on equal
    // values, so both size signals are emitted even though nothing changes.
    QTest::newRow("disconnected, already 100") << false << QSizeF(100, 100) << QSizeF(100, 100) << reset;
    QTest::newRow("connected") << true << QSizeF(50, 60) << QSizeF(50, 60) << QStringList{"connectedCamIndexChanged"};
}

void TstWebcamGlobal::coordSystemResetOnCamIndex()
{
    QFETCH(bool, connected);
    QFETCH(QSizeF, before);
    QFETCH(QSizeF, after);
    QFETCH(QStringList, log);

    WebcamGlobal global;
    global.setConnected(connected);
    global.setCoordSystemWidth(before.width());
    global.setCoordSystemHeight(before.height());
    SignalLog signalLog(&global);
    // Slots connected directly run in connection order within the emit. The object's own reset
    // therefore finishes, with its two size signals, before the log receives
    // connectedCamIndexChanged, although that emission started first.
    global.setConnectedCamIndex(1);
    QCOMPARE(QSizeF(global.coordSystemWidth(), global.coordSystemHeight()), after);
    QCOMPARE(signalLog.names, log);
}

void TstWebcamGlobal::hoveredItemGuard_data()
{
    QTest::addColumn<bool>("throughJs");
    QTest::newRow("object pointer") << false;
    QTest::newRow("JS wrapper") << true;
}

// A hovered item that dies must never be handed out again.
void TstWebcamGlobal::hoveredItemGuard()
{
    QFETCH(bool, throughJs);
    // Declared before global, so it is destroyed after it and any script value still held at the
    // end of the test has a living engine.
    QJSEngine engine;
    const auto hoverValue = [&](QObject *object) {
        if (!throughJs)
            return QVariant::fromValue(object);
        // Without this call the engine would own a parentless object and might delete it during
        // garbage collection. The test deletes the timers itself, so ownership must stay on the
        // C++ side.
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return QVariant::fromValue(engine.newQObject(object));
    };

    WebcamGlobal global;
    const QMetaProperty prop = metaProperty(&global, "hoveredItem");
    auto *first = new QTimer;
    auto *second = new QTimer;
    QVERIFY(prop.write(&global, hoverValue(first)));
    QCOMPARE(global.hoveredItem().value<QObject *>(), first);
    QVERIFY(prop.write(&global, hoverValue(second)));

    SignalLog log(&global);
    // Replacing the hovered item has to drop the watch on the earlier one. If it were still
    // watched, this delete would clear second from the property and emit a signal.
    delete first; // no longer hovered: nothing happens
    QVERIFY(log.names.isEmpty());
    QCOMPARE(global.hoveredItem().value<QObject *>(), second);

    // Deleting the current item empties the property by itself and notifies once, so QML bindings
    // re-evaluate instead of keeping a dangling pointer.
    delete second;
    QCOMPARE(log.names, QStringList{"hoveredItemChanged"});
    QVERIFY(!global.hoveredItem().isValid());

    // Other values are kept as they are.
    QVERIFY(prop.write(&global, QVariant(QStringLiteral("label"))));
    // A plain string has no lifetime to watch and is stored as it came.
    QCOMPARE(global.hoveredItem(), QVariant(QStringLiteral("label")));
}

// The parentheses around the object scripts make the engine parse the braces as an object literal;
// without them they would open a code block.
void TstWebcamGlobal::jsValuesAreUnwrapped_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("videoPlaybackError") << QByteArray("videoPlaybackError") << "({icon: 'warn', text: 'No codec'})"
                                        << QVariant(QVariantMap{{"icon", "warn"}, {"text", "No codec"}});
    QTest::newRow("hoveredFrame") << QByteArray("hoveredFrame") << "({capFull: 'a.jpg'})"
                                  << QVariant(QVariantMap{{"capFull", "a.jpg"}});
    QTest::newRow("cameraSettings value") << QByteArray("cameraSettings") << "'5.6'"
                                          << QVariant(QVariantMap{{"Av", "5.6"}});
}

void TstWebcamGlobal::jsValuesAreUnwrapped()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, script);
    QFETCH(QVariant, stored);

    QJSEngine engine;
    QVariant value = QVariant::fromValue(engine.evaluate(script));
    // Here the map is an ordinary QVariantMap and just the value inside is a script value, so
    // unwrapping has to reach into the map's entries, not stop at the outer value.
    if (property == "cameraSettings")
        value = QVariantMap{{"Av", value}};
    WebcamGlobal global;
    QVERIFY(metaProperty(&global, property).write(&global, value));
    const QVariant read = global.property(property);
    // Matters for the cameraSettings row. The other rows have no Av key, so value() gives an
    // invalid variant and the check passes for them.
    QVERIFY(read.toMap().value("Av").metaType() != QMetaType::fromType<QJSValue>());
    // Checks the exact type, since a variant that merely converts to a map would satisfy toMap()
    // and hide a script value still wrapped inside.
    QCOMPARE(read.metaType(), QMetaType::fromType<QVariantMap>());
    QCOMPARE(read, stored);
}

void TstWebcamGlobal::nativeOperations()
{
    // A fixed clock makes the result predictable. The expected text is year, month, day, hour,
    // minute and second with two digits each: 31 January 2024, 23:59:58 becomes 240131235958. The
    // clock is set through Ek, not on one object, so it is put back right after the check.
    Ek::setClock([] { return QDateTime(QDate(2024, 1, 31), QTime(23, 59, 58)); });
    QCOMPARE(WebcamGlobal().timeStamp(), QStringLiteral("240131235958"));
    Ek::setClock(nullptr);

    WebcamGlobal global;
    QSignalSpy messages(&global, &WebcamGlobal::appendMessage);
    global.emitAppendMessage(Ek::RobotMessage, Ek::Error, QStringLiteral("Dublicate"));
    QCOMPARE(messages.size(), 1);
    // The enum arguments arrive as plain ints, matching the appendMessage(int,int,QString)
    // signature. The outer parentheses keep the preprocessor from splitting the braced list at its
    // commas.
    QCOMPARE(messages.at(0), (QVariantList{int(Ek::RobotMessage), int(Ek::Error), QStringLiteral("Dublicate")}));

    SignalLog log(&global);
    global.emitCameraSettingsJustLoaded();
    global.emitCapturingDeviceDisconnect();
    global.setCloseWhenDisconnected(true);
    // Writing the same value a second time still notifies, hence the repeated entry in the
    // expected log.
    global.setCloseWhenDisconnected(true);
    QCOMPARE(log.names, (QStringList{"cameraSettingsJustLoaded", "capturingDeviceDisconnect",
                                     "closeWhenDisconnectedChanged", "closeWhenDisconnectedChanged"}));
    QVERIFY(global.closeWhenDisconnected());
}

// Supplies main() and the application object. The .moc include after it is needed because both
// Q_OBJECT classes are defined in this source file, so their generated code has to be compiled
// along with it.
QTEST_MAIN(TstWebcamGlobal)
#include "tst_webcamglobal.moc"
