// Import benchmark: 200 JPEG pictures of 4000x3000 imported as captured frames (copy plus
// thumbnail) by the import job, against decoding and re-encoding the same files with the
// libjpeg-turbo command-line tools (djpeg | cjpeg), as many at once as there are cores.
// Prints the ratio ours / reference (target <= 1.5).
// Each figure is the median of alternating rounds.
// Usage: bench_import [pictures] [rounds]   (bench/run-benchmarks.sh installs the tools first)

#include "frames/framesmodel.h"
#include "render/orvanrobot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QtConcurrent>

#include <memory>

namespace {

// Creates a set of synthetic photographs in a temporary folder and then times two jobs on them in
// turn: OrvanRobot importing them into a new FramesModel, and referenceRun driving pairs of
// external processes. Output folders are emptied before each job and their files counted after it,
// and a round's two times are kept when both jobs succeeded. A failed job ends the program with
// exit code 1, while the ratio is printed without affecting the exit code.
QImage photo(int n, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    QRadialGradient g(size.width() / 2, size.height() / 2, size.width() / 1.5);
    g.setColorAt(0, QColor(230, 200 - n % 40, 160));
    g.setColorAt(1, QColor(30, 40, 60 + n % 50));
    QPainter p(&img);
    p.fillRect(img.rect(), g);
    p.setBrush(QColor(60, 140, 200));
    p.drawEllipse(QPoint(800 + n * 10, 1500), 600, 900);
    p.end();
    // Seeding with the picture's number gives the same noise on every run, so the files to be
    // coded stay comparable.
    QRandomGenerator rng(n);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < size.width(); x += 3) {
            // A shift from -6 to 6, the same for the three channels, so the noise changes
            // brightness. It gives the coders fine detail that a smooth gradient lacks.
            const int d = int(rng.bounded(13)) - 6;
            const QRgb c = line[x];
            // Clamping is needed because qRgb keeps the low 8 bits: a channel of 3 shifted by -6
            // would turn into 253 instead of 0.
            line[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255), qBound(0, qBlue(c) + d, 255));
        }
    }
    return img;
}

// djpeg file | cjpeg -outfile out, one pipeline per core at a time.
bool referenceRun(const QStringList &files, const QString &outDir, const QString &djpeg, const QString &cjpeg)
{
    const int lanes = QThread::idealThreadCount();
    int next = 0;
    int running = 0;
    bool ok = true;
    QList<std::shared_ptr<QProcess>> all;
    QEventLoop loop;
    // Held in a std::function so that the handler of a finished pair can call it again to fill the
    // free lane. It is captured by reference and must outlive the event loop below.
    std::function<void()> launch = [&] {
        while (running < lanes && next < files.size()) {
            const QString file = files.at(next++);
            auto decoder = std::make_shared<QProcess>();
            auto encoder = std::make_shared<QProcess>();
            // The pipe has to be set up before either process starts.
            decoder->setStandardOutputProcess(encoder.get());
            ++running;
            // The encoder stands at the end of the pipe, so its finish marks the pair as done and
            // frees the lane.
            QObject::connect(encoder.get(), &QProcess::finished, &loop, [&, encoder](int code) {
                ok = ok && code == 0;
                --running;
                launch();
                // Tested after launch(), so a count of 0 here means that no further file was
                // started.
                if (running == 0 && next >= files.size())
                    loop.quit();
            });
            encoder->start(cjpeg, {QStringLiteral("-outfile"), outDir + QLatin1Char('/') + QFileInfo(file).fileName()});
            decoder->start(djpeg, {file});
            all << decoder << encoder;
        }
    };
    launch();
    loop.exec();
    // The loop ends with the last encoder, but a decoder may still be closing down, and destroying
    // a running QProcess would kill it.
    for (auto &p : all)
        p->waitForFinished(-1);
    return ok;
}

// Takes the upper middle value for an even count: two rounds give the slower one. At least one
// value is required.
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
    const int count = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 200;
    const int rounds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 3;
    QTextStream out(stdout);
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    const QString cjpeg = QStandardPaths::findExecutable(QStringLiteral("cjpeg"));
    if (djpeg.isEmpty() || cjpeg.isEmpty()) {
        out << "bench_import: djpeg/cjpeg not found (bench/run-benchmarks.sh installs them)\n";
        return 1;
    }

    QTemporaryDir tmp;
    const QString in = tmp.path() + QStringLiteral("/in");
    const QString content = tmp.path() + QStringLiteral("/bench_files/");
    QDir().mkpath(in);
    QDir().mkpath(content + QStringLiteral("cap/tmb"));
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << in + QStringLiteral("/photo%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
    // Pictures are drawn and saved on the thread pool. The position in the list serves as picture
    // number, which works because the names are distinct.
    QtConcurrent::blockingMap(files, [&](const QString &f) {
        photo(int(files.indexOf(f)), QSize(4000, 3000)).save(f, "JPEG", 90);
    });

    // Rounds alternate ours and the reference, so a busy machine weighs on both alike.
    QList<double> ours;
    QList<double> refs;
    for (int round = 0; round < rounds; ++round) {
        // Removes the last round's copies, which would otherwise satisfy the file counts below.
        QDir(content).removeRecursively();
        QDir().mkpath(content + QStringLiteral("cap/tmb"));
        FramesModel model;
        model.setLoaded(true);
        auto *robot = new OrvanRobot;
        robot->setProjectDir(content);
        int errors = 0;
        bool done = false;
        // Both signals are connected before the job starts, so neither an early error nor the
        // completion can be missed.
        QObject::connect(robot, &OrvanRobot::errorStringChanged, [&](const QString &t, int) {
            ++errors;
            out << "error: " << t << "\n";
        });
        QObject::connect(robot, &OrvanRobot::complete, [&](const QString &) { done = true; });
        QElapsedTimer timer;
        timer.start();
        robot->renderThumbs(files, &model, 0);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double oursMs = timer.nsecsElapsed() / 1e6;
        // Success means no error, one frame per picture in the model, and as many copies as
        // thumbnails. Listing files only keeps the tmb folder out of the first count.
        if (errors || model.framesCount() != count
            || QDir(content + QStringLiteral("cap")).entryList(QDir::Files).size() != count
            || QDir(content + QStringLiteral("cap/tmb")).entryList(QDir::Files).size() != count) {
            out << "bench_import: the import job failed\n";
            return 1;
        }

        const QString refOut = tmp.path() + QStringLiteral("/reference");
        QDir(refOut).removeRecursively();
        QDir().mkpath(refOut);
        // Restarted after the output folder has been emptied, so that the cleaning is not timed.
        timer.restart();
        const bool refOk = referenceRun(files, refOut, djpeg, cjpeg);
        const double refMs = timer.nsecsElapsed() / 1e6;
        if (!refOk || QDir(refOut).entryList(QDir::Files).size() != count) {
            out << "bench_import: the reference run failed\n";
            return 1;
        }
        // Added as a pair, so both medians rest on the same rounds.
        ours << oursMs;
        refs << refMs;
        QCoreApplication::processEvents(); // the robot's deferred deletion
    }
    const double oursMs = median(ours);
    const double refMs = median(refs);

    out << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("name"), -28).arg(QStringLiteral("ours_ms"), 10)
                   .arg(QStringLiteral("djpeg_cjpeg_ms"), 14).arg(QStringLiteral("ratio"), 7);
    // With 6000 ms against 4800 ms the ratio reads 1.25: the import took a quarter longer than the
    // reference.
    out << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("import_%1_4000x3000").arg(count), -28)
                   .arg(oursMs, 10, 'f', 1).arg(refMs, 14, 'f', 1).arg(oursMs / refMs, 7, 'f', 2);
    return 0;
}
