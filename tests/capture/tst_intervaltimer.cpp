#include "capture/intervaltimer.h"

#include <QSignalSpy>
#include <QtTest>

// The time-lapse timer's schedule, read by a clock the test sets: which shots fire and when the
// next one is due, whatever the real timer's own lateness.
class TstIntervalTimer : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_now = 0;
        IntervalTimer::setClock([this] { return m_now; });
    }
    void cleanup() { IntervalTimer::setClock(nullptr); }
    void nextShot_data();
    void nextShot();
    void shotsKeepToTheGrid();
    void handlerStopsOrRestarts();

private:
    qint64 m_now = 0;
};

void TstIntervalTimer::nextShot_data()
{
    QTest::addColumn<qint64>("origin");
    QTest::addColumn<int>("interval");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<qint64>("next");
    QTest::newRow("at the start") << qint64(1000) << 2000 << qint64(1000) << qint64(3000);
    QTest::newRow("on time") << qint64(1000) << 2000 << qint64(3000) << qint64(5000);
    QTest::newRow("late: the next keeps its time") << qint64(1000) << 2000 << qint64(3007) << qint64(5000);
    QTest::newRow("just before the next") << qint64(1000) << 2000 << qint64(4999) << qint64(5000);
    QTest::newRow("two missed: no catching up") << qint64(1000) << 2000 << qint64(8500) << qint64(9000);
    QTest::newRow("uneven interval") << qint64(0) << 8571 << qint64(8580) << qint64(17142);
}

void TstIntervalTimer::nextShot()
{
    QFETCH(qint64, origin);
    QFETCH(int, interval);
    QFETCH(qint64, now);
    QFETCH(qint64, next);
    QCOMPARE(IntervalTimer::nextShot(origin, interval, now), next);
}

// Shots come when the clock has reached their time on the grid: a late one shortens the wait
// for the next, an early wake gives no shot, a long stall drops the shots it missed.
void TstIntervalTimer::shotsKeepToTheGrid()
{
    IntervalTimer timer;
    timer.setInterval(40);
    timer.setTriggeredOnStart(true);
    QSignalSpy shots(&timer, &IntervalTimer::triggered);
    QCOMPARE(timer.remainingTime(), -1);
    timer.setRunning(true);
    QCOMPARE(shots.count(), 0); // the first shot comes from the event loop
    QVERIFY(shots.wait(5000));
    QCOMPARE(timer.remainingTime(), 40);

    m_now = 47; // the shot at 40 comes 7 ms late
    QVERIFY(shots.wait(5000));
    QCOMPARE(shots.count(), 2);
    QCOMPARE(timer.remainingTime(), 33);

    m_now = 79; // a wake before 80 shoots nothing
    QVERIFY(!shots.wait(200));
    QCOMPARE(shots.count(), 2);
    m_now = 80;
    QVERIFY(shots.wait(5000));
    QCOMPARE(timer.remainingTime(), 40);

    m_now = 250; // stalled past 120, 160, 200 and 240: one shot, the next at 280
    QVERIFY(shots.wait(5000));
    QCOMPARE(shots.count(), 4);
    QCOMPARE(timer.remainingTime(), 30);
    QVERIFY(!shots.wait(200));

    // A new interval lays a new grid from now, without a shot.
    timer.setInterval(100);
    QCOMPARE(timer.remainingTime(), 100);
    QCOMPARE(shots.count(), 4);
    timer.setRunning(false);
    QCOMPARE(timer.remainingTime(), -1);
    m_now = 1000;
    QVERIFY(!shots.wait(200));
}

void TstIntervalTimer::handlerStopsOrRestarts()
{
    IntervalTimer timer;
    timer.setInterval(50);
    timer.setTriggeredOnStart(true);
    int shots = 0;
    connect(&timer, &IntervalTimer::triggered, &timer, [&] {
        ++shots;
        if (shots == 1) { // restarted from its own shot: a new grid from 30
            m_now = 30;
            timer.setRunning(false);
            timer.setRunning(true);
        } else {
            timer.setRunning(false);
        }
    });
    timer.setRunning(true);
    QTRY_COMPARE(shots, 2); // the restart's own first shot
    QVERIFY(!timer.running());
    QCOMPARE(timer.remainingTime(), -1);
    m_now = 1000;
    QTest::qWait(150);
    QCOMPARE(shots, 2);
}

QTEST_GUILESS_MAIN(TstIntervalTimer)
#include "tst_intervaltimer.moc"
