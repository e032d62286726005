#pragma once

#include <QIcon>
#include <QQuickImageProvider>

#include <array>
#include <optional>

// Pixmap provider "systemicons": the application style's standard icons for the QML
// ("image://systemicons/diricon"). Runs in the GUI thread; the engine owns it once added.
class SystemIconsProvider : public QQuickImageProvider
{
public:
    SystemIconsProvider();

    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;
    // Loads ":/" + id from the resources.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QIcon iconFor(const QString &id);

    // One slot per kind, filled on first use; the style is asked once per kind.
    std::array<std::optional<QIcon>, 7> m_icons;
};
