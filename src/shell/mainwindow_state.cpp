/*
 * Keeps the state that the QML interface shows and changes: setters store a value and usually emit
 * its change signal, and some also rebuild the window title or write to m_settings.
 * projectChanged() ties several of them together when the project is edited. Quitting runs through
 * closeEvent(), whether the window system or quit() asked for it; there m_allowQuietExit decides
 * whether the user is asked first, and m_closeRequested lets a repeated request straight through.
 * quitEventLoop() is the last step on that path.
 */
#include "shell/mainwindow.h"

#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/webcamglobal.h"

#include "frames/framesmodel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QJSValue>

QSize MainWindow::windowSize() const
{
    return minWindowSize;
}

QColor MainWindow::globalFonColor() const
{
    // The leading :: reaches the global constant; without it the name would mean this method.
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

// Rebuilds the whole title from members, so it has to run again after one of them changes. With
// version text V, a webcam, 8 threads, project /p/a and unsaved edits the result is "V [Webcam]
// [8]  - [ /p/a ]*". A device that is neither of the two leaves the first brackets empty, and a
// negative thread count drops the second pair.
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
    // Qualified because this class's own setTitle() hides the inherited one that takes the text.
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
    // A value outside the limits is ignored, not clamped; the two limits themselves are accepted.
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
    // Until setProjectLoaded(true) has run, reports are dropped, so filling a project does not
    // mark it as edited.
    if (!m_projectLoaded)
        return;
    ++m_changeCount;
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

void MainWindow::setPrevWndwVisible(bool value)
{
    m_prevWndwVisible = value;
    emit prevWndwVisibleChanged();
}

void MainWindow::setHelpWndwVisible(bool value)
{
    m_helpWndwVisible = value;
    emit helpWndwVisibleChanged();
}

void MainWindow::setLightboxWndwVisible(bool value)
{
    m_lightboxWndwVisible = value;
    emit lightboxWndwVisibleChanged();
}

// An empty URL hides the dialog, and it does so before the URL is cleared. A non-empty URL shows
// it even if it equals the stored one, so the same dialog can be opened twice in a row.
void MainWindow::setQmlDialogUrl(const QString &value)
{
    if (value.isEmpty()) {
        m_qmlDialogVisible = false;
        emit qmlDialogVisibleChanged();
    }
    if (value != m_qmlDialogUrl) {
        m_qmlDialogUrl = value;
        emit qmlDialogUrlChanged();
    }
    if (!m_qmlDialogUrl.isEmpty()) {
        m_qmlDialogVisible = true;
        emit qmlDialogVisibleChanged();
    }
}

void MainWindow::setPreviewRect(const QVariant &value)
{
    // QML may pass a JavaScript object wrapped in a QJSValue; unwrapping it stores plain data
    // instead of a handle into the script engine.
    m_previewRect = value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant()
                                                                         : value;
    emit previewRectChanged();
}

void MainWindow::setCapturingDeviceObject(const QVariant &value)
{
    storeQmlValue(m_capturingDeviceObject, m_capturingDeviceWatch, value, &MainWindow::capturingDeviceObjectChanged);
}

void MainWindow::setCameraQML(const QVariant &value)
{
    storeQmlValue(m_cameraQML, m_cameraQMLWatch, value, &MainWindow::cameraQMLChanged);
}

// Shared by the setters for objects that QML owns. It watches the stored object and puts a null
// pointer in its place when it is destroyed, so the member does not keep a dangling pointer. Both
// references must be to members of this window, because the lambda keeps using member after the
// call returns.
void MainWindow::storeQmlValue(QVariant &member, QMetaObject::Connection &watch, const QVariant &value,
                               void (MainWindow::*changed)())
{
    const QVariant stored = value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant()
                                                                               : value;
    if (stored == member)
        return;
    // The watch on the former object goes first; otherwise its later destruction would wipe out
    // the new value.
    disconnect(watch);
    member = stored;
    if (QObject *object = stored.value<QObject *>()) {
        watch = connect(object, &QObject::destroyed, this, [this, &member, changed] {
            member = QVariant::fromValue<QObject *>(nullptr);
            emit(this->*changed)();
        });
    }
    emit(this->*changed)();
}

void MainWindow::setProjectLoaded(bool value)
{
    // The model learns of the change before the signal goes out, so handlers of
    // projLoadedChanged() find both in step.
    m_model->setLoaded(value);
    m_projectLoaded = value;
    emit projLoadedChanged();
    if (value) {
        m_allowQuietExit = true;
        emit allowQuietExitChanged();
    }
}

void MainWindow::quit(bool force)
{
    quitApplication(force);
}

// Calls closeEvent() with an event of its own, so accept() and ignore() have no effect here; the
// program ends only if closeEvent() reaches quitEventLoop(). With force the question about unsaved
// changes is skipped, but a connected camera is still disconnected first.
void MainWindow::quitApplication(bool force)
{
    if (force)
        m_allowQuietExit = true;
    QCloseEvent event;
    closeEvent(&event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Reached when a close has already been started, for instance while the camera is
    // disconnecting: nothing is asked or saved again.
    if (m_closeRequested) {
        event->accept();
        quitEventLoop();
        return;
    }
    if (!m_allowQuietExit) {
        // Set before the signal, so that whoever handles confirmClose() can already read what is
        // to follow the answer.
        m_global->setAfterConfirmAction(Ek::QuitAfterConfirm);
        emit confirmClose();
        event->ignore();
        return;
    }
    saveWindowSettings();
    m_closeRequested = true;
    m_model->setFlipFlop(Ek::NoFlipFlop);
    m_global->setStackMode(Ek::NoStack);
    m_global->setPaused(true);
    if (m_global->connected()) {
        // The root QML quits once the camera reports the disconnect.
        qDebug().noquote() << QStringLiteral("Quit only after disconnect");
        // Has to be set before the disconnect is requested, since the answer could arrive while
        // the signal is still being delivered.
        m_global->setCloseWhenDisconnected(true);
        emit m_global->capturingDeviceDisconnect();
        event->ignore();
        return;
    }
    event->accept();
    quitEventLoop();
}

void MainWindow::quitEventLoop()
{
    // Work is stopped while the objects it uses still exist. In Qt 6 quit() can be cancelled by a
    // window that ignores its close event; m_closeRequested makes this one accept.
    shutdownBackgroundWork();
    QCoreApplication::quit();
}
