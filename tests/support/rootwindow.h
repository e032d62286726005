#pragma once

#include "shell/dialogs.h"
#include "shell/mainwindow.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QTranslator;

// The program's root window as the tests that drive it start and end it, the way a user starts
// the program: the settings hold the language, its translators are installed before the window
// is made, the window gets its command line and dialogs answered by a script. It is used as a
// pointer to the window. A check that fails in a step fails the running test, and the step then
// returns false.
class RootWindow
{
public:
    RootWindow() = default;
    RootWindow(const RootWindow &) = delete;
    RootWindow &operator=(const RootWindow &) = delete;
    ~RootWindow();

    // The settings the program reads at its start: emptied first when `fresh`, then the language
    // `locale` (none when empty) and `values`.
    static void writeSettings(const QString &locale, bool fresh = true, const QVariantMap &values = {});

    // Ends the window before, then makes the window with the translators of `locale` (none when
    // empty), the command line `arguments` and `dialogs` (scripted ones when null); not shown.
    void create(const QString &locale, const QStringList &arguments, std::unique_ptr<Dialogs> dialogs = nullptr);
    // Ends the window before; fresh settings with `locale`; the window made, resized to `size`
    // (an empty one leaves the window's own), shown and exposed.
    bool start(const QString &locale, const QStringList &arguments, QSize size = QSize(1280, 800),
               std::unique_ptr<Dialogs> dialogs = nullptr);
    // The project of the command line loaded, with no operation running.
    bool waitForProject(int timeout = 20000);
    // A render may leave the loading dialog open with its "View rendered video" button: closed
    // with its Close button, as the user does. Then no dialog shows.
    bool closeLoadDialog();
    // The dialog host's dialog closed as the user closes it: the loading dialog with its own
    // Close button (which also ends what a render left behind), the others with the host's close
    // button.
    bool closeDialog();
    // The player stopped, the camera disconnected, and the window gone the quiet way, its
    // background work shut down; the translators removed.
    void stop();

    MainWindow *get() const { return m_window.get(); }
    MainWindow *operator->() const { return m_window.get(); }
    explicit operator bool() const { return m_window != nullptr; }

private:
    void removeTranslators();

    QList<QTranslator *> m_translators;
    std::unique_ptr<MainWindow> m_window;
};
