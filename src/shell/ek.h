#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

// Enumerations shared by the native code and the QML (module "Ek" 1.0, never instantiated
// there), and static helpers. The helpers keep no state and may run on pool threads; the
// filter texts are translated in the context "Ek".
class Ek : public QObject
{
    Q_OBJECT

public:
    enum CapturingDevice {
        NoCapturingDevice = 0,
        CapturingDeviceWebcam = 1,
        CapturingDeviceCanonEOS = 2,
        CapturingDeviceSony = 3
    };
    Q_ENUM(CapturingDevice)

    enum AfterConfirmAction {
        NoAfterConfirmAction = 0,
        QuitAfterConfirm = 1,
        OpenProjectAfterConfirm = 2,
        CreateProjectAfterConfirm = 3
    };
    Q_ENUM(AfterConfirmAction)

    enum UndoRedoTypes {
        ActionMove = 0,
        ActionInsert = 1,
        ActionRemove = 2,
        ActionModify = 3,
        NoUndoAction = 4
    };
    Q_ENUM(UndoRedoTypes)

    enum ImportTargets {
        CapturedImages = 0,
        ReferenceImages = 1,
        CapturedAndReferenceImages = 2,
        NoTarget = 3
    };
    Q_ENUM(ImportTargets)

    enum PrintTypes { PrintToPDF = 0, PrintToPrinter = 1, NoPrint = 2 };
    Q_ENUM(PrintTypes)

    enum OnOffState { Enable = 0, Disable = 1 };
    Q_ENUM(OnOffState)

    enum NumericDirection { Increase = 0, Decrease = 1 };
    Q_ENUM(NumericDirection)

    enum Orientation { Vertical = 0, Horizontal = 1 };
    Q_ENUM(Orientation)

    enum ButtonToggleTypes { NoToggle = 0, ToggleAsButton = 1, ToggleAsTab = 2 };
    Q_ENUM(ButtonToggleTypes)

    enum AppTabs { CaptureTab = 0, TimingTab = 1, VideoTab = 2, DocsTab = 3 };
    Q_ENUM(AppTabs)

    enum AbstractDirections { Forward = 0, Backward = 1, NoDirection = 2 };
    Q_ENUM(AbstractDirections)

    enum StackDirections { NoStack = 0, StackFuture = 1, StackPast = 2 };
    Q_ENUM(StackDirections)

    enum FlipFlopTypes { FadeFlipFlop = 0, FlashFlipFlop = 1, NoFlipFlop = 2 };
    Q_ENUM(FlipFlopTypes)

    enum RobotJobTypes {
        RenderVideo = 0,
        SplitVideo = 1,
        GenThumbnails = 2,
        ExportFrames = 3,
        NoJob = 4
    };
    Q_ENUM(RobotJobTypes)

    enum TimelineInRangePosition {
        FirstInRange = 0,
        LastInRange = 1,
        InRange = 2,
        NotInRange = 3
    };
    Q_ENUM(TimelineInRangePosition)

    enum FilesFilterTypes {
        ProjectFilesFilter = 0,
        NewProjectFilesFilter = 1,
        VideoFilesFilter = 2,
        ImageFilesFilter = 3
    };
    Q_ENUM(FilesFilterTypes)

    enum MessageTypes { FatalError = 0, Error = 1, Warning = 2, Info = 3 };
    Q_ENUM(MessageTypes)

    enum MessageSources {
        CommonMessage = 0,
        CameraMessage = 1,
        RobotMessage = 2,
        FileMessage = 3,
        ZeitRafferMessage = 4,
        VideoPlayerMessage = 5
    };
    Q_ENUM(MessageSources)

    enum OpenFileEvents {
        FileIsOk = 0,
        FilePathEmpty = 1,
        FileDoesntExists = 2,
        FileAlreadyOpened = 3,
        FileXMLunparseble = 4,
        FileSelectionCanceled = 5,
        NotKelvoraFile = 6,
        LegacyFile = 7
    };
    Q_ENUM(OpenFileEvents)

    enum AdditionalWindows {
        PreviewWindow = 0,
        HelpWindow = 1,
        VideoPlayerWindow = 2,
        LightboxWindow = 3
    };
    Q_ENUM(AdditionalWindows)

    enum LightboxMode { LightboxModeColor = 0, LightboxModePicture = 1 };
    Q_ENUM(LightboxMode)

    enum RenderPositions { OnTop = 0, OnRight = 1, OnBottom = 2, OnLeft = 3 };
    Q_ENUM(RenderPositions)

    enum SaveMode {
        SaveProjectAs = 0,
        SaveProject = 1,
        SaveProjectAndCleanup = 2,
        SaveProjectXMLonly = 3,
        NewProject = 4
    };
    Q_ENUM(SaveMode)

    enum ActTypes {
        ActNoAction = 0,
        ActDelete = 1,
        ActClearCaptured = 2,
        ActClearReference = 3,
        ActClearFrameContents = 4,
        ActSelect = 5,
        ActDeselect = 6,
        ActDismiss = 7,
        ActDuplicateAndMoveFrames = 8,
        ActDuplicateFrames = 9,
        ActMoveFrames = 10,
        ActSetGUID = 11,
        ActSetMirrored = 12,
        ActUnsetMirrored = 13,
        ActSearchStaticness = 14,
        ActCheckImageMissing = 15
    };
    Q_ENUM(ActTypes)

    // Data roles of the frames model; they start at 0, not past Qt's standard roles.
    enum OrvanRoles {
        FrameIndex = 0,
        MoveIndex = 1,
        UndoAction = 2,
        Valid = 3,
        Ingroup = 4,
        CapFull = 5,
        CapTumb = 6,
        RefFull = 7,
        RefTumb = 8,
        StaticState = 9,
        PhaseNumber = 10,
        GUID = 11,
        GotCapImage = 12,
        GotRefImage = 13,
        Mirrored = 14,
        CapFullMissing = 15,
        RefFullMissing = 16
    };
    Q_ENUM(OrvanRoles)

    enum FrameWrappers { NoFrameWrapper = 0, StaticFrameWrapper = 1, FileInfoFrameWrapper = 2 };
    Q_ENUM(FrameWrappers)

    enum RunningOS { WindowsOS = 0, LinuxOS = 1, MacOS = 2 };
    Q_ENUM(RunningOS)

    enum RangePositions {
        ReachedStart = 0,
        ReachedEnd = 1,
        ReachedRangeStart = 2,
        ReachedRangeEnd = 3,
        UndefinedPosition = 4
    };
    Q_ENUM(RangePositions)

    enum FeaturesList { CameraCapture = 0, CameraConnect = 1, ZeitRafferEnable = 2 };
    Q_ENUM(FeaturesList)

    // QML reaches only keys that start with an upper-case letter, hence the aliases.
    enum CurrentThreadOperations {
        oCopyFrames = 0,
        oAddFrames = 1,
        oCopyFramesOnSaveAs = 2,
        oCleanupProject = 3,
        oMakeExpolist = 4,
        oNoOperation = 5,
        OCopyFrames = oCopyFrames,
        OAddFrames = oAddFrames,
        OCopyFramesOnSaveAs = oCopyFramesOnSaveAs,
        OCleanupProject = oCleanupProject,
        OMakeExpolist = oMakeExpolist,
        ONoOperation = oNoOperation
    };
    Q_ENUM(CurrentThreadOperations)

    enum ExportPicFormats { ExportPNG = 0, ExportJPG = 1, ExportTIFF = 2, ExportWEBP = 3 };
    Q_ENUM(ExportPicFormats)

    enum CaptureMode { CaptureModeNone = 0, CaptureModeAppend = 1, CaptureModeReplace = 2 };
    Q_ENUM(CaptureMode)

    explicit Ek(QObject *parent = nullptr);

    // Registers the enumerations with QML as the uncreatable type Ek in module "Ek" 1.0.
    static void registerQmlType();

    // Wall-clock seam for timeStamp(): tests install a fixed clock, nullptr restores the
    // system's local time. Set it only while no other thread calls timeStamp().
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);

    // Local date and time as "yyMMddhhmmss".
    static QString timeStamp();
    // "00000000" + value, cut to its last `size` characters; empty for size <= 0.
    static QString formatNumber(int value, int size);
    // The elements holding an int (exact metatype), each formatted by formatNumber(), joined.
    static QString formatSetOfNumbers(const QVariantList &vlist, const QString &separator, int size);
    // True when the folder exists or was created with all its missing parents.
    static bool ensureDir(const QString &path);
    static QByteArray toLocalChars(const QString &str);

    static QString imagesFilter();
    static QString projectFilesFilter();
    static QString openProjectFilter();
    static QString mediaFilesFilter();
    static QString pdfFilesFilter();
    static QString htmlFilesFilter();

    // With isFilename, the name also loses what fileNameChars() drops.
    static QString cleanStr(const QString &str, bool isFilename, bool removeSeparators);
    static QString translit(const QString &str);
    // A name made for a file without control characters, unpaired surrogates and the
    // non-characters U+FFFE and U+FFFF, none of which the project file could hold.
    static QString fileNameChars(const QString &name);

signals:
    void bookmarksGroupNameChanged();
};
