#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>

class QWindow;

// A window's placement as a versioned byte array: normal geometry, window states, screen name.
class WindowPlacement
{
public:
    // `normalGeometry` is the last geometry outside the maximised and full-screen states, stored
    // while the window is in one of them; otherwise the current geometry is stored.
    static QByteArray save(const QWindow *window, const QRect &normalGeometry = QRect());
    // Applies a saved placement; false (and nothing changed) for missing or invalid data.
    static bool restore(QWindow *window, const QByteArray &data);
    // Restores a placement stored beside its screen number and maximised flag: a maximised
    // window first moves to the top-left corner of its screen, then gets the stored geometry,
    // then is maximised. A screen number beyond the screens present, or a stored geometry off
    // every screen, puts the window on the primary screen at `fallbackSize`, keeping the
    // maximised flag. Without stored data the window only gets `fallbackSize`.
    static void restoreOnScreen(QWindow *window, const QByteArray &data, int screenNumber, bool maximized,
                                const QSize &fallbackSize);
    // Keeps `*normalGeometry` at the window's geometry while it is neither maximised, full
    // screen nor minimised. The pointer must live as long as the window.
    static void trackNormalGeometry(QWindow *window, QRect *normalGeometry);
    // The number of the screen that shows the window, 0 when unknown.
    static int screenNumber(const QWindow *window);
};
