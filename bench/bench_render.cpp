// Render benchmark: 250 JPEG frames of 1920x1080 to MPEG-4 in AVI at 60 Mbit/s with the render
// job, against the ffmpeg command line encoding the same files with the same codec, bit rate,
// GOP 1, size and an MP2 audio track. Prints the ratio ours / ffmpeg (target <= 1.0).
// Each figure is the median of alternating rounds.
// Usage: bench_render [frames] [rounds]   (bench/run-benchmarks.sh installs ffmpeg first)

#include "frames/framesmodel.h"
#include "render/orvanrobot.h"
#include "shell/webcamglobal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtConcurrent>

#include <cstdio>

namespace {

// A studio-like frame: a gradient, a moving figure and some film grain.
QImage scenePicture(int n, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(40 + n % 60, 60, 90));
    g.setColorAt(1, QColor(200, 180 - n % 50, 140));
    QPainter p(&img);
    p.fillRect(img.rect(), g);
    p.setBrush(QColor(220, 80, 40));
    p.drawEllipse(QPoint(200 + n * 6 % (size.width() - 400), size.height() / 2), 180, 240);
    p.setBrush(QColor(30, 120, 60));
    p.drawRect(size.width() - 700, 200 + n * 2 % 300, 400, 500);
    p.end();
    QRandomGenerator rng(n);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < size.width(); x += 3) {
            const int d = int(rng.bounded(17)) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255), qBound(0, qBlue(c) + d, 255));
        }
    }
    return img;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 250;
    const int rounds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 3;
    const QSize size(1920, 1080);
    QTextStream out(stdout);

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        out << "bench_render: ffmpeg not found (bench/run-benchmarks.sh installs it)\n";
        return 1;
    }

    QTemporaryDir tmp;
    const QString content = tmp.path() + QStringLiteral("/bench_files/");
    QDir().mkpath(content + QStringLiteral("cap"));
    QList<int> numbers;
    for (int i = 0; i < frames; ++i)
        numbers << i;
    QtConcurrent::blockingMap(numbers, [&](int i) {
        scenePicture(i, size).save(content + QStringLiteral("cap/f%1.jpg").arg(i, 4, 10, QLatin1Char('0')), "JPEG", 90);
    });

    FramesModel model;
    for (int i = 0; i < frames; ++i)
        model.appendFrame({{QStringLiteral("capFull"), QStringLiteral("f%1.jpg").arg(i, 4, 10, QLatin1Char('0'))}});
    model.setLoaded(true);
    model.setTimelineRangeStart(0);
    model.setTimelineRangeEnd(frames - 1);
    model.setTimelineFps(25);
    WebcamGlobal global;
    global.setCropAreaW(size.width());
    global.setCropAreaH(size.height());
    global.setRenderBitrate(60000000);
    global.setRenderFormatNameStr(QStringLiteral("mpeg"));
    global.setRenderTimecode(false);
    global.setCrop(false);

    // Rounds alternate ours and the reference, so a busy machine weighs on both alike.
    QList<double> ours;
    QList<double> refs;
    for (int round = 0; round < rounds; ++round) {
        // Ours: from the job's start to its end, the file closed.
        QElapsedTimer timer;
        auto *robot = new OrvanRobot;
        robot->setProjectDir(content);
        QString written;
        int errors = 0;
        bool done = false;
        QObject::connect(robot, &OrvanRobot::errorStringChanged, [&](const QString &t, int) {
            ++errors;
            out << "error: " << t << "\n";
        });
        QObject::connect(robot, &OrvanRobot::complete, [&](const QString &f) {
            written = f;
            done = true;
        });
        timer.start();
        robot->renderVideo(&global, &model);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double oursMs = timer.nsecsElapsed() / 1e6;
        if (errors || !QFileInfo(written).isFile() || QFileInfo(written).size() < frames * 10000) {
            out << "bench_render: the render job failed\n";
            return 1;
        }

        // The reference: the same files, codec, rate, GOP and size, an MP2 track of the same length.
        const double audioSeconds = frames * 1152.0 / 44100.0;
        const QString reference = tmp.path() + QStringLiteral("/reference.avi");
        const QStringList args{QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                               QStringLiteral("-framerate"), QStringLiteral("25"), QStringLiteral("-i"),
                               content + QStringLiteral("cap/f%04d.jpg"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                               QStringLiteral("-t"), QString::number(audioSeconds, 'f', 3), QStringLiteral("-i"),
                               QStringLiteral("sine=frequency=110:sample_rate=44100"), QStringLiteral("-ac"),
                               QStringLiteral("2"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-b:v"),
                               QStringLiteral("60M"), QStringLiteral("-g"), QStringLiteral("1"), QStringLiteral("-s"),
                               QStringLiteral("1920x1080"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                               QStringLiteral("-c:a"), QStringLiteral("mp2"), QStringLiteral("-b:a"), QStringLiteral("64k"),
                               reference};
        QProcess process;
        timer.restart();
        process.start(ffmpeg, args);
        process.waitForFinished(-1);
        const double ffmpegMs = timer.nsecsElapsed() / 1e6;
        if (process.exitCode() != 0 || !QFileInfo(reference).isFile()) {
            out << "bench_render: ffmpeg failed: " << process.readAllStandardError() << "\n";
            return 1;
        }
        ours << oursMs;
        refs << ffmpegMs;
        QCoreApplication::processEvents(); // the robot's deferred deletion
    }
    const double oursMs = median(ours);
    const double ffmpegMs = median(refs);

    out << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("name"), -28).arg(QStringLiteral("ours_ms"), 10)
                   .arg(QStringLiteral("ffmpeg_ms"), 10).arg(QStringLiteral("ratio"), 7);
    out << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("render_%1_1080p_mpeg4").arg(frames), -28)
                   .arg(oursMs, 10, 'f', 1).arg(ffmpegMs, 10, 'f', 1).arg(oursMs / ffmpegMs, 7, 'f', 2);
    return 0;
}
