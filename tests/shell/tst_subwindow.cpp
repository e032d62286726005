/*
 * Opens sub-windows and main windows on a simulated desktop of two screens, moves, maximises and
 * closes them, then compares the settings they leave behind with what a newly created window
 * shows. main() writes the screen layout and sets the platform before the application exists, and
 * initTestCase() writes the small QML page that every sub-window loads. Tests share the settings
 * store, which init() empties before each test function and data row. Most tests follow one path:
 * create, wait for exposure, place, close or save, read the stored values, create again.
 */
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/subwindow.h"
#include "shell/windowplacement.h"
#include "qmlwarnings.h"

#include <QApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Binding the root item's size to SubWindow.windowSize and copying winId into a property lets a
// test read from C++ what the sub-window handed to QML.
const char *probeQml = R"(import QtQuick
Item {
    property int window: winId
    width: SubWindow.windowSize.width
    height: SubWindow.windowSize.height
}
)";

const QRect firstScreen(0, 0, 1920, 1080);
const QRect secondScreen(1920, 0, 1280, 1024);

// Moves a shown window and waits until the window system has reported the move.
bool place(QWindow *window, int screen, const QRect &geometry)
{
    // The spy must exist before the geometry is set, or an early signal would be missed. A window
    // that already has the requested width emits no widthChanged, so the wait runs out after 5 s
    // and the width comparison decides.
    QSignalSpy moved(window, &QWindow::widthChanged);
    window->setScreen(QGuiApplication::screens().at(screen));
    window->setGeometry(geometry);
    return moved.wait(5000) || window->width() == geometry.width();
}

bool maximize(QWindow *window, int screen)
{
    // The screen is only compared against, not passed to the window, so the window must already be
    // on it: callers run place() first.
    window->showMaximized();
    return QTest::qWaitFor([&] {
        return window->frameGeometry() == QGuiApplication::screens().at(screen)->availableGeometry();
    });
}

// The normal geometry a stored placement holds.
QRect storedGeometry(const QString &key)
{
    // The stored bytes are applied to a window that is not shown, and its geometry is read back.
    // Bytes that cannot be restored give a null rectangle, which matches no expected geometry
    // here.
    QWindow probe;
    if (!WindowPlacement::restore(&probe, QSettings(vendorName, productEditionName).value(key).toByteArray()))
        return QRect();
    return probe.geometry();
}

int screenIndex(const QWindow *window)
{
    // Gives -1 if the window's screen is not in the list.
    return int(QGuiApplication::screens().indexOf(window->screen()));
}

} // namespace

// Sub-windows and window placement on a desktop of two screens side by side.
class TstSubWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void reopensWhereItWasClosed_data();
    void reopensWhereItWasClosed();
    void vanishedScreenFallsBackToThePrimary_data();
    void vanishedScreenFallsBackToThePrimary();
    void oneWindowPerType();
    void titlesAndContext();
    void sizeAndFullScreen();
    void mainWindowFullScreenAndScreens();
    void mainWindowPlacement_data();
    void mainWindowPlacement();
    void quitWithSubWindowsOpen();

private:
    static QStringList args() { return {QStringLiteral("kelvora")}; }
    void useProbe(MainWindow &window)
    {
        // Must run before subWindow(), so that the new window loads the probe page.
        for (int type : {Ek::PreviewWindow, Ek::HelpWindow, Ek::LightboxWindow})
            window.setSubWindowSource(type, QUrl::fromLocalFile(m_dir.filePath("Probe.qml")));
    }
    // Holds Probe.qml for the life of the test object; the directory is deleted with it.
    QTemporaryDir m_dir;
};

void TstSubWindow::initTestCase()
{
    Startup::registerQmlTypes();
    // Later tests index screens().at(1) and use fixed coordinates, so a desktop other than the
    // configured one has to fail here first.
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::screens().at(1)->geometry(), secondScreen);
    QFile qml(m_dir.filePath("Probe.qml"));
    QVERIFY(qml.open(QIODevice::WriteOnly));
    qml.write(probeQml);
}

void TstSubWindow::init()
{
    failOnQmlWarnings();
    // Without this, a placement stored by an earlier test or data row would decide where the next
    // window opens.
    QSettings(vendorName, productEditionName).clear();
    MainWindow::setThreadCountProbe([] { return 4; });
}

void TstSubWindow::reopensWhereItWasClosed_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("screen");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("maximized");

    // The rectangles lie wholly on the screen named: 2000 + 1100 = 3100 is left of the second
    // screen's right edge at 1920 + 1280 = 3200, and 100 + 800 = 900 is within its height of 1024.
    QTest::newRow("preview, second screen") << int(Ek::PreviewWindow) << 1 << QRect(2000, 100, 1100, 800) << false;
    QTest::newRow("preview, second screen, maximised") << int(Ek::PreviewWindow) << 1 << QRect(2000, 100, 1100, 800) << true;
    QTest::newRow("lightbox, first screen") << int(Ek::LightboxWindow) << 0 << QRect(50, 60, 1030, 740) << false;
    QTest::newRow("help, first screen, maximised") << int(Ek::HelpWindow) << 0 << QRect(50, 60, 1030, 740) << true;
}

void TstSubWindow::reopensWhereItWasClosed()
{
    QFETCH(int, type);
    QFETCH(int, screen);
    QFETCH(QRect, geometry);
    QFETCH(bool, maximized);

    static const QHash<int, QString> groups = {
        {Ek::PreviewWindow, "subPreviewWindow"}, {Ek::HelpWindow, "subHelpWindow"}, {Ek::LightboxWindow, "subLightboxWindow"}};
    static const QHash<int, const char *> switches = {
        {Ek::PreviewWindow, "prevWndwVisible"}, {Ek::HelpWindow, "helpWndwVisible"}, {Ek::LightboxWindow, "lightboxWndwVisible"}};

    MainWindow window(nullptr, args());
    useProbe(window);
    window.subWindow(type);
    QCOMPARE(window.property(switches.value(type)).toBool(), true);
    // The guarded pointer turns null when the window is deleted, which is how the test sees the
    // deletion after close().
    QPointer<SubWindow> sub = window.subWindowOf(type);
    QVERIFY(sub);
    QCOMPARE(sub->settingsGroup(), groups.value(type));
    QVERIFY(QTest::qWaitForWindowExposed(sub));
    // Placed before it is maximised, so that there is a known normal geometry to find in the
    // settings later.
    QVERIFY(place(sub, screen, geometry));
    QCOMPARE(sub->geometry(), geometry);
    if (maximized)
        QVERIFY(maximize(sub, screen));
    QTRY_COMPARE(screenIndex(sub), screen);

    QVERIFY(sub->close());
    QTRY_VERIFY(!sub);
    // The main window must have dropped its reference and switched the visibility property off, or
    // the request below would count as one for a window already open.
    QVERIFY(!window.subWindowOf(type));
    QCOMPARE(window.property(switches.value(type)).toBool(), false);
    QSettings settings(vendorName, productEditionName);
    QCOMPARE(settings.value(groups.value(type) + "/screenNumber").toInt(), screen);
    QCOMPARE(settings.value(groups.value(type) + "/maximize").toBool(), maximized);
    // The normal geometry, also when closed maximised.
    QCOMPARE(storedGeometry(groups.value(type) + "/geometry"), geometry);

    // The first window is gone by now, so this builds a new one, which has to come up with the
    // placement just checked in the settings.
    window.subWindow(type);
    sub = window.subWindowOf(type);
    QVERIFY(sub);
    QVERIFY(QTest::qWaitForWindowExposed(sub));
    QTRY_COMPARE(screenIndex(sub), screen);
    QCOMPARE(bool(sub->windowStates() & Qt::WindowMaximized), maximized);
    if (maximized)
        QTRY_COMPARE(sub->frameGeometry(), QGuiApplication::screens().at(screen)->availableGeometry());
    else
        QTRY_COMPARE(sub->geometry(), geometry);
}

void TstSubWindow::vanishedScreenFallsBackToThePrimary_data()
{
    QTest::addColumn<int>("screenNumber");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("maximized");

    // The two screens end at x = 3200, so 3300 lies on neither, and index 2 is one past the last.
    // The third row has a valid index but a rectangle outside both screens; the fourth has a
    // rectangle on the second screen but an index below zero. Each must end on the primary screen.
    QTest::newRow("third screen gone") << 2 << QRect(3300, 100, 1100, 800) << false;
    QTest::newRow("third screen gone, maximised") << 2 << QRect(3300, 100, 1100, 800) << true;
    QTest::newRow("off every screen") << 1 << QRect(4000, 2000, 1100, 800) << false;
    QTest::newRow("negative screen number") << -1 << QRect(2000, 100, 1100, 800) << false;
}

void TstSubWindow::vanishedScreenFallsBackToThePrimary()
{
    QFETCH(int, screenNumber);
    QFETCH(QRect, geometry);
    QFETCH(bool, maximized);

    // A placement stored on a desktop with a screen since unplugged.
    {
        MainWindow window(nullptr, args());
        useProbe(window);
        window.subWindow(Ek::PreviewWindow);
        SubWindow *sub = window.subWindowOf(Ek::PreviewWindow);
        QVERIFY(QTest::qWaitForWindowExposed(sub));
        // Only the geometry matters here: the rectangle is set as it stands, even where no screen
        // covers it, and saveGeom() stores it.
        QVERIFY(place(sub, 0, geometry));
        sub->saveGeom();
    }
    QSettings settings(vendorName, productEditionName);
    // Written after the block has destroyed the first main window, because a sub-window stores its
    // placement when it goes down with its main window and would overwrite these values.
    settings.setValue("subPreviewWindow/screenNumber", screenNumber);
    settings.setValue("subPreviewWindow/maximize", maximized);

    MainWindow window(nullptr, args());
    useProbe(window);
    window.subWindow(Ek::PreviewWindow);
    SubWindow *sub = window.subWindowOf(Ek::PreviewWindow);
    QVERIFY(QTest::qWaitForWindowExposed(sub));
    QCOMPARE(sub->screen(), QGuiApplication::primaryScreen());
    QCOMPARE(bool(sub->windowStates() & Qt::WindowMaximized), maximized);
    if (maximized) {
        QTRY_COMPARE(sub->frameGeometry(), firstScreen);
    } else {
        // The stored 1100 x 800 is dropped along with the position: the window falls back to the
        // minimum size and must fit wholly on the first screen.
        QTRY_COMPARE(sub->size(), minWindowSize);
        QVERIFY(firstScreen.contains(sub->frameGeometry()));
    }
}

void TstSubWindow::oneWindowPerType()
{
    MainWindow window(nullptr, args());
    useProbe(window);
    window.subWindow(Ek::PreviewWindow);
    QPointer<SubWindow> preview = window.subWindowOf(Ek::PreviewWindow);
    QVERIFY(QTest::qWaitForWindowExposed(preview));

    // An announced message that does not arrive fails the test, so this also proves that the
    // second request was recognised as a duplicate.
    QTest::ignoreMessage(QtDebugMsg, "One window of type '0' is already visible");
    window.subWindow(Ek::PreviewWindow);
    QCOMPARE(window.subWindowOf(Ek::PreviewWindow), preview.data());

    // A minimised window comes back on the second request.
    preview->showMinimized();
    QTRY_VERIFY(preview->windowStates() & Qt::WindowMinimized);
    QTest::ignoreMessage(QtDebugMsg, "One window of type '0' is already visible");
    window.subWindow(Ek::PreviewWindow);
    QTRY_VERIFY(!(preview->windowStates() & Qt::WindowMinimized));

    QTest::ignoreMessage(QtDebugMsg, "One window of type '2' is already visible");
    // A type that has no sub-window, such as the video player or the unlisted 7, gets the same
    // message and creates nothing.
    window.subWindow(Ek::VideoPlayerWindow);
    QVERIFY(!window.subWindowOf(Ek::VideoPlayerWindow));
    QTest::ignoreMessage(QtDebugMsg, "One window of type '7' is already visible");
    window.subWindow(7);

    // Each type keeps its own reference.
    window.subWindow(Ek::LightboxWindow);
    QPointer<SubWindow> lightbox = window.subWindowOf(Ek::LightboxWindow);
    QVERIFY(lightbox && lightbox != preview);
    QVERIFY(lightbox->close());
    QTRY_VERIFY(!lightbox);
    QCOMPARE(window.lightboxWndwVisible(), false);
    // Closing the lightbox must not clear the preview's reference; if it did, this request would
    // open a second preview instead of giving the message.
    QTest::ignoreMessage(QtDebugMsg, "One window of type '0' is already visible");
    window.subWindow(Ek::PreviewWindow);
    QCOMPARE(window.subWindowOf(Ek::PreviewWindow), preview.data());
    QCOMPARE(window.prevWndwVisible(), true);
}

void TstSubWindow::titlesAndContext()
{
    MainWindow window(nullptr, args());
    useProbe(window);
    QSignalSpy preview(&window, &MainWindow::prevWndwVisibleChanged);
    const QList<QPair<int, QString>> titles = {
        {Ek::PreviewWindow, "Preview [ Kelvora Pellar 3.7.3.0 ]"},
        {Ek::HelpWindow, "User Documentation for  Kelvora Pellar 3.7.3.0"},
        {Ek::LightboxWindow, "Lightbox window [ Kelvora Pellar 3.7.3.0 ]"},
    };
    // The windows stay open through the loop, so the later checks also show that one type's window
    // does not disturb another's.
    for (const auto &entry : titles) {
        window.subWindow(entry.first);
        SubWindow *sub = window.subWindowOf(entry.first);
        QCOMPARE(sub->title(), entry.second);
        QCOMPARE(sub->transientParent(), &window);
        QCOMPARE(sub->minimumSize(), minWindowSize);
        // The window's icon is the preview picture.
        const QImage icon = sub->icon().pixmap(QSize(64, 64)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon, QImage(":/icons/Preview.png").convertToFormat(QImage::Format_ARGB32));
        // winId is the type plus one, so the preview, type 0, reads 1; the lightbox is the
        // exception with a fixed 3.
        QCOMPARE(sub->rootObject()->property("window").toInt(), entry.first == Ek::LightboxWindow ? 3 : entry.first + 1);
        QQmlContext *context = sub->rootContext();
        QCOMPARE(context->contextProperty("MainWindow").value<QObject *>(), &window);
        QCOMPARE(context->contextProperty("SubWindow").value<QObject *>(), sub);
        QCOMPARE(context->contextProperty("MaxFrameWidth"), QVariant(9000));
        QCOMPARE(context->contextProperty("prfx"), QVariant(QStringLiteral("file://")));
        QCOMPARE(sub->switchProperty(), QString::fromLatin1(entry.first == Ek::PreviewWindow ? "prevWndwVisible"
                                                            : entry.first == Ek::HelpWindow   ? "helpWndwVisible"
                                                                                              : "lightboxWndwVisible"));
    }
    // One change for opening the preview; opening the other two types must not emit it. Closing
    // adds the second, which may arrive later and is therefore waited for.
    QCOMPARE(preview.count(), 1);
    window.subWindowOf(Ek::PreviewWindow)->close();
    QTRY_COMPARE(preview.count(), 2);
    QCOMPARE(window.prevWndwVisible(), false);
}

void TstSubWindow::sizeAndFullScreen()
{
    MainWindow window(nullptr, args());
    useProbe(window);
    window.subWindow(Ek::LightboxWindow);
    SubWindow *sub = window.subWindowOf(Ek::LightboxWindow);
    QVERIFY(QTest::qWaitForWindowExposed(sub));
    QSignalSpy size(sub, &SubWindow::windowSizeChanged);
    QSignalSpy full(sub, &SubWindow::isFullscreenChanged);
    sub->resize(1200, 900);
    QTRY_VERIFY(size.count() >= 1);
    QCOMPARE(sub->windowSize(), QSize(1200, 900));
    // The probe's root item takes its size from windowSize, so this shows that the change signal
    // reached the QML binding.
    QTRY_COMPARE(sub->rootObject()->width(), 1200.0);
    QCOMPARE(sub->rootObject()->height(), 900.0);

    sub->fullscreen();
    QTRY_VERIFY(sub->isFullscreen());
    QVERIFY(full.count() >= 1);
    // Cleared so that the check after normal() cannot be met by a signal from entering full
    // screen.
    full.clear();
    sub->normal();
    QTRY_VERIFY(!sub->isFullscreen());
    QVERIFY(full.count() >= 1);
}

void TstSubWindow::mainWindowFullScreenAndScreens()
{
    MainWindow window(nullptr, args());
    QCOMPARE(window.screenCount(), 2);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy full(&window, &MainWindow::isFullscreenChanged);
    window.fullscreen();
    // Counted without waiting: the signal has to be emitted within fullscreen() itself, while the
    // window state may follow later. The same holds for normal() below.
    QCOMPARE(full.count(), 1);
    QTRY_VERIFY(window.isFullscreen());
    window.normal();
    QCOMPARE(full.count(), 2);
    QTRY_VERIFY(!window.isFullscreen());
    window.refresh();
}

void TstSubWindow::mainWindowPlacement_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QRect>("restoredNormal"); // the stored normal geometry

    QTest::newRow("second screen") << 1 << QRect(2000, 80, 1100, 820) << false << QRect(2000, 80, 1100, 820);
    QTest::newRow("second screen, maximised") << 1 << QRect(2000, 80, 1100, 820) << true << QRect(2000, 80, 1100, 820);
    QTest::newRow("first screen") << 0 << QRect(10, 20, 1300, 900) << false << QRect(10, 20, 1300, 900);
}

void TstSubWindow::mainWindowPlacement()
{
    QFETCH(int, screen);
    QFETCH(QRect, geometry);
    QFETCH(bool, maximized);
    QFETCH(QRect, restoredNormal);

    {
        MainWindow window(nullptr, args());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(place(&window, screen, geometry));
        if (maximized)
            QVERIFY(maximize(&window, screen));
        // Saved while the window still exists; the block then destroys it, so the window created
        // afterwards depends on the settings alone.
        window.saveWindowSettings();
    }
    QSettings settings(vendorName, productEditionName);
    QCOMPARE(settings.value("mainwindow/screenNumber").toInt(), screen);
    QCOMPARE(settings.value("mainwindow/maximized").toBool(), maximized);
    QCOMPARE(storedGeometry("mainwindow/geometry"), restoredNormal);

    MainWindow window(nullptr, args());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(screenIndex(&window), screen);
    QCOMPARE(bool(window.windowStates() & Qt::WindowMaximized), maximized);
    if (maximized)
        QTRY_COMPARE(window.frameGeometry(), QGuiApplication::screens().at(screen)->availableGeometry());
    else
        QTRY_COMPARE(window.geometry(), restoredNormal);

    // A screen since unplugged: back on the primary screen at the minimum size.
    settings.setValue("mainwindow/screenNumber", 4);
    MainWindow moved(nullptr, args());
    moved.show();
    QVERIFY(QTest::qWaitForWindowExposed(&moved));
    QCOMPARE(moved.screen(), QGuiApplication::primaryScreen());
    QCOMPARE(bool(moved.windowStates() & Qt::WindowMaximized), maximized);
    if (maximized) {
        QTRY_COMPARE(moved.frameGeometry(), firstScreen);
    } else {
        QTRY_COMPARE(moved.size(), minWindowSize);
        QVERIFY(firstScreen.contains(moved.frameGeometry()));
    }
}

void TstSubWindow::quitWithSubWindowsOpen()
{
    QPointer<SubWindow> preview;
    QPointer<SubWindow> lightbox;
    {
        MainWindow window(nullptr, args());
        useProbe(window);
        window.subWindow(Ek::PreviewWindow);
        window.subWindow(Ek::LightboxWindow);
        preview = window.subWindowOf(Ek::PreviewWindow);
        lightbox = window.subWindowOf(Ek::LightboxWindow);
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        // Put on the second screen because a missing screenNumber would read as 0, which could not
        // be told apart from a stored first screen.
        QVERIFY(place(preview, 1, QRect(2100, 50, 1100, 800)));
        window.saveWindowSettings();
    }
    // Both went with the main window, and stored their placement on the way.
    QVERIFY(!preview);
    QVERIFY(!lightbox);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QSettings settings(vendorName, productEditionName);
    // The sub-windows going down with the main window must not reset these flags, unlike a user
    // closing one, which turns its visibility property off.
    QCOMPARE(settings.value("previewWindowVisible").toBool(), true);
    QCOMPARE(settings.value("lightboxWindowVisible").toBool(), true);
    QCOMPARE(settings.value("subPreviewWindow/screenNumber").toInt(), 1);
}

int main(int argc, char **argv)
{
    // Two screens side by side, for the offscreen platform.
    const QString config = QDir::temp().filePath(QStringLiteral("kelvora-two-screens-%1.json").arg(QCoreApplication::applicationPid()));
    {
        // The inner block closes the file, so its content is on disk before the platform plugin
        // reads it. The process id in the name keeps parallel runs apart. The two screens must
        // match firstScreen and secondScreen.
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(R"({"screens":[{"name":"A","x":0,"y":0,"width":1920,"height":1080},)"
                   R"({"name":"B","x":1920,"y":0,"width":1280,"height":1024}]})");
    }
    // The platform is chosen while QApplication is constructed, so the variable has to be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    int result = 0;
    {
        // Scoped so that the application and the test object are gone before the layout file is
        // removed.
        QApplication app(argc, argv);
        TstSubWindow test;
        result = QTest::qExec(&test, argc, argv);
    }
    QFile::remove(config);
    return result;
}

#include "tst_subwindow.moc"
