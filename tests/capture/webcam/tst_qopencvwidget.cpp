/*
 * Drives QOpenCVWidget through its public calls against a FakeCamera, so connecting, grabbing,
 * capturing and failing devices are tested without hardware. init() installs a factory that gives
 * the item a FakeWebcamBackend over the same camera the test holds: the test scripts the device on
 * one side and watches the item's signals, errors and written files on the other. Reads happen on
 * the device's thread, so results of grabbing are awaited with QTRY_ macros, while plain QCOMPARE
 * marks what must already hold when a call returns. Script fields are set directly before
 * connecting; once a device runs, changes go through FakeCamera::change(), which takes its mutex.
 */
#include "capture/webcam/qopencvwidget.h"
#include "fakewebcambackend.h"
#include "fulldisk.h"
#include "shell/ek.h"

#include <QDir>
#include <QImageReader>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Non-zero bins of the four lists as "Y bin:share ... | R ... | G ... | B ...".
QString describe(const QOpenCVWidget::HistogramLists &lists)
{
    QStringList channels;
    const QList<std::pair<QString, const QVariantList *>> all = {
        {"Y", &lists.y}, {"R", &lists.r}, {"G", &lists.g}, {"B", &lists.b}};
    for (const auto &[name, list] : all) {
        QString text = name;
        // Stops at 256 because entry 256 is no bin but the maximum of the list; it would otherwise
        // show up as a bar of its own. A list shorter than that, even an empty one, leaves the
        // bare channel name.
        for (int i = 0; i < qMin(256, int(list->size())); ++i) {
            if (list->at(i).toDouble() != 0)
                text += QStringLiteral(" %1:%2").arg(i).arg(list->at(i).toDouble());
        }
        channels.append(text);
    }
    return channels.join(QStringLiteral(" | "));
}

// One row with one pixel per colour, so a colour's expected share is simply its count over the row
// length: two colours give 0.5 each.
QImage pixels(const QList<QRgb> &row)
{
    QImage image(int(row.size()), 1, QImage::Format_RGB32);
    for (int x = 0; x < row.size(); ++x)
        image.setPixel(x, 0, row.at(x));
    return image;
}

// Top-left quadrant red, the rest blue.
QImage quadrantPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Halves are rounded down: 160 x 120 has red in x 0..79 and y 0..59. The four corners then
    // tell a crop, a half turn and a whole frame apart.
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// Compares channel by channel with a margin, because saved pictures have been through lossy JPEG.
// Alpha is not compared.
bool near(QRgb a, QRgb b, int tolerance = 12)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

// Works on a new item and a new camera in every test function and data row, since init() and
// cleanup() run around each of them. No test may count on what another left behind.
class TstQOpenCVWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void histogramLists_data();
    void histogramLists();
    void calcHistogramData();

    void connectAndGrabIntoDisplay();
    void captureTwoFramesIntoProject();
    void saveOptions_data();
    void saveOptions();
    void captureRefusals();
    void disconnectDropsCaptureRequest();
    void fullDisk();

    void deviceFailures_data();
    void deviceFailures();

    void pauseAndFrameRate();
    void setFrameSize();
    void hungDeviceLeavesTheWindowFree_data();
    void hungDeviceLeavesTheWindowFree();
    void versionAndSettingsDialog();
    void realDeviceMissing();
    void russianMessages();

private:
    void connectItem();
    void captureAndWait(const QString &ext, const QString &full, const QString &thumb, bool expectSaved);

    // Shared by the test, the installed factory and the backends made from it, so a backend still
    // stuck in a read keeps its camera alive after the item is gone.
    std::shared_ptr<FakeCamera> m_camera;
    std::unique_ptr<QOpenCVWidget> m_item;
    // Error texts in the order the item reported them, so that tests can compare the whole
    // sequence, not just the last one. Tests clear it before a step whose errors they want on
    // their own.
    QStringList m_errors;
};

void TstQOpenCVWidget::init()
{
    m_camera = std::make_shared<FakeCamera>();
    // The factory captures this local copy, not the member, so it goes on handing out the same
    // camera whatever becomes of m_camera.
    auto camera = m_camera;
    QOpenCVWidget::setBackendFactory([camera] { return std::make_unique<FakeWebcamBackend>(camera); });
    m_item = std::make_unique<QOpenCVWidget>();
    m_errors.clear();
    // Reads the text at the moment of the signal; a later error would have replaced it in the
    // item.
    connect(m_item.get(), &QOpenCVWidget::cameraErrorStringChanged, this,
            [this] { m_errors.append(m_item->cameraErrorString()); });
}

void TstQOpenCVWidget::cleanup()
{
    // The item goes first: destroying it must close the device, which the next line checks while
    // the camera can still be asked. A test may have destroyed the item already; reset() on the
    // empty pointer does nothing.
    m_item.reset();
    QVERIFY(!m_camera->opened());
    m_camera.reset();
}

// Connects and waits until frames can be used. A failed check returns from this helper but not
// from the calling test, which then runs on with the failure recorded.
void TstQOpenCVWidget::connectItem()
{
    QSignalSpy connection(m_item.get(), &QOpenCVWidget::gotConnection);
    m_item->connects();
    QTRY_VERIFY(m_item->connected());
    QVERIFY(!m_item->busy());
}

// Requests one capture and runs the event loop until exactly one outcome has come, saved or
// failed. Usable for captures the item accepts first and rejects later, such as an unsupported
// extension, but not for those it turns down at once, because it expects busy() right after the
// call.
void TstQOpenCVWidget::captureAndWait(const QString &ext, const QString &full, const QString &thumb,
                                      bool expectSaved)
{
    // Both spies exist before the request, so no outcome can slip by unseen.
    QSignalSpy saved(m_item.get(), &QOpenCVWidget::frameSaved);
    QSignalSpy failed(m_item.get(), &QOpenCVWidget::frameSaveError);
    m_item->captureFrame(ext, full, thumb);
    QVERIFY(m_item->busy());
    QTRY_COMPARE(saved.count() + failed.count(), 1);
    QCOMPARE(saved.count(), expectSaved ? 1 : 0);
    // busy() and savingFrame() must be down by the time the outcome has been signalled, or a
    // capture started from that point would be refused.
    QVERIFY(!m_item->busy());
    QVERIFY(!m_item->savingFrame());
}

void TstQOpenCVWidget::histogramLists_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("expected");

    QImage white(2, 2, QImage::Format_RGB32);
    white.fill(Qt::white);
    QTest::newRow("one colour, one full bar") << white << "Y 255:1 | R 255:1 | G 255:1 | B 255:1";
    // The luminance is (3R + 4G + B) / 8, rounded down: 255 * 3 / 8 = 95.6 gives bin 95.
    QTest::newRow("red: luminance 3/8") << pixels({qRgb(255, 0, 0)}) << "Y 95:1 | R 255:1 | G 0:1 | B 0:1";
    // Green lands at 255 * 4 / 8 = 127.5, bin 127, and blue at 255 / 8 = 31.9, bin 31. With two
    // pixels each bar is 0.5.
    QTest::newRow("green and blue: 4/8 and 1/8") << pixels({qRgb(0, 255, 0), qRgb(0, 0, 255)})
                                                 << "Y 31:0.5 127:0.5 | R 0:1 | G 0:0.5 255:0.5 | B 0:0.5 255:0.5";
    QTest::newRow("grey ramp") << pixels({qRgb(0, 0, 0), qRgb(64, 64, 64), qRgb(128, 128, 128), qRgb(255, 255, 255)})
                               << "Y 0:0.25 64:0.25 128:0.25 255:0.25 | R 0:0.25 64:0.25 128:0.25 255:0.25"
                                  " | G 0:0.25 64:0.25 128:0.25 255:0.25 | B 0:0.25 64:0.25 128:0.25 255:0.25";
    // (30 + 80 + 30) / 8 = 17.5 gives bin 17. A single pixel shows at once whether the first one
    // is counted once, and the three different values whether channels are swapped.
    QTest::newRow("first pixel on its own") << pixels({qRgb(10, 20, 30)}) << "Y 17:1 | R 10:1 | G 20:1 | B 30:1";
    QImage argb(3, 1, QImage::Format_ARGB32);
    argb.fill(qRgba(200, 100, 0, 40));
    // With alpha 40 a premultiplied reading would darken the colour. The bins stay at the plain
    // values: (600 + 400 + 0) / 8 = 125.
    QTest::newRow("alpha ignored") << argb << "Y 125:1 | R 200:1 | G 100:1 | B 0:1";
}

void TstQOpenCVWidget::histogramLists()
{
    QFETCH(QImage, image);
    QFETCH(QString, expected);
    const QOpenCVWidget::HistogramLists lists = QOpenCVWidget::histogramLists(image);
    QCOMPARE(describe(lists), expected);
    for (const QVariantList *list : {&lists.y, &lists.r, &lists.g, &lists.b}) {
        // 256 bins with each value's share of the pixels, followed by the largest share at index
        // 256.
        QCOMPARE(list->size(), 257);
        double sum = 0;
        double maximum = 0;
        for (int i = 0; i < 256; ++i) {
            QCOMPARE(list->at(i).metaType().id(), QMetaType::Double);
            sum += list->at(i).toDouble();
            maximum = qMax(maximum, list->at(i).toDouble());
        }
        // Shares are rounded doubles, so their sum is compared fuzzily; the maximum is a copy of
        // one of them and must match exactly.
        QVERIFY(qFuzzyCompare(sum, 1.0));
        QCOMPARE(list->at(256).toDouble(), maximum);
    }
    // A null image has no pixels to take shares of and yields an empty list rather than 257 zeros.
    QVERIFY(QOpenCVWidget::histogramLists(QImage()).y.isEmpty());
}

void TstQOpenCVWidget::calcHistogramData()
{
    QVERIFY(!m_item->calcHistogramData()); // not connected

    // No frame sampled yet.
    m_item->setHistogramOn(false);
    // Connected with the histogram off, so the frames grabbed meanwhile leave the lists empty.
    connectItem();
    QVERIFY(m_item->histogramDataY().isEmpty());
    m_item->setHistogramOn(true);
    // No event loop runs between switching on and this call, so there is no sampled frame to count
    // and the call must fail with an error.
    QVERIFY(!m_item->calcHistogramData());
    QCOMPARE(m_errors.last(), QStringLiteral("No input image for histogram"));
    QCOMPARE(m_item->cameraErrorType(), int(Ek::Error));

    // With fps 0 every grabbed frame is sampled; a red frame gives one full bar per channel.
    QTRY_COMPARE(m_item->histogramDataR().size(), 257);
    QCOMPARE(m_item->histogramDataR().at(255).toDouble(), 1.0);
    // Red has luminance bin 95. The blue channel is all zeros, so its one full bar is bin 0 and
    // the maximum at index 256 is 1 as well.
    QCOMPARE(m_item->histogramDataY().at(95).toDouble(), 1.0);
    QCOMPARE(m_item->histogramDataB().at(256).toDouble(), 1.0);

    QStringList order;
    for (auto signal : {&QOpenCVWidget::histogramDataYChanged, &QOpenCVWidget::histogramDataRChanged,
                        &QOpenCVWidget::histogramDataGChanged, &QOpenCVWidget::histogramDataBChanged}) {
        // The signal pointer is captured by value, as the loop variable changes; comparing it with
        // the member pointers turns it into a letter.
        connect(m_item.get(), signal, this, [&order, signal] {
            order.append(signal == &QOpenCVWidget::histogramDataYChanged   ? "Y"
                         : signal == &QOpenCVWidget::histogramDataRChanged ? "R"
                         : signal == &QOpenCVWidget::histogramDataGChanged ? "G"
                                                                           : "B");
        });
    }
    // Pausing keeps further frames from adding letters, and the list is cleared after that, so it
    // holds just the signals of the one call below.
    m_item->setPaused(true);
    order.clear();
    QVERIFY(m_item->calcHistogramData());
    // All four signals have been emitted before the call returns, in this order and once each.
    QCOMPARE(order.join(""), QStringLiteral("YRGB"));

    m_item->setHistogramOn(false);
    // Switched off, the call fails although a frame was sampled before.
    QVERIFY(!m_item->calcHistogramData());
}

void TstQOpenCVWidget::connectAndGrabIntoDisplay()
{
    QQuickWindow window;
    window.setColor(Qt::white);
    window.resize(200, 150);
    m_item->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // An item that was never connected counts as busy; connectItem() checks that this has ended
    // once the connection stands.
    QVERIFY(m_item->busy());
    QSignalSpy size(m_item.get(), &QOpenCVWidget::coordSystemChanged);
    // A row has 161 * 3 = 483 bytes of picture, while the fake's buffer is 7 pixels wider, 504
    // bytes. Code that takes the rows as packed would shear the picture.
    m_camera->size = QSize(161, 121); // an odd width shows a wrong row stride at once
    m_item->setCamindex(2);
    connectItem();
    QCOMPARE(m_camera->openedIndex, 2);
    // One signal stands for width and height together, and the item takes on the frame's size.
    QCOMPARE(size.count(), 1);
    QCOMPARE(m_item->coordSystemWidth(), 161.0);
    QCOMPARE(m_item->coordSystemHeight(), 121.0);
    QCOMPARE(m_item->size(), QSizeF(161, 121));

    const int reads = m_camera->readCount();
    // More than ten reads beyond the first show a running loop, not just the frame that connecting
    // takes.
    QTRY_VERIFY(m_camera->readCount() > reads + 10);
    const auto pixelAt = [&window](int x, int y) { return window.grabWindow().pixel(x, y); };
    // Every pixel of the frame, none of the device's row padding.
    const auto shows = [&window](QRgb colour) {
        // Exact colours are asked for, unlike in near(), because no JPEG lies between device and
        // display. The window is larger than the frame, so the pixels just right of and just below
        // it must still be white; padding drawn by mistake would show there.
        const QImage image = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < 121; ++y)
            for (int x = 0; x < 161; ++x)
                if (image.pixel(x, y) != colour)
                    return false;
        return image.pixel(161, 0) == qRgb(255, 255, 255) && image.pixel(0, 121) == qRgb(255, 255, 255);
    };
    QTRY_VERIFY(shows(qRgb(255, 0, 0)));

    // The device's thread is reading the colour by now, hence change() and its lock.
    m_camera->change([](FakeCamera &c) { c.color = QColor(20, 200, 60); });
    QTRY_VERIFY(shows(qRgb(20, 200, 60)));

    m_item->setGrayscale(true);
    // The colour before had three different channels, 20, 200 and 60, so equal ones can only come
    // from a converted frame.
    QTRY_VERIFY(qRed(pixelAt(5, 5)) == qGreen(pixelAt(5, 5)) && qGreen(pixelAt(5, 5)) == qBlue(pixelAt(5, 5)));

    // Connecting again reopens the device and grabs on.
    m_item->connects();
    // Checked without waiting: the old device has been released and the new one opened by the time
    // connects() returns.
    QCOMPARE(m_camera->opens, 2);
    QCOMPARE(m_camera->releases, 1);
    QTRY_VERIFY(m_item->connected());
    const int again = m_camera->readCount();
    QTRY_VERIFY(m_camera->readCount() > again + 5);

    m_item->disconnects();
    QVERIFY(!m_item->connected());
    // Disconnected, the item falls back to 100 x 100.
    QCOMPARE(m_item->size(), QSizeF(100, 100));
    QVERIFY(!m_camera->opened());
    // The window is a local and dies before the item, which cleanup() destroys, so the item leaves
    // its scene first.
    m_item->setParentItem(nullptr);
}

void TstQOpenCVWidget::captureTwoFramesIntoProject()
{
    QTemporaryDir project;
    // The folders are made here because a capture into a missing one fails, as captureRefusals()
    // shows.
    QVERIFY(QDir(project.path()).mkpath(QStringLiteral("cap/tmb")));
    const QString cap = project.filePath(QStringLiteral("cap/"));
    const QString tmb = project.filePath(QStringLiteral("cap/tmb/"));
    // An upright picture, so the height limits the thumbnail: 88 / 120 * 90 = 66 wide.
    m_camera->size = QSize(90, 120);
    m_camera->draw = quadrantPicture;
    connectItem();

    QSignalSpy started(m_item.get(), &QOpenCVWidget::frameSaveStarted);
    QSignalSpy saving(m_item.get(), &QOpenCVWidget::savingFrameChanged);
    const QStringList names = {QStringLiteral("frame_%1_000000_261219030000.jpg"),
                               QStringLiteral("frame_%1_000001_261219030001.jpg")};
    for (const QString &name : names)
        captureAndWait(QStringLiteral("jpg"), cap + name.arg("norm"), tmb + name.arg("mini"), true);
    QCOMPARE(started.count(), 2);
    // Up and down again for each of the two captures.
    QCOMPARE(saving.count(), 4);

    QCOMPARE(QDir(cap).entryList(QDir::Files).size(), 2);
    QCOMPARE(QDir(tmb).entryList(QDir::Files).size(), 2);
    for (const QString &name : names) {
        const QImage full(cap + name.arg("norm"));
        const QImage thumb(tmb + name.arg("mini"));
        QCOMPARE(full.size(), QSize(90, 120));
        // The probes lie a few pixels inside the corners: the red quadrant covers x 0..44 and y
        // 0..59, while (87, 117) is well within the blue.
        QVERIFY(near(full.pixel(2, 2), qRgb(255, 0, 0)));
        QVERIFY(near(full.pixel(87, 117), qRgb(0, 0, 255)));
        QCOMPARE(thumb.size(), QSize(66, 88)); // fitted into the 88 x 88 box
        QCOMPARE(QImageReader(tmb + name.arg("mini")).format(), QByteArray("jpeg"));
    }
    QCOMPARE(m_errors, QStringList());

    // The grab loop goes on after a save.
    const int reads = m_camera->readCount();
    QTRY_VERIFY(m_camera->readCount() > reads + 3);
    QVERIFY(m_item->connected());
}

void TstQOpenCVWidget::saveOptions_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QVariantList>("crop"); // x, y, w, h, scale; empty: no crop
    QTest::addColumn<bool>("grey");
    QTest::addColumn<bool>("rotate");
    QTest::addColumn<QSize>("size"); // invalid: nothing saved
    QTest::addColumn<QRgb>("topLeft");
    QTest::addColumn<QRgb>("bottomRight");

    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    QTest::newRow("whole frame") << "jpg" << QVariantList() << false << false << QSize(160, 120) << red << blue;
    // The crop is exactly the red quadrant, so both of its corners are red.
    QTest::newRow("crop at the origin") << "jpg" << QVariantList({0, 0, 80, 60, 1.0}) << false << false
                                        << QSize(80, 60) << red << red;
    // 160 / 2.0 = 80 puts the crop at x 80..159, all blue. Width and height are not divided: the
    // result stays 80 x 60. Without the division x = 160 would lie outside the frame.
    QTest::newRow("crop position divided by the scale") << "jpg" << QVariantList({160, 0, 80, 60, 2.0}) << false
                                                        << false << QSize(80, 60) << blue << blue;
    // 100 + 80 = 180 goes past the width of 160, so the crop is dropped as a whole instead of
    // being trimmed.
    QTest::newRow("crop outside the frame saves it whole") << "jpg" << QVariantList({100, 0, 80, 60, 1.0}) << false
                                                           << false << QSize(160, 120) << red << blue;
    // (255 + 0 + 0) / 3 = 85 for red and blue alike. The weights of the histogram's luminance
    // would give two different greys, 95 and 31.
    QTest::newRow("grey: channel mean") << "jpg" << QVariantList() << true << false << QSize(160, 120)
                                        << qRgb(85, 85, 85) << qRgb(85, 85, 85);
    QTest::newRow("rotated by 180") << "jpg" << QVariantList() << false << true << QSize(160, 120) << blue << red;
    QTest::newRow("upper-case extension") << "JPG" << QVariantList() << false << false << QSize(160, 120) << red
                                          << blue;
    QTest::newRow("png name, jpeg data") << "png" << QVariantList() << false << false << QSize(160, 120) << red
                                         << blue;
    // The default QSize is invalid, which saveOptions() takes as the sign that nothing may be
    // written; the two colours are not looked at then.
    QTest::newRow("bmp refused") << "bmp" << QVariantList() << false << false << QSize() << red << blue;
}

void TstQOpenCVWidget::saveOptions()
{
    QFETCH(QString, ext);
    QFETCH(QVariantList, crop);
    QFETCH(bool, grey);
    QFETCH(bool, rotate);
    QFETCH(QSize, size);
    QFETCH(QRgb, topLeft);
    QFETCH(QRgb, bottomRight);

    QTemporaryDir dir;
    const QString full = dir.filePath(QStringLiteral("frame_norm.") + ext);
    const QString thumb = dir.filePath(QStringLiteral("frame_mini.") + ext);
    // Set before connecting, while no device thread reads it yet.
    m_camera->draw = quadrantPicture;
    connectItem();
    m_item->setCrop(!crop.isEmpty());
    if (!crop.isEmpty()) {
        m_item->setCropX(crop.at(0).toInt());
        m_item->setCropY(crop.at(1).toInt());
        m_item->setCropW(crop.at(2).toInt());
        m_item->setCropH(crop.at(3).toInt());
        m_item->setMyScale(crop.at(4).toFloat());
    }
    m_item->setGrayscale(grey);
    m_item->setRotate(rotate);

    // The validity of the expected size decides whether the capture should succeed.
    captureAndWait(ext, full, thumb, size.isValid());
    if (!size.isValid()) {
        // A refused extension gives one error and no files, and grabbing must go on afterwards.
        QCOMPARE(m_errors, QStringList({QStringLiteral("Not supported file extention")}));
        QVERIFY(!QFile::exists(full));
        QVERIFY(!QFile::exists(thumb));
        const int reads = m_camera->readCount();
        QTRY_VERIFY(m_camera->readCount() > reads + 3);
        return;
    }
    QCOMPARE(m_errors, QStringList());
    // The reader tells the format from the data when the suffix does not fit, so the png row would
    // fail here on real PNG content.
    QCOMPARE(QImageReader(full).format(), QByteArray("jpeg"));
    // The format is named because the suffix may say something else.
    const QImage image(full, "JPG");
    QCOMPARE(image.size(), size);
    QVERIFY2(near(image.pixel(2, 2), topLeft), qPrintable(QString::number(image.pixel(2, 2), 16)));
    QVERIFY(near(image.pixel(size.width() - 3, size.height() - 3), bottomRight));
    QVERIFY(QFile::exists(thumb));
}

void TstQOpenCVWidget::captureRefusals()
{
    QSignalSpy failed(m_item.get(), &QOpenCVWidget::frameSaveError);
    // Without a connection the request is turned down before the call returns, as a warning, and
    // still reported by frameSaveError so that a caller waiting for an outcome gets one.
    m_item->captureFrame(QStringLiteral("jpg"), QStringLiteral("/nonexistent/a.jpg"), QString());
    QCOMPARE(m_errors, QStringList({QStringLiteral("Not connected. Cannot capture")}));
    QCOMPARE(m_item->cameraErrorType(), int(Ek::Warning));
    QCOMPARE(failed.count(), 1);

    QTemporaryDir dir;
    connectItem();
    m_errors.clear();
    QSignalSpy saved(m_item.get(), &QOpenCVWidget::frameSaved);
    m_item->captureFrame(QStringLiteral("jpg"), dir.filePath("a.jpg"), dir.filePath("a_mini.jpg"));
    // The second request comes while the first is pending. It is refused at once and must neither
    // replace nor cancel the first, which is saved below.
    m_item->captureFrame(QStringLiteral("jpg"), dir.filePath("b.jpg"), dir.filePath("b_mini.jpg"));
    QCOMPARE(m_errors, QStringList({QStringLiteral("Capturing is in progress. Wait")}));
    QCOMPARE(failed.count(), 2);
    QTRY_COMPARE(saved.count(), 1);
    QVERIFY(QFile::exists(dir.filePath("a.jpg")));
    QVERIFY(!QFile::exists(dir.filePath("b.jpg")));

    // A picture that cannot be written is reported and the loop goes on.
    m_item->captureFrame(QStringLiteral("jpg"), dir.filePath("missing/c.jpg"), dir.filePath("c_mini.jpg"));
    // The folder "missing" does not exist, so writing the picture fails; this is an error where
    // the refusals above were warnings.
    QTRY_COMPARE(failed.count(), 3);
    QCOMPARE(m_errors.last(), QStringLiteral("Error saving image to ") + dir.filePath("missing/c.jpg"));
    QCOMPARE(m_item->cameraErrorType(), int(Ek::Error));

    // A thumbnail that cannot be written is reported, but the frame counts as saved.
    m_item->captureFrame(QStringLiteral("jpg"), dir.filePath("d.jpg"), dir.filePath("missing/d_mini.jpg"));
    QTRY_COMPARE(saved.count(), 2);
    QCOMPARE(failed.count(), 3);
    QVERIFY(QFile::exists(dir.filePath("d.jpg")));
    // The last message so far began with this very text, so the check also shows that a newer one
    // has been reported.
    QVERIFY(!m_errors.last().startsWith(QStringLiteral("Error saving image")));
    QVERIFY(m_item->connected());
}

// Nothing half written is left on a full disk: not the picture of a failed capture, nor the
// thumbnail of a saved one.
void TstQOpenCVWidget::fullDisk()
{
    FullDisk disk;
    SKIP_WITHOUT(disk);
    QTemporaryDir other;
    m_camera->size = QSize(160, 120);
    m_camera->draw = quadrantPicture;
    connectItem();
    // Filled after connecting, right before the capture that has to run out of space.
    QVERIFY(disk.fill());

    const QString picture = disk.path() + "/frame_norm_000000_1.jpg";
    captureAndWait(QStringLiteral("jpg"), picture, disk.path() + "/frame_mini_000000_1.jpg", false);
    QCOMPARE(m_errors.last(), QStringLiteral("Error saving image to ") + picture);
    // Hidden files are listed too, so a temporary file with a leading dot would not go unnoticed
    // beside the filler.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({".filler"}));

    // The picture on another disk: saved, its thumbnail reported as not written.
    m_errors.clear();
    captureAndWait(QStringLiteral("jpg"), other.filePath("frame.jpg"), disk.path() + "/frame_mini.jpg", true);
    // Exactly one message, for the thumbnail; the picture itself is read back at full size below.
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(!m_errors.last().isEmpty());
    QCOMPARE(QImage(other.filePath("frame.jpg")).size(), QSize(160, 120));
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({".filler"}));
    QVERIFY(m_item->connected());
}

void TstQOpenCVWidget::disconnectDropsCaptureRequest()
{
    QTemporaryDir dir;
    connectItem();
    // A paused item takes no new frames to serve the request with, so it is still pending when the
    // device is disconnected.
    m_item->setPaused(true);
    QSignalSpy failed(m_item.get(), &QOpenCVWidget::frameSaveError);
    QSignalSpy saved(m_item.get(), &QOpenCVWidget::frameSaved);
    m_item->captureFrame(QStringLiteral("jpg"), dir.filePath("late.jpg"), dir.filePath("late_mini.jpg"));
    QCOMPARE(failed.count(), 0);
    m_item->disconnects();
    // The pending request ends as failed within disconnects(), so a caller is not left waiting.
    QCOMPARE(failed.count(), 1);

    connectItem();
    const int reads = m_camera->readCount();
    // Reads go on although the pause was not lifted here, so it does not outlast the reconnect.
    // Several frames pass, and none of them may serve the old request.
    QTRY_VERIFY(m_camera->readCount() > reads + 5);
    QCOMPARE(saved.count(), 0);
    QVERIFY(!QFile::exists(dir.filePath("late.jpg")));
}

void TstQOpenCVWidget::deviceFailures_data()
{
    QTest::addColumn<bool>("openOk");
    QTest::addColumn<int>("failingReads");
    QTest::addColumn<int>("framesBeforeStop");
    QTest::addColumn<int>("corruptFrameAt");
    QTest::addColumn<bool>("wasConnected");
    QTest::addColumn<QStringList>("errors");

    const QString lost = QStringLiteral("Probably, resolution is not supported by your camera");
    QTest::newRow("no device") << false << 0 << -1 << -1 << false
                               << QStringList({QStringLiteral("Camera #3 not found. Check hardware connection")});
    // One failing read is enough: the first frame belongs to connecting, so the item never counts
    // as connected.
    QTest::newRow("no first frame") << true << 1 << -1 << -1 << false
                                    << QStringList({QStringLiteral("Cannot receive image from camera")});
    // Six frames arrive and the seventh read fails, so the connection stands first and is lost
    // later.
    QTest::newRow("stops delivering") << true << 0 << 6 << -1 << true << QStringList({lost});
    // The sixth frame has four channels. Its format is reported first, then the loss of the
    // connection, so two errors are expected in this order.
    QTest::newRow("corrupt frame")
        << true << 0 << -1 << 6 << true
        << QStringList({QStringLiteral("Image format not supported. Must be an 8-bit 3 channel image"), lost});
}

void TstQOpenCVWidget::deviceFailures()
{
    QFETCH(bool, openOk);
    QFETCH(int, failingReads);
    QFETCH(int, framesBeforeStop);
    QFETCH(int, corruptFrameAt);
    QFETCH(bool, wasConnected);
    QFETCH(QStringList, errors);

    m_camera->openOk = openOk;
    m_camera->failingReadsAfterOpen = failingReads;
    m_camera->framesBeforeStop = framesBeforeStop;
    m_camera->corruptFrameAt = corruptFrameAt;
    m_item->setCamindex(3);
    QSignalSpy connection(m_item.get(), &QOpenCVWidget::gotConnection);
    m_item->connects();
    // gotConnection comes once for the connection and once for its loss. In the other rows
    // everything has happened when connects() returns, so nothing is awaited.
    if (wasConnected)
        QTRY_COMPARE(connection.count(), 2);
    QCOMPARE(m_errors, errors);
    QCOMPARE(m_item->cameraErrorType(), int(Ek::Error));
    QVERIFY(!m_item->connected());
    QVERIFY(!m_item->busy());
    QVERIFY(!m_camera->opened());
    // One release even when open() itself failed, and the disconnects() below must not add a
    // second.
    QCOMPARE(m_camera->releases, 1);
    QCOMPARE(m_item->coordSystemWidth(), 100.0);
    m_item->disconnects(); // nothing left to release
    QCOMPARE(m_camera->releases, 1);

    // Recovered: the next connect works.
    m_camera->change([](FakeCamera &c) {
        c.openOk = true;
        c.failingReadsAfterOpen = 0;
        c.framesBeforeStop = -1;
        c.corruptFrameAt = -1;
    });
    connectItem();
    // One open for the failed attempt and one for the recovery: the item does not retry by itself.
    QCOMPARE(m_camera->opens, 2);
}

void TstQOpenCVWidget::pauseAndFrameRate()
{
    connectItem();
    QSignalSpy fps(m_item.get(), &QOpenCVWidget::fpsChanged);
    QVERIFY(fps.wait(5000));
    QVERIFY(m_item->fps() > 0);

    QSignalSpy paused(m_item.get(), &QOpenCVWidget::pausedChanged);
    m_item->setPaused(true);
    QCOMPARE(paused.count(), 1);
    QCOMPARE(m_item->fps(), 0.0);
    // One change for the measured rate and one for the drop to 0 on pausing.
    QCOMPARE(fps.count(), 2);
    // At most the grab in flight reads on.
    const int reads = m_camera->readCount();
    // Expects the wait to run out: two further reads within 300 ms would mean that the loop is not
    // paused.
    QVERIFY(!QTest::qWaitFor([&] { return m_camera->readCount() > reads + 1; }, 300));
    QVERIFY(m_item->connected());

    m_item->setPaused(false);
    QTRY_VERIFY(m_camera->readCount() > reads + 5);
}

void TstQOpenCVWidget::setFrameSize()
{
    m_item->setFrameSize(320, 240); // not connected
    connectItem();
    // The size asked for before connecting is not kept and applied later.
    QCOMPARE(m_camera->sets.size(), 0);

    QSignalSpy size(m_item.get(), &QOpenCVWidget::coordSystemChanged);
    m_item->setFrameSize(320, 240);
    QVERIFY(m_item->busy());
    m_item->setFrameSize(640, 480); // ignored while busy
    // Set on the device's thread, before the next grab.
    QTRY_COMPARE(m_camera->setsSoFar(), (QList<std::pair<int, double>>{{3, 320}, {4, 240}}));
    QTRY_COMPARE(m_item->coordSystemWidth(), 320.0);
    QCOMPARE(m_item->coordSystemHeight(), 240.0);
    // The item follows the size of the frames that arrive, and width and height change under a
    // single signal.
    QCOMPARE(size.count(), 1);
    QTRY_VERIFY(!m_item->busy());
}

// A device that hangs in a read: the window's waits end at their bound and the read is left to
// end on its own, holding the device until then and touching nothing of the item.
void TstQOpenCVWidget::hungDeviceLeavesTheWindowFree_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("devices"); // opened by the test, each held by a read that hangs
    QTest::newRow("disconnect") << "disconnect" << 1;
    QTest::newRow("frame size") << "frame size" << 1;
    QTest::newRow("item destroyed") << "destroy" << 1;
    QTest::newRow("connect to a hung device") << "connect" << 1;
    QTest::newRow("disconnect, then connect") << "disconnect, connect" << 2;
}

void TstQOpenCVWidget::hungDeviceLeavesTheWindowFree()
{
    QFETCH(QString, action);
    QFETCH(int, devices);
    // In these two rows the connecting itself meets the hang. In "disconnect, connect" the first
    // device is still stuck when the second is opened, so two reads hang at once.
    const bool hungAtConnect = action == QLatin1String("connect") || action == QLatin1String("disconnect, connect");
    if (action != QLatin1String("connect")) {
        connectItem();
        m_camera->change([](FakeCamera &c) { c.holdReads = true; });
        // Waits until a read is really stuck; otherwise the action could slip in between two reads
        // and prove nothing.
        QTRY_COMPARE(m_camera->held(), 1);
    } else {
        m_camera->holdReads = true;
    }

    // Lets the device go after 20 s whatever happens, so a wait without bound fails instead of hanging.
    std::atomic<bool> rescued{false};
    std::unique_ptr<QThread> watchdog(QThread::create([&] {
        // 200 steps of 100 ms make the 20 s; the short steps let it end soon after the test sets
        // the flag.
        for (int i = 0; i < 200 && !rescued; ++i)
            QThread::msleep(100);
        if (m_camera->held() > 0) {
            rescued = true;
            m_camera->letReadsGo();
        }
    }));
    watchdog->start();
    if (action.startsWith(QLatin1String("disconnect")))
        m_item->disconnects();
    else if (action == QLatin1String("frame size"))
        m_item->setFrameSize(320, 240);
    else if (action == QLatin1String("destroy"))
        m_item.reset();
    if (hungAtConnect) {
        m_errors.clear();
        m_item->connects();
        // A first frame that does not come in time is reported just like a read that fails.
        QCOMPARE(m_errors, QStringList({QStringLiteral("Cannot receive image from camera")}));
        QVERIFY(!m_item->busy());
    }
    // The calls above came back on their own, before the watchdog let the reads go.
    QVERIFY(!rescued);

    // The pointer is empty after "destroy".
    if (m_item && action != QLatin1String("frame size"))
        QVERIFY(!m_item->connected());
    // The size is set on the device's thread, which is still inside the read.
    if (action == QLatin1String("frame size"))
        QVERIFY(m_camera->setsSoFar().isEmpty());
    if (action != QLatin1String("frame size")) {
        QVERIFY(m_camera->opened()); // the hung read still holds the device
        QTRY_COMPARE(m_camera->held(), devices);
    }
    m_camera->letReadsGo();
    rescued = true; // the watchdog is done
    // The thread must have ended before its object and the locals it refers to are destroyed; 30 s
    // outlasts the watchdog's own 20.
    QVERIFY(watchdog->wait(30000));
    if (action == QLatin1String("frame size")) {
        const int reads = m_camera->readCount();
        QTRY_VERIFY(m_camera->readCount() > reads + 2); // the grab loop goes on
        // The device is still connected in this row, so it is released here for the count below to
        // hold in every row.
        m_item->disconnects();
    }
    // Released by each device's own thread, once each; the camera is closed after the last.
    const auto releases = [this] {
        int n = 0;
        m_camera->change([&n](FakeCamera &c) { n = c.releases; });
        return n;
    };
    QTRY_COMPARE(releases(), devices);
    QVERIFY(!m_camera->opened());
    // Releasing while a read still uses the device is what the waits must not lead to. The check
    // returns from the lambda alone, but a failure still counts for the test.
    m_camera->change([](FakeCamera &c) { QVERIFY(!c.releasedDuringRead); });
}

void TstQOpenCVWidget::versionAndSettingsDialog()
{
    QCOMPARE(QOpenCVWidget::openCVVersion(), QStringLiteral(CV_VERSION));
    // Announced before the call; the test also fails if the message does not come.
    QTest::ignoreMessage(QtDebugMsg, "showSettingsDialog: 1: no settings dialog for this device");
    connectItem();
    m_item->showSettingsDialog(1);
    m_camera->change([](FakeCamera &c) { QVERIFY(c.sets.isEmpty()); });
}

void TstQOpenCVWidget::realDeviceMissing()
{
    // An empty factory takes the fake out of play, so this goes through the item's own backend. It
    // relies on the machine having no camera at index 77.
    QOpenCVWidget::setBackendFactory({});
    m_item->setCamindex(77);
    m_item->connects();
    QCOMPARE(m_errors, QStringList({QStringLiteral("Camera #77 not found. Check hardware connection")}));
    QVERIFY(!m_item->connected());
    QVERIFY(!m_item->busy());
    m_item->disconnects();
}

void TstQOpenCVWidget::russianMessages()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/translation/QOpenCVWidget.ru_RU.qm")));
    QCoreApplication::installTranslator(&translator);
    // Not connected yet, so this gives the first of the two messages; the failed open gives the
    // second, with the index filled into the translated text.
    m_item->captureFrame(QStringLiteral("jpg"), QStringLiteral("a.jpg"), QStringLiteral("b.jpg"));
    m_camera->openOk = false;
    m_item->setCamindex(7);
    m_item->connects();
    // Taken out before the comparison, because the other tests compare English texts.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(m_errors, QStringList({QStringLiteral("Нет подключения. Съёмка невозможна"),
                                    QStringLiteral("Камера №7 не найдена. Проверьте подключение устройства")}));
}

// A GUI application is needed here, since connectAndGrabIntoDisplay() shows a window and grabs its
// pixels.
QTEST_MAIN(TstQOpenCVWidget)
#include "tst_qopencvwidget.moc"
