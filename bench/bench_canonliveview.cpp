// Live view of the Canon camera item on the simulated camera: 1056 x 704 JPEG frames, numbered
// in their pixels, delivered into the item and its display for a while; counts the distinct
// frames shown against the frames the worker fetched and skipped, and times the GUI thread's
// work per frame: the display's frame handling (copy and decoding; the target applies to it) and,
// beside it, the software scene's render of the frame.
// Usage: bench_canonliveview [seconds]   (default 20)

#include "capture/canon/qcameraliveviewthread.h"
#include "capture/canon/qcanoncamcapturewnd.h"
#include "capture/canon/qcanoncamevent.h"
#include "capture/canon/qcanoncamwindow.h"
#include "platform/edssim.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Generates pictures that carry their own number as a strip of black and white squares, so a frame
// can still be identified after JPEG coding and the camera item's decoding. The simulator is
// loaded with them, BenchApplication catches the display's frame events and reads the number back
// from the image shown, and main sets the distinct numbers against the live view thread's
// counters. The order matters: connect, wait for a first frame, take the counters as a baseline,
// run, and read them again before disconnecting. Missing a target or failing to connect gives exit
// code 1.
constexpr int frameWidth = 1056;
constexpr int frameHeight = 704;
// Twelve bits number the frames 0 to 4095. With 26 frames per second of run plus 20, numbers stay
// unique up to 156 seconds (4076 frames).
constexpr int numberBits = 12;
// A multiple of JPEG's 8-pixel blocks, so square edges fall on block borders and the centres stay
// clearly black or white after lossy coding. The strip takes 12 * 32 = 384 of the 1056 pixels.
constexpr int bitSide = 32;

QByteArray numberedFrame(int number)
{
    QImage image(frameWidth, frameHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, frameHeight);
    sky.setColorAt(0, QColor(40, 60, 120));
    sky.setColorAt(1, QColor(160, 180, 140));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int k = 0; k < 12; ++k) {
        painter.setBrush(QColor::fromHsv((k * 30 + number * 3) % 360, 180, 220));
        // Circles run at different speeds and wrap around, with centres between -50 and 1105, so
        // neighbouring frames differ in content as well as in number. Frame 10 puts circle 0 at 10
        // * 2 * 3 - 50 = 10.
        const int x = (number * (k + 2) * 3 + k * 90) % (frameWidth + 100) - 50;
        painter.drawEllipse(QPoint(x, 120 + k * 45), 40 + k * 3, 30 + k * 2);
    }
    // Lowest bit leftmost: number 5 turns squares 0 and 2 white. The highest circle starts at y =
    // 90, well below the strip.
    for (int bit = 0; bit < numberBits; ++bit)
        painter.fillRect(bit * bitSide, 0, bitSide, bitSide, (number >> bit) & 1 ? Qt::white : Qt::black);
    // Painting has to be finished before the image is handed to the writer.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    writer.write(image);
    return bytes;
}

// Reverses the strip of numberedFrame by sampling the centre of each square, at x = 16, 48, 80 and
// so on. The image must have its original size; in a scaled one the samples would hit the wrong
// squares.
int frameNumber(const QImage &image)
{
    int number = 0;
    for (int bit = 0; bit < numberBits; ++bit) {
        if (qGray(image.pixel(bit * bitSide + bitSide / 2, bitSide / 2)) > 128)
            number |= 1 << bit;
    }
    return number;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper of the
// two middle values: 1, 2, 3, 4 gives 3.
double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double worst(const QVector<double> &values)
{
    return values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend());
}

// Times the display's handling of each frame-ready event and notes the frame it shows.
class BenchApplication : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;

    // Null until main has created the item; until then no receiver matches and events pass through
    // untimed.
    QObject *display = nullptr;
    QVector<double> handlingMs;
    // Repeats are kept, so the size of this list less its distinct numbers is the count of frames
    // shown again.
    QList<int> shown;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Qt also calls notify for objects living in other threads; this test keeps the lists to
        // events of the display.
        if (receiver != display || event->type() != QEvent::Type(CAMEVENT_LV_FRAME_READY))
            return QGuiApplication::notify(receiver, event);
        QElapsedTimer timer;
        timer.start();
        const bool result = QGuiApplication::notify(receiver, event);
        // The time is taken before the number is read from the pixels, so the bench's own work is
        // not charged to the display.
        handlingMs.append(timer.nsecsElapsed() / 1e6);
        const QImage &image = static_cast<QCanonCamCaptureWnd *>(display)->image();
        if (!image.isNull())
            shown.append(frameNumber(image));
        return result;
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Both variables must be set before the application and the window exist, since Qt chooses its
    // platform plugin and scene graph backend from them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    BenchApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    // Enough numbered frames for the run at 25 per second; the last one would repeat.
    QList<QByteArray> frames;
    // A 20 second run gets 540 frames where 25 per second needs 500; the surplus covers frames
    // delivered before counting starts.
    for (int n = 0; n < seconds * 26 + 20; ++n)
        frames.append(numberedFrame(n));
    EdsSim::reset();
    EdsSim::setLiveViewFrames(frames);
    EdsSim::setCoordinateSystem(QSize(5280, 3520));

    QQuickWindow window;
    window.resize(frameWidth, frameHeight);
    QCanonCamWindow item;
    item.setParentItem(window.contentItem());
    app.display = item.display();
    QVector<double> renderMs;
    QElapsedTimer renderTimer;
    // Direct connections run the lambdas at the moment the signals are emitted; queued ones would
    // time the event queue instead of the rendering.
    QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, [&] { renderTimer.start(); },
                     Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::afterRendering, &window, [&] {
        if (renderTimer.isValid())
            renderMs.append(renderTimer.nsecsElapsed() / 1e6);
    }, Qt::DirectConnection);
    window.show();

    item.connects();
    QElapsedTimer wait;
    // One clock serves both waits below, so connecting and the first frame share the same 10
    // seconds.
    wait.start();
    while (!item.connected() && wait.elapsed() < 10000)
        app.processEvents(QEventLoop::AllEvents, 50);
    if (!item.connected()) {
        std::fprintf(stderr, "camera did not connect\n");
        return 1;
    }
    // Counted from the first frame on.
    while (app.shown.isEmpty() && wait.elapsed() < 10000)
        app.processEvents(QEventLoop::AllEvents, 50);
    QCameraLiveViewThread *thread = item.sessionThread();
    const quint64 fetchedBefore = thread->framesDownloadedCount() - 1;
    const quint64 skippedBefore = thread->framesSkippedCount();
    // Emptied together, so that the handling and render lists start at the same point and can be
    // paired by index afterwards.
    app.shown.clear();
    app.handlingMs.clear();
    renderMs.clear();

    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    QElapsedTimer run;
    run.start();
    app.exec();
    const double elapsed = run.elapsed() / 1000.0;
    // The counters are read while the session is still up, because the thread pointer is awaited
    // to become null after disconnects().
    const quint64 fetched = thread->framesDownloadedCount() - fetchedBefore;
    const quint64 skipped = thread->framesSkippedCount() - skippedBefore;
    const int interval = thread->tickInterval();
    item.disconnects();
    while (item.sessionThread() && wait.elapsed() < 60000 + seconds * 1000)
        app.processEvents(QEventLoop::AllEvents, 50);

    const QSet<int> distinct(app.shown.cbegin(), app.shown.cend());
    // The frames handled while the run ended may lie one either side of the fetch count.
    const qint64 unshown = qint64(fetched) - qint64(distinct.size());
    QVector<double> totalMs;
    // Pairs the i-th handling with the i-th render; a frame without a recorded render adds 0.
    for (int i = 0; i < app.handlingMs.size(); ++i)
        totalMs.append(app.handlingMs[i] + (i < renderMs.size() ? renderMs[i] : 0));

    std::printf("Live view, %d x %d JPEG frames, %.1f s, tick interval %d ms\n", frameWidth, frameHeight,
                elapsed, interval);
    std::printf("%-28s %10s %12s\n", "name", "value", "reference");
    std::printf("%-28s %10.2f %12s\n", "distinct_frames_per_s", distinct.size() / elapsed, "< 25");
    std::printf("%-28s %10llu %12s\n", "frames_fetched", static_cast<unsigned long long>(fetched), "= shown");
    std::printf("%-28s %10d %12s\n", "distinct_frames_shown", int(distinct.size()), "= fetched");
    std::printf("%-28s %10d %12s\n", "frames_shown_twice", int(app.shown.size() - distinct.size()), "0");
    std::printf("%-28s %10llu %12s\n", "framesSkipped", static_cast<unsigned long long>(skipped), "0");
    std::printf("%-28s %10.2f %12s\n", "handling_ms_median", median(app.handlingMs), "< 5");
    std::printf("%-28s %10.2f %12s\n", "handling_ms_worst", worst(app.handlingMs), "");
    std::printf("%-28s %10.2f %12s\n", "render_ms_median", median(renderMs), "");
    std::printf("%-28s %10.2f %12s\n", "gui_ms_per_frame_median", median(totalMs), "");
    std::printf("%-28s %10.2f %12s\n", "gui_ms_per_frame_worst", worst(totalMs), "");

    // One frame of difference is tolerated, a skipped or repeated frame is not. The worst times
    // are printed but do not decide the result.
    const bool ok = skipped == 0 && qAbs(unshown) <= 1 && app.shown.size() == distinct.size()
                    && median(app.handlingMs) < 5.0;
    std::printf("%s\n", ok ? "OK" : "TARGET MISSED");
    return ok ? 0 : 1;
}
