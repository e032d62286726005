#pragma once

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QCoreApplication;
class QTranslator;
class MainWindow;
class QQuickView;

// Program start-up: locale choice, QML type registration, translations and the run itself.
class Startup
{
public:
    // The stored "localename" when it is a string naming a known locale, else the system locale.
    static QString chooseLocale(const QVariant &stored, const QString &systemName);

    // Registers the native QML types, each in a module of its own name, version 1.0.
    static void registerQmlTypes();

    // Translation context names, in the order their translators are installed.
    static QStringList translationNames();
    static QStringList cameraTranslationNames();

    // The program's language for everything that formats by locale (QLocale(), Qt.locale()):
    // dates and numbers follow the chosen locale, not the system's.
    static void useLocale(const QString &locale);

    // Qt's own catalogue for `locale` (its dialogs and standard buttons) where the program has
    // texts in that language, then one translator per name, each installed whether or not its
    // file loads; the application owns them. Later ones are searched first.
    static QList<QTranslator *> installTranslators(QCoreApplication *app, const QString &locale);

    // Before the application object: sets the web engine up for the documentation tab and
    // printing. As root its sandbox is switched off (sandboxVariable) unless the caller set it.
    static void prepareWebEngine();
    static constexpr const char *sandboxVariable = "QTWEBENGINE_DISABLE_SANDBOX";

    static QString splashPath();
    // The splash picture with its subtitle in the installed language.
    static QPixmap splashPixmap();

    // When the root QML reported errors, shows them in an orange label in place of the root.
    static bool showQmlErrors(QQuickView *window);

    // The whole program: returns the event loop's exit code.
    static int run(int argc, char **argv);
};
