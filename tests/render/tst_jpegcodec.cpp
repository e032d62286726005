#include "render/jpegcodec.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

class TestJpegCodec : public QObject
{
    Q_OBJECT

private slots:
    void matchesQtsDecoder_data();
    void matchesQtsDecoder();
    void notAJpeg();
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
    for (std::vector<uchar> *buffer : {static_cast<std::vector<uchar> *>(nullptr), &scratch}) {
        const QImage ours = JpegCodec::decode(path, buffer);
        QCOMPARE(ours.format(), QImage::Format_RGB32);
        QCOMPARE(ours, QImage(path).convertToFormat(QImage::Format_RGB32));
    }
}

void TestJpegCodec::notAJpeg()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("b.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xff\xd8 truncated");
    file.close();
    QVERIFY(JpegCodec::decode(file.fileName()).isNull());
    QVERIFY(JpegCodec::decode(dir.filePath("missing.jpg")).isNull());

    // A small file whose header claims 60000x60000 pixels (over 13 GB) is refused, not allocated.
    QByteArray huge = JpegCodec::encode(QImage(8, 8, QImage::Format_RGB32));
    const qsizetype sof = huge.indexOf("\xff\xc0");
    QVERIFY(sof > 0);
    const char size[] = {char(0xea), char(0x60), char(0xea), char(0x60)};
    huge.replace(sof + 5, 4, size, 4);
    QFile big(dir.filePath("big.jpg"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(huge);
    big.close();
    std::vector<uchar> scratch;
    QVERIFY(JpegCodec::decode(big.fileName(), &scratch).isNull());
    QVERIFY(scratch.empty());
    QVERIFY(JpegCodec::decode(big.fileName()).isNull());
    QVERIFY(JpegCodec::isJpegName("x.JPEG"));
    QVERIFY(!JpegCodec::isJpegName("x.png"));
}

void TestJpegCodec::encodeReadsBack()
{
    QImage img(40, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(200, 30, 30));
    const QByteArray bytes = JpegCodec::encode(img);
    QImage back;
    QVERIFY(back.loadFromData(bytes, "JPEG"));
    QCOMPARE(back.size(), img.size());
    QVERIFY(qAbs(back.pixelColor(20, 15).red() - 200) < 8);
    QVERIFY(JpegCodec::encode(QImage()).isEmpty());
}

QTEST_GUILESS_MAIN(TestJpegCodec)
#include "tst_jpegcodec.moc"
