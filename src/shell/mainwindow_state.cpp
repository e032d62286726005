#include "shell/mainwindow.h"

#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/webcamglobal.h"

#include <QDebug>

QSize MainWindow::windowSize() const
{
    return minWindowSize;
}

QColor MainWindow::globalFonColor() const
{
    return ::globalFonColor;
}

int MainWindow::lastProjectsLimit() const
{
    return ::lastProjectsLimit;
}

int MainWindow::autosaveDelayMax() const
{
    return autosaveDelayMaxMs;
}

int MainWindow::autosaveDelayMin() const
{
    return autosaveDelayMinMs;
}

void MainWindow::setTitle()
{
    QString device;
    if (m_currentCapturingDevice == Ek::CapturingDeviceCanonEOS)
        device = tr("DSLR");
    else if (m_currentCapturingDevice == Ek::CapturingDeviceWebcam)
        device = tr("Webcam");

    QString title = versionText + QStringLiteral(" ") + QStringLiteral("[") + device + QStringLiteral("]")
        + QStringLiteral(" ");
    if (m_idealThreadCount >= 0)
        title += QStringLiteral("[%1] ").arg(m_idealThreadCount);
    if (!m_projPath.isEmpty())
        title += QStringLiteral(" - [ %1 ]").arg(m_projPath);
    // The modified marker stands where a widget title would hold "[*]".
    title += m_windowModified ? QStringLiteral("*") : QString();
    QQuickView::setTitle(title);
}

void MainWindow::setWindowModified(bool value)
{
    if (m_windowModified == value)
        return;
    m_windowModified = value;
    setTitle();
}

void MainWindow::setOpenPrevWndwOnStart(bool value)
{
    m_openPrevWndwOnStart = value;
    emit openPrevWndwOnStartChanged();
}

void MainWindow::setOpenLightboxWndwOnStart(bool value)
{
    m_openLightboxWndwOnStart = value;
    emit openLightboxWndwOnStartChanged();
}

void MainWindow::setLocaleName(const QString &value)
{
    // Takes effect at the next start; translations and docsDir stay as they are.
    if (!knownLocales.contains(value)) {
        qDebug().noquote() << QStringLiteral("setLocaleName: Wrong locale '%1'").arg(value);
        return;
    }
    m_localeName = value;
    emit localeNameChanged();
    m_settings.setValue(LanguageLocaleKey, value);
}

void MainWindow::setAllowQuietExit(bool value)
{
    if (value != m_allowQuietExit)
        m_allowQuietExit = value;
    emit allowQuietExitChanged();
}

void MainWindow::setPerformAutosave(bool value)
{
    if (value == m_performAutosave)
        return;
    m_performAutosave = value;
    emit performAutosaveChanged();
    m_settings.setValue(QStringLiteral("performAutosave"), value);
}

void MainWindow::setPauseAutosave(bool value)
{
    if (value == m_pauseAutosave)
        return;
    m_pauseAutosave = value;
    emit pauseAutosaveChanged();
}

void MainWindow::setAutosaveDelay(int value)
{
    if (value == m_autosaveDelay || value < autosaveDelayMinMs || value > autosaveDelayMaxMs)
        return;
    m_autosaveDelay = value;
    emit autosaveDelayChanged();
}

void MainWindow::setCurrentCapturingDevice(int value)
{
    m_currentCapturingDevice = value;
    emit currentCapturingDeviceChanged();
    setTitle();
}

void MainWindow::projectChanged()
{
    if (!m_projectLoaded)
        return;
    m_global->setProjectChanged(true);
    setAllowQuietExit(false);
    setWindowModified(true);
    if (m_pauseAutosave)
        setPauseAutosave(false);
}

void MainWindow::increaseProgressCurrent()
{
    ++m_progressCurrent;
    emit progressCurrentChanged();
}

void MainWindow::setProgressCurrent(int value)
{
    m_progressCurrent = value;
    emit progressCurrentChanged();
}

void MainWindow::setProgressTotal(int value)
{
    m_progressTotal = value;
    emit progressTotalChanged();
}

void MainWindow::setProgressAction(const QString &value)
{
    m_progressAction = value;
    emit progressActionChanged();
}
