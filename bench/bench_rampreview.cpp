// RAM preview playback: 200 frames from 1920x1080 JPEG pictures played through the item at
// 25 fps into an 800x450 box, first with an empty cache (pictures prepared synchronously while
// playing, as the timing tab's player does), then again from the cache.
// Usage: bench_rampreview
// Prints per pass the ticks missed and the worst delay from a tick to its frame on screen
// (target: none missed), and the mean preparation time per picture beside the floor of a bare
// decode and smooth scale of the same files into the same box (target: within 1.2x).

#include "frames/framesmodel.h"
#include "frames/rampreview.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int frameCount = 200;
constexpr int fps = 25;
constexpr int intervalMs = 1000 / fps;
const QSize pictureSize(1920, 1080);
const QSize box(800, 450);

void writePictures(const QString &folder)
{
    QImage image(pictureSize, QImage::Format_RGB32);
    for (int i = 0; i < frameCount; ++i) {
        QPainter p(&image);
        QLinearGradient g(0, 0, pictureSize.width(), pictureSize.height());
        g.setColorAt(0, QColor::fromHsv((i * 7) % 360, 180, 220));
        g.setColorAt(1, QColor::fromHsv((i * 7 + 120) % 360, 200, 60));
        p.fillRect(image.rect(), g);
        p.setRenderHint(QPainter::Antialiasing);
        for (int k = 0; k < 40; ++k) {
            p.setBrush(QColor::fromHsv((k * 37 + i) % 360, 160, 200));
            p.drawEllipse(QPointF((k * 97 + i * 9) % pictureSize.width(), (k * 53 + i * 5) % pictureSize.height()),
                          40 + k * 3, 30 + k * 2);
        }
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 120));
        p.drawText(image.rect(), Qt::AlignCenter, QString::number(i));
        p.end();
        image.save(QStringLiteral("%1/f%2.jpg").arg(folder).arg(i, 3, 10, QLatin1Char('0')), "JPEG", 90);
    }
}

double floorMs(const QString &folder)
{
    qint64 total = 0;
    for (int i = 0; i < frameCount; ++i) {
        QElapsedTimer t;
        t.start();
        const QImage image(QStringLiteral("%1/f%2.jpg").arg(folder).arg(i, 3, 10, QLatin1Char('0')));
        const QImage scaled = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        total += t.nsecsElapsed();
        if (scaled.size() != QSize(800, 450))
            return -1;
    }
    return total / 1e6 / frameCount;
}

struct PassResult
{
    int shown = 0;
    int missed = 0;
    double worstMs = 0;
};

// Ticks every interval, sets the item's frame and records when each frame reaches the screen.
PassResult play(QQuickWindow &window, RamPreview &item)
{
    QList<qint64> tickAt(frameCount, -1);
    QList<qint64> shownAt(frameCount, -1);
    QElapsedTimer clock;
    QEventLoop loop;
    const auto swapped = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        const int i = item.lastPaintedIndex();
        if (i >= 0 && i < frameCount && tickAt[i] >= 0 && shownAt[i] < 0)
            shownAt[i] = clock.nsecsElapsed();
    });
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(intervalMs);
    int next = 0;
    QObject::connect(&ticker, &QTimer::timeout, &window, [&] {
        if (next == frameCount) {
            ticker.stop();
            loop.quit();
            return;
        }
        tickAt[next] = clock.nsecsElapsed();
        item.setCurrentIndex(next);
        ++next;
    });
    clock.start();
    ticker.start();
    loop.exec();
    QObject::disconnect(swapped);

    PassResult r;
    for (int i = 0; i < frameCount; ++i) {
        if (shownAt[i] < 0) {
            ++r.missed;
            continue;
        }
        ++r.shown;
        const double delay = (shownAt[i] - tickAt[i]) / 1e6;
        r.worstMs = qMax(r.worstMs, delay);
        if (delay > intervalMs)
            ++r.missed;
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir dir;
    writePictures(dir.path());
    const double floor = floorMs(dir.path());

    FramesModel model;
    for (int i = 0; i < frameCount; ++i)
        model.appendFrame({{QStringLiteral("capFull"), QStringLiteral("f%1.jpg").arg(i, 3, 10, QLatin1Char('0'))}});
    model.setLoaded(true);

    QQuickWindow window;
    window.resize(900, 600);
    auto *item = new RamPreview(window.contentItem());
    item->setModel(&model);
    item->setAsynchronous(false);
    item->setImagesDir(dir.path());
    item->setImageWidth(box.width());
    item->setImageHeight(box.height());
    item->setCurrentIndex(-1);
    window.show();

    const PassResult cold = play(window, *item);
    const int prepared = item->preparedCount();
    const double prepMs = prepared ? item->preparationNanos() / 1e6 / prepared : -1;
    const int decodesBefore = RamPreview::decodeCount();
    const PassResult warm = play(window, *item);
    const int warmDecodes = RamPreview::decodeCount() - decodesBefore;

    out << "pass         shown  missed  worst_delay_ms  target\n";
    out << QStringLiteral("empty cache  %1  %2  %3  0 missed\n")
                   .arg(cold.shown, 5).arg(cold.missed, 6).arg(cold.worstMs, 14, 'f', 2);
    out << QStringLiteral("from cache   %1  %2  %3  0 missed\n")
                   .arg(warm.shown, 5).arg(warm.missed, 6).arg(warm.worstMs, 14, 'f', 2);
    out << QStringLiteral("preparation mean %1 ms per picture, floor %2 ms, ratio %3 (target <= 1.20)\n")
                   .arg(prepMs, 0, 'f', 2).arg(floor, 0, 'f', 2).arg(prepMs / floor, 0, 'f', 2);
    out << QStringLiteral("cache used %1 % after %2 pictures; decodes while playing from the cache: %3\n")
                   .arg(item->cacheUsedPercent(), 0, 'f', 1).arg(prepared).arg(warmDecodes);
    out.flush();

    // The run is valid only when every picture was prepared once and the second pass decoded none.
    const bool valid = floor > 0 && prepared == frameCount && warmDecodes == 0 && cold.shown > 0 && warm.shown > 0;
    if (!valid) {
        std::fprintf(stderr, "bench_rampreview: the run did not play as expected\n");
        return 1;
    }
    return 0;
}
