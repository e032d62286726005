#include "shell/mainwindow.h"

#include "frames/framesmodel.h"
#include "render/orvanrobot.h"
#include "shell/globalconstants.h"
#include "shell/subwindow.h"
#include "shell/systemdialogs.h"

#include <QCoreApplication>
#include <QRect>
#include <QThreadPool>

namespace {
const QString projectDocumentType = QStringLiteral("open_project_document");
} // namespace

MainWindow::MainWindow(QWindow *parent, const QStringList &arguments)
    : QQuickView(parent)
    , m_settings(vendorName, productEditionName)
    , m_projName(defaultProjectName)
    , m_projectDocument(projectDocumentType)
    , m_openDocument(projectDocumentType)
    , m_previewRect(QRect(0, 0, 100, 100))
    , m_dialogs(std::make_unique<SystemDialogs>())
{
    setup();
    openCommandLineProject(arguments);
}

MainWindow::~MainWindow()
{
    // A sub-window writes its switch property back into this window: none may outlive it.
    closeSubWindows();
    shutdownBackgroundWork();
}

void MainWindow::shutdownBackgroundWork()
{
    // Pool tasks may still use the model and the window; none may outlive them.
    if (m_model)
        m_model->stopAndWaitForIdle();
    // A batch job ends here: its video file gets its trailer, its tasks are done.
    if (m_lastRobot) {
        m_robot = nullptr;
        m_lastRobot->waitForEnd();
        delete m_lastRobot.data();
    }
    QThreadPool::globalInstance()->waitForDone();
}

void MainWindow::setDialogs(std::unique_ptr<Dialogs> dialogs)
{
    m_dialogs = dialogs ? std::move(dialogs) : std::make_unique<SystemDialogs>();
}
