// Opening and saving large projects through the main window.
// Usage: bench_project [runs]
// Prints `name value_ms reference_ms ratio`: the open beside its floor (a bare parse of the same
// file plus one existence check per picture, measured in the same run), the save beside its
// 200 ms target. Exits with 1 when a result is wrong (frames lost, file not written).

#include "frames/framesmodel.h"
#include "shell/ek.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// Writes projects of 10,000 and 100,000 frames with their pictures and lets one MainWindow open
// each several times, with floorMs measured on the same file just before every open. The save is
// timed on the project that the last open left loaded, so it has to come after the opens. Wrong
// counts and failed saves clear a flag that becomes the exit code, whereas a missed time target is
// just printed. Qt messages other than critical and fatal ones are dropped.
void silence(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The upper middle value for an even count; the list must hold at least one.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// A feature film shot on twos: every picture stands for two frames.
QString makeProject(const QString &dir, int frames)
{
    // This folder name is repeated in floorMs, so the two must be changed together.
    const QString content = dir + QStringLiteral("/film_files/");
    QDir().mkpath(content + QStringLiteral("cap/tmb"));
    QDir().mkpath(content + QStringLiteral("ref/tmb"));
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    {
        // The picture is encoded once and its bytes are reused, since the larger project needs
        // 50,000 pictures and as many thumbnails.
        QFile probe(dir + QStringLiteral("/probe.jpg"));
        picture.save(&probe, "JPG");
        probe.close();
        probe.open(QIODevice::ReadOnly);
        jpeg = probe.readAll();
    }
    QFile file(dir + QStringLiteral("/film.orvx"));
    file.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream out(&file);
    out << "<KelvoraProject>\n    <Version major=\"3\" minor=\"7\" bugfx=\"3\" devel=\"0\" mod=\"Pellar\"/>\n"
        << "    <FrameSettings gridOn=\"1\"/>\n";
    for (int i = 0; i < frames; ++i) {
        const QString n = Ek::formatNumber(i / 2, 6);
        const QString full = QStringLiteral("frame_norm_%1_151018120000.jpg").arg(n);
        const QString thumb = QStringLiteral("frame_mini_%1_151018120000.jpg").arg(n);
        out << "    <Frame capFull=\"" << full << "\" capTumb=\"" << thumb
            << "\" refFull=\"\" refTumb=\"\" mirrored=\"0\" static=\"-1\"/>\n";
        // Frames 6 and 7 both name number 3, so the files are written for the even frame and
        // shared by the odd one.
        if (i % 2 == 0) {
            for (const QString &path : {content + QStringLiteral("cap/") + full, content + QStringLiteral("cap/tmb/") + thumb}) {
                QFile f(path);
                f.open(QIODevice::WriteOnly);
                f.write(jpeg);
            }
        }
    }
    out << "</KelvoraProject>\n";
    // On return the stream is destroyed before the file, so its buffer is flushed before the file
    // closes and the caller gets a complete project.
    return file.fileName();
}

// The floor: read and parse the file, and look once for each picture a frame names.
double floorMs(const QString &path, int *found)
{
    QElapsedTimer t;
    t.start();
    QFile file(path);
    file.open(QIODevice::ReadOnly | QIODevice::Text);
    QDomDocument doc;
    doc.setContent(file.readAll());
    const QString cap = QFileInfo(path).absolutePath() + QStringLiteral("/film_files/cap/");
    const QString tmb = cap + QStringLiteral("tmb/");
    int n = 0;
    for (QDomElement e = doc.documentElement().firstChildElement(QStringLiteral("Frame")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Frame"))) {
        // Adds 1 for a picture that exists, so an intact project of 10,000 frames yields 20,000
        // with the thumbnails.
        n += QFileInfo::exists(cap + e.attribute(QStringLiteral("capFull")));
        n += QFileInfo::exists(tmb + e.attribute(QStringLiteral("capTumb")));
    }
    *found = n;
    return t.nsecsElapsed() / 1e6;
}

double openMs(MainWindow &w, const QString &path)
{
    QElapsedTimer t;
    t.start();
    w.projectFileOpen(path);
    // Loading may go on after the call returns. The loop then waits for the signal and checks the
    // state again, because a change need not mean that a project is loaded. There is no time
    // limit.
    if (!w.projectLoaded()) {
        QEventLoop loop;
        QObject::connect(&w, &MainWindow::projLoadedChanged, &loop, [&] {
            if (w.projectLoaded())
                loop.quit();
        });
        loop.exec();
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Serves as home and configuration folder, so the user's own settings are neither read nor
    // changed. Declared first, it outlives the application and the window.
    QTemporaryDir home;
    // A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    qInstallMessageHandler(silence);

    MainWindow window(nullptr, {QStringLiteral("kelvora")});
    bool ok = true;
    std::printf("%-22s %10s %13s %7s\n", "name", "value_ms", "reference_ms", "ratio");
    const auto row = [](const QString &name, double value, double reference) {
        std::printf("%-22s %10.1f %13.1f %7.2f\n", qPrintable(name), value, reference, value / reference);
        // Shows the row at once even when the output goes to a file or pipe.
        std::fflush(stdout);
    };

    for (int frames : {10000, 100000}) {
        QTemporaryDir dir;
        const QString path = makeProject(dir.path(), frames);
        QList<double> floors;
        QList<double> opens;
        int found = 0;
        for (int r = 0; r < runs; ++r) {
            floors << floorMs(path, &found);
            opens << openMs(window, path);
            // A wrong count is noted but the runs continue, so the figures still appear beside the
            // error.
            if (window.framesModel()->framesCount() != frames) {
                std::fprintf(stderr, "open: %d frames of %d\n", window.framesModel()->framesCount(), frames);
                ok = false;
            }
        }
        // Two files per frame, full picture and thumbnail. Fewer would mean that the floor had
        // measured an incomplete project.
        if (found != 2 * frames) {
            std::fprintf(stderr, "floor: %d pictures of %d\n", found, 2 * frames);
            ok = false;
        }
        const double open = median(opens);
        const double floor = median(floors);
        row(QStringLiteral("open_%1").arg(frames), open, floor);
        // A floor of 400 ms and an open of 1000 ms give 2.50, which meets the target.
        std::printf("%-22s %10s %13s %7.2f  target <= 3.00: %s\n", "", "", "", open / floor,
                    open <= 3 * floor ? "met" : "NOT MET");

        if (frames == 10000) {
            QList<double> saves;
            for (int r = 0; r < runs + 2; ++r) {
                QElapsedTimer t;
                t.start();
                // The save stands before the flag, as && would otherwise skip it after an earlier
                // failure and time nothing.
                ok = window.saveProjectXmlFile(Ek::SaveProjectXMLonly) && ok;
                saves << t.nsecsElapsed() / 1e6;
            }
            QFile saved(path);
            saved.open(QIODevice::ReadOnly);
            // The space after the tag name keeps the FrameSettings element out of the count. As
            // above, the test comes first so that it runs in any case.
            ok = saved.readAll().count("<Frame ") == frames && ok;
            row(QStringLiteral("save_%1").arg(frames), median(saves), 200.0);
        }
    }
    // Called while the window and the application still exist, before their destructors run.
    window.shutdownBackgroundWork();
    return ok ? 0 : 1;
}
