#include "shell/mainwindow.h"

#include "frames/framesmodel.h"
#include "shell/globalconstants.h"

#include <QCoreApplication>
#include <QThreadPool>

MainWindow::MainWindow(QWindow *parent, const QStringList &arguments)
    : QQuickView(parent)
    , m_settings(vendorName, productEditionName)
    , m_projName(defaultProjectName)
{
    setup();
    openCommandLineProject(arguments);
}

MainWindow::~MainWindow()
{
    shutdownBackgroundWork();
}

void MainWindow::shutdownBackgroundWork()
{
    // Pool tasks may still use the model and the window; none may outlive them.
    if (m_model)
        m_model->stopAndWaitForIdle();
    QThreadPool::globalInstance()->waitForDone();
}

void MainWindow::quitApplication(bool force)
{
    if (force)
        m_allowQuietExit = true;
    shutdownBackgroundWork();
    QCoreApplication::quit();
}
