/*
 * Opens and closes the secondary windows and switches the main window between normal and full
 * screen. subWindow() looks up a type's fixed data, sets the matching visibility property, then
 * builds the window, fills its QML context and loads its source. That property and the guarded
 * pointers in m_subWindows together limit each type to one window. closeSubWindows() takes down
 * whatever is still open.
 */
#include "shell/mainwindow.h"

#include "frames/framesmodel.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/subwindow.h"
#include "shell/webcamglobal.h"

#include <QDebug>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

// Fixed data of one window type. The names are C strings because property() and setProperty() take
// them in that form.
struct SubWindowType
{
    const char *settingsGroup;
    // Names the bool property of the main window that tells whether this type is open; the new
    // window is given the name too.
    const char *switchProperty;
    // Used unless setSubWindowSource() has registered another URL for the type.
    const char *source;
    int winId;
};

// The three types that open a window; VideoPlayerWindow opens none.
const SubWindowType *subWindowType(int windowtype)
{
    // Static, so the returned pointers stay valid for the whole run.
    static const SubWindowType preview{"subPreviewWindow", "prevWndwVisible", "qrc:/PreviewWindow_old.qml", 1};
    static const SubWindowType help{"subHelpWindow", "helpWndwVisible", "qrc:/WebFrame.qml", 2};
    static const SubWindowType lightbox{"subLightboxWindow", "lightboxWndwVisible", "qrc:/LightboxWindow.qml", 3};
    switch (windowtype) {
    case Ek::PreviewWindow:
        return &preview;
    case Ek::HelpWindow:
        return &help;
    case Ek::LightboxWindow:
        return &lightbox;
    default:
        return nullptr;
    }
}

} // namespace

// Gives null for a type out of range, and also once the window has been destroyed, because the
// entries are QPointers.
SubWindow *MainWindow::subWindowOf(int windowtype) const
{
    if (windowtype < 0 || windowtype >= int(m_subWindows.size()))
        return nullptr;
    return m_subWindows[windowtype].data();
}

// Takes effect the next time subWindow() opens this type; a window already open keeps its content.
void MainWindow::setSubWindowSource(int windowtype, const QUrl &source)
{
    m_subWindowSources.insert(windowtype, source);
}

void MainWindow::subWindow(int windowtype)
{
    const SubWindowType *type = subWindowType(windowtype);
    // Types without an entry end up here too, so the request is logged and no window appears. An
    // open window is restored if it is minimised and otherwise left as it is.
    if (!type || property(type->switchProperty).toBool()) {
        if (SubWindow *window = subWindowOf(windowtype); window && (window->windowStates() & Qt::WindowMinimized))
            window->showNormal();
        qDebug().noquote() << QStringLiteral("One window of type '%1' is already visible").arg(windowtype);
        return;
    }
    // Set before the window is built, so a further call, even one made during loading, takes the
    // branch above until the property is false again.
    setProperty(type->switchProperty, true);

    auto *window = new SubWindow(this);
    m_subWindows[windowtype] = window;
    // Transient for the main window but not its child: a QWindow parent would embed it.
    window->setTransientParent(this);
    window->setSettingsGroup(QString::fromLatin1(type->settingsGroup));
    window->setOrganisationName(vendorName);
    window->setFullAppName(versionText);
    window->setSwitchProperty(QString::fromLatin1(type->switchProperty));

    // The names must be in the context before setSource() below, because the QML evaluates its
    // bindings while it loads.
    QQmlContext *context = window->rootContext();
    context->setContextProperty(QStringLiteral("MainWindow"), this);
    context->setContextProperty(QStringLiteral("SubWindow"), window);
    context->setContextProperty(QStringLiteral("activeColor"), activeColor);
    context->setContextProperty(QStringLiteral("prfx"), fileUrlPrefix);
    context->setContextProperty(QStringLiteral("WebcamGlobal"), m_global);
    context->setContextProperty(QStringLiteral("FramesModel"), m_model);
    context->setContextProperty(QStringLiteral("controlsTextColor"), controlsTextColor);
    context->setContextProperty(QStringLiteral("winId"), type->winId);
    context->setContextProperty(QStringLiteral("emptyFrameImage"), emptyFrameImage);
    context->setContextProperty(QStringLiteral("DefaultImgPath"), DefaultImgPath);
    context->setContextProperty(QStringLiteral("LinkColor"), LinkColor);
    context->setContextProperty(QStringLiteral("LinkColor2"), LinkColor2);
    context->setContextProperty(QStringLiteral("LinkColor3"), LinkColor3);
    context->setContextProperty(QStringLiteral("activeColor"), activeColor);
    // Width and height share one limit, so the largest frame is a square.
    context->setContextProperty(QStringLiteral("MaxFrameWidth"), m_maxFrameSize);
    context->setContextProperty(QStringLiteral("MaxFrameHeight"), m_maxFrameSize);

    QString title;
    switch (windowtype) {
    case Ek::PreviewWindow:
        title = tr("Preview") + QStringLiteral(" [ ") + versionText + QStringLiteral(" ]");
        break;
    case Ek::HelpWindow:
        title = tr("User Documentation for ") + QStringLiteral(" ") + versionText;
        break;
    // Only the lightbox can get here, since subWindowType() has already turned away the types
    // without a window.
    default:
        title = tr("Lightbox window") + QStringLiteral(" [ ") + versionText + QStringLiteral(" ]");
        break;
    }
    window->setColor(::globalFonColor);
    window->setMinimumSize(minWindowSize);
    window->setTitle(title);
    window->setIcon(QIcon(QStringLiteral(":/icons/Preview.png")));
    window->setSource(m_subWindowSources.value(windowtype, QUrl(QString::fromLatin1(type->source))));
    window->show();
}

void MainWindow::closeSubWindows()
{
    for (QPointer<SubWindow> &window : m_subWindows) {
        if (!window)
            continue;
        // Closing stores the placement; the window then goes at once, not on a later event.
        window->close();
        // If closing has already destroyed the window, data() is null and delete does nothing.
        // Afterwards the QPointer is null, so a second call skips the entry.
        delete window.data();
    }
}

bool MainWindow::isFullscreen() const
{
    return windowStates() & Qt::WindowFullScreen;
}

void MainWindow::normal()
{
    showNormal();
    // Sent after the switch, so a binding that reads isFullscreen() again gets the new state.
    emit isFullscreenChanged();
}

void MainWindow::fullscreen()
{
    showFullScreen();
    emit isFullscreenChanged();
}

void MainWindow::refresh()
{
    // Only schedules a new frame; nothing has been drawn yet when this returns.
    update();
}

int MainWindow::screenCount() const
{
    return int(QGuiApplication::screens().size());
}
