// The time-lapse's shots by the real clock: an IntervalTimer repeating while the GUI thread does
// some work of its own. Prints the shots, the mean interval and the largest deviation of one
// interval from the set interval, in milliseconds.
//
//   build/bench/bench_intervaltimer [interval_ms [seconds]]     (default 2000 ms for 40 s)

#include "capture/intervaltimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int interval = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    const int seconds = argc > 2 ? QByteArray(argv[2]).toInt() : 40;
    QElapsedTimer clock;
    clock.start();
    QList<qint64> shots;

    IntervalTimer timer;
    timer.setInterval(interval);
    timer.setTriggeredOnStart(true);
    QObject::connect(&timer, &IntervalTimer::triggered, [&] { shots << clock.elapsed(); });
    timer.setRunning(true);
    // The GUI thread's own work: about 3 ms of every 10, in pieces the shots must wait for.
    QTimer work;
    QObject::connect(&work, &QTimer::timeout, [] {
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 3) {
        }
    });
    work.start(10);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();

    const qsizetype n = shots.size() - 1;
    if (n < 1) {
        std::printf("%lld shots\n", static_cast<long long>(shots.size()));
        return 1;
    }
    qint64 worst = 0;
    for (qsizetype i = 1; i <= n; ++i)
        worst = qMax(worst, qAbs(shots[i] - shots[i - 1] - interval));
    std::printf("interval %d ms over %d s: %lld shots, mean %.2f ms, worst interval off by %lld ms\n", interval,
                seconds, static_cast<long long>(shots.size()), double(shots.last() - shots.first()) / double(n),
                static_cast<long long>(worst));
    return 0;
}
