/*
 * Checks the conversion between values and pixel positions for a progress bar with a current
 * handle and two range handles, plus range locking, rewinding and the split of milliseconds into
 * hours, minutes and seconds. A value maps to value * width / total pixels. A pixel maps back to a
 * value rounded down to a whole number, while the handle keeps the exact pixel until it is
 * discretized. Width and total are set before the handles, because a later change of the total
 * does not reposition them.
 */
#include "frames/progress.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

class TestProgress : public QObject
{
    Q_OBJECT

private slots:
    void pixelMapping_data();
    void pixelMapping();
    void clamping_data();
    void clamping();
    void rangeHandlesReclampCurrent();
    void widthChangeAndDiscretize();
    void zeroTotalOrWidth_data();
    void zeroTotalOrWidth();
    void timeSplit_data();
    void timeSplit();
    void setterNotifications();
};

void TestProgress::pixelMapping_data()
{
    QTest::addColumn<qreal>("value");
    QTest::addColumn<qreal>("expectedX");
    QTest::addColumn<qreal>("pixel");
    QTest::addColumn<qreal>("expectedValue");
    // total 10 over 200 pixels
    QTest::newRow("middle") << 5.0 << 100.0 << 109.0 << 5.0;
    // Pixel 19.9 is worth 0.995, which rounds down to 0; pixel 20 in the next row is exactly 1.
    QTest::newRow("start") << 0.0 << 0.0 << 19.9 << 0.0;
    // Rounding belongs to the pixel setters. A value set directly keeps its fraction, so 2.5 gives
    // pixel 50.
    QTest::newRow("fraction") << 2.5 << 50.0 << 20.0 << 1.0;
    // Without the range lock nothing is cut off at the total: 12 gives pixel 240 on a bar of 200,
    // and pixel 260 gives 13.
    QTest::newRow("beyond total") << 12.0 << 240.0 << 260.0 << 13.0;
}

void TestProgress::pixelMapping()
{
    QFETCH(qreal, value);
    QFETCH(qreal, expectedX);
    QFETCH(qreal, pixel);
    QFETCH(qreal, expectedValue);
    Progress p;
    p.setWidth(200);
    p.setTotal(10);
    p.setCurrent(value);
    QCOMPARE(p.currentX(), expectedX);
    p.setCurrentX(pixel);
    QCOMPARE(p.current(), expectedValue);
    // The pixel is kept as given: 109 stays 109 although the value 5 belongs at 100. This lets a
    // handle follow a drag smoothly while the value moves in whole steps.
    QCOMPARE(p.currentX(), pixel);

    p.setRangeStart(value);
    QCOMPARE(p.rangeStartX(), expectedX);
    p.setRangeEnd(value);
    QCOMPARE(p.rangeEndX(), expectedX);
    p.setRangeStartX(pixel);
    QCOMPARE(p.rangeStart(), expectedValue);
    p.setRangeEndX(pixel);
    QCOMPARE(p.rangeEnd(), expectedValue);
}

void TestProgress::clamping_data()
{
    QTest::addColumn<bool>("lockInRange");
    QTest::addColumn<bool>("autoRewind");
    QTest::addColumn<qreal>("value");
    QTest::addColumn<qreal>("stored");
    QTest::addColumn<QString>("signalsSeen");
    // range 2 ..= 6 of total 10, current starts at 4
    QTest::newRow("locked above") << true << false << 8.0 << 6.0 << "rangeEnd";
    // Passing the range end with rewind on goes back to the range start, 2, instead of stopping at
    // 6. Rewind makes no difference below the range.
    QTest::newRow("locked above, rewind") << true << true << 8.0 << 2.0 << "rangeEnd";
    QTest::newRow("locked below") << true << false << 1.0 << 2.0 << "rangeStart";
    QTest::newRow("locked below, rewind") << true << true << 1.0 << 2.0 << "rangeStart";
    // Landing exactly on a bound is inside the range, so no signal comes.
    QTest::newRow("locked at end") << true << false << 6.0 << 6.0 << "";
    QTest::newRow("locked at start") << true << false << 2.0 << 2.0 << "";
    QTest::newRow("free at total") << false << false << 10.0 << 10.0 << "end";
    // Without the lock, rewind goes to 0 and not to the range start, and it happens on reaching
    // the total.
    QTest::newRow("free at total, rewind") << false << true << 10.0 << 0.0 << "end";
    QTest::newRow("free beyond range") << false << false << 8.0 << 8.0 << "";
    // A value past the total is stored as it is, with neither a signal nor a rewind; the end is
    // noticed at exactly 10.
    QTest::newRow("free beyond total") << false << true << 11.0 << 11.0 << "";
}

void TestProgress::clamping()
{
    QFETCH(bool, lockInRange);
    QFETCH(bool, autoRewind);
    QFETCH(qreal, value);
    QFETCH(qreal, stored);
    QFETCH(QString, signalsSeen);
    Progress p;
    p.setWidth(100);
    p.setTotal(10);
    p.setRangeStart(2);
    p.setRangeEnd(6);
    p.setCurrent(4);
    p.setAutoRewind(autoRewind);
    p.setLockInRange(lockInRange);

    // Connected after the setup, so the signals of the setup calls are not collected.
    QStringList seen;
    connect(&p, &Progress::reachedRangeEnd, this, [&] { seen << "rangeEnd"; });
    connect(&p, &Progress::reachedRangeStart, this, [&] { seen << "rangeStart"; });
    connect(&p, &Progress::reachedEnd, this, [&] { seen << "end"; });
    QSignalSpy currentSpy(&p, &Progress::currentChanged);
    p.setCurrent(value);
    QCOMPARE(p.current(), stored);
    QCOMPARE(p.currentX(), stored * 10);
    QCOMPARE(seen.join(','), signalsSeen);
    // A clamped or rewound value gives one notification for the final value, not another for the
    // value asked for.
    QCOMPARE(currentSpy.count(), stored == 4.0 ? 0 : 1);

    // The pixel setter clamps the same way and always notifies.
    seen.clear();
    // The current value already equals the stored one here, yet the range and end signals are
    // expected again: they follow from the value asked for, not from a change.
    p.setCurrentX(value * 10);
    QCOMPARE(p.current(), stored);
    QCOMPARE(seen.join(','), signalsSeen);
}

void TestProgress::rangeHandlesReclampCurrent()
{
    Progress p;
    p.setWidth(100);
    p.setTotal(10);
    p.setRangeStart(0);
    p.setRangeEnd(10);
    p.setCurrent(8);
    p.setLockInRange(true);
    QSignalSpy endSpy(&p, &Progress::reachedRangeEnd);
    // Pixel 50 is value 5, so the locked current is pulled from 8 down to 5 and the range end is
    // reported once.
    p.setRangeEndX(50);
    QCOMPARE(p.rangeEnd(), 5.0);
    QCOMPARE(p.current(), 5.0);
    QCOMPARE(endSpy.count(), 1);
    // The start moves to 7, beyond the end set just before, and the current value is lifted from 5
    // to the new start.
    p.setRangeStartX(70);
    QCOMPARE(p.rangeStart(), 7.0);
    QCOMPARE(p.current(), 7.0);

    // Without the lock the range moves alone.
    Progress q;
    q.setWidth(100);
    q.setTotal(10);
    q.setCurrent(8);
    q.setRangeEndX(50);
    QCOMPARE(q.current(), 8.0);
}

void TestProgress::widthChangeAndDiscretize()
{
    Progress p;
    p.setWidth(100);
    p.setTotal(10);
    p.setCurrent(3);
    p.setRangeStart(2);
    p.setRangeEnd(6);
    // A new width keeps the values and recomputes the pixels: at 20 pixels per unit, 3, 2 and 6
    // give 60, 40 and 120.
    p.setWidth(200);
    QCOMPARE(p.currentX(), 60.0);
    QCOMPARE(p.rangeStartX(), 40.0);
    QCOMPARE(p.rangeEndX(), 120.0);

    p.setCurrentX(73);
    QCOMPARE(p.currentX(), 73.0);
    // Snaps the handle to the pixel of its whole value: 73 is worth 3.65, stored as 3, and 3
    // belongs at 60.
    p.discretize(Progress::HandlerCurrent);
    QCOMPARE(p.currentX(), 60.0);
    p.setRangeStartX(45);
    p.discretize(Progress::HandlerRangeStart);
    QCOMPARE(p.rangeStartX(), 40.0);
    // Pixel 139 is worth 6.95 and still rounds down to 6, so the handle snaps back to 120.
    p.setRangeEndX(139);
    p.discretize(Progress::HandlerRangeEnd);
    QCOMPARE(p.rangeEndX(), 120.0);

    QSignalSpy spy(&p, &Progress::currentXChanged);
    p.discretize(7);
    QCOMPARE(spy.count(), 0);
}

void TestProgress::zeroTotalOrWidth_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("total");
    QTest::newRow("total 0") << 200.0 << 0.0;
    QTest::newRow("width 0") << 0.0 << 10.0;
    QTest::newRow("both 0") << 0.0 << 0.0;
}

void TestProgress::zeroTotalOrWidth()
{
    QFETCH(qreal, width);
    QFETCH(qreal, total);
    Progress p;
    p.setWidth(width);
    p.setTotal(total);
    // The handles start from nonzero values, so the zeros at the end must come from the pixel
    // setters.
    p.setCurrent(5);
    p.setRangeStart(2);
    p.setRangeEnd(7);
    // With no width or no total there is no scale, and each handle sits at pixel 0 instead of at
    // the result of a division by zero.
    QCOMPARE(p.currentX(), 0.0);
    QCOMPARE(p.rangeStartX(), 0.0);
    QCOMPARE(p.rangeEndX(), 0.0);
    p.setCurrentX(50);
    p.setRangeStartX(30);
    p.setRangeEndX(80);
    for (qreal v : {p.current(), p.rangeStart(), p.rangeEnd()}) {
        QVERIFY(std::isfinite(v));
        QCOMPARE(v, 0.0);
    }
}

void TestProgress::timeSplit_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::newRow("61 s") << 61000 << 0 << 1 << 1;
    // 3725999 ms: the 999 ms left over are dropped, not rounded up to a sixth second.
    QTest::newRow("1h 2m 5.999s") << (3600 + 120 + 5) * 1000 + 999 << 1 << 2 << 5;
    QTest::newRow("under a second") << 999 << 0 << 0 << 0;
    // Hours do not wrap at a day. The product is 93600000, which fits an int.
    QTest::newRow("26 hours") << 26 * 3600 * 1000 << 26 << 0 << 0;
}

void TestProgress::timeSplit()
{
    QFETCH(int, ms);
    Progress p;
    QStringList order;
    connect(&p, &Progress::hmsSecondsChanged, this, [&] { order << "s"; });
    connect(&p, &Progress::hmsMinutesChanged, this, [&] { order << "m"; });
    connect(&p, &Progress::hmsHoursChanged, this, [&] { order << "h"; });
    p.setMilliseconds(ms);
    QTEST(p.hours(), "hours");
    QTEST(p.minutes(), "minutes");
    QTEST(p.seconds(), "seconds");
    // The three signals come in this fixed order for 999 ms too, where all the parts are 0.
    QCOMPARE(order.join(','), QStringLiteral("s,m,h"));
    QCOMPARE(p.currentPositionName(), 4);
}

void TestProgress::setterNotifications()
{
    Progress p;
    QSignalSpy rewind(&p, &Progress::autoRewindChanged);
    QSignalSpy lock(&p, &Progress::lockInRangeChanged);
    p.setAutoRewind(false);
    p.setAutoRewind(true);
    p.setAutoRewind(true);
    // The rewind setter notifies on a real change: the first call matches the initial false, the
    // second changes it, the third repeats it.
    QCOMPARE(rewind.count(), 1);
    p.setLockInRange(false);
    p.setLockInRange(false);
    // The lock setter has no such check and notifies on both calls, though the value is the same.
    QCOMPARE(lock.count(), 2);

    // The total alone moves no handle.
    p.setWidth(100);
    p.setTotal(10);
    p.setCurrent(5);
    QSignalSpy currentX(&p, &Progress::currentXChanged);
    // At a total of 20 the value 5 would belong at pixel 25, but the handle stays at 50 until
    // something else recomputes it.
    p.setTotal(20);
    QCOMPARE(p.currentX(), 50.0);
    QCOMPARE(currentX.count(), 0);
}

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
