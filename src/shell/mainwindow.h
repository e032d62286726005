#pragma once

#include <QColor>
#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QFutureWatcher>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QQuickView>
#include <QSettings>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

#include "frames/frame.h"
#include "project/frameloader.h"
#include "project/fileoperations.h"
#include "project/exposuresheet.h"

class QPrinter;
class QQmlContext;
class QWebEngineView;
class Dialogs;
class FramesModel;
class OrvanRobot;
class SubWindow;
class WebcamGlobal;

// The program's one main window: shows the root QML and is the object through which the QML
// reaches the shell's services. The shared state object and the frames model are created
// without a parent and outlive the window.
//
//   mainwindow.cpp        construction, destruction, shutdown of background work
//   mainwindow_setup.cpp  setup: shared objects, settings, context properties, connections
//   mainwindow_state.cpp     title, autosave parameters, project-changed state, dialog request, close
//   mainwindow_settings.cpp  settings store access for the QML, window settings
//   mainwindow_reset.cpp     project reset, progress properties and stop commands
//   mainwindow_utils.cpp     file dialogs, string and path helpers, application facts, locale
//   mainwindow_windows.cpp   sub-windows, full-screen state
//   mainwindow_project.cpp   project folders, project file, save, open and new
//   mainwindow_fileops.cpp   background file operations and their completion
//   mainwindow_robot.cpp     batch jobs: start, stop, picture import; frame import, legacy conversion
//   mainwindow_documents.cpp file facts, exposure sheet, printing and PDF output
class MainWindow : public QQuickView
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY isFullscreenChanged)
    Q_PROPERTY(bool projectLoaded READ projectLoaded NOTIFY projLoadedChanged)
    Q_PROPERTY(bool openPrevWndwOnStart READ openPrevWndwOnStart WRITE setOpenPrevWndwOnStart NOTIFY openPrevWndwOnStartChanged)
    Q_PROPERTY(bool prevWndwVisible READ prevWndwVisible WRITE setPrevWndwVisible NOTIFY prevWndwVisibleChanged)
    Q_PROPERTY(bool helpWndwVisible READ helpWndwVisible WRITE setHelpWndwVisible NOTIFY helpWndwVisibleChanged)
    Q_PROPERTY(bool lightboxWndwVisible READ lightboxWndwVisible WRITE setLightboxWndwVisible NOTIFY lightboxWndwVisibleChanged)
    Q_PROPERTY(bool openLightboxWndwOnStart READ openLightboxWndwOnStart WRITE setOpenLightboxWndwOnStart NOTIFY openLightboxWndwOnStartChanged)
    Q_PROPERTY(bool qmlDialogVisible READ qmlDialogVisible NOTIFY qmlDialogVisibleChanged)
    Q_PROPERTY(QString qmlDialogUrl READ qmlDialogUrl WRITE setQmlDialogUrl NOTIFY qmlDialogUrlChanged)
    Q_PROPERTY(QString projName READ projName NOTIFY projNameChanged)
    Q_PROPERTY(QString projPath READ projPath NOTIFY projPathChanged)
    Q_PROPERTY(QString projDirPath READ projDirPath NOTIFY projDirPathChanged)
    Q_PROPERTY(QString projContntDirPath READ projContntDirPath NOTIFY projContntDirPathChanged)
    Q_PROPERTY(QString videoDirPath READ videoDirPath NOTIFY videoDirPathChanged)
    Q_PROPERTY(QString docsDir READ docsDir NOTIFY docsDirChanged)
    Q_PROPERTY(QSize windowSize READ windowSize NOTIFY windowSizeChanged)
    Q_PROPERTY(QColor globalFonColor READ globalFonColor NOTIFY globalFonColorChanged)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeNameChanged)
    Q_PROPERTY(QVariantMap appInfo READ appInfo NOTIFY appInfoChanged)
    Q_PROPERTY(int currentRobotJob READ currentRobotJob NOTIFY currentRobotJobChanged)
    Q_PROPERTY(bool videoRendered READ videoRendered WRITE setVideoRendered NOTIFY videoRenderedChanged)
    Q_PROPERTY(bool robotJobFailed READ robotJobFailed NOTIFY robotJobFailedChanged)
    Q_PROPERTY(QString progressAction READ progressAction WRITE setProgressAction NOTIFY progressActionChanged)
    Q_PROPERTY(int progressTotal READ progressTotal WRITE setProgressTotal NOTIFY progressTotalChanged)
    Q_PROPERTY(int progressCurrent READ progressCurrent WRITE setProgressCurrent NOTIFY progressCurrentChanged)
    Q_PROPERTY(int lastProjectsLimit READ lastProjectsLimit NOTIFY lastProjectsLimitChanged)
    Q_PROPERTY(bool allowQuietExit READ allowQuietExit WRITE setAllowQuietExit NOTIFY allowQuietExitChanged)
    Q_PROPERTY(bool performAutosave READ performAutosave WRITE setPerformAutosave NOTIFY performAutosaveChanged)
    Q_PROPERTY(bool pauseAutosave READ pauseAutosave WRITE setPauseAutosave NOTIFY pauseAutosaveChanged)
    Q_PROPERTY(int autosaveDelay READ autosaveDelay WRITE setAutosaveDelay NOTIFY autosaveDelayChanged)
    Q_PROPERTY(int autosaveDelayMax READ autosaveDelayMax NOTIFY autosaveDelayMaxChanged)
    Q_PROPERTY(int autosaveDelayMin READ autosaveDelayMin NOTIFY autosaveDelayMinChanged)
    Q_PROPERTY(bool isLisk READ isLisk NOTIFY isLiskChanged)
    Q_PROPERTY(bool isPellar READ isPellar NOTIFY isPellarChanged)
    Q_PROPERTY(int currentCapturingDevice READ currentCapturingDevice WRITE setCurrentCapturingDevice NOTIFY currentCapturingDeviceChanged)
    Q_PROPERTY(QVariant previewRect READ previewRect WRITE setPreviewRect NOTIFY previewRectChanged)
    Q_PROPERTY(QVariant capturingDeviceObject READ capturingDeviceObject WRITE setCapturingDeviceObject NOTIFY capturingDeviceObjectChanged)
    Q_PROPERTY(QVariant cameraQML READ cameraQML WRITE setCameraQML NOTIFY cameraQMLChanged)
    // Projects
    Q_PROPERTY(QString capFullDirPath READ capFullDirPath NOTIFY capFullDirPathChanged)
    Q_PROPERTY(QString capTumbDirPath READ capTumbDirPath NOTIFY capTumbDirPathChanged)
    Q_PROPERTY(QString refFullDirPath READ refFullDirPath NOTIFY refFullDirPathChanged)
    Q_PROPERTY(QString refTumbDirPath READ refTumbDirPath NOTIFY refTumbDirPathChanged)
    Q_PROPERTY(int currentThreadOperation READ currentThreadOperation NOTIFY currentThreadOperationChanged)
    Q_PROPERTY(bool legacyProject READ legacyProject NOTIFY legacyProjectChanged)
    Q_PROPERTY(int lightboxMode READ lightboxMode WRITE setLightboxMode NOTIFY lightboxModeChanged)
    Q_PROPERTY(int robotErrorCount READ robotErrorCount WRITE setRobotErrorCount NOTIFY robotErrorCountChanged)
    Q_PROPERTY(QString errorString READ errorString WRITE setErrorString NOTIFY errorStringChanged)
    // Documents
    Q_PROPERTY(int printDialogOn READ printDialogOn NOTIFY printDialogOnChanged)
    Q_PROPERTY(QString expolistPath READ expolistPath NOTIFY expolistPathChanged)
    Q_PROPERTY(bool webViewsAvailable READ webViewsAvailable CONSTANT)
    // clang-format on

public:
    MainWindow(QWindow *parent, const QStringList &arguments);
    ~MainWindow() override;

    bool isFullscreen() const;
    bool projectLoaded() const { return m_projectLoaded; }
    bool openPrevWndwOnStart() const { return m_openPrevWndwOnStart; }
    bool prevWndwVisible() const { return m_prevWndwVisible; }
    bool helpWndwVisible() const { return m_helpWndwVisible; }
    bool lightboxWndwVisible() const { return m_lightboxWndwVisible; }
    bool openLightboxWndwOnStart() const { return m_openLightboxWndwOnStart; }
    bool qmlDialogVisible() const { return m_qmlDialogVisible; }
    QString qmlDialogUrl() const { return m_qmlDialogUrl; }
    QString projName() const { return m_projName; }
    QString projPath() const { return m_projPath; }
    QString projDirPath() const { return m_projDirPath; }
    QString projContntDirPath() const { return m_projContntDirPath; }
    QString videoDirPath() const { return m_videoDirPath; }
    QString docsDir() const { return m_docsDir; }
    QSize windowSize() const;
    QColor globalFonColor() const;
    QString localeName() const { return m_localeName; }
    QVariantMap appInfo() const;
    int currentRobotJob() const { return m_currentRobotJob; }
    QString progressAction() const { return m_progressAction; }
    int progressTotal() const { return m_progressTotal; }
    int progressCurrent() const { return m_progressCurrent; }
    int lastProjectsLimit() const;
    bool allowQuietExit() const { return m_allowQuietExit; }
    bool performAutosave() const { return m_performAutosave; }
    bool pauseAutosave() const { return m_pauseAutosave; }
    int autosaveDelay() const { return m_autosaveDelay; }
    int autosaveDelayMax() const;
    int autosaveDelayMin() const;
    bool isLisk() const { return m_isLisk; }
    bool isPellar() const { return m_isPellar; }
    // Tests only: switches between the full and the reduced edition's flags.
    void setReducedEditionForTests(bool reduced)
    {
        m_isLisk = reduced;
        m_isPellar = !reduced;
        emit isLiskChanged();
        emit isPellarChanged();
    }
    int currentCapturingDevice() const { return m_currentCapturingDevice; }
    QVariant previewRect() const { return m_previewRect; }
    // The device QML's item and the device description, both stored by the root QML.
    QVariant capturingDeviceObject() const { return m_capturingDeviceObject; }
    QVariant cameraQML() const { return m_cameraQML; }

    void setOpenPrevWndwOnStart(bool value);
    void setPrevWndwVisible(bool value);
    void setHelpWndwVisible(bool value);
    void setLightboxWndwVisible(bool value);
    void setOpenLightboxWndwOnStart(bool value);
    void setQmlDialogUrl(const QString &value);
    void setLocaleName(const QString &value);
    void setAllowQuietExit(bool value);
    void setPerformAutosave(bool value);
    void setPauseAutosave(bool value);
    void setAutosaveDelay(int value);
    void setCurrentCapturingDevice(int value);
    void setPreviewRect(const QVariant &value);
    void setCapturingDeviceObject(const QVariant &value);
    void setCameraQML(const QVariant &value);

    // Settings store access (mainwindow_settings.cpp)
    Q_INVOKABLE void addSetting(const QString &param, const QVariant &value);
    Q_INVOKABLE QVariant getSetting(const QString &param, const QVariant &defval);
    Q_INVOKABLE void clearSetting(const QString &mykey);
    Q_INVOKABLE void setGroupSetting(const QString &groupName, const QString &mykey, const QVariant &value);
    Q_INVOKABLE QVariantMap getGroupSetting(const QString &groupName);
    Q_INVOKABLE void clearGroupSetting(const QString &groupName);
    void saveWindowSettings();

    // Project state and shutdown (mainwindow_state.cpp); the QML only reads projectLoaded.
    void setProjectLoaded(bool value);
    Q_INVOKABLE void quit(bool force = false);

    // Project reset and stop commands (mainwindow_reset.cpp)
    void resetProject(int mode);
    Q_INVOKABLE void stopProgress();
    Q_INVOKABLE void stopLoadingProject();
    bool keepLoading() const { return m_keepLoading; }

    // Utilities for the QML (mainwindow_utils.cpp)
    Q_INVOKABLE QString openFileDialog(int filterType = 0);
    Q_INVOKABLE void selectFolderDialog();
    Q_INVOKABLE QString formatNumber(int value, int size = 6) const;
    Q_INVOKABLE QString formatSetOfNumbers(const QVariantList &vlist, const QString &separator, int size) const;
    Q_INVOKABLE QString cleanStr(const QString &str, bool isFilename = false, bool removeSeparators = true) const;
    Q_INVOKABLE bool fileExists(const QString &path) const;
    Q_INVOKABLE bool strContains(const QString &string, const QString &subString) const;
    Q_INVOKABLE bool stringEndsWith(const QString &str, const QString &substr) const;
    Q_INVOKABLE void openInDefaultBrowser(const QString &path);
    Q_INVOKABLE void showInGraphicalShell(const QString &pathIn);
    Q_INVOKABLE QString projectName() const;
    Q_INVOKABLE QVariantMap urlInfo(const QString &path) const;
    // The file URL of a local path, encoded by QUrl (no pasted prefix).
    Q_INVOKABLE QUrl fileUrl(const QString &path) const;
    // The address the video player opens `path` by, with `fragment`. Qt 6.4's FFmpeg backend
    // finds no local file whose path is not ASCII: such a file is opened through a link of an
    // ASCII name in a folder of the program's own (the link of the file asked for before goes;
    // a file the player has opened stays open without it).
    Q_INVOKABLE QUrl playerUrl(const QString &path, const QString &fragment = QString());
    Q_INVOKABLE QVariantMap getVideoDurationMs(const QString &videoFilePath) const;
    Q_INVOKABLE QString getSystemLocale() const;
    // Removes a folder inside the project's content folder with everything in it; a link is
    // neither followed nor removed.
    bool removeDir(const QString &path);

    // Sub-windows and full-screen state (mainwindow_windows.cpp)
    Q_INVOKABLE void subWindow(int windowtype);
    Q_INVOKABLE void normal();
    Q_INVOKABLE void fullscreen();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE int screenCount() const;
    // The open window of a type, or nullptr.
    SubWindow *subWindowOf(int windowtype) const;

    WebcamGlobal *webcamGlobal() const { return m_global; }
    FramesModel *framesModel() const { return m_model; }
    QSettings &settingsStore() { return m_settings; }
    int idealThreadCount() const { return m_idealThreadCount; }
    bool isWindowModified() const { return m_windowModified; }

    // The values published to the QML besides the three live objects, in publishing order.
    static QList<QPair<QString, QVariant>> contextConstants();

    // Stops the frames model's action and waits for every pool task; call before destruction.
    void shutdownBackgroundWork();

    // Test seams: the processor count read by setup, and the one-core information box.
    static void setThreadCountProbe(std::function<int()> probe);
    static void setInformationBox(std::function<void(const QString &title, const QString &text)> box);

    // The modal dialogs; the desktop's own unless a test sets a scripted one.
    Dialogs &dialogs() { return *m_dialogs; }
    void setDialogs(std::unique_ptr<Dialogs> dialogs);
    // Test seam: a project file and its content folder, as the project folder set-up leaves them.
    void setProjectPathsForTest(const QString &projectFile, const QString &contentDir);
    // Test seam: the QML a sub-window type loads in place of its own.
    void setSubWindowSource(int windowtype, const QUrl &source);
    // The file manager's D-Bus call (file URIs to show); returns false when it did not answer.
    // Tests replace it; nullptr restores the D-Bus call.
    static void setFileManagerCall(std::function<bool(const QStringList &uris)> call);
    // The desktop's opener of a folder or file (QDesktopServices::openUrl), which shows the
    // folder when no file manager answered; returns false when nothing could be started.
    // Tests replace it; nullptr restores it.
    static void setDesktopOpener(std::function<bool(const QUrl &url)> open);

    // ---- Projects (mainwindow_project.cpp, mainwindow_fileops.cpp)
    QString capFullDirPath() const { return m_capFullDirPath; }
    QString capTiffDirPath() const { return m_capTiffDirPath; }
    QString capTumbDirPath() const { return m_capTumbDirPath; }
    QString refFullDirPath() const { return m_refFullDirPath; }
    QString refTumbDirPath() const { return m_refTumbDirPath; }
    QString tmpDirPath() const { return m_tmpDirPath; }
    int currentThreadOperation() const { return m_currentThreadOperation; }
    bool legacyProject() const { return m_legacyProject; }
    int lightboxMode() const { return m_lightboxMode; }
    int robotErrorCount() const { return m_robotErrorCount; }
    QString errorString() const { return m_errorString; }
    void setLightboxMode(int value);
    void setRobotErrorCount(int value);

    // ---- Batch jobs (mainwindow_robot.cpp)
    bool videoRendered() const { return m_videoRendered; }
    void setVideoRendered(bool value);
    // The last batch job ended by an error (not by a stop that was asked for).
    bool robotJobFailed() const { return m_robotJobFailed; }
    Q_INVOKABLE bool runOrvanRobot(int jobtype, QStringList list = QStringList(), int importTarget = 3);
    Q_INVOKABLE void importPictures(int importTarget = 0, bool filenameAsMask = false);
    Q_INVOKABLE bool importFrames();
    const QDomDocument &projectDocument() const { return m_projectDocument; }

    Q_INVOKABLE int projectFileOpen(const QString &path = QString());
    Q_INVOKABLE int readProjectXmlFile();
    Q_INVOKABLE bool saveProjectXmlFile(int saveMode);
    Q_INVOKABLE bool saveFrame(const Frame &fr);
    // Usable from any thread.
    Q_INVOKABLE void deleteFile(const QString &path);
    bool copyFile(const QString &source, const QString &target);
    bool copyDir(const QString &source, const QString &target);
    void cleanupDir(const QString &dir, const QString &patterns, const QStringList &keep);
    bool copyFrameFiles(const AttributeMap &attrs, const QString &name, const QString &sourceContentDir,
                        const QString &folderName, bool thumbnail);

    // ---- Documents (mainwindow_documents.cpp)
    int printDialogOn() const { return m_printDialogOn; }
    QString expolistPath() const { return m_expolistPath; }
    Q_INVOKABLE QVariantMap fileInfo(const QString &path, bool isImage = false) const;
    Q_INVOKABLE QVariantList listDir(const QString &path) const;
    // Loads `source` into the hidden print view, then asks for a printer or a PDF file name.
    Q_INVOKABLE void printPage(int printType, const QString &source);
    // Builds the exposure sheet in the background as the operation oMakeExpolist.
    Q_INVOKABLE void makeExpolist();
    // The hidden view of the latest print request; null before the first.
    QWebEngineView *printView() const { return m_printView.get(); }
    // Web views need the web engine set up before the application object; start-up does so and
    // says it here. Without it the documentation tab shows no web view.
    static bool webViewsAvailable();
    static void setWebViewsAvailable(bool available);

public slots:
    // ---- Projects
    bool setProjectDirPath(bool emitUpdateSignal = true);
    void threadedOperationFinished();
    void setErrorString(const QString &text, int errorLevel = 1);
    void projectSaved();
    // ---- Batch jobs
    void stopOrvanRobot(QString retval = QString());

public slots:
    // ---- Documents
    void printPrinter(bool ok);
    void printPDF(bool ok);

public slots:
    void empty() {}
    void setTitle();
    void increaseProgressCurrent();
    void setProgressCurrent(int value);
    void setProgressTotal(int value);
    void setProgressAction(const QString &value);
    void projectChanged();
    void quitApplication(bool force = false);

signals:
    void isFullscreenChanged();
    void projLoadedChanged();
    void openPrevWndwOnStartChanged();
    void prevWndwVisibleChanged();
    void helpWndwVisibleChanged();
    void lightboxWndwVisibleChanged();
    void openLightboxWndwOnStartChanged();
    void qmlDialogVisibleChanged();
    void qmlDialogUrlChanged();
    void projNameChanged();
    void projPathChanged(bool emitUpdateSignal = true);
    void projDirPathChanged();
    void projContntDirPathChanged();
    void videoDirPathChanged();
    void docsDirChanged();
    void windowSizeChanged();
    void globalFonColorChanged();
    void localeNameChanged();
    void appInfoChanged();
    void currentRobotJobChanged();
    void videoRenderedChanged();
    void robotJobFailedChanged();
    void progressActionChanged();
    void progressTotalChanged();
    void progressCurrentChanged();
    void lastProjectsLimitChanged();
    void allowQuietExitChanged();
    void performAutosaveChanged();
    void pauseAutosaveChanged();
    void autosaveDelayChanged();
    void autosaveDelayMaxChanged();
    void autosaveDelayMinChanged();
    void isLiskChanged();
    void isPellarChanged();
    void currentCapturingDeviceChanged();
    void previewRectChanged();
    void capturingDeviceObjectChanged();
    void cameraQMLChanged();
    // Projects
    void capFullDirPathChanged();
    void capTumbDirPathChanged();
    void refFullDirPathChanged();
    void refTumbDirPathChanged();
    void currentThreadOperationChanged();
    void legacyProjectChanged();
    void lightboxModeChanged();
    void robotErrorCountChanged();
    void errorStringChanged();
    void startProjectLoad();
    void beginLoadProject();
    // Documents
    void printDialogOnChanged();
    void expolistPathChanged();
    void expolistGenerated();

    void confirmClose();
    void appendMessage(int msgSender, int msgType, QString msgText);
    void connectModel();
    void disconnectModel();
    // Declared for the QML; never emitted.
    void aboutToCloseApp();
    void useglChanged();
    void hasglChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // mainwindow_setup.cpp
    void setup();
    void publishContextProperties();
    void restoreWindowPlacement();
    void makeConnections();
    void showOneCoreInformation();
    void openCommandLineProject(const QStringList &arguments);
    // Keeps a parentless shared object until the application ends.
    static void keepShared(QObject *object);
    // Reads a setting, converting the stored text to the type of a bool, int or double default.
    QVariant readSetting(const QString &key, const QVariant &defaultValue);

    // mainwindow_state.cpp
    void setWindowModified(bool value);
    // Stores a value of the QML; a QML object in it is watched, and the value becomes null when
    // the object goes, so that no binding reads a deleted item.
    void storeQmlValue(QVariant &member, QMetaObject::Connection &watch, const QVariant &value,
                       void (MainWindow::*changed)());
    void quitEventLoop();

    // mainwindow_reset.cpp
    void setCurrentRobotJob(int value);
    void setRobotJobFailed(bool value);

    // mainwindow_windows.cpp
    void closeSubWindows();

    // ---- Projects: mainwindow_project.cpp
    QString checkProjectPath(const QString &path);
    bool loadXmlFile(const QString &path);
    int checkProjectVersion(const QDomElement &root);
    bool writeProjectFile();
    // The save itself; `chainSave` is the background chain's own save, which may run while
    // frames are still being copied.
    bool saveProject(int saveMode, bool chainSave);
    void convertLegacyProject();
    // mainwindow_robot.cpp: copies one imported frame's pictures under their names in the open project.
    bool copyImportedFrame(const AttributeMap &source, const AttributeMap &target, const QString &importDir,
                           const QString &contentDir);
    void reportProjectError(const QString &text);
    void setLegacyProject(bool value);
    FrameFolders frameFolders() const;
    bool fileOperationRefused();
    // Tells the user that a save waits for the running file operation.
    void refuseSave(int operation);

    // ---- Projects: mainwindow_fileops.cpp
    void setCurrentThreadOperation(int value);
    void finishOperation();
    void doAddFrames();
    void doCopyFrames();
    void doCopyToDir(const QString &capFull, const QString &refFull, const QString &video, const QString &tmp);
    void doCleanupCurrentProject(bool captured, bool reference);
    bool copyFrameWorker(const AttributeMap &attrs, const QString &importDir, const QString &contentDir);
    // Copies the folders; `needed` lists the pictures the frames name (source, target).
    bool copyProjectDirs(const QStringList &from, const QStringList &to, const QList<QPair<QString, QString>> &needed);
    bool cleanupProjectFiles(const CleanupKeepLists &lists, const QStringList &folders, const QString &contentDir,
                             const QDateTime &keepSince);
    void reportMissingImages(const QStringList &fullPaths);
    // After a Save As that could not copy every picture: back to the project it was made from,
    // which has them, with the pictures the open frames name that only the copy has.
    void returnToSaveAsOrigin();
    void markMissingPictures(int row, const QVariantMap &frame);
    // Progress from any thread, applied in the GUI thread.
    FileProgress queuedProgress();

    QString m_capFullDirPath;
    QString m_capTiffDirPath;
    QString m_capTumbDirPath;
    QString m_refFullDirPath;
    QString m_refTumbDirPath;
    QString m_tmpDirPath = QStringLiteral("");
    QString m_importContentDirPath = QStringLiteral("");
    int m_currentThreadOperation = 5; // Ek::oNoOperation
    bool m_legacyProject = false;
    int m_lightboxMode = 0; // Ek::LightboxModeColor
    int m_robotErrorCount = 0;
    QString m_errorString;
    QDomElement m_projectRoot;
    // The Frame elements being loaded or copied (plain copies) and the next one's index.
    FrameLoader m_frameNodes;
    int m_frameCursor = 0;
    quint64 m_frameTicket = 0; // the pending application of a read frame
    // The completion of frame reads and of the other operations; both finish in
    // threadedOperationFinished().
    QFutureWatcher<FrameRead> m_frameWatcher;
    QFutureWatcher<bool> m_operationWatcher;
    // Failed copies of the running Save As; the project stays changed when there were any.
    std::shared_ptr<std::atomic<int>> m_failedCopies;
    // The project file a running Save As was made from, and whether it was a legacy project.
    QString m_saveAsOriginPath;
    bool m_saveAsOriginLegacy = false;
    // Counts the project's changes; the count the project file was last written at. An
    // operation's end marks the project saved only when the file holds every change.
    quint64 m_changeCount = 0;
    quint64 m_writtenChange = 0;
    // When m_projectDocument was last built.
    QDateTime m_projectDocumentBuilt;
    // ---- Documents: mainwindow_documents.cpp
    void setPrintDialogOn(int value);
    void setExpolistPath(const QString &value);
    void finishPrintRequest();
    void doMakeExpolist(const ExposureSheet::Inputs &inputs);
    void finishExpolist(bool ok);

    int m_printDialogOn = 2; // Ek::NoPrint
    QString m_expolistPath;
    std::unique_ptr<QWebEngineView> m_printView;
    std::unique_ptr<QPrinter> m_printer;

    QSettings m_settings;
    QQmlContext *m_rootContext = nullptr;
    WebcamGlobal *m_global = nullptr;
    FramesModel *m_model = nullptr;
    QHash<int, QByteArray> m_frameRoleNames;

    bool m_closeRequested = false;
    bool m_pauseAutosave = true;
    bool m_performAutosave = true;
    int m_autosaveDelay = 180000;
    bool m_keepLoading = true;
    int m_progressTotal = 0;
    int m_progressCurrent = 0;
    QString m_progressAction = QStringLiteral("");
    QString m_localeName;
    QString m_docsDir;
    bool m_openPrevWndwOnStart = false;
    bool m_prevWndwVisible = false;
    bool m_helpWndwVisible = false;
    bool m_lightboxWndwVisible = false;
    bool m_openLightboxWndwOnStart = false;
    bool m_qmlDialogVisible = false;
    QString m_qmlDialogUrl = QStringLiteral("");
    QString m_projName;
    QString m_projPath = QStringLiteral("");
    QString m_projContntDirPath = QStringLiteral("");
    QString m_projDirPath;
    QString m_videoDirPath = QStringLiteral("");
    // The project file being written and the one being read; both keep their document-type name.
    QDomDocument m_projectDocument;
    QDomDocument m_openDocument;
    int m_currentRobotJob = 4; // Ek::NoJob
    // The running batch job; the job runner comes with the render jobs.
    QPointer<QObject> m_robot;
    // The last job started: a stopped job may still finish its item after m_robot let it go.
    QPointer<OrvanRobot> m_lastRobot;
    bool m_videoRendered = false;
    bool m_robotJobFailed = false;
    // A frame import: the imported project's own names, by frame, while its copies get new ones.
    QList<AttributeMap> m_importSources;
    bool m_frameImport = false;
    QVariant m_previewRect;
    QVariant m_capturingDeviceObject;
    QVariant m_cameraQML = QVariantMap();
    QMetaObject::Connection m_capturingDeviceWatch;
    QMetaObject::Connection m_cameraQMLWatch;
    QRect m_normalGeometry; // the geometry outside the maximised and full-screen states
    // One guarded reference per sub-window type (Ek::AdditionalWindows); empty while closed.
    std::array<QPointer<SubWindow>, 4> m_subWindows;
    QHash<int, QUrl> m_subWindowSources;
    std::unique_ptr<Dialogs> m_dialogs;
    bool m_isLisk = false;
    bool m_isPellar = false;
    int m_currentCapturingDevice = 0;
    bool m_projectLoaded = false;
    bool m_allowQuietExit = true;
    bool m_windowModified = false;
    int m_maxFrameSize = 9000;
    int m_idealThreadCount = -1;
};
