/*
 * Checks the main window as it stands right after construction, without opening a project. init()
 * gives each test empty settings, a fixed thread count of 4 and an information box that fails the
 * test, so a test which needs other conditions sets them before it builds its own MainWindow. The
 * tests then read what the constructor made of settings, command line, thread count and
 * translator, and check how signals pass between the window, its FramesModel and its WebcamGlobal.
 * The last ones show the window with its QML and check that background tasks are waited for at
 * shutdown.
 */
#include "capture/canon/qcanoncamwindow.h"
#include "capture/webcam/qopencvwidget.h"
#include "frames/framesmodel.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "qmlwarnings.h"

#include <QApplication>
#include <QLocale>
#include <QQuickItem>
#include <QQmlContext>
#include <QSettings>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTranslator>
#include <QtConcurrent>
#include <QtTest>

#include <atomic>

class TstMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::registerQmlTypes(); }
    void init();
    void cleanup();
    void contextPropertiesInOrder();
    void firstStartDefaults();
    void storedSettings();
    void docsFolderOfLocale_data();
    void docsFolderOfLocale();
    void commandLine_data();
    void commandLine();
    void title_data();
    void title();
    void russianTitle();
    void oneCoreBoxComesAfterTheSplashIsClosed();
    void wiring();
    void deviceDescriptionAndItem();
    void shutdownWaitsForPoolTasks();

private:
    // Builds the argument list with the program name first. The test is isNull(), not isEmpty(): a
    // call without a value adds nothing, while an empty but non-null string would still be passed
    // on as an argument.
    QStringList args(const QString &first = QString()) const
    {
        QStringList list{QStringLiteral("kelvora")};
        if (!first.isNull())
            list << first;
        return list;
    }
};

// Runs before each test function, and before each row of a data-driven one, so stored settings or
// hooks of one row cannot reach the next. The settings must be cleared before the test builds its
// window, since the window takes its start values from them.
void TstMainWindow::init()
{
    failOnQmlWarnings();
    QSettings(vendorName, productEditionName).clear();
    MainWindow::setThreadCountProbe([] { return 4; });
    // A test that does not expect the box fails here. QFAIL leaves just this lambda, so the
    // constructor carries on and the test is marked as failed.
    MainWindow::setInformationBox([](const QString &, const QString &) {
        QFAIL("unexpected information box");
    });
}

// Takes the hooks out again. Some tests install lambdas that hold references to their own local
// variables, and those must not be called once the test has returned.
void TstMainWindow::cleanup()
{
    MainWindow::setThreadCountProbe(nullptr);
    MainWindow::setInformationBox(nullptr);
}

// Checks the constants given to QML in three steps: the names and their order, that the root
// context holds the values of contextConstants(), and that chosen values equal literals.
void TstMainWindow::contextPropertiesInOrder()
{
    const QStringList expected = {
        "winId", "slh", "prfx", "emptyFrameImage", "globalFonColor", "staticFrameColor",
        "staticFrameColorLight", "LinkColor", "LinkColor2", "LinkColor3", "activeColor",
        "controlsTextColor", "startIndexMax", "thumbsDirName", "capturedDirName", "refernceDirName",
        "videoDirName", "LastProjectsKey", "BookmarksGroupKey", "thumbSize", "wrong",
        "LanguageLocaleKey", "DefaultPhase", "ExportJpegQuality", "DupliQuantityMin",
        "DupliQuantityMax", "VideoFormatMPEG4", "VideoFormatOGV", "VideoFormatWEBM",
        "VideoFormatAPNG", "VideoFormatWEBP", "VideoFormatRAW", "DefaultImgPath",
        "ExportVideoMinFrameWidth", "ExportVideoMinFrameHeight", "CanonCamImgQualityJPEG",
        "CanonCamImgQualityRAW", "CanonCamImgQualityRAWJPEG", "MaxFrameWidth", "MaxFrameHeight",
        "appType",
    };
    const auto constants = MainWindow::contextConstants();
    QStringList names;
    for (const auto &entry : constants)
        names << entry.first;
    // Compares the whole list at once, so an added, dropped or moved constant needs the same
    // change in the expected list.
    QCOMPARE(names, expected);

    MainWindow window(nullptr, args());
    QQmlContext *context = window.rootContext();
    QCOMPARE(context->contextProperty("MainWindow").value<QObject *>(), &window);
    QCOMPARE(context->contextProperty("FramesModel").value<QObject *>(), window.framesModel());
    QCOMPARE(context->contextProperty("WebcamGlobal").value<QObject *>(), window.webcamGlobal());
    // Both sides come from contextConstants(), so this proves that the values were handed over,
    // not that they are right. The literals below cover that.
    for (const auto &entry : constants)
        QCOMPARE(context->contextProperty(entry.first), entry.second);

    // The names are spelt as QML sees them, "refernceDirName" included. Correcting the spelling in
    // one place alone would break the lookup.
    const QVariantMap spot = {
        {"winId", 0}, {"slh", "/"}, {"prfx", "file://"}, {"emptyFrameImage", "images/empty.gif"},
        {"globalFonColor", QColor("#393939")}, {"staticFrameColor", QColor("#305AA2")},
        {"LinkColor2", QColor("#1372d7")}, {"startIndexMax", 30000}, {"refernceDirName", "ref"},
        {"LastProjectsKey", "lastprojects"}, {"thumbSize", QSize(88, 66)}, {"wrong", "?"},
        {"LanguageLocaleKey", "localename"}, {"DupliQuantityMax", 9}, {"VideoFormatMPEG4", "mpeg"},
        {"DefaultImgPath", "images/noreference.png"}, {"ExportVideoMinFrameHeight", 280},
        {"CanonCamImgQualityRAWJPEG", "RAW+JPEG"}, {"MaxFrameWidth", 9000}, {"MaxFrameHeight", 9000},
        {"appType", "pellar"},
    };
    for (auto it = spot.cbegin(); it != spot.cend(); ++it)
        QCOMPARE(context->contextProperty(it.key()), it.value());
}

// The values a window has when nothing is stored. init() has cleared the settings, so what is read
// here comes from the program's own defaults.
void TstMainWindow::firstStartDefaults()
{
    MainWindow window(nullptr, args());
    QCOMPARE(window.openPrevWndwOnStart(), false);
    QCOMPARE(window.openLightboxWndwOnStart(), false);
    QCOMPARE(window.performAutosave(), true);
    QCOMPARE(window.pauseAutosave(), true);
    QCOMPARE(window.autosaveDelay(), 180000);
    QCOMPARE(window.localeName(), QLocale::system().name());
    const QString system = QLocale::system().name();
    // The expected folder depends on the machine: the guide of the system locale counts if its
    // index.html exists, otherwise en_US is expected. With system locale "fr_FR" and no such
    // guide, docsDir() must end in "/userdocs/en_US/".
    const bool ownGuide = QFile::exists(QCoreApplication::applicationDirPath() + "/userdocs/" + system + "/index.html");
    QCOMPARE(window.docsDir(), QCoreApplication::applicationDirPath() + "/userdocs/" + (ownGuide ? system : "en_US") + "/");
    QCOMPARE(window.currentCapturingDevice(), 2);
    QCOMPARE(window.isPellar(), true);
    QCOMPARE(window.isLisk(), false);
    QCOMPARE(window.minimumSize(), QSize(1024, 738));
    QCOMPARE(window.windowSize(), QSize(1024, 738));
    QCOMPARE(window.color(), QColor("#393939"));
    QCOMPARE(window.resizeMode(), QQuickView::SizeRootObjectToView);
    QVERIFY(window.errors().isEmpty());
    QVERIFY(window.rootObject());
    QVERIFY(!(window.windowStates() & Qt::WindowMaximized));
}

// Stores values first and builds the window afterwards, as they are picked up during construction.
// A second window then meets a value that is not a number.
void TstMainWindow::storedSettings()
{
    {
        QSettings settings(vendorName, productEditionName);
        settings.setValue("autosaveDelay", 60000);
        settings.setValue("localename", "de_DE");
        settings.setValue("previewWindowVisible", true);
        // Stored as text, unlike the preview flag above, and still has to be read as true.
        settings.setValue("lightboxWindowVisible", "true");
        settings.setValue("performAutosave", false);
    }
    {
        MainWindow window(nullptr, args());
        QCOMPARE(window.autosaveDelay(), 60000); // below the setter's minimum, taken as stored
        QCOMPARE(window.localeName(), QStringLiteral("de_DE"));
        QCOMPARE(window.openPrevWndwOnStart(), true);
        QCOMPARE(window.openLightboxWndwOnStart(), true);
        QCOMPARE(window.performAutosave(), false);
    }
    // "soon" cannot be read as a number, so the delay must fall back to the default of 180000 and
    // not become 0.
    QSettings(vendorName, productEditionName).setValue("autosaveDelay", "soon");
    MainWindow window(nullptr, args());
    QCOMPARE(window.autosaveDelay(), 180000);
}

// Each row gives a stored locale and the guide folder expected for it. The last row has a folder
// with no index.html in it, which must count as no guide.
void TstMainWindow::docsFolderOfLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("folder");
    QTest::newRow("English") << "en_US" << "en_US";
    QTest::newRow("Russian") << "ru_RU" << "ru_RU";
    // No guide of their own: the English one.
    QTest::newRow("German") << "de_DE" << "en_US";
    QTest::newRow("C") << "C" << "en_US";
    QTest::newRow("folder without a start page") << "xx_XX" << "en_US";
}

void TstMainWindow::docsFolderOfLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, folder);
    const QString docs = QCoreApplication::applicationDirPath() + "/userdocs/";
    QVERIFY(QDir().mkpath(docs + "xx_XX"));
    // The folder is made beside the test program, outside any temporary folder. A failed QCOMPARE
    // returns early, so the guard is what removes the folder on every way out.
    const auto removeFolder = qScopeGuard([docs] { QDir(docs + "xx_XX").removeRecursively(); });
    QSettings(vendorName, productEditionName).setValue("localename", locale);
    MainWindow window(nullptr, args());
    QCOMPARE(window.localeName(), locale);
    QCOMPARE(window.docsDir(), docs + folder + "/");
    QVERIFY(QFile::exists(window.docsDir() + "index.html"));
}

// Arguments that name no project file, each with the debug message it must cause. A folder that
// exists is reported like a missing file.
void TstMainWindow::commandLine_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("message");

    QTest::newRow("folder") << QDir::tempPath() << QStringLiteral("Cannot find project file at %1").arg(QDir::tempPath());
    QTest::newRow("missing file") << "/nowhere/x.orvx" << "Cannot find project file at /nowhere/x.orvx";
    // The bracket of the IPv6 host is never closed, so this cannot be parsed as a URL and gets the
    // other message.
    QTest::newRow("not a url") << "http://[::1" << "Given commandline parameter is not a path";
}

void TstMainWindow::commandLine()
{
    QFETCH(QString, argument);
    QFETCH(QString, message);
    // Has to be set before the window is built, because the message comes from the constructor. Qt
    // Test also fails the test if the announced message never arrives.
    QTest::ignoreMessage(QtDebugMsg, message.toUtf8().constData());
    MainWindow window(nullptr, args(argument));
    QVERIFY(window.framesModel()->frames().isEmpty());
}

// Expected titles for thread count and device. The trailing space is part of the title. Device 0
// leaves empty brackets, while a count of -1 drops its brackets altogether.
void TstMainWindow::title_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("expected");

    QTest::newRow("dslr") << 4 << 2 << "Kelvora Pellar 3.7.3.0 [DSLR] [4] ";
    QTest::newRow("webcam") << 16 << 1 << "Kelvora Pellar 3.7.3.0 [Webcam] [16] ";
    QTest::newRow("no device") << 8 << 0 << "Kelvora Pellar 3.7.3.0 [] [8] ";
    QTest::newRow("unknown thread count") << -1 << 2 << "Kelvora Pellar 3.7.3.0 [DSLR] ";
}

void TstMainWindow::title()
{
    QFETCH(int, threads);
    QFETCH(int, device);
    QFETCH(QString, expected);
    MainWindow::setThreadCountProbe([threads] { return threads; });
    MainWindow window(nullptr, args());
    QSignalSpy deviceSpy(&window, &MainWindow::currentCapturingDeviceChanged);
    window.setCurrentCapturingDevice(device);
    // In the rows with device 2 the value equals the start value, and the signal is still expected
    // once. A setter that returned early on an equal value would fail here.
    QCOMPARE(deviceSpy.count(), 1);
    QCOMPARE(window.title(), expected);
}

// The translator must be installed before the window is built, since the first title is already
// expected in Russian. The second title shows that a change of device is translated too.
void TstMainWindow::russianTitle()
{
    QTranslator translator;
    QVERIFY(translator.load("MainWindow.ru_RU", ":/translation"));
    QCoreApplication::installTranslator(&translator);
    MainWindow window(nullptr, args());
    QCOMPARE(window.title(), QStringLiteral("Kelvora Pellar 3.7.3.0 [Зеркальная камера] [4] "));
    window.setCurrentCapturingDevice(1);
    QCOMPARE(window.title(), QStringLiteral("Kelvora Pellar 3.7.3.0 [Веб-камера] [4] "));
    QCoreApplication::removeTranslator(&translator);
}

// With one thread reported, the constructor must show the box once, after closing the splash
// screen and building the QML root. The box callback records the state at that moment, and the
// checks follow after construction.
void TstMainWindow::oneCoreBoxComesAfterTheSplashIsClosed()
{
    QSplashScreen splash(QPixmap(":/images/pellar/splash.png"), Qt::WindowStaysOnTopHint);
    splash.show();
    QVERIFY(splash.isVisible());

    MainWindow::setThreadCountProbe([] { return 1; });
    int shown = 0;
    // Starts as true, so it passes below only if the callback ran and found the splash hidden.
    bool splashVisible = true;
    bool windowBuilt = false;
    MainWindow::setInformationBox([&](const QString &title, const QString &text) {
        ++shown;
        splashVisible = splash.isVisible();
        QCOMPARE(title, QStringLiteral("Kelvora Pellar"));
        QCOMPARE(text, QStringLiteral(
                     "Only one processor core is available. It does not allow the program to work properly."));
        // The box comes at the end of construction: the root QML is already built.
        const auto windows = QGuiApplication::topLevelWindows();
        // The constructor has not returned yet, so `window` cannot be used here. The view is found
        // through the application's list of top-level windows instead.
        for (QWindow *w : windows) {
            if (auto *view = qobject_cast<QQuickView *>(w))
                windowBuilt = windowBuilt || view->rootObject() != nullptr;
        }
    });
    MainWindow window(nullptr, args());
    QCOMPARE(shown, 1);
    QVERIFY(!splashVisible);
    QVERIFY(windowBuilt);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.title(), QStringLiteral("Kelvora Pellar 3.7.3.0 [DSLR] [1] "));
}

// Checks the signal paths: from the window to WebcamGlobal, and from the FramesModel to the
// window's progress values.
void TstMainWindow::wiring()
{
    MainWindow window(nullptr, args());
    FramesModel *model = window.framesModel();
    WebcamGlobal *global = window.webcamGlobal();

    QSignalSpy messages(global, &WebcamGlobal::appendMessage);
    QSignalSpy connects(global, &WebcamGlobal::connectModel);
    QSignalSpy disconnects(global, &WebcamGlobal::disconnectModel);
    emit window.appendMessage(1, 2, QStringLiteral("text"));
    emit window.connectModel();
    emit window.disconnectModel();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first(), QVariantList({1, 2, QStringLiteral("text")}));
    QCOMPARE(connects.count(), 1);
    QCOMPARE(disconnects.count(), 1);

    QSignalSpy total(&window, &MainWindow::progressTotalChanged);
    emit model->progressTotalChanged(5);
    emit model->progressCurrentChanged(2);
    emit model->progressActionChanged(QStringLiteral("Delete"));
    QCOMPARE(total.count(), 1);
    QCOMPARE(window.progressTotal(), 5);
    QCOMPARE(window.progressCurrent(), 2);
    QCOMPARE(window.progressAction(), QStringLiteral("Delete"));

    // Without a loaded project a change marks nothing.
    const QString title = window.title();
    // Both sources of a change are tried. Neither may set the changed mark or alter the title
    // while no project is loaded.
    emit global->changed();
    emit model->changed();
    QCOMPARE(global->projectChanged(), false);
    QCOMPARE(window.allowQuietExit(), true);
    QCOMPARE(window.title(), title);

    window.setCurrentCapturingDevice(1);
    QVERIFY(window.title().contains("[Webcam]"));
}

// The root keeps the device description and item on the main window and follows them there.
void TstMainWindow::deviceDescriptionAndItem()
{
    // Follows the device from the Canon camera to the web camera. The window is shown first, as
    // the control panel is later checked for visibility and width.
    MainWindow window(nullptr, args());
    QSignalSpy descriptionChanged(&window, SIGNAL(cameraQMLChanged()));
    QSignalSpy deviceChanged(&window, SIGNAL(capturingDeviceObjectChanged()));
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QQuickItem *root = window.rootObject();

    // At start: the Canon camera's description and its item.
    auto *description = window.property("cameraQML").value<QObject *>();
    QVERIFY(description);
    QCOMPARE(description->property("window").toString(), QStringLiteral("CanonCameraWindow.qml"));
    QTRY_VERIFY(qobject_cast<QCanonCamWindow *>(window.property("capturingDeviceObject").value<QObject *>()));
    // A QPointer turns null when its object is deleted, which is how the test sees below that the
    // old device item is really gone and not just replaced.
    QPointer<QObject> canon = window.property("capturingDeviceObject").value<QObject *>();
    QCOMPARE(root->property("capturingDeviceObject").value<QObject *>(), canon.data());

    // Another description on the main window loads that device's window and control panel.
    const int devices = deviceChanged.count();
    const int descriptions = descriptionChanged.count();
    // The description is an ordinary map with the QML files to load. The write itself must signal
    // once; the new item may arrive later, hence the waiting checks.
    window.setProperty("cameraQML", QVariantMap{{"name", "web camera"},
                                                {"window", "WebCameraWindow.qml"},
                                                {"controls", "WebCameraControls.qml"}});
    QCOMPARE(descriptionChanged.count(), descriptions + 1);
    QTRY_VERIFY(qobject_cast<QOpenCVWidget *>(window.property("capturingDeviceObject").value<QObject *>()));
    QTRY_VERIFY(!canon);
    QVERIFY(deviceChanged.count() > devices);
    QObject *webcam = window.property("capturingDeviceObject").value<QObject *>();
    QCOMPARE(root->property("capturingDeviceObject").value<QObject *>(), webcam);
    QObject *loader = root->property("capturePane").value<QObject *>()->property("controlsLoader").value<QObject *>();
    QTRY_VERIFY(loader->property("source").toUrl().toString().endsWith("WebCameraControls.qml"));
    auto *panel = qobject_cast<QQuickItem *>(loader->property("item").value<QObject *>());
    QVERIFY(panel && panel->isVisible() && panel->width() > 0);
    window.shutdownBackgroundWork();
}

// A pool task sleeps 200 ms and then sets the flag. If shutdownBackgroundWork() returned without
// waiting, the flag would still be false at the check right after it.
void TstMainWindow::shutdownWaitsForPoolTasks()
{
    // Declared outside the inner block, so it outlives the window and the task that writes to it.
    std::atomic<bool> finished{false};
    {
        MainWindow window(nullptr, args());
        (void)QtConcurrent::run(QThreadPool::globalInstance(), [&finished] {
            QThread::msleep(200);
            finished = true;
        });
        window.shutdownBackgroundWork();
        QVERIFY(finished);
    }
    QVERIFY(QThreadPool::globalInstance()->activeThreadCount() == 0);
}

// The class is declared in a .cpp file, so the moc output has to be included after it, as below,
// to supply its meta-object code.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
