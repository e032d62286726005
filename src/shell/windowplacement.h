#pragma once

#include <QByteArray>

class QWindow;

// A window's placement as a versioned byte array: normal geometry, window states, screen name.
class WindowPlacement
{
public:
    static QByteArray save(const QWindow *window);
    // Applies a saved placement; false (and nothing changed) for missing or invalid data.
    static bool restore(QWindow *window, const QByteArray &data);
};
