/*
 * Empties the window for another project while the camera and display settings live on.
 * resetProject swaps the shared state object for a fresh one, copies the kept values, wires its
 * signals and publishes it to each QML context, and only then stops and clears the frame model.
 * The stop methods drop m_keepLoading, which resetProject raises again.
 */
#include "shell/mainwindow.h"

#include "frames/framesmodel.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/subwindow.h"
#include "shell/webcamglobal.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

// The camera and display state a new shared state object takes over, in the order it is set.
void carryOver(const WebcamGlobal &from, WebcamGlobal &to)
{
    // A value without a line here, such as the player source or the last rendered path, starts at
    // the new object's own default.
    to.setConnected(from.connected());
    to.setCamindex(from.camindex());
    to.setCameraName(from.cameraName());
    to.setConnectedCamIndex(from.connectedCamIndex());
    to.setFrameWidth(from.frameWidth());
    to.setFrameHeight(from.frameHeight());
    to.setMaxScreenWidth(from.maxScreenWidth());
    to.setMaxScreenHeight(from.maxScreenHeight());
    to.setReady(from.ready());
    to.setPaused(from.paused());
    to.setCamScale(from.camScale());
    to.setWidth(from.width());
    to.setHeight(from.height());
    to.setCurrentActiveTab(from.currentActiveTab());
    to.setGrayscale(from.grayscale());
    to.setMontageMode(from.montageMode());
    to.setCrossOn(from.crossOn());
    to.setCropAreaOn(from.cropAreaOn());
    to.setMarginsOn(from.marginsOn());
    to.setMarginsOpacity(from.marginsOpacity());
    to.setGridOn(from.gridOn());
    to.setGridHStep(from.gridHStep());
    to.setGridVStep(from.gridVStep());
    to.setTechInfoOn(from.techInfoOn());
    to.setFps(from.fps());
    to.setMainTabsState(from.mainTabsState());
    to.setCoordSystemWidth(from.coordSystemWidth());
    to.setCoordSystemHeight(from.coordSystemHeight());
    to.setHistogramOn(from.histogramOn());
}

// Stores the value before emitting, so a slot that reads the member finds the new one. A null and
// an empty QString compare equal, so clearing an empty path emits nothing.
void setPath(QString &member, const QString &value, MainWindow *window, void (MainWindow::*changed)())
{
    const bool differs = member != value;
    member = value;
    if (differs)
        emit (window->*changed)();
}

} // namespace

// Mode 1 clears the paths and both documents, mode 2 does the same but keeps m_projPath and skips
// disconnectModel, and any other mode, such as 0 from convertLegacyProject, keeps them all.
void MainWindow::resetProject(int mode)
{
    m_keepLoading = true;
    m_progressCurrent = 0;
    emit progressCurrentChanged();
    m_progressTotal = 0;
    emit progressTotalChanged();
    setProjectLoaded(false);
    // Comes before m_global is replaced, because the new object is not yet connected to this
    // signal.
    if (mode != 2)
        emit disconnectModel();

    m_global->setPlayerPlaying(false);
    const int timelineFps = m_model->timelineFps();

    // The old object is abandoned, not deleted: QML items may still hold it.
    WebcamGlobal *old = m_global;
    m_global = new WebcamGlobal();
    keepShared(m_global);
    // Keeps the QML garbage collector from deleting the object while m_global points at it.
    QQmlEngine::setObjectOwnership(m_global, QQmlEngine::CppOwnership);
    // Its changed() is not connected yet: carrying the values over marks no project changed.
    carryOver(*old, *m_global);

    const auto unique = Qt::UniqueConnection;
    connect(this, &MainWindow::disconnectModel, m_global, &WebcamGlobal::disconnectModel, unique);
    connect(this, &MainWindow::connectModel, m_global, &WebcamGlobal::connectModel, unique);
    connect(this, &MainWindow::appendMessage, m_global, &WebcamGlobal::appendMessage, unique);
    connect(m_global, &WebcamGlobal::changed, this, &MainWindow::projectChanged, unique);
    connect(m_global, &WebcamGlobal::saved, this, &MainWindow::projectSaved, unique);
    connect(m_global, &WebcamGlobal::globalSave, this, &MainWindow::projectChanged, unique);

    m_rootContext->setContextProperty(QStringLiteral("WebcamGlobal"), m_global);
    // Each sub window has a root context of its own, and the pointer is null once a window is
    // gone.
    for (const QPointer<SubWindow> &window : m_subWindows) {
        if (window)
            window->rootContext()->setContextProperty(QStringLiteral("WebcamGlobal"), m_global);
    }

    // clear() is refused while an action runs: a search still running would keep the old frames.
    m_model->stopAndWaitForIdle();
    m_model->setTimelineFps(timelineFps);
    m_model->setCurrentIndex(0);
    m_model->clear();
    m_model->setTimelineRangeStart(0);
    m_model->setTimelineRangeEnd(0);
    m_model->clearCurrentImages();
    m_model->setFlipFlopDuartion(flipFlopDurationDefault);

    if (mode == 1 || mode == 2) {
        setPath(m_videoDirPath, QString(), this, &MainWindow::videoDirPathChanged);
        setPath(m_projName, QString(), this, &MainWindow::projNameChanged);
        setPath(m_projDirPath, QString(), this, &MainWindow::projDirPathChanged);
        setPath(m_projContntDirPath, QString(), this, &MainWindow::projContntDirPathChanged);
        // Read before either document is replaced, so both empty ones carry the doctype name on.
        const QString documentType = m_projectDocument.doctype().name();
        m_openDocument = QDomDocument(documentType);
        m_projectDocument = QDomDocument(documentType);
        if (mode == 1)
            m_projPath = QString();
        setTitle();
    }
}

// Sets NoJob without going through stopOrvanRobot, so a late complete signal is turned away there
// and the next run still waits for this robot through m_lastRobot.
void MainWindow::stopProgress()
{
    m_keepLoading = false;
    // Called by name, so stop has to stay a slot or invokable; a mismatch shows only at run time.
    if (m_robot)
        QMetaObject::invokeMethod(m_robot.data(), "stop");
    m_model->stopThreadAction();
    setCurrentRobotJob(Ek::NoJob);
}

void MainWindow::stopLoadingProject()
{
    m_keepLoading = false;
}

void MainWindow::setCurrentRobotJob(int value)
{
    m_currentRobotJob = value;
    emit currentRobotJobChanged();
}

// The name ends at the first dot: "/w/film.v2.x" gives "film" and the folder "/w/". An empty
// contentDir leaves the content and video paths empty instead of "/".
void MainWindow::setProjectPathsForTest(const QString &projectFile, const QString &contentDir)
{
    const QFileInfo file(projectFile);
    const auto folder = [](const QString &path) {
        return path.isEmpty() ? QString() : QDir::cleanPath(path) + QStringLiteral("/");
    };
    m_projPath = projectFile;
    setPath(m_projName, file.fileName().section(QLatin1Char('.'), 0, 0), this, &MainWindow::projNameChanged);
    setPath(m_projDirPath, folder(file.absolutePath()), this, &MainWindow::projDirPathChanged);
    setPath(m_projContntDirPath, folder(contentDir), this, &MainWindow::projContntDirPathChanged);
    setPath(m_videoDirPath, contentDir.isEmpty() ? QString() : folder(contentDir) + videoDirName + QStringLiteral("/"),
            this, &MainWindow::videoDirPathChanged);
    setTitle();
}
