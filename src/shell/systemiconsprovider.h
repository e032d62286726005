#pragma once

#include <QIcon>
#include <QMutex>
#include <QQuickImageProvider>

#include <array>
#include <memory>
#include <optional>

// Pixmap provider "systemicons": the application style's standard icons for the QML
// ("image://systemicons/diricon"). The engine owns it once added and may call it from its
// image-loading thread (an asynchronous Image): the style is only ever asked in the GUI thread.
class SystemIconsProvider : public QQuickImageProvider
{
public:
    SystemIconsProvider();
    ~SystemIconsProvider() override;

    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;
    // Loads ":/" + id from the resources.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QIcon iconFor(const QString &id);
    // Fills the slot of a kind from the style; GUI thread only.
    QIcon fillSlot(size_t kind);

    // One slot per kind, filled on first use; the style is asked once per kind.
    QMutex m_mutex;
    // Lives in the GUI thread and goes with the provider, dropping a fill still queued.
    std::unique_ptr<QObject> m_guiContext;
    std::array<std::optional<QIcon>, 7> m_icons;
};
