/*
 * Restores a QML window's placement from the settings and stores it again on closing. The settings
 * group has to be set before the version text: setFullAppName emits a signal that the constructor
 * ties to setWindowPosAndGeom, which reads under the group valid at that moment. Meanwhile the
 * tracked normal geometry gives saveGeom a size to store for a maximised window. An accepted close
 * leads to deletion, and the destructor then resets the main window's switch.
 */
#include "shell/subwindow.h"

#include "shell/globalconstants.h"
#include "shell/windowplacement.h"

#include <QCloseEvent>
#include <QResizeEvent>

SubWindow::SubWindow(QObject *mainWindow)
    : m_settings(vendorName, productEditionName)
    , m_mainWindow(mainWindow)
{
    // The view gives its size to the root: a root that gave its size to the view would, bound to
    // the view's size, take a shrinking window back to its old size.
    setResizeMode(QQuickView::SizeRootObjectToView);
    WindowPlacement::trackNormalGeometry(this, &m_normalGeometry);
    connect(this, &SubWindow::fullAppNameChanged, this, &SubWindow::setWindowPosAndGeom);
    connect(this, &QWindow::windowStateChanged, this, &SubWindow::isFullscreenChanged);
}

SubWindow::~SubWindow()
{
    // Guarded: the main window may already be gone.
    if (m_mainWindow && !m_switchProperty.isEmpty())
        m_mainWindow->setProperty(m_switchProperty.toLatin1().constData(), false);
}

bool SubWindow::isFullscreen() const
{
    // Several states can be set at once, so the flag is tested instead of comparing the whole
    // value.
    return windowStates() & Qt::WindowFullScreen;
}

void SubWindow::setSwitchProperty(const QString &name)
{
    m_switchProperty = name;
    emit switchPropertyChanged();
}

void SubWindow::setFullAppName(const QString &text)
{
    m_fullAppName = text;
    // Emitted for an unchanged text too, so every call places the window again.
    emit fullAppNameChanged();
}

void SubWindow::normal()
{
    showNormal();
    emit isFullscreenChanged();
}

void SubWindow::fullscreen()
{
    showFullScreen();
    emit isFullscreenChanged();
}

QString SubWindow::key(const char *name) const
{
    return m_settingsGroup + QStringLiteral("/") + QLatin1String(name);
}

void SubWindow::setWindowPosAndGeom()
{
    const bool maximized = m_settings.value(key("maximize"), false).toBool();
    bool ok = false;
    int screenNumber = m_settings.value(key("screenNumber"), 0).toInt(&ok);
    if (!ok)
        screenNumber = 0;
    WindowPlacement::restoreOnScreen(this, m_settings.value(key("geometry")).toByteArray(), screenNumber,
                                     maximized, minWindowSize);
}

void SubWindow::saveGeom()
{
    m_settings.setValue(key("geometry"), WindowPlacement::save(this, m_normalGeometry));
}

void SubWindow::resizeEvent(QResizeEvent *event)
{
    QQuickView::resizeEvent(event);
    emit windowSizeChanged();
}

void SubWindow::closeEvent(QCloseEvent *event)
{
    // Stored before the base class handles the event, so a refused close has saved the placement
    // too.
    m_settings.setValue(key("screenNumber"), WindowPlacement::screenNumber(this));
    saveGeom();
    m_settings.setValue(key("maximize"), bool(windowStates() & Qt::WindowMaximized));
    QQuickView::closeEvent(event);
    if (event->isAccepted())
        deleteLater();
}
