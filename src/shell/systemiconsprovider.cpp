/*
 * Serves the widget style's standard icons as pixmaps and resource files as images. A pixmap
 * request maps its id to an icon kind, takes the icon from a slot cache and falls back to a
 * built-in picture. An empty slot is filled in the GUI thread; a request from another thread posts
 * that work and waits for it. One mutex guards the slots and is released before the style is
 * asked.
 */
#include "shell/systemiconsprovider.h"

#include <QApplication>
#include <QImage>
#include <QMutexLocker>
#include <QPixmap>
#include <QSemaphore>
#include <QStyle>
#include <QThread>

#include <memory>

namespace {

struct IconKind
{
    const char *id;
    QStyle::StandardPixmap pixmap;
};

// An entry's position is also its slot number in m_icons, so the array's size must grow with this
// table.
constexpr IconKind iconKinds[] = {
    {"computericon", QStyle::SP_ComputerIcon}, {"desktopicon", QStyle::SP_DesktopIcon},
    {"trashicon", QStyle::SP_TrashIcon},       {"driveneticon", QStyle::SP_DriveNetIcon},
    {"drivehdicon", QStyle::SP_DriveHDIcon},   {"diricon", QStyle::SP_DirIcon},
    {"fileicon", QStyle::SP_FileIcon},
};

constexpr QSize defaultIconSize(48, 48);

// Both sides must be positive: a request of 64x0 counts as unset.
bool isSet(const QSize &size)
{
    return size.width() > 0 && size.height() > 0;
}

} // namespace

SystemIconsProvider::SystemIconsProvider()
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
    , m_guiContext(std::make_unique<QObject>())
{
    static_assert(std::size(iconKinds) == std::tuple_size_v<decltype(m_icons)>);
    // Calls queued to this object run in the thread it belongs to, so it is moved to the
    // application's thread.
    if (QCoreApplication *app = QCoreApplication::instance())
        m_guiContext->moveToThread(app->thread());
}

SystemIconsProvider::~SystemIconsProvider() = default;

QIcon SystemIconsProvider::fillSlot(size_t kind)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_icons[kind])
            return *m_icons[kind];
    }
    // Standard icons need a QApplication; without one there is no style.
    QStyle *style = qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
    const QIcon icon = style ? style->standardIcon(iconKinds[kind].pixmap) : QIcon();
    QMutexLocker lock(&m_mutex);
    // Another thread may have filled the slot while the lock was released; the first icon stays.
    if (!m_icons[kind])
        m_icons[kind] = icon;
    return *m_icons[kind];
}

QIcon SystemIconsProvider::iconFor(const QString &id)
{
    for (size_t i = 0; i < std::size(iconKinds); ++i) {
        if (id != QLatin1String(iconKinds[i].id))
            continue;
        {
            // The lock must end with this block, because fillSlot() locks the same non-recursive
            // mutex.
            QMutexLocker lock(&m_mutex);
            if (m_icons[i])
                return *m_icons[i];
        }
        // Queuing and then waiting in the GUI thread would block the very thread that has to do
        // the work.
        if (QThread::currentThread() == m_guiContext->thread())
            return fillSlot(i);
        // From the image-loading thread: the GUI thread asks the style. The wait is bounded,
        // since the GUI thread may itself be waiting for this thread (engine shutdown).
        auto done = std::make_shared<QSemaphore>();
        // The semaphore is shared by value, so a fill that runs after the timeout still has a live
        // one to release.
        QMetaObject::invokeMethod(
            m_guiContext.get(), [this, i, done] { fillSlot(i); done->release(); }, Qt::QueuedConnection);
        // After two seconds this request gets the fallback picture; a late fill still serves later
        // ones.
        if (!done->tryAcquire(1, 2000))
            return QIcon();
        QMutexLocker lock(&m_mutex);
        return m_icons[i].value_or(QIcon());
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
    // Catches unknown ids, timeouts and null icons alike.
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
    // The aspect ratio is kept: a 200x100 picture requested at 50x50 becomes 50x25.
    if (!image.isNull() && isSet(requestedSize))
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    if (size)
        *size = image.size();
    return image;
}
