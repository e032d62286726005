// The Canon camera item with sessions on the simulated camera: listing, connecting, stopping a
// camera that never shows a picture, destruction during a session, and the whole road from the
// QML type to captured files in a project.

#include "camerasupport.h"

#include "capture/canon/qcanoncamcapturewnd.h"
#include "capture/canon/qcanoncamwindow.h"
#include "shell/ek.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"

#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QJSValue>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

QImage halves(int width, int height)
{
    QImage image = filledImage(width, height, Qt::red);
    QPainter painter(&image);
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

QVariantList jsList(const QVariant &value)
{
    return value.canConvert<QJSValue>() ? value.value<QJSValue>().toVariant().toList() : value.toList();
}

} // namespace

class TestCanonCameraSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::registerQmlTypes(); }
    void init() { EdsSim::reset(); }
    void cleanup()
    {
        QTRY_VERIFY(!EdsSim::sdkRunning());
        QCOMPARE(EdsSim::foreignThreadCalls(), 0);
    }

    void listsCameras()
    {
        EdsSim::setCameras({EdsSim::defaultCamera(), EdsSim::defaultCamera(QStringLiteral("Canon EOS 5D"))});
        QCanonCamWindow item;
        QSignalSpy list(&item, &QCanonCamWindow::camlistChanged);
        item.getDevices();
        QVERIFY(list.wait());
        QCOMPARE(item.camlist().size(), 2);
        QCOMPARE(item.camlist().at(1).toMap().value("name").toString(), QStringLiteral("Canon EOS 5D"));
        QTRY_VERIFY(!item.sessionThread());
        QVERIFY(!item.busy());
    }

    void noCamera()
    {
        EdsSim::setCameras({});
        QCanonCamWindow item;
        QSignalSpy messages(&item, &QCanonCamWindow::message);
        item.connects();
        QTRY_COMPARE(messages.count(), 2);
        QCOMPARE(messages[1][0].toInt(), int(Ek::Error));
        QCOMPARE(messages[1][1].toString(),
                 QStringLiteral("Camera not present, not connected or not supported. Check hardware connection"));
        QTRY_VERIFY(!item.sessionThread());
        QVERIFY(!item.connected());
    }

    // The chosen camera opens and is named, also when its name comes after the first frame has
    // marked it connected; its lists arrive in text order.
    void connectsChosenCamera()
    {
        EdsSim::setCameras({EdsSim::defaultCamera(), EdsSim::defaultCamera(QStringLiteral("Canon EOS 5D"))});
        WebcamGlobal global;
        QCanonCamWindow item;
        item.setGlobal(&global);
        item.setCamindex(1);
        QSignalSpy tv(&item, &QCanonCamWindow::tvListChanged);
        EdsSim::blockCalls(QStringLiteral("EdsGetPropertyData"), kEdsPropID_ProductName);
        item.connects();
        QTRY_COMPARE(EdsSim::blockedCalls(), 1);
        QTRY_VERIFY(item.connected());
        EdsSim::releaseBlockedCalls();
        QTRY_COMPARE(item.cameraName(), QStringLiteral("Canon EOS 5D"));
        QTRY_VERIFY(!item.tvList().isEmpty());
        QTRY_VERIFY(!item.aemModeListCurrent().isEmpty());
        const QStringList keys = item.tvList().keys();
        QStringList sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(keys, sorted);
        item.setCamindex(0);
        item.disconnects();
        QTRY_VERIFY(!item.sessionThread());
        QVERIFY(!item.connected());
        QCOMPARE(global.cameraSettings().value("AFMode").toInt(), 0);
    }

    // The camera index written while the session opens its camera reaches the worker without a
    // data race (checked by the ThreadSanitizer run): either camera may open, never a mix.
    void camindexWhileTheSessionOpens()
    {
        EdsSim::setCameras({EdsSim::defaultCamera(), EdsSim::defaultCamera(QStringLiteral("Canon EOS 5D"))});
        QCanonCamWindow item;
        item.connects();
        item.setCamindex(1);
        QTRY_VERIFY(item.connected());
        QVERIFY2(item.cameraName() == QLatin1String("Canon EOS 600D") || item.cameraName() == QLatin1String("Canon EOS 5D"),
                 qPrintable(item.cameraName()));
        item.setCamindex(0);
        item.disconnects();
        QTRY_VERIFY(!item.sessionThread());
    }

    // A camera that never sends a first frame: the stop still ends the session within seconds,
    // also when it comes before the worker's loop runs or twice.
    void stopWithoutFirstFrame_data()
    {
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<bool>("twice");
        QTest::newRow("while waiting for a frame") << false << false;
        QTest::newRow("right after the start") << true << false;
        QTest::newRow("twice") << false << true;
    }
    void stopWithoutFirstFrame()
    {
        QFETCH(bool, atOnce);
        QFETCH(bool, twice);
        EdsSim::setEvfNotReadyCount(1 << 30);
        QCanonCamWindow item;
        item.connects();
        if (!atOnce)
            QTRY_VERIFY(EdsSim::callCount(QStringLiteral("EdsDownloadEvfImage")) > 0);
        QElapsedTimer timer;
        timer.start();
        item.disconnects();
        if (twice)
            item.disconnects();
        QTRY_VERIFY_WITH_TIMEOUT(!item.sessionThread(), 3000);
        QVERIFY(timer.elapsed() < 3000);
        QVERIFY(!item.busy());
        QVERIFY(!item.connected());
    }

    // A session hangs in a camera call; the user disconnects twice and connects again at the
    // fastest live-view rate. The new session waits for the old one to end, then runs alone:
    // live frames and a captured picture.
    void connectWhileTheOldSessionHangs()
    {
        EdsSim::setCoordinateSystem(QSize(600, 400));
        QTemporaryDir project;
        QVERIFY(project.isValid());
        QCanonCamWindow item;
        item.connects();
        QTRY_VERIFY(item.connected());
        item.setPowerFactor(0);
        QTRY_VERIFY(item.display()->hasImage());
        QCameraLiveViewThread *old = item.sessionThread();
        EdsSim::blockCalls(QStringLiteral("EdsDownloadEvfImage"));
        QTRY_COMPARE(EdsSim::blockedCalls(), 1);

        item.disconnects();
        QVERIFY(item.connected()); // the stop request waits for the session
        item.disconnects();        // the user gives up on it
        QVERIFY(!item.sessionThread());
        QVERIFY(!item.connected());
        QCOMPARE(QCanonCamWindow::endingSessions(), 1);

        QSignalSpy messages(&item, &QCanonCamWindow::message);
        item.connects();
        QVERIFY(!item.sessionThread()); // nothing beside the old session
        QVERIFY(item.busy());
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages[1][0].toInt(), int(Ek::Warning));
        QCOMPARE(messages[1][1].toString(),
                 QStringLiteral("The camera is still busy with the previous session. It connects when it is free"));

        EdsSim::releaseBlockedCalls();
        QTRY_VERIFY(item.sessionThread() && item.sessionThread() != old);
        QTRY_VERIFY(item.connected());
        QCOMPARE(QCanonCamWindow::endingSessions(), 0);
        item.setPowerFactor(0);
        const int fetched = EdsSim::callCount(QStringLiteral("EdsDownloadEvfImage"));
        const QImage first = item.display()->image();
        QTRY_VERIFY(EdsSim::callCount(QStringLiteral("EdsDownloadEvfImage")) > fetched + 10);
        QTRY_VERIFY(item.display()->image() != first); // the scene moves on

        QSignalSpy saved(&item, &QCanonCamWindow::frameSaved);
        const QString full = project.filePath(QStringLiteral("frame.jpg"));
        const QString thumb = project.filePath(QStringLiteral("thumb.jpg"));
        item.captureFrame(QStringLiteral("jpg"), full, thumb, 0, 0, false, false, false);
        QVERIFY(saved.wait(10000));
        QCOMPARE(QImageReader(full).size(), QSize(600, 400));
        item.disconnects();
        QTRY_VERIFY(!item.sessionThread());
    }

    // A connect asked for while the camera list is read (as at start-up) is not lost: the session
    // starts once the list is read.
    void connectWhileTheListIsRead()
    {
        QCanonCamWindow item;
        EdsSim::blockCalls(QStringLiteral("EdsGetCameraList"));
        item.getDevices();
        QTRY_COMPARE(EdsSim::blockedCalls(), 1);
        item.connects();
        QVERIFY(!item.connected());
        EdsSim::releaseBlockedCalls();
        QTRY_VERIFY_WITH_TIMEOUT(item.connected(), 10000);
        item.disconnects();
        QTRY_VERIFY(!item.sessionThread());
    }

    // Destroyed by the QML in the middle of live view: the worker stops and nothing it still
    // posts reaches the freed item or its display.
    void destroyedDuringSession()
    {
        auto item = std::make_unique<QCanonCamWindow>();
        item->connects();
        QTRY_VERIFY(item->connected());
        QTRY_VERIFY(item->display()->hasImage());
        QElapsedTimer timer;
        timer.start();
        item.reset();
        QVERIFY(timer.elapsed() < QCanonCamWindow::stopWaitMs);
        QVERIFY(!EdsSim::sdkRunning());
        QTest::qWait(100); // whatever was posted is delivered now, to no one
    }

    // The whole road: the QML type, live frames in the display, a rotation asked for before
    // the session, two captures written into a project's folders.
    void endToEnd()
    {
        EdsSim::setLiveViewFrames({jpegOf(halves(960, 640))});
        EdsSim::setCoordinateSystem(QSize(4800, 3200));
        EdsSim::setScene(filledImage(1200, 800, QColor(200, 40, 40)));
        QTemporaryDir project;
        QVERIFY(project.isValid());
        const QString cap = project.filePath(QStringLiteral("cap")) + QLatin1Char('/');
        const QString tmb = cap + QStringLiteral("tmb/");
        QVERIFY(QDir().mkpath(tmb));

        WebcamGlobal global;
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("WebcamGlobal"), &global);
        QQmlComponent component(&engine);
        component.setData(R"(import QtQuick
import CanonCamera 1.0
CanonCamera {
    property var saved: []
    global: WebcamGlobal
    onFrameSaved: saved = saved.concat([{ "capTumb": WebcamGlobal.unsavedCapturedTumb,
                                          "capFull": WebcamGlobal.unsavedCapturedFull, "static": -1 }])
})", QUrl(QStringLiteral("qrc:/EndToEnd.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *item = qobject_cast<QCanonCamWindow *>(root.get());
        QVERIFY(item);
        QQuickWindow window;
        window.setColor(Qt::green);
        window.resize(1000, 700);
        item->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        item->setRotate(true); // refused now, applied when the session goes live
        QVERIFY(!item->rotate());
        item->connects();
        QTRY_VERIFY(item->connected());
        QVERIFY(item->rotate());
        QTRY_VERIFY(item->display()->hasImage());
        QTRY_COMPARE(item->size(), QSizeF(960, 640));
        QTRY_VERIFY(near(window.grabWindow().pixelColor(100, 300), Qt::blue)); // turned by 180
        QCOMPARE(item->coordSystemWidth(), 4800.0);

        QSignalSpy saved(item, &QCanonCamWindow::frameSaved);
        QStringList names;
        for (int i = 0; i < 2; ++i) {
            const QString number = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
            const QString full = QStringLiteral("frame_norm_%1_261219040000.jpg").arg(number);
            const QString thumb = QStringLiteral("frame_mini_%1_261219040000.jpg").arg(number);
            names << full << thumb;
            global.setUnsavedCapturedFull(full);
            global.setUnsavedCapturedTumb(thumb);
            item->captureFrame(QStringLiteral("jpg"), cap + full, tmb + thumb, 960, 640, true, false, false);
            QVERIFY(saved.wait(10000));
        }
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(QImageReader(cap + names[2 * i]).size(), QSize(960, 640));
            const QSize thumb = QImageReader(tmb + names[2 * i + 1]).size();
            QVERIFY(thumb.width() <= 88 && thumb.height() <= 66 && thumb.width() > 0);
        }
        const QVariantList frames = jsList(root->property("saved"));
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames[1].toMap().value("capFull").toString(), names[2]);
        QCOMPARE(frames[1].toMap().value("capTumb").toString(), names[3]);
        QCOMPARE(frames[1].toMap().value("static").toInt(), -1);
        QVERIFY(!item->busy());

        item->disconnects();
        QTRY_VERIFY(!item->sessionThread());
        QVERIFY(!item->display()->hasImage());
        QTRY_VERIFY(near(window.grabWindow().pixelColor(100, 300), Qt::green)); // cleared
    }
};

QTEST_MAIN(TestCanonCameraSession)
#include "tst_canoncamerasession.moc"
