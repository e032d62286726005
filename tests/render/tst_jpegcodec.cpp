/*
 * Checks the JPEG codec against Qt's own reader on files written to temporary folders. The cases
 * cover full and reduced decoding, files that are damaged or not JPEG at all, and encoding. Two
 * results matter for a failed decode: a null picture, and the refused flag, which stays false for
 * a missing or foreign file and is true for a JPEG that must not be used. The damaged files are
 * built by a few helpers that encode a noise picture with libjpeg directly and then edit its bytes
 * at marker positions.
 */
#include "render/jpegcodec.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

extern "C" {
#include <jpeglib.h>
}

class TestJpegCodec : public QObject
{
    Q_OBJECT

private slots:
    void matchesQtsDecoder_data();
    void matchesQtsDecoder();
    void reducedDecode_data();
    void reducedDecode();
    void notAJpeg();
    void dataEndingEarlyIsRefused_data();
    void dataEndingEarlyIsRefused();
    void encodeReadsBack();
};

void TestJpegCodec::matchesQtsDecoder_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("colour") << int(QImage::Format_RGB32);
    QTest::newRow("grey") << int(QImage::Format_Grayscale8);
}

void TestJpegCodec::matchesQtsDecoder()
{
    QFETCH(int, format);
    QTemporaryDir dir;
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QPainter(&img).fillRect(10, 10, 20, 20, Qt::yellow);
    const QString path = dir.filePath("a.jpg");
    QVERIFY(img.convertToFormat(QImage::Format(format)).save(path, "JPEG", 90));
    std::vector<uchar> scratch;
    // Both ways of calling are covered: without a buffer, and with one that the caller owns and
    // may reuse. The grey row must come back as RGB32 too, although its file holds one component.
    for (std::vector<uchar> *buffer : {static_cast<std::vector<uchar> *>(nullptr), &scratch}) {
        const QImage ours = JpegCodec::decode(path, buffer);
        QCOMPARE(ours.format(), QImage::Format_RGB32);
        QCOMPARE(ours, QImage(path).convertToFormat(QImage::Format_RGB32));
    }
}

void TestJpegCodec::reducedDecode_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("atLeast");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("none asked") << QSize(1600, 1200) << QSize() << QSize(1600, 1200);
    // Sizes go in eighths: 1/8 gives 200x150, too small for 320x280, and 2/8 gives 400x300, which
    // covers it.
    QTest::newRow("a quarter covers it") << QSize(1600, 1200) << QSize(320, 280) << QSize(400, 300);
    // 2/8 is wide enough at 400 but only 300 high, so 3/8 is taken: 600x450.
    QTest::newRow("the height decides") << QSize(1600, 1200) << QSize(320, 450) << QSize(600, 450);
    // 1601/8 is 200.125 and 1201/8 is 150.125. Rounded up they give 201x151, which just covers the
    // target; rounding down would reject this scale.
    QTest::newRow("rounded up as libjpeg does") << QSize(1601, 1201) << QSize(201, 151) << QSize(201, 151);
    QTest::newRow("exact size kept") << QSize(640, 480) << QSize(640, 480) << QSize(640, 480);
    QTest::newRow("never enlarged") << QSize(640, 480) << QSize(1280, 720) << QSize(640, 480);
}

// A picture that is scaled down anyway is decoded at the smallest of libjpeg's sizes that covers
// the target, with the same picture in it.
void TestJpegCodec::reducedDecode()
{
    QFETCH(QSize, source);
    QFETCH(QSize, atLeast);
    QFETCH(QSize, decoded);
    QTemporaryDir dir;
    QImage img(source, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QPainter(&img).fillRect(QRect(0, 0, source.width() / 2, source.height()), Qt::red);
    const QString path = dir.filePath("a.jpg");
    QVERIFY(img.save(path, "JPEG", 95));
    // The size foretold without a file must agree with the size decode() really delivers, checked
    // two lines below.
    QCOMPARE(JpegCodec::decodedSize(source, atLeast), decoded);
    const QImage picture = JpegCodec::decode(path, nullptr, nullptr, atLeast);
    QCOMPARE(picture.size(), decoded);
    // The samples lie at a quarter and three quarters of the width, far from the red and blue
    // border where compression and scaling mix the colours.
    QVERIFY(qAbs(picture.pixelColor(decoded.width() / 4, decoded.height() / 2).red() - 255) < 8);
    QVERIFY(qAbs(picture.pixelColor(decoded.width() * 3 / 4, decoded.height() / 2).blue() - 255) < 8);
}

void TestJpegCodec::notAJpeg()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("b.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xff\xd8 truncated");
    file.close();
    QVERIFY(JpegCodec::decode(file.fileName()).isNull());
    // Preset to true, so that the check below passes only if decode() itself clears the flag.
    bool refused = true;
    QVERIFY(JpegCodec::decode(dir.filePath("missing.jpg"), nullptr, &refused).isNull());
    QVERIFY(!refused);
    // Qt's reader gets its turn at another format under a JPEG name.
    const QString png = dir.filePath("png.jpg");
    QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(png, "PNG"));
    refused = true;
    QVERIFY(JpegCodec::decode(png, nullptr, &refused).isNull());
    QVERIFY(!refused);

    // A small file whose header claims 60000x60000 pixels (over 13 GB) is refused, not allocated.
    QByteArray huge = JpegCodec::encode(QImage(8, 8, QImage::Format_RGB32));
    // ff c0 opens the baseline frame header, which holds the picture size.
    const qsizetype sof = huge.indexOf("\xff\xc0");
    QVERIFY(sof > 0);
    const char size[] = {char(0xea), char(0x60), char(0xea), char(0x60)};
    // Five bytes are skipped: two of marker, two of segment length and one of sample precision.
    // Height and width follow as big-endian pairs, and 0xea60 is 60000.
    huge.replace(sof + 5, 4, size, 4);
    QFile big(dir.filePath("big.jpg"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(huge);
    big.close();
    std::vector<uchar> scratch;
    // The flag is false from the PNG check above, so decode() must set it. The scratch buffer must
    // still be empty, which shows that the refusal comes before the buffer is grown.
    QVERIFY(JpegCodec::decode(big.fileName(), &scratch, &refused).isNull());
    QVERIFY(refused);
    QVERIFY(scratch.empty());
    QVERIFY(JpegCodec::decode(big.fileName()).isNull());
    QVERIFY(JpegCodec::isJpegName("x.JPEG"));
    QVERIFY(!JpegCodec::isJpegName("x.png"));
}

namespace {

// Same means pixels equal to the whole file's, Damaged a picture of full size whose content is not
// compared, Refused a null picture with the flag set.
enum Expected { Same, Damaged, Refused };

// A noisy picture, so that every line has its own data.
QImage noise()
{
    QImage img(96, 64, QImage::Format_RGB888);
    quint32 seed = 7;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Unsigned arithmetic wraps at 32 bits, and the fixed seed gives the same picture on
            // each call. The top byte is used because the low bits of such a generator repeat
            // quickly.
            seed = seed * 1103515245u + 12345u;
            img.setPixel(x, y, qRgb(x * 2, y * 3, int(seed >> 24)));
        }
    return img;
}

// Drives libjpeg directly to choose progressive scans and restart intervals. With restartRows at 1
// and the default chroma subsampling a row of blocks is 16 lines, so the 64 lines form four
// intervals with three restart markers between them.
QByteArray encodeWith(bool progressive, int restartRows)
{
    const QImage img = noise();
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(img.width());
    info.image_height = JDIMENSION(img.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Must follow the colour space, from which it derives its settings, and precede the
    // progression and restart settings, which it would reset.
    jpeg_set_defaults(&info);
    if (progressive)
        jpeg_simple_progression(&info);
    info.restart_in_rows = restartRows;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(img.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes the end marker and brings buffer and size up to date; neither is final before this
    // call. libjpeg allocates the buffer with malloc, so it is copied and then released with free.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

// Where the first scan's data starts.
qsizetype scanStart(const QByteArray &jpeg)
{
    const qsizetype sos = jpeg.indexOf("\xff\xda");
    // The segment length counts its own two bytes but not the marker. A scan of three components
    // has length 12, so its data starts at sos + 14. The uchar casts keep bytes above 0x7f from
    // turning negative.
    return sos + 2 + (uchar(jpeg.at(sos + 2)) << 8 | uchar(jpeg.at(sos + 3)));
}

// The file cut at `fraction` of its scan data, with or without an end marker there.
QByteArray cut(const QByteArray &jpeg, double fraction, bool endMarker = false)
{
    const qsizetype start = scanStart(jpeg);
    // The two bytes left out are the end marker. With data starting at 600 in a file of 4602
    // bytes, a fraction of 0.5 keeps 600 + 2000 bytes; 0 keeps just the headers.
    QByteArray bytes = jpeg.left(start + qsizetype((jpeg.size() - 2 - start) * fraction));
    // A cut between the two bytes of a stuffed 0xff would make a marker of the end marker.
    if (bytes.endsWith('\xff'))
        bytes.chop(1);
    return endMarker ? bytes + "\xff\xd9" : bytes;
}

} // namespace

void TestJpegCodec::dataEndingEarlyIsRefused_data()
{
    QTest::addColumn<QByteArray>("whole");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("expected");

    const QByteArray baseline = encodeWith(false, 0);
    const QByteArray progressive = encodeWith(true, 0);
    const QByteArray restart = encodeWith(false, 1);
    QTest::newRow("whole") << baseline << baseline << int(Same);
    // All picture data is present, so a baseline file without its end marker still counts as
    // whole.
    QTest::newRow("no end marker") << baseline << baseline.chopped(2) << int(Same);
    QTest::newRow("cut in the header") << baseline << baseline.left(scanStart(baseline) / 2) << int(Refused);
    QTest::newRow("cut at the scan") << baseline << cut(baseline, 0) << int(Refused);
    for (const double at : {0.1, 0.5, 0.98})
        QTest::addRow("cut at %g", at) << baseline << cut(baseline, at) << int(Refused);
    QTest::newRow("end marker inside") << baseline << cut(baseline, 0.5, true) << int(Refused);
    // A few lines of data under a header that claims 5000x5000 pixels.
    QByteArray tall = baseline;
    const qsizetype sof = tall.indexOf("\xff\xc0");
    // 0x1388 is 5000. The data still covers 64 lines, far short of the height now claimed.
    tall.replace(sof + 5, 4, QByteArray::fromHex("13881388"));
    QTest::newRow("header claims 5000x5000") << baseline << tall << int(Refused);
    QTest::newRow("header claims 5000x5000, cut") << baseline << tall.chopped(2) << int(Refused);

    QTest::newRow("progressive") << progressive << progressive << int(Same);
    // Stricter than baseline: progressive scans refine the whole picture one after another, so
    // without the end marker nothing tells that the last scan was reached.
    QTest::newRow("progressive, no end marker") << progressive << progressive.chopped(2) << int(Refused);
    QTest::newRow("progressive, cut") << progressive << cut(progressive, 0.5) << int(Refused);
    QTest::newRow("progressive, end marker inside") << progressive << cut(progressive, 0.5, true) << int(Refused);

    QTest::newRow("restart markers") << restart << restart << int(Same);
    QTest::newRow("restart markers, cut") << restart << cut(restart, 0.5) << int(Refused);
    // A segment short of its data, in the middle, is damage the next restart marker ends.
    QByteArray shortSegment = restart;
    const qsizetype rst = shortSegment.indexOf("\xff\xd1");
    QVERIFY(rst > scanStart(restart));
    // The 20 bytes before the marker go and the marker stays, so the decoder can find its place
    // again there.
    shortSegment.remove(rst - 20, 20);
    QTest::newRow("restart markers, short segment") << restart << shortSegment << int(Damaged);
    // Without restart intervals nothing follows a restart marker inside the data.
    QByteArray strayRestart = cut(baseline, 0.3);
    // The rest is taken from the real length of the cut, which may be one byte shorter than the
    // fraction gives. Only the two marker bytes are added and no data is lost.
    strayRestart += "\xff\xd3" + baseline.mid(strayRestart.size());
    QTest::newRow("restart marker without intervals") << baseline << strayRestart << int(Refused);
}

void TestJpegCodec::dataEndingEarlyIsRefused()
{
    QFETCH(QByteArray, whole);
    QFETCH(QByteArray, bytes);
    QFETCH(int, expected);
    QTemporaryDir dir;
    QFile file(dir.filePath("a.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Starts as true, so that accepted files prove the flag is cleared.
    bool refused = true;
    const QImage picture = JpegCodec::decode(file.fileName(), nullptr, &refused);
    QCOMPARE(refused, expected == Refused);
    QCOMPARE(picture.isNull(), expected == Refused);
    if (expected == Same)
        QCOMPARE(picture, QImage::fromData(whole, "JPEG").convertToFormat(QImage::Format_RGB32));
    else if (expected == Damaged)
        QCOMPARE(picture.size(), noise().size());
}

void TestJpegCodec::encodeReadsBack()
{
    QImage img(40, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(200, 30, 30));
    const QByteArray bytes = JpegCodec::encode(img);
    QImage back;
    QVERIFY(back.loadFromData(bytes, "JPEG"));
    QCOMPARE(back.size(), img.size());
    // JPEG is lossy, so the colour is compared with a tolerance.
    QVERIFY(qAbs(back.pixelColor(20, 15).red() - 200) < 8);
    QVERIFY(JpegCodec::encode(QImage()).isEmpty());
}

QTEST_GUILESS_MAIN(TestJpegCodec)
#include "tst_jpegcodec.moc"
