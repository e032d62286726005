// Median timings of the frames model's operations on loaded models of 10,000 and 100,000 frames.
// Usage: bench_framesmodel [runs [name filter]]   (targets and the landed code's figures: bench/frames_reference.txt)
// Every case checks its own result, so a refused or broken action never yields a figure.

#include "frames/framesmodel.h"
#include "shell/ek.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// Runs a table of cases, where each has an optional preparation, a timed action and a check of the
// outcome, on a FramesModel built afresh for every run. The model may work in the background, so
// waitIdle pumps events until it is at rest, both before the clock starts and inside those actions
// that hand work to the pool. The median of the runs is compared with targets read from a
// reference file, and the large list's time with the small list's to see how the cost grows. A
// wrong result or a missed target gives exit code 2, a failed setup 1.
constexpr int smallList = 10000;
constexpr int largeList = 100000;
// The undo case checks that exactly this many steps are current at the end, so the model's history
// must hold them all.
constexpr int undoSteps = 30;
constexpr int selectedFrames = 10000;

QString pictureName(int k)
{
    // Shot on twos: every picture is shown twice.
    return QStringLiteral("p%1.jpg").arg(k / 2);
}

// Frames k and k + 1, for even k, name the same picture, and the thumbnail uses the same name as
// the full picture. The caller owns the model.
std::unique_ptr<FramesModel> build(int count, const QString &folder)
{
    auto model = std::make_unique<FramesModel>();
    model->setLoaded(true);
    for (int k = 0; k < count; ++k) {
        const QString name = pictureName(k);
        model->appendFrame({{QStringLiteral("capFull"), name}, {QStringLiteral("capTumb"), name}});
    }
    model->setFolderMap({{QStringLiteral("capFull"), folder}, {QStringLiteral("refFull"), folder}});
    return model;
}

// Sleeps between events instead of spinning, so it relies on the end of a background task waking
// this thread's event loop. There is no time limit.
void waitIdle(FramesModel &model)
{
    while (model.threading() || model.taskInFlight())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// CPU time of the calling (GUI) thread; the waits for the pool do not count.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Spreads the selection evenly: 10,000 of 100,000 rows gives a step of 10 and rows 0, 10 up to
// 99,990, while a 10,000-row list gets a step of 1. The count must not exceed the number of rows,
// or the index would run past the end.
void selectSpread(FramesModel &model, int count)
{
    const int step = qMax(1, model.rowCount() / count);
    for (int k = 0; k < count; ++k)
        model.switchSelectionOnSingleFrame(k * step);
}

// Guids tell apart the two frames that share a picture, which a list of picture names could not
// do.
QList<int> guidOrder(const FramesModel &model)
{
    QList<int> guids;
    for (const Frame &f : model.frames())
        guids << f.guid;
    return guids;
}

// An even count gives the mean of the two middle values: 1, 2, 3, 10 gives 2.5. The list must not
// be empty, which main ensures by making at least one run.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// name -> (target ms, landed code's ms); 0 where there is none.
QHash<QString, QPair<double, double>> readReference()
{
    QHash<QString, QPair<double, double>> figures;
    QFile file(QStringLiteral(KELVORA_FRAMES_REFERENCE));
    // Without the file the table stays empty; lookups then give 0 for both figures, which counts
    // as having no target.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return figures;
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Runs of spaces are collapsed, so the columns may be aligned freely. Comment lines and
        // lines with fewer than three words are skipped, and a later line with the same name
        // replaces the earlier one.
        const QStringList parts = in.readLine().simplified().split(QLatin1Char(' '));
        if (parts.size() >= 3 && !parts.at(0).startsWith(QLatin1Char('#')))
            figures.insert(parts.at(0), {parts.at(1).toDouble(), parts.at(2).toDouble()});
    }
    return figures;
}

void silence(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // The model's debug lines would only measure the terminal.
    if (type != QtDebugMsg && type != QtInfoMsg)
        QTextStream(stderr) << text << '\n';
}

// What a case keeps from its preparation for checking its result.
struct Before
{
    int rows = 0;
    QList<int> order;
    int pointedGuid = -1;
};

using Prepare = std::function<void(FramesModel &)>;
using Measure = std::function<void(FramesModel &)>;
using Check = std::function<bool(const FramesModel &, const Before &)>;

struct Case
{
    QString name;
    // The small size has to come first, because the growth of the large one is computed from its
    // figure.
    QList<int> sizes;
    // May be null when the case needs no selection or history.
    Prepare prepare;
    // Has to wait for any background work itself, since the clock stops as soon as it returns.
    Measure measure;
    Check check;
    bool guiTime = false; // also report the GUI thread's share
};

struct Figure
{
    // Wall time includes waiting for the pool, while the GUI figure counts CPU time of the calling
    // thread.
    double wall = 0;
    double gui = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to one run.
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    // An empty filter is contained in every name, so all cases run.
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    qInstallMessageHandler(silence);

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // Steps by two because a pair of frames shares one file, which makes 50,000 files for 100,000
    // frames. They are left empty.
    for (int k = 0; k < largeList; k += 2) {
        QFile file(dir.filePath(pictureName(k)));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
    }
    const QString folder = dir.path() + QLatin1Char('/');

    const auto selectTenThousand = [](FramesModel &m) { selectSpread(m, selectedFrames); };
    // In the large list this is row 50,001, which lies between the selected rows 50,000 and
    // 50,010.
    const auto pointMiddle = [](FramesModel &m) { m.setPointedGuid(m.frames().at(m.rowCount() / 2 + 1).guid); };
    // Builds a timed action that ends when the model is idle again, so background work is part of
    // the wall time.
    const auto run = [](int action) {
        return [action](FramesModel &m) {
            m.actionOnSelectedFrames(action);
            waitIdle(m);
        };
    };
    // A move leaves the count and changes the order; a refused one changes nothing.
    const auto moved = [](const FramesModel &m, const Before &b) {
        return m.rowCount() == b.rows && guidOrder(m) != b.order;
    };
    // Each duplicated frame is followed by its copy.
    const auto duplicated = [](int selected) {
        return [selected](const FramesModel &m, const Before &b) {
            if (m.rowCount() != b.rows + selected)
                return false;
            const QList<Frame> frames = m.frames();
            int pairs = 0;
            for (int k = 0; k + 1 < frames.size(); ++k) {
                // The name alone is not enough, as the original neighbours on twos share a picture
                // too. Original guids are taken to lie below rows + guidMin, so with 10,000 rows a
                // guid of guidMin + 10,000 or more marks a copy.
                if (frames.at(k + 1).guid >= b.rows + guidMin && frames.at(k).capFull == frames.at(k + 1).capFull)
                    ++pairs;
            }
            return pairs == selected;
        };
    };

    const QList<int> both{smallList, largeList};
    const QList<Case> cases{
        // 10,000 selected frames: all of a 10,000-frame list, spread over a 100,000-frame one.
        {QStringLiteral("delete"), both, selectTenThousand, run(Ek::ActDelete),
         [](const FramesModel &m, const Before &b) {
             // The small list must end up empty, the large one with 90,000 rows, and in both no
             // selection may remain.
             return m.rowCount() == b.rows - selectedFrames && m.selectedCount() == 0;
         }},
        {QStringLiteral("duplicate"), both, selectTenThousand, run(Ek::ActDuplicateFrames),
         [&](const FramesModel &m, const Before &b) { return duplicated(selectedFrames)(m, b); }},
        {QStringLiteral("move"), both,
         [&](FramesModel &m) {
             selectTenThousand(m);
             pointMiddle(m);
         },
         run(Ek::ActMoveFrames), moved},
        {QStringLiteral("mirror"), {smallList}, selectTenThousand,
         [](FramesModel &m) {
             m.setSelectedMirrored();
             waitIdle(m);
         },
         [](const FramesModel &m, const Before &b) {
             // Asking for every frame to be mirrored works because this case uses just the small
             // list, where the selection covers all rows.
             const QList<Frame> frames = m.frames();
             return frames.size() == b.rows
                     && std::all_of(frames.begin(), frames.end(), [](const Frame &f) { return f.mirrored; });
         }},
        {QStringLiteral("staticness"), both, nullptr,
         [](FramesModel &m) {
             m.searchStaticness(-1, -1);
             waitIdle(m);
         },
         [](const FramesModel &m, const Before &b) {
             const QList<Frame> frames = m.frames();
             if (frames.size() != b.rows)
                 return false;
             for (int k = 0; k < frames.size(); ++k) {
                 // On twos, an even row brings a new picture and the odd row after it repeats that
                 // picture: rows 6 and 7 both show p3.jpg and must come out as 0 and 2.
                 const int expected = k % 2 == 0 ? 0 : 2;
                 // The pictures do exist on disk, so a frame marked as missing also counts as a
                 // wrong result.
                 if (frames.at(k).staticState != expected || frames.at(k).capFullMissing)
                     return false;
             }
             return true;
         },
         true},
        {QStringLiteral("undo_redo_30"), both,
         [](FramesModel &m) {
             // Scatters the moves over the list. With 10,000 rows the first goes from 0 to 5000,
             // the second from 37 to 5101, and no move has the same start and end.
             const int n = m.rowCount();
             for (int k = 0; k < undoSteps; ++k)
                 m.moveSingleFrame(k * 37 % n, (k * 101 + n / 2) % n, true, true);
         },
         [](FramesModel &m) {
             // Going all the way back and forward again must restore the order recorded before
             // timing, which the check compares guid by guid.
             for (int k = 0; k < undoSteps; ++k)
                 m.undo();
             for (int k = 0; k < undoSteps; ++k)
                 m.redo();
         },
         [](const FramesModel &m, const Before &b) { return guidOrder(m) == b.order && m.undoCurrent() == undoSteps; }},
        {QStringLiteral("modify_one"), both, nullptr,
         [](FramesModel &m) { m.modifyFrame({{QStringLiteral("mirrored"), true}}, m.rowCount() / 2); },
         [](const FramesModel &m, const Before &b) {
             // The action does not wait for anything, so the change must be complete on return,
             // with one undo step recorded and no thread running.
             return m.frames().at(b.rows / 2).mirrored && m.undoCount() == 1 && !m.threading();
         }},
        {QStringLiteral("move_one"), both, nullptr,
         [](FramesModel &m) { m.moveSingleFrame(1, m.rowCount() - 2, true, true); },
         [](const FramesModel &m, const Before &b) {
             // With 10,000 rows, the frame from row 1 must now stand at row 9998.
             return m.frames().at(b.rows - 2).guid == b.order.at(1) && m.undoCount() == 1;
         }},
    };

    const auto reference = readReference();
    QTextStream out(stdout);
    const auto cell = [](double v) { return v > 0 ? QString::number(v, 'f', 2) : QStringLiteral("-"); };
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(QStringLiteral("name"), -22)
                   .arg(QStringLiteral("value_ms"), 9)
                   .arg(QStringLiteral("gui_ms"), 8)
                   .arg(QStringLiteral("target_ms"), 9)
                   .arg(QStringLiteral("landed_ms"), 9)
                   .arg(QStringLiteral("growth"), 6)
                   .arg(QStringLiteral("ok"), 3);
    bool allOk = true;
    for (const Case &c : cases) {
        if (!c.name.contains(filter))
            continue;
        // Stays 0 when the small list was not run or failed its check; the growth is then left
        // out.
        double smallFigure = 0;
        for (const int frames : c.sizes) {
            QList<double> walls;
            QList<double> guis;
            bool checked = true;
            // Stops at the first wrong result, since the case is then reported as failed without a
            // figure.
            for (int r = 0; r < runs && checked; ++r) {
                auto model = build(frames, folder);
                if (c.prepare)
                    c.prepare(*model);
                // Work left over from building and preparing must finish here, or it would be
                // charged to the measured action.
                waitIdle(*model);
                QCoreApplication::processEvents();
                // Recorded before the clocks start, because copying up to 100,000 guids takes time
                // of its own.
                const Before before{model->rowCount(), guidOrder(*model), model->pointedGuid()};
                const double cpu0 = threadCpuMs();
                QElapsedTimer clock;
                clock.start();
                c.measure(*model);
                walls << clock.nsecsElapsed() / 1e6;
                guis << threadCpuMs() - cpu0;
                // Both clocks have been read by now, so the check may be slow.
                checked = c.check(*model, before);
            }
            const QString name = QStringLiteral("%1_%2").arg(c.name).arg(frames);
            if (!checked) {
                out << QStringLiteral("%1 FAILED: wrong result\n").arg(name, -22);
                allOk = false;
                continue;
            }
            const Figure figure{median(walls), median(guis)};
            const auto ref = reference.value(name);
            double growth = 0;
            if (frames == smallList)
                smallFigure = figure.wall;
            else if (smallFigure > 0)
                growth = figure.wall / smallFigure;
            // The staticness target also bounds the GUI thread's share (the second figure).
            const auto guiTarget = reference.value(name + QStringLiteral("_gui"));
            // No target means nothing to miss, so the row passes on time.
            bool ok = ref.first <= 0 || figure.wall <= ref.first;
            if (c.guiTime && guiTarget.first > 0)
                ok = ok && figure.gui <= guiTarget.first;
            // The large list has ten times the frames, so anything beyond tenfold time is worse
            // than linear. From 2 ms to 15 ms is 7.5 and passes; 25 ms would be 12.5 and fail.
            ok = ok && (growth <= 0 || growth <= 10.0);
            allOk = allOk && ok;
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                           .arg(name, -22)
                           .arg(figure.wall, 9, 'f', figure.wall < 1 ? 4 : 2)
                           .arg(c.guiTime ? QString::number(figure.gui, 'f', 2) : QStringLiteral("-"), 8)
                           .arg(c.guiTime && guiTarget.first > 0
                                        ? cell(ref.first) + QLatin1Char('/') + cell(guiTarget.first)
                                        : cell(ref.first),
                                9)
                           .arg(cell(ref.second), 9)
                           .arg(growth > 0 ? QString::number(growth, 'f', 1) : QStringLiteral("-"), 6)
                           .arg(ok ? QStringLiteral("yes") : QStringLiteral("NO"), 3);
            // Shows a finished row at once, while the next case may still run for a long time.
            out.flush();
        }
    }
    return allOk ? 0 : 2;
}
