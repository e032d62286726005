#pragma once

#include <QList>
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

    // One translator per name, installed whether or not its file loads; the application owns them.
    static QList<QTranslator *> installTranslators(QCoreApplication *app, const QString &locale);

    // Before the application object: sets the web engine up for the documentation tab and
    // printing. As root its sandbox is switched off (sandboxVariable) unless the caller set it.
    static void prepareWebEngine();
    static constexpr const char *sandboxVariable = "QTWEBENGINE_DISABLE_SANDBOX";

    static QString splashPath();

    // When the root QML reported errors, shows them in an orange label in place of the root.
    static bool showQmlErrors(QQuickView *window);

    // The whole program: returns the event loop's exit code.
    static int run(int argc, char **argv);
};
