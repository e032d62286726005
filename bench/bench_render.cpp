// Render benchmark.
//
// Speed: 250 JPEG frames of 1920x1080 to MPEG-4 in AVI at 60 Mbit/s, GOP 1, with its MP2 track,
// against the ffmpeg command line encoding the same files with the same encoder settings (codec,
// bit rate, GOP, quantiser range 4 to 31, size, an MP2 track of the same length). Ours is timed
// twice: as a user starts it, through the main window's job control (`runOrvanRobot`) on the
// opened project once the program is idle, and the job alone (an `OrvanRobot` on its own model).
// Each figure is the median of rounds that alternate the three, so a busy machine weighs on all
// alike. Target: the main window's figure at most 0.9 times the command line's.
//
// Memory: 24 stills of 6000x4000 rendered to 1920x1080 through the main window, in a process of
// their own: resident memory before the job (the program idle with the project open) and its
// peak during the job, from /proc/self/status. Target: the peak at most 400 MB above "before".
//
// Every run checks its result (no error, the video written, one video frame per project frame).
// Exit code 1 for a wrong result, 2 for a missed target.
// Usage: bench_render [frames] [rounds]   (bench/run-benchmarks.sh installs ffmpeg first)

#include "frames/framesmodel.h"
#include "render/jpegcodec.h"
#include "render/orvanrobot.h"
#include "shell/ek.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

constexpr int memoryStills = 24;
constexpr double memoryBudgetMb = 400;
constexpr double speedTarget = 0.9;

void silence(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// A studio-like frame: a gradient, a moving figure and some film grain.
QImage scenePicture(int n, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(40 + n % 60, 60, 90));
    g.setColorAt(1, QColor(200, 180 - n % 50, 140));
    QPainter p(&img);
    p.fillRect(img.rect(), g);
    const qreal s = size.width() / 1920.0;
    p.setBrush(QColor(220, 80, 40));
    p.drawEllipse(QPointF((200 + n * 6 % 1520) * s, size.height() / 2.0), 180 * s, 240 * s);
    p.setBrush(QColor(30, 120, 60));
    p.drawRect(QRectF(size.width() - 700 * s, (200 + n * 2 % 300) * s, 400 * s, 500 * s));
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

QString frameName(int i)
{
    return QStringLiteral("f%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
}

// A project "<name>.orvx" in `dir` with `frames` JPEG pictures of `size` and their thumbnails.
QString makeProject(const QString &dir, const QString &name, int frames, QSize size, int threads)
{
    const QString content = dir + QLatin1Char('/') + name + QStringLiteral("_files/");
    QDir().mkpath(content + QStringLiteral("cap/tmb"));
    QDir().mkpath(content + QStringLiteral("ref/tmb"));
    QList<int> numbers;
    for (int i = 0; i < frames; ++i)
        numbers << i;
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    QtConcurrent::blockingMap(&pool, numbers, [&](int i) {
        const QImage picture = scenePicture(i, size);
        QFile full(content + QStringLiteral("cap/") + frameName(i));
        if (full.open(QIODevice::WriteOnly))
            full.write(JpegCodec::encode(picture, 90));
        QFile thumb(content + QStringLiteral("cap/tmb/") + frameName(i));
        if (thumb.open(QIODevice::WriteOnly))
            thumb.write(JpegCodec::encode(picture.scaled(88, 50)));
    });
    QByteArray xml = "<KelvoraProject>\n    <Version major=\"3\" minor=\"7\" bugfx=\"3\" devel=\"0\" mod=\"Pellar\"/>\n";
    for (int i = 0; i < frames; ++i) {
        const QByteArray file = frameName(i).toLatin1();
        xml += "    <Frame capFull=\"" + file + "\" capTumb=\"" + file
                + "\" refFull=\"\" refTumb=\"\" mirrored=\"0\" static=\"-1\"/>\n";
    }
    xml += "</KelvoraProject>\n";
    QFile project(dir + QLatin1Char('/') + name + QStringLiteral(".orvx"));
    if (project.open(QIODevice::WriteOnly))
        project.write(xml);
    return project.fileName();
}

// Video packets of the file, as libavformat reads them; -1 when it cannot be read.
int videoFrames(const QString &path)
{
    AVFormatContext *fmt = nullptr;
    if (avformat_open_input(&fmt, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return -1;
    int count = -1;
    if (avformat_find_stream_info(fmt, nullptr) >= 0) {
        const int video = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        AVPacket *pkt = av_packet_alloc();
        count = 0;
        while (video >= 0 && av_read_frame(fmt, pkt) >= 0) {
            count += pkt->stream_index == video;
            av_packet_unref(pkt);
        }
        av_packet_free(&pkt);
    }
    avformat_close_input(&fmt);
    return count;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The program as a user has it: the main window with its root QML, the project open and the
// render settings of the timing tab, once everything it started has settled.
struct Program
{
    MainWindow window{nullptr, {QStringLiteral("kelvora")}};

    bool open(const QString &project, QSize size)
    {
        window.resize(1280, 800);
        window.show();
        window.projectFileOpen(project);
        if (!waitFor([this] { return window.projectLoaded() && window.currentThreadOperation() == Ek::oNoOperation; },
                     120000))
            return false;
        WebcamGlobal *g = window.webcamGlobal();
        g->setCropAreaW(size.width());
        g->setCropAreaH(size.height());
        g->setCrop(false);
        g->setRenderTimecode(false);
        g->setRenderBitrate(60000000);
        g->setRenderFormatNameStr(QStringLiteral("mpeg"));
        FramesModel *model = window.framesModel();
        model->setTimelineFps(25);
        model->setTimelineRangeStart(0);
        model->setTimelineRangeEnd(model->framesCount() - 1);
        waitFor([model] { return !model->threading(); }, 60000);
        spin(2000);
        return true;
    }
    // From the call as the render pane makes it to the job's end; -1 on a wrong result.
    double render(const QString &expected, int frames)
    {
        const int errors = window.robotErrorCount();
        QElapsedTimer t;
        t.start();
        if (!window.runOrvanRobot(Ek::RenderVideo))
            return -1;
        waitFor([this] { return window.currentRobotJob() == Ek::NoJob; }, 600000);
        const double ms = t.nsecsElapsed() / 1e6;
        if (window.robotErrorCount() != errors || window.webcamGlobal()->lastRenderedPath() != expected
            || videoFrames(expected) != frames) {
            std::fprintf(stderr, "bench_render: the render through the main window failed\n");
            return -1;
        }
        return ms;
    }
};

// The job alone on a model of its own: from the job's start to its end, the file closed.
double renderJobAlone(const QString &content, int frames, QSize size)
{
    FramesModel model;
    for (int i = 0; i < frames; ++i)
        model.appendFrame({{QStringLiteral("capFull"), frameName(i)}});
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

    auto *robot = new OrvanRobot;
    robot->setProjectDir(content);
    QString written;
    int errors = 0;
    bool done = false;
    QObject::connect(robot, &OrvanRobot::errorStringChanged, [&](const QString &text, int) {
        ++errors;
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    });
    QObject::connect(robot, &OrvanRobot::complete, [&](const QString &file) {
        written = file;
        done = robot->completed();
    });
    QElapsedTimer t;
    t.start();
    robot->renderVideo(&global, &model);
    waitFor([&] { return !written.isEmpty(); }, 600000);
    const double ms = t.nsecsElapsed() / 1e6;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (errors || !done || videoFrames(written) != frames) {
        std::fprintf(stderr, "bench_render: the render job failed\n");
        return -1;
    }
    return ms;
}

// The command line with our encoder settings.
double renderFfmpeg(const QString &ffmpeg, const QString &content, const QString &output, int frames)
{
    const double audioSeconds = frames * 1152.0 / 44100.0;
    const QStringList args{QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                           QStringLiteral("-framerate"), QStringLiteral("25"), QStringLiteral("-i"),
                           content + QStringLiteral("cap/f%04d.jpg"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                           QStringLiteral("-t"), QString::number(audioSeconds, 'f', 3), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=110:sample_rate=44100"), QStringLiteral("-ac"),
                           QStringLiteral("2"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-b:v"),
                           QStringLiteral("60M"), QStringLiteral("-g"), QStringLiteral("1"), QStringLiteral("-qmin"),
                           QStringLiteral("4"), QStringLiteral("-qmax"), QStringLiteral("31"), QStringLiteral("-s"),
                           QStringLiteral("1920x1080"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                           QStringLiteral("-c:a"), QStringLiteral("mp2"), QStringLiteral("-b:a"), QStringLiteral("64k"),
                           output};
    QProcess process;
    QElapsedTimer t;
    t.start();
    process.start(ffmpeg, args);
    process.waitForFinished(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    if (process.exitCode() != 0 || videoFrames(output) != frames) {
        std::fprintf(stderr, "bench_render: ffmpeg failed: %s\n", process.readAllStandardError().constData());
        return -1;
    }
    return ms;
}

// VmRSS or VmHWM of this process in MB.
double statusMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// The child process of the memory case: prints "before_mb peak_mb method".
int memoryChild(const QString &project)
{
    Program program;
    if (!program.open(project, QSize(1920, 1080)))
        return 1;
    const double before = statusMb("VmRSS:");
    // The peak so far is that of starting the program: the kernel starts counting anew here.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    const bool reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    clear.close();
    // Sampled as well, for kernels that cannot reset the peak.
    std::atomic<bool> running{true};
    std::atomic<double> sampled{before};
    std::thread sampler([&] {
        while (running) {
            const double now = statusMb("VmRSS:");
            if (now > sampled)
                sampled = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const QString expected = QFileInfo(project).absolutePath() + QStringLiteral("/stills_files/video/videotest.avi");
    const double ms = program.render(expected, memoryStills);
    running = false;
    sampler.join();
    if (ms < 0)
        return 1;
    const double peak = reset ? qMax(statusMb("VmHWM:"), double(sampled)) : double(sampled);
    std::printf("%.1f %.1f %s %.1f\n", before, peak, reset ? "VmHWM" : "sampled", ms);
    program.window.shutdownBackgroundWork();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    // As the program starts: the player's backend that exits cleanly.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    qInstallMessageHandler(silence);
    Startup::registerQmlTypes();
    if (argc > 2 && qstrcmp(argv[1], "--memory") == 0)
        return memoryChild(QString::fromLocal8Bit(argv[2]));

    const int frames = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 250;
    const int rounds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 3;
    const QSize size(1920, 1080);
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        std::printf("bench_render: ffmpeg not found (bench/run-benchmarks.sh installs it)\n");
        return 1;
    }
    const int threads = QThread::idealThreadCount();

    // Memory first, in a process of its own that starts from a settled program.
    QTemporaryDir stillsDir;
    const QString stills = makeProject(stillsDir.path(), QStringLiteral("stills"), memoryStills, QSize(6000, 4000),
                                       qMin(threads, 4));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), stills});
    child.waitForFinished(-1);
    const QList<QByteArray> memory = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || memory.size() != 4) {
        std::printf("bench_render: the memory case failed\n");
        return 1;
    }
    const double before = memory.at(0).toDouble();
    const double peak = memory.at(1).toDouble();

    QTemporaryDir dir;
    const QString project = makeProject(dir.path(), QStringLiteral("bench"), frames, size, threads);
    const QString content = dir.path() + QStringLiteral("/bench_files/");
    Program program;
    if (!program.open(project, size)) {
        std::printf("bench_render: the project did not open\n");
        return 1;
    }
    const QString expected = content + QStringLiteral("video/videotest.avi");
    QList<double> window;
    QList<double> alone;
    QList<double> refs;
    for (int round = 0; round < rounds; ++round) {
        window << program.render(expected, frames);
        alone << renderJobAlone(content, frames, size);
        refs << renderFfmpeg(ffmpeg, content, dir.path() + QStringLiteral("/reference.avi"), frames);
        if (window.last() < 0 || alone.last() < 0 || refs.last() < 0)
            return 1;
    }
    // Same settings, so about the same bits: the sizes show it.
    const double oursMb = QFileInfo(expected).size() / 1048576.0;
    const double refMb = QFileInfo(dir.path() + QStringLiteral("/reference.avi")).size() / 1048576.0;
    program.window.shutdownBackgroundWork();

    const double windowMs = median(window);
    const double aloneMs = median(alone);
    const double ffmpegMs = median(refs);
    const bool speedMet = windowMs <= speedTarget * ffmpegMs;
    const bool memoryMet = peak - before <= memoryBudgetMb;
    std::printf("%-36s %10s %10s %7s  %s\n", "name", "ours_ms", "ffmpeg_ms", "ratio", "target");
    std::printf("%-36s %10.1f %10.1f %7.2f  <= %.2f: %s\n",
                qPrintable(QStringLiteral("render_%1_1080p_mpeg4_main_window").arg(frames)), windowMs, ffmpegMs,
                windowMs / ffmpegMs, speedTarget, speedMet ? "met" : "NOT MET");
    std::printf("%-36s %10.1f %10.1f %7.2f\n", qPrintable(QStringLiteral("render_%1_1080p_mpeg4_job_alone").arg(frames)),
                aloneMs, ffmpegMs, aloneMs / ffmpegMs);
    std::printf("%-36s %10.1f %10.1f   (file sizes in MB)\n", "", oursMb, refMb);
    std::printf("%-36s %10s %10s %10s  %s\n", "name", "before_mb", "peak_mb", "growth_mb", "budget");
    std::printf("%-36s %10.1f %10.1f %10.1f  <= %.0f: %s (%s)\n", "memory_24_6000x4000_to_1080p", before, peak,
                peak - before, memoryBudgetMb, memoryMet ? "met" : "NOT MET", memory.at(2).constData());
    return speedMet && memoryMet ? 0 : 2;
}
