/*
 * Turns a window's geometry, states and screen name into a byte array and puts them back on a
 * window later. Saving writes a magic number and a version first, and both ways of restoring go
 * through one decoder that checks them before the window is touched. Geometry is set before the
 * maximised or full-screen state, so that the window has a normal geometry to return to. A tracker
 * can keep that geometry up to date for saving.
 */
#include "shell/windowplacement.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QScreen>
#include <QWindow>

#include <memory>

namespace {
constexpr quint32 placementMagic = 0x4B565750; // "KVWP"
constexpr quint16 placementVersion = 1;

struct Placement
{
    QRect geometry;
    Qt::WindowStates states;
    QString screenName;
};

bool decode(const QByteArray &data, Placement *placement)
{
    if (data.isEmpty())
        return false;
    QDataStream in(data);
    // Fixes the encoding of the Qt types to the one save() writes, whichever Qt version the
    // program runs with.
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    int states = 0;
    in >> magic >> version >> placement->geometry >> states >> placement->screenName;
    placement->states = Qt::WindowStates(states);
    // Truncated data leaves the stream in an error status, and a geometry less than one pixel wide
    // or high is rejected too. The fields may already be filled when this returns false, so
    // callers must go by the result.
    return in.status() == QDataStream::Ok && magic == placementMagic && version == placementVersion
        && placement->geometry.isValid();
}

void apply(QWindow *window, const Placement &placement)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->name() == placement.screenName) {
            window->setScreen(screen);
            break;
        }
    }
    window->setGeometry(placement.geometry);
}

bool onSomeScreen(const QRect &geometry)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->geometry().intersects(geometry))
            return true;
    }
    return false;
}

// Minimised is left out: a window saved as minimised and maximised (1 | 2 = 3) is masked with 6
// and comes back as maximised (2).
constexpr Qt::WindowStates restoredStates = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

QByteArray WindowPlacement::save(const QWindow *window, const QRect &normalGeometry)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    const QString screenName = window->screen() ? window->screen()->name() : QString();
    // Outside the maximised and full-screen states the current geometry is the normal one.
    const bool normalState = !(window->windowStates() & restoredStates);
    const QRect geometry = normalState || !normalGeometry.isValid() ? window->geometry() : normalGeometry;
    // The order and the integer widths must match the reads in decode(); a changed layout needs a
    // new placementVersion.
    out << placementMagic << placementVersion << geometry << int(window->windowStates()) << screenName;
    return data;
}

bool WindowPlacement::restore(QWindow *window, const QByteArray &data)
{
    Placement placement;
    if (!decode(data, &placement))
        return false;
    apply(window, placement);
    const auto restored = placement.states & restoredStates;
    if (restored)
        window->setWindowStates(restored);
    return true;
}

void WindowPlacement::restoreOnScreen(QWindow *window, const QByteArray &data, int screenNumber,
                                      bool maximized, const QSize &fallbackSize)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *primary = QGuiApplication::primaryScreen();
    Placement placement;
    const bool valid = decode(data, &placement);
    const bool screenPresent = screenNumber >= 0 && screenNumber < screens.size();

    Qt::WindowStates states = valid ? placement.states & restoredStates : Qt::WindowStates();
    if (maximized)
        states |= Qt::WindowMaximized;

    // With two screens, numbers 0 and 1 are present, while 2 or -1 leads here. The geometry test
    // counts only for decoded data, and one overlapping pixel is enough to pass it.
    if (primary && (!screenPresent || (valid && !onSomeScreen(placement.geometry)))) {
        // The screen is gone (a monitor since unplugged): the window must stay reachable.
        window->setScreen(primary);
        window->setGeometry(QRect(primary->availableGeometry().topLeft(), fallbackSize));
    } else {
        // Decoded data replaces this position in apply(); without it the window keeps this corner
        // and only its size is set below.
        if (maximized && screenPresent)
            window->setPosition(screens.at(screenNumber)->geometry().topLeft());
        if (valid)
            apply(window, placement);
        else
            window->resize(fallbackSize);
    }
    if (!states)
        return;
    window->setWindowStates(states);
    if (window->handle())
        return;
    // Some platforms drop a state set before the window exists: it is set again once shown.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QWindow::visibleChanged, window, [window, states, connection](bool visible) {
        if (!visible)
            return;
        // Runs for the first showing only, so a state the user changes later is not forced back
        // when the window is hidden and shown again.
        QObject::disconnect(*connection);
        if ((window->windowStates() & states) != states)
            window->setWindowStates(window->windowStates() | states);
    });
}

void WindowPlacement::trackNormalGeometry(QWindow *window, QRect *normalGeometry)
{
    const auto record = [window, normalGeometry] {
        if (!(window->windowStates() & (restoredStates | Qt::WindowMinimized)))
            *normalGeometry = window->geometry();
    };
    QObject::connect(window, &QWindow::xChanged, window, record);
    QObject::connect(window, &QWindow::yChanged, window, record);
    QObject::connect(window, &QWindow::widthChanged, window, record);
    QObject::connect(window, &QWindow::heightChanged, window, record);
    // Fills in the starting value, since the signals report only later changes.
    record();
}

int WindowPlacement::screenNumber(const QWindow *window)
{
    const int number = QGuiApplication::screens().indexOf(window->screen());
    // A window without a listed screen gives -1 from indexOf(), returned as 0, the same number as
    // the first screen.
    return number < 0 ? 0 : number;
}
