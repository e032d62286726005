/*
 * Drives a Histogram item in a real window and judges it by the pixels it paints. init() builds a
 * fresh window and item for each test, so neither a list nor the running state carries over. A
 * drawing test sets running before the list, because a stopped item drops the write, and then
 * polls grab() through barHeights() until the picture fits. A full list holds 256 bar values,
 * followed by the scale, the value that fills the whole height.
 */
#include "capture/histogram.h"
#include "shell/startup.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Bar heights of a 256 x 100 item: column i is filled from the bottom up to its bar.
QList<int> barHeights(const QImage &image)
{
    // Counting stops at the first pixel that is not pure red, so a bar that floats above the
    // bottom edge reads as 0.
    QList<int> heights;
    for (int x = 0; x < 256; ++x) {
        int h = 0;
        while (h < image.height() && image.pixelColor(x, image.height() - 1 - h) == QColor(Qt::red))
            ++h;
        heights.append(h);
    }
    return heights;
}

} // namespace

class TstHistogram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void registeredTypes();
    void barsOfKnownList();
    void drawsNothing_data();
    void drawsNothing();
    void writesWhileStoppedIgnored();
    void runningNotifiesOnChange();

private:
    QImage grab();

    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<Histogram> m_item;
};

void TstHistogram::initTestCase()
{
    Startup::registerQmlTypes();
}

void TstHistogram::init()
{
    m_window = std::make_unique<QQuickWindow>();
    m_window->setColor(Qt::white);
    m_window->resize(256, 100);
    m_item = std::make_unique<Histogram>();
    m_item->setSize(QSizeF(256, 100));
    // Opaque red replaces the translucent default, which would blend with the white window and
    // fail the exact match in barHeights().
    m_item->setBodyColor(Qt::red);
    m_item->setParentItem(m_window->contentItem());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TstHistogram::cleanup()
{
    m_item.reset();
    m_window.reset();
}

QImage TstHistogram::grab()
{
    // QColor equality includes alpha; RGB32 pixels read back as opaque, just like Qt::red.
    return m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
}

void TstHistogram::registeredTypes()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Histogram 1.0\nimport WebCamera 1.0\n"
                      "Item { property var h: Histogram {} property var w: WebCamera {} }",
                      QUrl());
    // create() returns null if either QML type is unknown, and errorString() then names the cause.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *histogram = root->property("h").value<Histogram *>();
    QVERIFY(histogram);
    QCOMPARE(histogram->bodyColor(), QColor(QStringLiteral("#99ff5544")));
    QVERIFY(!histogram->running());
    QCOMPARE(root->property("w").value<QObject *>()->metaObject()->className(), "QOpenCVWidget");
}

void TstHistogram::barsOfKnownList()
{
    // Scale 50 on a 100 pixel item: a value v draws 2 * v pixels.
    QVariantList data;
    QList<int> expected;
    for (int i = 0; i < 256; ++i) {
        // Values stay within 0..50 and jump between neighbours (i = 1 gives 37, i = 2 gives 23),
        // so a shifted column shows. Odd entries are ints and even ones doubles, as both must
        // draw.
        const int v = (i * 37) % 51;
        data.append(i % 2 ? QVariant(v) : QVariant(double(v)));
        expected.append(2 * v);
    }
    data.append(50);
    m_item->setRunning(true);
    m_item->setHistogramData(data);
    QCOMPARE(m_item->histogramData().size(), 257);
    QTRY_COMPARE(barHeights(grab()), expected);

    // A bar over the scale is clipped by the item; one that is not a number is skipped.
    data[3] = 80;
    data[4] = QStringLiteral("n/a");
    // 80 would need 160 pixels, and the item has 100.
    expected[3] = 100;
    expected[4] = 0;
    m_item->setHistogramData(data);
    QTRY_COMPARE(barHeights(grab()), expected);
}

void TstHistogram::drawsNothing_data()
{
    QTest::addColumn<QVariantList>("data");
    QVariantList full;
    for (int i = 0; i < 256; ++i)
        full.append(10);
    QTest::newRow("empty") << QVariantList();
    QTest::newRow("default [0,0]") << QVariantList({0, 0});
    // This row and the next two keep 256 drawable bars, so the last entry alone must blank the
    // item.
    QTest::newRow("scale 0") << (QVariantList(full) << 0);
    QTest::newRow("negative scale") << (QVariantList(full) << -5);
    QTest::newRow("scale not a number") << (QVariantList(full) << QStringLiteral("max"));
}

void TstHistogram::drawsNothing()
{
    QFETCH(QVariantList, data);
    QVariantList visible;
    for (int i = 0; i < 256; ++i)
        visible.append(1);
    // Value 1 on scale 1 fills the item. Starting from full red proves that the next list clears
    // old bars, not just that nothing was painted yet.
    visible.append(1);
    m_item->setRunning(true);
    m_item->setHistogramData(visible);
    QTRY_COMPARE(barHeights(grab()), QList<int>(256, 100));

    m_item->setHistogramData(data);
    QTRY_COMPARE(barHeights(grab()), QList<int>(256, 0));
}

void TstHistogram::writesWhileStoppedIgnored()
{
    QVariantList data;
    for (int i = 0; i < 257; ++i)
        data.append(1);
    // The item starts out stopped, so this write must leave the list empty.
    m_item->setHistogramData(data);
    QVERIFY(m_item->histogramData().isEmpty());

    m_item->setRunning(true);
    m_item->setHistogramData(data);
    QTRY_COMPARE(barHeights(grab()), QList<int>(256, 100));

    // Stopped: draws nothing and keeps its last list.
    m_item->setRunning(false);
    QTRY_COMPARE(barHeights(grab()), QList<int>(256, 0));
    // Had this write been taken, the size would be 2.
    m_item->setHistogramData(QVariantList({0, 0}));
    QCOMPARE(m_item->histogramData().size(), 257);
}

void TstHistogram::runningNotifiesOnChange()
{
    QSignalSpy spy(m_item.get(), &Histogram::runningChanged);
    // Already false, so no signal is due.
    m_item->setRunning(false);
    QCOMPARE(spy.count(), 0);
    m_item->setRunning(true);
    m_item->setRunning(true);
    QCOMPARE(spy.count(), 1);
    m_item->setRunning(false);
    QCOMPARE(spy.count(), 2);
}

QTEST_MAIN(TstHistogram)
#include "tst_histogram.moc"
