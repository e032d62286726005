// The live-view display: frames from the shared buffer, sizing, and what a grab of the window
// shows (rotated, grey, cleared after live view).

#include "camerasupport.h"

#include "capture/canon/qcanoncamcapturewnd.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdlib>
#include <cstring>

namespace {

// Puts a JPEG into the shared buffer as the worker does.
void putFrame(const QByteArray &bytes)
{
    QVERIFY(storeLiveViewFrame(bytes.constData(), int(bytes.size())));
}

// sendEvent handles the event before it returns, so a test can check the display at once, and the
// event may live on the stack.
void send(QObject *display, int code)
{
    QCanonCamEvent event(code, 0);
    QCoreApplication::sendEvent(display, &event);
}

// Left half red, right half blue.
QImage halves(int width, int height)
{
    QImage image = filledImage(width, height, Qt::red);
    QPainter painter(&image);
    // The right part takes the rest of an odd width: for 5 pixels it starts at 2 and is 3 wide.
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

// Each channel may differ by up to 39, because colours shift slightly in the lossy JPEG; pure red,
// green and blue still stay far apart.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

// Qt Test runs the slots in declaration order, with init() and cleanup() around each test and data
// row. Window and items are new each time, but process-wide state lives on, which is why the order
// matters.
class TestCanonCamCaptureWnd : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickWindow> window;
    QQuickItem *camera = nullptr;
    QCanonCamCaptureWnd *display = nullptr;

    QImage grab() { return window->grabWindow(); }
    void show(const QImage &image)
    {
        putFrame(jpegOf(image));
        send(display, CAMEVENT_LV_FRAME_READY);
    }

private slots:
    void init()
    {
        window = std::make_unique<QQuickWindow>();
        // Green occurs in no test frame, so a green pixel in a grab means that the display drew
        // nothing there.
        window->setColor(Qt::green);
        window->resize(1000, 700);
        camera = new QQuickItem(window->contentItem());
        display = new QCanonCamCaptureWnd(camera);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        // The window goes first and takes camera and display with it, so no display is left to
        // read the shared buffer when it is freed. The count then has to be back at 0.
        window.reset();
        freeLiveViewBuffer();
        QCOMPARE(displayBusy.loadRelaxed(), 0);
    }

    // Must run first: nothing wider than tall has been seen in this process yet.
    void firstFrameTallerThanWideKeepsSize()
    {
        QCOMPARE(display->size(), QSizeF(360, 250));
        QCOMPARE(camera->size(), QSizeF(360, 250));
        show(filledImage(480, 640, Qt::red));
        QVERIFY(display->hasImage());
        QCOMPARE(display->size(), QSizeF(360, 250));
    }

    void framesSizeDisplayAndCamera()
    {
        show(halves(960, 640));
        QCOMPARE(display->size(), QSizeF(960, 640));
        QCOMPARE(camera->size(), QSizeF(960, 640));
        QImage shot = grab();
        QVERIFY(near(shot.pixelColor(100, 300), Qt::red));
        QVERIFY(near(shot.pixelColor(900, 300), Qt::blue));
        QVERIFY(near(shot.pixelColor(980, 300), Qt::green)); // outside the display

        // Only a frame wider than tall sets the size: 480 x 640 replaces the picture but leaves
        // display and camera at 960 x 640.
        show(filledImage(480, 640, Qt::yellow)); // drawn, but the size stays
        QCOMPARE(display->size(), QSizeF(960, 640));
        QCOMPARE(display->image().size(), QSize(480, 640));

        putFrame(QByteArray("not a jpeg at all"));
        send(display, CAMEVENT_LV_FRAME_READY);
        QCOMPARE(display->image().size(), QSize(480, 640)); // the last good picture stays
        QCOMPARE(display->size(), QSizeF(960, 640));
    }

    void rotatedAndGrey()
    {
        show(halves(960, 640));
        // No new frame follows, so the switch has to act on the picture already shown. The colours
        // change sides, which a quarter turn would not give at these two points.
        send(display, CAMEVENT_ROTATE_ON);
        QImage shot = grab();
        QVERIFY(near(shot.pixelColor(100, 300), Qt::blue));
        QVERIFY(near(shot.pixelColor(900, 300), Qt::red));
        send(display, CAMEVENT_GRAYSCALE_ON);
        shot = grab();
        const QColor left = shot.pixelColor(100, 300);
        QCOMPARE(left.red(), left.green());
        QCOMPARE(left.green(), left.blue());
        show(halves(960, 640)); // a new frame while grey is grey too
        const QColor again = grab().pixelColor(900, 300);
        QCOMPARE(again.red(), again.blue());
        // Colour has to come back without another frame, although the last one arrived while grey
        // was on.
        send(display, CAMEVENT_GRAYSCALE_OFF);
        send(display, CAMEVENT_ROTATE_OFF);
        QVERIFY(near(grab().pixelColor(100, 300), Qt::red));
    }

    void clearedWhenLiveViewStops_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("stopped") << int(CAMEVENT_LV_STOPPED);
        QTest::newRow("shut down") << int(CAMEVENT_SHUTDOWN);
    }
    void clearedWhenLiveViewStops()
    {
        QFETCH(int, code);
        show(halves(960, 640));
        // Grey is switched on before the stop so that the red at the end also proves that the
        // switch does not carry over into the next session.
        send(display, CAMEVENT_GRAYSCALE_ON);
        send(display, code);
        QVERIFY(!display->hasImage());
        QVERIFY(near(grab().pixelColor(100, 300), Qt::green)); // transparent: the window shows through
        send(display, CAMEVENT_LV_STARTED); // the next session shows the picture, in colour
        QVERIFY(near(grab().pixelColor(100, 300), Qt::red));
    }

    void pausedCopiesNothing()
    {
        show(filledImage(960, 640, Qt::red));
        send(display, CAMEVENT_LV_PAUSE);
        // The blue frame reaches the shared buffer, but the paused display ignores its event.
        // After the resume a second event is enough to show it, with nothing stored again.
        show(filledImage(960, 640, Qt::blue));
        QVERIFY(near(display->image().pixelColor(10, 10), Qt::red));
        send(display, CAMEVENT_LV_RESUME);
        send(display, CAMEVENT_LV_FRAME_READY);
        QVERIFY(near(display->image().pixelColor(10, 10), Qt::blue));
    }
};

QTEST_MAIN(TestCanonCamCaptureWnd)
#include "tst_qcanoncamcapturewnd.moc"
