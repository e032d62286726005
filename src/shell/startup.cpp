/*
 * Brings the program up and runs it until it quits. run() is the path through all the rest:
 * environment and web engine first, then the application object, the language, the QML types, the
 * splash screen and the translators, and last the main window and the event loop. The order
 * matters, because some settings only count before the application object exists, and types and
 * texts must be in place before the window uses them. If the window's QML reports errors, a small
 * built-in scene shows them instead.
 */
#include "shell/startup.h"

#include "capture/canon/qcanoncamwindow.h"
#include "capture/histogram.h"
#include "capture/intervaltimer.h"
#include "capture/webcam/qopencvwidget.h"
#include "frames/cnumberinput.h"
#include "frames/cursorshapearea.h"
#include "frames/framesmodel.h"
#include "frames/progress.h"
#include "frames/rampreview.h"
#include "frames/wheelarea.h"
#include "platform/usbvideodevices.h"

#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QQmlComponent>
#include <QtQml/qqml.h>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QSettings>
#include <QSplashScreen>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <unistd.h>

namespace {

// Kept in the code so that it needs no QML file of the program. Plain text format shows an error
// message containing angle brackets as it is, not as markup.
const char *const errorRootQml = R"(import QtQuick
Rectangle {
    property string errorText
    color: "#FF9900"
    Text {
        x: 0
        y: 0
        text: parent.errorText
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 11
    }
}
)";

// Test automation: with KELVORA_SCREENSHOT set, the program saves a picture of its main window
// to that path once it is shown, then quits.
void scheduleScreenshot(MainWindow *window)
{
    const QString path = qEnvironmentVariable("KELVORA_SCREENSHOT");
    if (path.isEmpty())
        return;
    // The delay of 1.5 seconds counts from the start of the event loop at the earliest and gives
    // the scene time to draw. With the window as context, the timer does nothing if the window is
    // destroyed first.
    QTimer::singleShot(1500, window, [window, path] {
        qInfo().noquote() << QStringLiteral("Screenshot: title '%1', %2 frames")
                                     .arg(window->title())
                                     .arg(window->framesModel()->framesCount());
        const QImage image = window->grabWindow();
        // A failed save is only logged; the program quits either way, so an automated run does not
        // hang.
        if (!image.save(path, "PNG"))
            qCritical().noquote() << QStringLiteral("Cannot save screenshot to %1").arg(path);
        window->quitApplication(true);
    });
}

} // namespace

// A stored choice counts only if it is text and one of the known locales. The system's name is
// returned unchecked, so it may be a language without translation files; installTranslators copes
// with that.
QString Startup::chooseLocale(const QVariant &stored, const QString &systemName)
{
    if (stored.metaType().id() == QMetaType::QString && knownLocales.contains(stored.toString()))
        return stored.toString();
    return systemName;
}

// Has to run before any QML that imports these modules is loaded. The strings are the names QML
// uses and can differ from the class: RamPreview is reached as CRamPreview.
void Startup::registerQmlTypes()
{
    qmlRegisterType<QOpenCVWidget>("WebCamera", 1, 0, "WebCamera");
    qmlRegisterType<Progress>("Progress", 1, 0, "Progress");
    qmlRegisterType<CNumberInput>("CNumberInput", 1, 0, "CNumberInput");
    qmlRegisterType<Histogram>("Histogram", 1, 0, "Histogram");
    qmlRegisterType<RamPreview>("CRamPreview", 1, 0, "CRamPreview");
    Ek::registerQmlType();
    qmlRegisterType<WheelArea>("WheelArea", 1, 0, "WheelArea");
    qmlRegisterType<CursorShapeArea>("CursorShapeArea", 1, 0, "CursorShapeArea");
    qmlRegisterType<QCanonCamWindow>("CanonCamera", 1, 0, "CanonCamera");
    // The list of video capture devices that the root QML instantiates.
    qmlRegisterType<UsbVideoDevices>("WinSpecific", 1, 0, "WinSpecific");
    // The time-lapse's timer, after the types the program has always registered.
    qmlRegisterType<IntervalTimer>("IntervalTimer", 1, 0, "IntervalTimer");
}

// Must be called before the application object is created: both the shared GL contexts and the web
// engine's initialisation require it.
void Startup::prepareWebEngine()
{
    // The web engine refuses to start its sandbox as root and ends the program with it.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet(sandboxVariable)) {
        // Only done when the variable is not set at all, so a value given by the user, even an
        // empty one, is kept.
        qputenv(sandboxVariable, "1");
        qDebug().noquote() << QStringLiteral("Running as root: the web engine's sandbox is switched off");
    }
    // The web views (documentation tab, printing) share GL contexts with the QML scene.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineQuick::initialize();
    MainWindow::setWebViewsAvailable(true);
}

// Base names of the translation files; the locale is added on loading, as in "Main.de_DE". "Main"
// has to stay first, because installTranslators looks at the first translator to learn whether the
// program has texts in this language.
QStringList Startup::translationNames()
{
    return {
        QStringLiteral("Main"), QStringLiteral("KelvoraRoot"), QStringLiteral("Timeline"),
        QStringLiteral("Display"), QStringLiteral("ZeitRaffer"), QStringLiteral("PreviewWindow"),
        QStringLiteral("FlipFlop"), QStringLiteral("HistogramBox"), QStringLiteral("WebFrame"),
        QStringLiteral("MainWindow"), QStringLiteral("VideoPreview"), QStringLiteral("LastProjects"),
        QStringLiteral("RenderPane"), QStringLiteral("ButtonDropPanel"), QStringLiteral("About"),
        QStringLiteral("Orvan"), QStringLiteral("OrvanRobot"), QStringLiteral("FramesModel"),
        QStringLiteral("Scrollbar"), QStringLiteral("RamPreview"), QStringLiteral("QRamPreview"),
        QStringLiteral("SizeControl"), QStringLiteral("LoadDialog"), QStringLiteral("ConfirmDialog"),
        QStringLiteral("QVideoEncoder"), QStringLiteral("MessagesBox"), QStringLiteral("PropertiesDialog"),
        QStringLiteral("QOpenCVWidget"), QStringLiteral("VideoPane"), QStringLiteral("CaptureControlsPane"),
        QStringLiteral("AboutAndProperties"), QStringLiteral("StaticFrameControl"),
        QStringLiteral("ScreenControls"), QStringLiteral("AreaSelector"), QStringLiteral("TextPropertyInput"),
        QStringLiteral("KeyShortcuts"), QStringLiteral("OrvanRobot"), QStringLiteral("LightboxWindow"),
        QStringLiteral("FileInfoItem"), QStringLiteral("FramePropertiesDialog"),
        QStringLiteral("CamDisconnectConfirmDialog"), QStringLiteral("CamReconnectConfirmDialog"),
        QStringLiteral("SaveConfirmDialog"), QStringLiteral("NumberInput3"), QStringLiteral("WebCameraControls"),
        QStringLiteral("WebCameraWindow"), QStringLiteral("WebCameraConnectBox"),
        QStringLiteral("AddProjectButtons"), QStringLiteral("TimelineFrame"), QStringLiteral("RenderVideoButtons"),
        QStringLiteral("RangeWarnerButton"), QStringLiteral("MultiplierWatcherButton"),
        QStringLiteral("ButtonShowVideoDir"), QStringLiteral("AlignGrid"), QStringLiteral("CanonCameraControls"),
        QStringLiteral("CanonCameraWindow"), QStringLiteral("CaptureDeviceSwitch"),
        QStringLiteral("ChangesWillTakeEffect"), QStringLiteral("SequenceExportBox"),
        QStringLiteral("ConnectionsBox"), QStringLiteral("CamReloadDeviceConfirmDialog"),
        QStringLiteral("PreviewWindow_old"),
    };
}

// Kept apart from the list above because these files lie in a different resource folder.
QStringList Startup::cameraTranslationNames()
{
    return {QStringLiteral("QCanonCamWindow"), QStringLiteral("QCanonCamLiveViewThread")};
}

void Startup::useLocale(const QString &locale)
{
    // Changes what a default-constructed QLocale uses for numbers and dates. QLocale::system()
    // still reports the system's language.
    QLocale::setDefault(QLocale(locale));
}

// Creates and installs one translator per file, plus one for Qt's own texts. They belong to the
// application object, so the caller must not delete the returned pointers.
QList<QTranslator *> Startup::installTranslators(QCoreApplication *app, const QString &locale)
{
    QList<QTranslator *> own;
    const auto load = [&](const QStringList &names, const QString &folder) {
        for (const QString &name : names) {
            // For "Main.de_DE" load() also tries shorter names such as "Main.de", so a file for
            // the language alone serves its regional variants.
            auto *translator = new QTranslator(app);
            // A missing file leaves the translator empty; it is installed all the same.
            (void)translator->load(name + QStringLiteral(".") + locale, folder);
            own.append(translator);
        }
    };
    load(translationNames(), QStringLiteral(":/translation"));
    load(cameraTranslationNames(), QStringLiteral(":/_CanonCamera/translation"));

    // Qt's own dialogs and buttons speak the program's language: in a language the program has
    // no texts for, they stay in English with the rest. "qt_<language>" gathers Qt's modules.
    auto *qt = new QTranslator(app);
    // The first entry is the one for "Main". If it is empty, Qt's translator is left empty too, so
    // that Qt's buttons do not speak another language than the program.
    if (!own.constFirst()->isEmpty())
        (void)qt->load(QLocale(locale), QStringLiteral("qt"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Qt asks the translator installed last first. Putting Qt's own at the front of the list makes
    // it the last one asked, so the program's texts win.
    QList<QTranslator *> translators{qt};
    translators += own;
    for (QTranslator *translator : std::as_const(translators))
        QCoreApplication::installTranslator(translator);
    return translators;
}

QString Startup::splashPath()
{
    // Resource paths are case-sensitive, hence the lower-case folder name.
    return QStringLiteral(":/images/") + editionName.toLower() + QStringLiteral("/splash.png");
}

// Draws the subtitle onto the splash picture in the current language, so it has to be called after
// the translators are installed.
QPixmap Startup::splashPixmap()
{
    QPixmap pixmap(splashPath());
    // A missing picture is returned as it is: there is nothing to paint on.
    if (pixmap.isNull())
        return pixmap;
    // The picture leaves room for the line under the film strip, which speaks the user's language.
    const qreal scale = pixmap.width() / 600.0;
    // Positions are meant for a picture 600 pixels wide. At 1200 pixels the scale is 2, so the
    // font is 28 pixels high and the text starts at 88, 670.
    QPainter painter(&pixmap);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qRound(14 * scale));
    painter.setFont(font);
    painter.setPen(QColor(0x88, 0x88, 0x88));
    // The point is the left end of the text's baseline, not its top corner.
    painter.drawText(QPointF(44 * scale, 335 * scale), QCoreApplication::translate("About", "stop-motion animation"));
    return pixmap;
}

// Returns true whenever the window had QML errors, even if the replacement scene could not be
// built. Then the window keeps the content it had.
bool Startup::showQmlErrors(QQuickView *window)
{
    const QList<QQmlError> errors = window->errors();
    if (errors.isEmpty())
        return false;
    QString text;
    for (const QQmlError &error : errors)
        text += error.description() + QStringLiteral("\n");
    qDebug().noquote() << QStringLiteral("Err");

    auto *component = new QQmlComponent(window->engine(), window);
    // The text is compiled from memory; the URL only gives it a name for messages and a base for
    // relative paths.
    component->setData(errorRootQml, QUrl(QStringLiteral("qrc:/KelvoraErrorRoot.qml")));
    // The error text is passed at creation, so the scene already has it when it first appears.
    QObject *root = component->createWithInitialProperties({{QStringLiteral("errorText"), text}},
                                                           window->rootContext());
    if (root)
        window->setContent(QUrl(), component, root);
    return true;
}

int Startup::run(int argc, char **argv)
{
    // A back end chosen by the user is kept; an unset or empty variable gets ffmpeg. This has to
    // be in place before Qt Multimedia picks its back end.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    prepareWebEngine();

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QString locale;
    {
        // The block closes the settings object as soon as the language is read.
        QSettings settings(vendorName, productEditionName);
        locale = chooseLocale(settings.value(LanguageLocaleKey), QLocale::system().name());
    }

    registerQmlTypes();

    // The bare picture is shown first, since no translator is installed yet. The version with the
    // subtitle replaces it below.
    QSplashScreen splashScreen(QPixmap(splashPath()), Qt::WindowStaysOnTopHint);
    splashScreen.show();
    // The event loop is not running yet; without this call the splash screen might not be painted
    // until the slow start-up work is over.
    QCoreApplication::processEvents();

    // Adding keeps Qt's own plug-ins (image formats, print support, multimedia) reachable.
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
    QCoreApplication::processEvents();

    // Locale and translators come before the window, so texts translated while it is being built
    // are already in the right language.
    useLocale(locale);
    installTranslators(&app, locale);
    splashScreen.setPixmap(splashPixmap());

    // Declared after the application object and therefore destroyed before it, as Qt requires of
    // windows.
    MainWindow window(nullptr, QCoreApplication::arguments());
    showQmlErrors(&window);
    window.show();
    // The splash screen stays on top of the window until about two seconds after this point; the
    // timer can only fire once the event loop runs.
    QTimer::singleShot(2000, &splashScreen, &QWidget::close);
    scheduleScreenshot(&window);

    const int result = QApplication::exec();
    // Called when the loop has ended but the window and the application still exist, so background
    // work stops before the objects are destroyed.
    window.shutdownBackgroundWork();
    return result;
}
