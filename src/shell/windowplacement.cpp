#include "shell/windowplacement.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QRect>
#include <QScreen>
#include <QWindow>

namespace {
constexpr quint32 placementMagic = 0x4B565750; // "KVWP"
constexpr quint16 placementVersion = 1;
} // namespace

QByteArray WindowPlacement::save(const QWindow *window)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    const QString screenName = window->screen() ? window->screen()->name() : QString();
    out << placementMagic << placementVersion << window->geometry() << int(window->windowStates())
        << screenName;
    return data;
}

bool WindowPlacement::restore(QWindow *window, const QByteArray &data)
{
    if (data.isEmpty())
        return false;
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    QRect geometry;
    int states = 0;
    QString screenName;
    in >> magic >> version >> geometry >> states >> screenName;
    if (in.status() != QDataStream::Ok || magic != placementMagic || version != placementVersion
        || !geometry.isValid())
        return false;

    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->name() == screenName) {
            window->setScreen(screen);
            break;
        }
    }
    window->setGeometry(geometry);
    const auto restored = Qt::WindowStates(states) & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (restored)
        window->setWindowStates(restored);
    return true;
}
