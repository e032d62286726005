#include "shell/systemiconsprovider.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyle>

namespace {

struct IconKind
{
    const char *id;
    QStyle::StandardPixmap pixmap;
};

constexpr IconKind iconKinds[] = {
    {"computericon", QStyle::SP_ComputerIcon}, {"desktopicon", QStyle::SP_DesktopIcon},
    {"trashicon", QStyle::SP_TrashIcon},       {"driveneticon", QStyle::SP_DriveNetIcon},
    {"drivehdicon", QStyle::SP_DriveHDIcon},   {"diricon", QStyle::SP_DirIcon},
    {"fileicon", QStyle::SP_FileIcon},
};

constexpr QSize defaultIconSize(48, 48);

bool isSet(const QSize &size)
{
    return size.width() > 0 && size.height() > 0;
}

} // namespace

SystemIconsProvider::SystemIconsProvider()
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
{
    static_assert(std::size(iconKinds) == std::tuple_size_v<decltype(m_icons)>);
}

QIcon SystemIconsProvider::iconFor(const QString &id)
{
    for (size_t i = 0; i < std::size(iconKinds); ++i) {
        if (id != QLatin1String(iconKinds[i].id))
            continue;
        std::optional<QIcon> &slot = m_icons[i];
        if (!slot) {
            // Standard icons need a QApplication; without one there is no style.
            QStyle *style = qobject_cast<QApplication *>(QCoreApplication::instance())
                    ? QApplication::style()
                    : nullptr;
            slot = style ? style->standardIcon(iconKinds[i].pixmap) : QIcon();
        }
        return *slot;
    }
    return QIcon();
}

QPixmap SystemIconsProvider::requestPixmap(const QString &id, QSize *size,
                                           const QSize &requestedSize)
{
    const QIcon icon = iconFor(id);
    QPixmap pixmap;
    if (!icon.isNull()) {
        const QSize target = isSet(requestedSize) ? requestedSize : defaultIconSize;
        pixmap = icon.pixmap(target, 1.0, QIcon::Normal);
        // QIcon never scales up: a style that has only small pictures gives a smaller pixmap.
        if (!pixmap.isNull() && pixmap.width() < target.width()
            && pixmap.height() < target.height())
            pixmap = pixmap.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (pixmap.isNull())
        pixmap = QPixmap(QStringLiteral(":/images/noicon.png"));
    if (size)
        *size = pixmap.size();
    return pixmap;
}

QImage SystemIconsProvider::requestImage(const QString &id, QSize *size,
                                         const QSize &requestedSize)
{
    QImage image(QStringLiteral(":/") + id);
    if (!image.isNull() && isSet(requestedSize))
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    if (size)
        *size = image.size();
    return image;
}
