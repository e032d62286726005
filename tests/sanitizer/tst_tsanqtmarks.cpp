// The marks that tsanqtmarks.cpp puts on Qt's thread pool and futures, seen by the sanitizer
// itself: each scenario runs in a child process of this test, which must report a race on the
// handed-over value exactly where Qt leaves the two threads unordered, and nothing where Qt
// orders them.

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProcess>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

#include <atomic>
#include <functional>
#include <vector>

namespace {

int handedOver = 0;

QThreadPool *pool() { return QThreadPool::globalInstance(); }

// Waits until the pool is idle, through Qt alone: nothing the sanitizer sees orders the tasks
// before what follows.
void letPoolEnd() { pool()->waitForDone(); }

void startOnPool(const std::function<void()> &task) { QFuture<void> started = QtConcurrent::run(pool(), task); }

QFuture<void> writeOnPool() { return QtConcurrent::run(pool(), [] { handedOver = 1; }); }

void readWhenWatched(const QFuture<void> &future)
{
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, [&] {
        handedOver += 1;
        loop.quit();
    });
    watcher.setFuture(future);
    loop.exec();
}

const QHash<QString, std::function<void()>> &scenarios()
{
    static const QHash<QString, std::function<void()>> all{
        // Ordered by Qt: the start, and the task's own future.
        {"start",
         [] {
             handedOver = 1;
             startOnPool([] { handedOver = 2; });
             letPoolEnd();
         }},
        {"wait",
         [] {
             writeOnPool().waitForFinished();
             handedOver += 1;
         }},
        {"result",
         [] {
             const int got = QtConcurrent::run(pool(), [] { return handedOver = 1; }).result();
             handedOver += got;
         }},
        {"finished",
         [] {
             const QFuture<void> future = writeOnPool();
             letPoolEnd();
             if (future.isFinished())
                 handedOver += 1;
         }},
        {"watcher", [] { readWhenWatched(writeOnPool()); }},
        // The results are freed by whichever copy goes last, the caller's or the task's.
        {"last copy frees the results",
         [] {
             for (int k = 0; k < 200; ++k) {
                 const std::vector<int> got =
                         QtConcurrent::run(pool(), [k] { return std::vector<int>(64, k); }).result();
                 handedOver += got.back();
             }
         }},
        // A copy without the results' type (a watcher's) goes last and frees the future's state.
        {"untyped copy frees the state",
         [] {
             QFutureWatcher<void> watcher;
             watcher.setFuture(QFuture<void>(QtConcurrent::run(pool(), [] { return handedOver = 1; })));
             watcher.waitForFinished();
             handedOver += 1;
             letPoolEnd();
         }},
        // Not ordered by Qt: an unrelated future or task touched between the two threads. It
        // runs on a pool of its own, since a thread that ran both tasks would order them.
        {"another future's wait",
         [] {
             QThreadPool other;
             writeOnPool();
             letPoolEnd();
             QtConcurrent::run(&other, [] {}).waitForFinished();
             handedOver += 1;
         }},
        {"another future finished",
         [] {
             QThreadPool other;
             writeOnPool();
             const QFuture<void> unrelated = QtConcurrent::run(&other, [] {});
             letPoolEnd();
             other.waitForDone();
             if (unrelated.isFinished())
                 handedOver += 1;
         }},
        {"another future's watcher",
         [] {
             QThreadPool other;
             writeOnPool();
             letPoolEnd();
             readWhenWatched(QtConcurrent::run(&other, [] {}));
         }},
        {"another task's start",
         [] {
             static std::atomic<bool> go{false};
             QThreadPool other;
             startOnPool([] {
                 while (!go.load(std::memory_order_relaxed))
                     QThread::yieldCurrentThread();
                 QtConcurrent::run(pool(), [] {}).waitForFinished();
                 handedOver += 1;
             });
             handedOver = 1;
             QFuture<void> unrelated = QtConcurrent::run(&other, [] {});
             go.store(true, std::memory_order_relaxed);
             letPoolEnd();
         }},
    };
    return all;
}

} // namespace

class TstTsanQtMarks : public QObject
{
    Q_OBJECT

private slots:
    void handOvers_data();
    void handOvers();
};

void TstTsanQtMarks::handOvers_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("race");
    for (const char *name : {"start", "wait", "result", "finished", "watcher", "last copy frees the results",
                             "untyped copy frees the state"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    for (const char *name :
         {"another future's wait", "another future finished", "another future's watcher", "another task's start"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
}

void TstTsanQtMarks::handOvers()
{
    QFETCH(QString, scenario);
    QFETCH(bool, race);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TSAN_OPTIONS", env.value("TSAN_OPTIONS") + ":halt_on_error=0:exitcode=66");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--scenario", scenario});
    QVERIFY(child.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    const bool reported = err.contains("WARNING: ThreadSanitizer: data race");
    if (reported != race || child.exitCode() != (race ? 66 : 0))
        qWarning().noquote() << err;
    QCOMPARE(reported, race);
    QCOMPARE(child.exitCode(), race ? 66 : 0);
    if (race)
        QVERIFY(err.contains("handedOver"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--scenario") == 0) {
        const auto run = scenarios().value(QString::fromLocal8Bit(argv[2]));
        if (!run)
            return 2;
        run();
        letPoolEnd();
        return 0;
    }
    TstTsanQtMarks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tsanqtmarks.moc"
