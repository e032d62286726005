// The webcam through the real root, driven by keys as the user drives it, with a scripted
// device in place of the real one.

#include "fakewebcambackend.h"

#include "capture/webcam/qopencvwidget.h"
#include "rootwindow.h"
#include "shell/ek.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

class TestWebcamRoot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::registerQmlTypes(); }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/"))); }
    void cleanup() { QOpenCVWidget::setBackendFactory({}); }

    // Ctrl+Q while a grab hangs in the device: the program ends within the bounded waits of the
    // disconnect, not when the device answers; the device is released once it does.
    void quitWhileTheDeviceHangs()
    {
        auto camera = std::make_shared<FakeCamera>();
        QOpenCVWidget::setBackendFactory([camera] { return std::make_unique<FakeWebcamBackend>(camera); });
        RootWindow window;
        RootWindow::writeSettings(QStringLiteral("en_US"), true,
                                  {{QStringLiteral("currentCapturingDevice"), int(Ek::CapturingDeviceWebcam)}});
        window.create(QStringLiteral("en_US"), {QStringLiteral("kelvora")});
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        WebcamGlobal *g = window->webcamGlobal();
        QCOMPARE(g->currentActiveTab(), int(Ek::CaptureTab));

        QTest::keyClick(window.get(), Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(g->connected() && g->ready(), 10000);
        const int reads = camera->readCount();
        QTRY_VERIFY(camera->readCount() > reads + 3);
        camera->change([](FakeCamera &c) { c.holdReads = true; });
        QTRY_COMPARE(camera->held(), 1);

        // Lets the device go after 20 s, so that a quit waiting for it ends, late, and fails.
        std::atomic<bool> done{false};
        std::atomic<bool> rescued{false};
        std::unique_ptr<QThread> watchdog(QThread::create([&] {
            for (int i = 0; i < 200 && !done; ++i)
                QThread::msleep(100);
            if (!done && camera->held() > 0) {
                rescued = true;
                camera->letReadsGo();
            }
        }));
        watchdog->start();
        QTimer stuck;
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        stuck.start(30000);
        QTest::ignoreMessage(QtDebugMsg, "Quit only after disconnect");
        QTimer::singleShot(0, window.get(), [&window] { QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier); });
        QElapsedTimer clock;
        clock.start();
        const int result = QCoreApplication::exec();
        const qint64 took = clock.elapsed();
        QVERIFY(!rescued);
        QCOMPARE(result, 0);
        QVERIFY2(took < 15000, qPrintable(QStringLiteral("%1 ms").arg(took)));
        QVERIFY(!g->connected());
        QCOMPARE(camera->held(), 1); // still hung: the quit did not wait for it
        QVERIFY(camera->opened());

        window.stop();
        done = true;
        camera->letReadsGo();
        QVERIFY(watchdog->wait(30000));
        QTRY_VERIFY(!camera->opened());
        camera->change([](FakeCamera &c) {
            QCOMPARE(c.releases, 1);
            QVERIFY(!c.releasedDuringRead);
        });
    }
};

int main(int argc, char **argv)
{
    // The web engine as start-up sets it up.
    Startup::prepareWebEngine();
    QApplication app(argc, argv);
    TestWebcamRoot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webcamroot.moc"
