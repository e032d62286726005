/*
 * Feeds a numeric input control with values, limits, precisions and steps, then checks the stored
 * number, its two step flags, its direction and the signals it sends. The tables hold one case per
 * row, and the slot of the same name without "_data" runs once for each. Every case starts from a
 * new object, so no state passes between rows. Spies are attached after the setup calls, so their
 * counts cover just the calls under test.
 */
#include "frames/cnumberinput.h"

#include <QSignalSpy>
#include <QTest>

class TestCNumberInput : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void limits_data();
    void limits();
    void precision_data();
    void precision();
    void precisionChangeCutsValue();
    void increaseDecrease_data();
    void increaseDecrease();
    void limitChangeKeepsValue();
};

// The value starts at 0, which is also the default lower limit, so stepping down is refused from
// the start while stepping up is open.
void TestCNumberInput::defaults()
{
    CNumberInput n;
    QCOMPARE(n.value(), 0.0);
    QCOMPARE(n.maximum(), 100000.0);
    QVERIFY(n.increasable());
    QVERIFY(!n.decreasable());
    QCOMPARE(n.direction(), 0);
}

void TestCNumberInput::limits_data()
{
    QTest::addColumn<qreal>("input");
    QTest::addColumn<qreal>("stored");
    QTest::addColumn<bool>("increasable");
    QTest::addColumn<bool>("decreasable");
    // limits 1 ..= 9, starting at 5
    QTest::newRow("above maximum") << 12.0 << 9.0 << false << true;
    QTest::newRow("at maximum") << 9.0 << 9.0 << false << true;
    QTest::newRow("below minimum") << -3.0 << 1.0 << true << false;
    QTest::newRow("at minimum") << 1.0 << 1.0 << true << false;
    QTest::newRow("inside") << 4.0 << 4.0 << true << true;
    // No precision is set in this test, so the default drops the whole fraction: 4.7 is stored as
    // 4, not rounded to 5.
    QTest::newRow("fraction cut") << 4.7 << 4.0 << true << true;
}

void TestCNumberInput::limits()
{
    QFETCH(qreal, input);
    QFETCH(qreal, stored);
    CNumberInput n;
    n.setMinimum(1);
    n.setMaximum(9);
    n.setValue(5);
    QSignalSpy spy(&n, &CNumberInput::valueChanged);
    n.setValue(input);
    QCOMPARE(n.value(), stored);
    QTEST(n.increasable(), "increasable");
    QTEST(n.decreasable(), "decreasable");
    // No row stores 5, so every row expects exactly one signal, even where the input was clamped:
    // 12 becomes 9 and is reported once.
    QCOMPARE(spy.count(), stored == 5.0 ? 0 : 1);
}

// Digits past the precision are cut, not rounded, yet a value that already fits must survive. As a
// double, 0.29 * 100 is slightly below 29, so a plain truncation would give 0.28. A negative
// precision acts like 0, and 99999.9999 must not round up to 100000.
void TestCNumberInput::precision_data()
{
    QTest::addColumn<int>("precision");
    QTest::addColumn<qreal>("input");
    QTest::addColumn<qreal>("stored");
    QTest::newRow("1.239 at 2") << 2 << 1.239 << 1.23;
    QTest::newRow("0.29 at 2") << 2 << 0.29 << 0.29;
    QTest::newRow("0.57 at 2") << 2 << 0.57 << 0.57;
    QTest::newRow("1.1 at 1") << 1 << 1.1 << 1.1;
    QTest::newRow("4.35 at 2") << 2 << 4.35 << 4.35;
    QTest::newRow("2.999 at 0") << 0 << 2.999 << 2.0;
    QTest::newRow("2.5 at -1") << -1 << 2.5 << 2.0;
    QTest::newRow("large at 3") << 3 << 99999.9999 << 99999.999;
}

void TestCNumberInput::precision()
{
    QFETCH(int, precision);
    QFETCH(qreal, input);
    CNumberInput n;
    n.setPrecision(precision);
    n.setValue(input);
    QTEST(n.value(), "stored");
}

// A lower precision also cuts the number already stored: 2.345 becomes 2.3 with one signal for
// each property. Setting the same precision again is silent.
void TestCNumberInput::precisionChangeCutsValue()
{
    CNumberInput n;
    n.setPrecision(3);
    n.setValue(2.345);
    QCOMPARE(n.value(), 2.345);
    QSignalSpy precision(&n, &CNumberInput::precisionChanged);
    QSignalSpy value(&n, &CNumberInput::valueChanged);
    n.setPrecision(1);
    QCOMPARE(n.value(), 2.3);
    QCOMPARE(precision.count(), 1);
    QCOMPARE(value.count(), 1);
    n.setPrecision(1);
    QCOMPARE(precision.count(), 1);
}

void TestCNumberInput::increaseDecrease_data()
{
    QTest::addColumn<qreal>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<qreal>("expected");
    QTest::addColumn<int>("valueSignals");
    QTest::addColumn<bool>("increasable");
    QTest::addColumn<bool>("decreasable");
    // limits 0 ..= 10, step 2
    QTest::newRow("up inside") << 4.0 << true << 6.0 << 1 << true << true;
    QTest::newRow("up to maximum") << 8.0 << true << 10.0 << 1 << false << true;
    QTest::newRow("up at maximum") << 10.0 << true << 10.0 << 0 << false << true;
    // A step that would overshoot stops at the limit: 9 + 2 is 11, stored as 10, and still counts
    // as one change.
    QTest::newRow("up past maximum") << 9.0 << true << 10.0 << 1 << false << true;
    QTest::newRow("down inside") << 4.0 << false << 2.0 << 1 << true << true;
    QTest::newRow("down at minimum") << 0.0 << false << 0.0 << 0 << true << false;
    QTest::newRow("down past minimum") << 1.0 << false << 0.0 << 1 << true << false;
}

void TestCNumberInput::increaseDecrease()
{
    QFETCH(qreal, start);
    QFETCH(bool, up);
    CNumberInput n;
    n.setMaximum(10);
    n.setStep(2);
    n.setValue(start);
    QSignalSpy value(&n, &CNumberInput::valueChanged);
    QSignalSpy direction(&n, &CNumberInput::directionChanged);
    up ? n.increase() : n.decrease();
    QTEST(n.value(), "expected");
    QTEST(int(value.count()), "valueSignals");
    QTEST(n.increasable(), "increasable");
    QTEST(n.decreasable(), "decreasable");
    QCOMPARE(n.direction(), up ? 0 : 1);
    // Direction reads 1 after a step down, even at the minimum, where the value can't move and
    // sends no signal.
    QCOMPARE(direction.count(), up ? 0 : 1);
}

// Limits apply when a value is set, not when the limits move. So 50 stays put although the maximum
// drops to 20 and the minimum rises to 60, and the repeated maximum sends no second signal.
void TestCNumberInput::limitChangeKeepsValue()
{
    CNumberInput n;
    n.setValue(50);
    QSignalSpy max(&n, &CNumberInput::maXimumChanged);
    QSignalSpy min(&n, &CNumberInput::miNimumChanged);
    n.setMaximum(20);
    n.setMaximum(20);
    n.setMinimum(60);
    QCOMPARE(n.value(), 50.0);
    QCOMPARE(max.count(), 1);
    QCOMPARE(min.count(), 1);
}

QTEST_MAIN(TestCNumberInput)
#include "tst_cnumberinput.moc"
