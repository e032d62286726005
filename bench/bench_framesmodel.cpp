// Median timings of the frames model's heavy operations on large loaded models.
// Usage: bench_framesmodel [runs]   (reference figures: bench/frames_reference.txt)

#include "frames/framesmodel.h"
#include "shell/ek.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int distinctPictures = 50;
constexpr int batch = 1000;
constexpr int undoSteps = 30;

struct Bench
{
    QString folder;

    std::unique_ptr<FramesModel> build(int count) const
    {
        auto model = std::make_unique<FramesModel>();
        model->setLoaded(true);
        for (int k = 0; k < count; ++k) {
            // Runs of seven identical pictures.
            const QString name = QStringLiteral("p%1.jpg").arg(k / 7 % distinctPictures);
            model->appendFrame({{QStringLiteral("capFull"), name}, {QStringLiteral("capTumb"), name}});
        }
        model->setFolderMap({{QStringLiteral("capFull"), folder}, {QStringLiteral("refFull"), folder}});
        return model;
    }
};

void waitIdle(FramesModel &model)
{
    while (model.threading() || model.taskInFlight())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void selectSpread(FramesModel &model, int count)
{
    const int step = qMax(1, model.rowCount() / count);
    for (int k = 0; k < count; ++k)
        model.switchSelectionOnSingleFrame(k * step);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

QHash<QString, double> readReference()
{
    QHash<QString, double> figures;
    QFile file(QStringLiteral(KELVORA_FRAMES_REFERENCE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return figures;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().simplified().split(QLatin1Char(' '));
        if (parts.size() >= 2 && !parts.at(0).startsWith(QLatin1Char('#')))
            figures.insert(parts.at(0), parts.at(1).toDouble());
    }
    return figures;
}

void silence(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // The model's debug lines would only measure the terminal.
    if (type != QtDebugMsg && type != QtInfoMsg)
        QTextStream(stderr) << text << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    qInstallMessageHandler(silence);

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    for (int k = 0; k < distinctPictures; ++k) {
        QFile file(dir.filePath(QStringLiteral("p%1.jpg").arg(k)));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
    }
    const Bench bench{dir.path() + QLatin1Char('/')};

    using Prepare = std::function<void(FramesModel &)>;
    using Measure = std::function<void(FramesModel &)>;
    struct Case
    {
        QString name;
        Prepare prepare;
        Measure measure;
    };
    const QList<Case> cases{
        {QStringLiteral("staticness"), nullptr,
         [](FramesModel &m) {
             m.searchStaticness(-1, -1);
             waitIdle(m);
         }},
        {QStringLiteral("select_delete_1000"), nullptr,
         [](FramesModel &m) {
             selectSpread(m, batch);
             m.actionOnSelectedFrames(Ek::ActDelete);
             waitIdle(m);
         }},
        {QStringLiteral("duplicate_1000"), nullptr,
         [](FramesModel &m) {
             selectSpread(m, batch);
             m.actionOnSelectedFrames(Ek::ActDuplicateFrames);
             waitIdle(m);
         }},
        {QStringLiteral("move_1000"), nullptr,
         [](FramesModel &m) {
             selectSpread(m, batch);
             m.setPointedGuid(m.frames().at(m.rowCount() / 2 + 1).guid);
             m.actionOnSelectedFrames(Ek::ActMoveFrames);
             waitIdle(m);
         }},
        {QStringLiteral("undo_redo_30"),
         [](FramesModel &m) {
             const int n = m.rowCount();
             for (int k = 0; k < undoSteps; ++k)
                 m.moveSingleFrame(k * 37 % n, (k * 101 + n / 2) % n, true, true);
         },
         [](FramesModel &m) {
             for (int k = 0; k < undoSteps; ++k)
                 m.undo();
             for (int k = 0; k < undoSteps; ++k)
                 m.redo();
         }},
    };

    const QHash<QString, double> reference = readReference();
    QTextStream out(stdout);
    out << QStringLiteral("%1  %2  %3  %4\n").arg(QStringLiteral("name"), -26).arg(QStringLiteral("value_ms"), 9)
                   .arg(QStringLiteral("reference_ms"), 12).arg(QStringLiteral("ratio"), 6);
    for (const int frames : {10000, 20000}) {
        for (const Case &c : cases) {
            QList<double> times;
            for (int r = 0; r < runs; ++r) {
                auto model = bench.build(frames);
                if (c.prepare)
                    c.prepare(*model);
                QCoreApplication::processEvents();
                QElapsedTimer clock;
                clock.start();
                c.measure(*model);
                times << clock.nsecsElapsed() / 1e6;
            }
            const QString name = QStringLiteral("%1_%2").arg(c.name).arg(frames);
            const double value = median(times);
            const double ref = reference.value(name, 0.0);
            out << QStringLiteral("%1  %2  %3  %4\n")
                           .arg(name, -26)
                           .arg(value, 9, 'f', 2)
                           .arg(ref > 0 ? QString::number(ref, 'f', 2) : QStringLiteral("-"), 12)
                           .arg(ref > 0 ? QString::number(value / ref, 'f', 2) : QStringLiteral("-"), 6);
            out.flush();
        }
    }
    return 0;
}
