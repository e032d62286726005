/*
 * Checks two small Qt Quick items by the signals they emit: a cursor area that must report a shape
 * only when it differs from the one set before, and a wheel area that must turn a wheel event into
 * a signal for a single axis. The wheel cases are rows of an angle and an expected text; the test
 * body sends a real event through a shown window, and its handlers write down what they receive in
 * the same notation.
 */
#include "frames/cursorshapearea.h"
#include "frames/wheelarea.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

class TestSmallItems : public QObject
{
    Q_OBJECT

private slots:
    void cursorShape();
    void wheel_data();
    void wheel();
};

void TestSmallItems::cursorShape()
{
    CursorShapeArea area;
    QSignalSpy spy(&area, &CursorShapeArea::cursorShapeChanged);
    area.setCursorShape(Qt::PointingHandCursor);
    // Repeating the shape must be silent, so the count stays at 1.
    area.setCursorShape(Qt::PointingHandCursor);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(area.cursorShape(), Qt::PointingHandCursor);
    area.setCursorShape(Qt::SizeHorCursor);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(area.cursorShape(), Qt::SizeHorCursor);
    // The first shape set is never taken as already there, not even the default arrow.
    CursorShapeArea fresh;
    QSignalSpy freshSpy(&fresh, &CursorShapeArea::cursorShapeChanged);
    fresh.setCursorShape(Qt::ArrowCursor);
    QCOMPARE(freshSpy.count(), 1);
}

void TestSmallItems::wheel_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QString>("expected");
    QTest::newRow("down a notch") << QPoint(0, -120) << "v-120";
    QTest::newRow("up a notch") << QPoint(0, 120) << "v120";
    QTest::newRow("right") << QPoint(120, 0) << "h120";
    // The component of larger size wins and the other is dropped: (30, 90) must give v90 alone,
    // with no h30 beside it.
    QTest::newRow("mostly vertical") << QPoint(30, 90) << "v90";
    QTest::newRow("mostly horizontal") << QPoint(-90, 30) << "h-90";
    QTest::newRow("none") << QPoint(0, 0) << "";
}

void TestSmallItems::wheel()
{
    QFETCH(QPoint, angle);
    QQuickWindow window;
    window.resize(100, 100);
    WheelArea area(window.contentItem());
    area.setSize(QSizeF(100, 100));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStringList seen;
    connect(&area, &WheelArea::verticalWheel, this, [&](int d) { seen << "v" + QString::number(d); });
    connect(&area, &WheelArea::horizontalWheel, this, [&](int d) { seen << "h" + QString::number(d); });
    const QPointF pos(50, 50);
    QWheelEvent event(pos, window.mapToGlobal(pos), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent returns after delivery, so the handlers have already filled seen when it is
    // compared.
    QCoreApplication::sendEvent(&window, &event);
    QTEST(seen.join(','), "expected");
}

QTEST_MAIN(TestSmallItems)
#include "tst_smallitems.moc"
