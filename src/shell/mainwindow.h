#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickView>
#include <QSettings>
#include <QSize>
#include <QStringList>
#include <QVariant>

#include <functional>

class QQmlContext;
class FramesModel;
class WebcamGlobal;

// The program's one main window: shows the root QML and is the object through which the QML
// reaches the shell's services. The shared state object and the frames model are created
// without a parent and outlive the window.
//
//   mainwindow.cpp        construction, destruction, shutdown of background work
//   mainwindow_setup.cpp  setup: shared objects, settings, context properties, connections
//   mainwindow_state.cpp  title, autosave parameters, project-changed state, progress
class MainWindow : public QQuickView
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(bool projectLoaded READ projectLoaded NOTIFY projLoadedChanged)
    Q_PROPERTY(bool openPrevWndwOnStart READ openPrevWndwOnStart WRITE setOpenPrevWndwOnStart NOTIFY openPrevWndwOnStartChanged)
    Q_PROPERTY(bool openLightboxWndwOnStart READ openLightboxWndwOnStart WRITE setOpenLightboxWndwOnStart NOTIFY openLightboxWndwOnStartChanged)
    Q_PROPERTY(QString docsDir READ docsDir NOTIFY docsDirChanged)
    Q_PROPERTY(QSize windowSize READ windowSize NOTIFY windowSizeChanged)
    Q_PROPERTY(QColor globalFonColor READ globalFonColor NOTIFY globalFonColorChanged)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeNameChanged)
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
    // clang-format on

public:
    MainWindow(QWindow *parent, const QStringList &arguments);
    ~MainWindow() override;

    bool projectLoaded() const { return m_projectLoaded; }
    bool openPrevWndwOnStart() const { return m_openPrevWndwOnStart; }
    bool openLightboxWndwOnStart() const { return m_openLightboxWndwOnStart; }
    QString docsDir() const { return m_docsDir; }
    QSize windowSize() const;
    QColor globalFonColor() const;
    QString localeName() const { return m_localeName; }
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
    int currentCapturingDevice() const { return m_currentCapturingDevice; }

    void setOpenPrevWndwOnStart(bool value);
    void setOpenLightboxWndwOnStart(bool value);
    void setLocaleName(const QString &value);
    void setAllowQuietExit(bool value);
    void setPerformAutosave(bool value);
    void setPauseAutosave(bool value);
    void setAutosaveDelay(int value);
    void setCurrentCapturingDevice(int value);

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
    void projLoadedChanged();
    void openPrevWndwOnStartChanged();
    void openLightboxWndwOnStartChanged();
    void docsDirChanged();
    void windowSizeChanged();
    void globalFonColorChanged();
    void localeNameChanged();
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

    void appendMessage(int msgSender, int msgType, QString msgText);
    void connectModel();
    void disconnectModel();

private:
    // mainwindow_setup.cpp
    void setup();
    void publishContextProperties();
    void restoreWindowPlacement();
    void makeConnections();
    void showOneCoreInformation();
    void openCommandLineProject(const QStringList &arguments);
    // Reads a setting, converting the stored text to the type of a bool, int or double default.
    QVariant readSetting(const QString &key, const QVariant &defaultValue);

    // mainwindow_state.cpp
    void setWindowModified(bool value);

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
    bool m_openLightboxWndwOnStart = false;
    QString m_projName;
    QString m_projPath = QStringLiteral("");
    QString m_projDirPath;
    bool m_isLisk = false;
    bool m_isPellar = false;
    int m_currentCapturingDevice = 0;
    bool m_projectLoaded = false;
    bool m_allowQuietExit = true;
    bool m_windowModified = false;
    int m_maxFrameSize = 9000;
    int m_idealThreadCount = -1;
};
