/*
 * Writes short clips with QVideoEncoder into temporary folders and checks them by reading the
 * finished files back. Synthetic pictures go through createVideoFile, encodeFrame and
 * closeVideoFile in that order; the name returned by the close is then handed to probeVideo, or to
 * Qt's image reader for WebP. Other tests cover opens that fail, calls without an open file,
 * refused frames and the generated tone. Tests that depend on optional FFmpeg encoders are skipped
 * where those are absent.
 */
#include "render/qvideoencoder.h"
#include "videoprobe.h"

#include <QDate>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// Hue and bar position both follow n, so neighbouring frames differ. For w = 320 and n = 3 the hue
// is 111 and the white bar covers 80 pixels from x = 24; the modulo keeps the bar's left edge
// inside the picture for larger n.
QImage testPicture(int w, int h, int n, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(w, h, format);
    img.fill(QColor::fromHsv((n * 37) % 360, 200, 200));
    QPainter p(&img);
    p.fillRect(QRect((n * 8) % w, 0, w / 4, h), Qt::white);
    return img;
}

bool hasEncoder(const char *name)
{
    return avcodec_find_encoder_by_name(name) != nullptr;
}

} // namespace

class TestQVideoEncoder : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void openFailures_data();
    void openFailures();
    void closeWithoutOpen();
    void framesOfWrongSizeOrFormat();
    void toneStaysQuiet();
};

void TestQVideoEncoder::formats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("encoder"); // must be present, else the row is skipped
    QTest::addColumn<QString>("fileTail");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("videoCodec");
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<QStringList>("tags");

    // The AVI rows use this shorter list, so the year tag is not compared for them.
    const QStringList riffTags{"comment", "genre"};
    const QStringList allTags{"comment", "genre", "year"};
    QTest::newRow("mpeg") << "mpeg" << "mpeg4" << "clip.avi" << "avi" << "mpeg4" << "mp2" << riffTags;
    QTest::newRow("webm upper case") << "WEBM" << "libvpx" << "clip.webm" << "matroska,webm" << "vp8" << "vorbis"
                                     << allTags;
    QTest::newRow("ogv") << "ogv" << "libtheora" << "clip.ogv" << "ogg" << "theora" << "vorbis" << allTags;
    // The empty container and codec cells are not compared, since formats() returns before the
    // probe for this row. The empty audio cell still counts: it makes audioOn() expected to be
    // false.
    QTest::newRow("webp") << "webp" << "libwebp_anim" << "clip.webp" << "" << "" << "" << QStringList();
    QTest::newRow("apng") << "apng" << "apng" << "clip.apng" << "apng" << "apng" << "" << QStringList();
    QTest::newRow("raw") << "raw" << "rawvideo" << "clip-uncompressed.avi" << "avi" << "rawvideo" << "mp2"
                         << riffTags;
    // Here the id asked for and the encoder needed differ: the row looks for mpeg4 because that is
    // what the fallback writes.
    QTest::newRow("unknown id falls back to mpeg") << "mp4" << "mpeg4" << "clip.avi" << "avi" << "mpeg4" << "mp2"
                                                    << riffTags;
}

void TestQVideoEncoder::formats()
{
    QFETCH(QString, format);
    QFETCH(QString, encoder);
    QFETCH(QString, fileTail);
    QFETCH(QString, container);
    QFETCH(QString, videoCodec);
    QFETCH(QString, audioCodec);
    QFETCH(QStringList, tags);
    if (!hasEncoder(encoder.toLatin1().constData()))
        QSKIP(qPrintable("FFmpeg has no encoder " + encoder));
    // The encoder column names only the video encoder, so rows with Vorbis sound need this second
    // check.
    if (!audioCodec.isEmpty() && audioCodec == "vorbis" && !hasEncoder("libvorbis"))
        QSKIP("FFmpeg has no encoder libvorbis");

    QTemporaryDir dir;
    const int w = 320, h = 240, frames = 12;
    QVideoEncoder enc;
    const QVariantMap result = enc.createVideoFile(dir.filePath("clip"), w, h, 2000000, 1, 25, format);
    // The reason is compared before the flag, so a failed open shows the encoder's own message in
    // the test log.
    QCOMPARE(result.value("reason").toString(), QString());
    QCOMPARE(result.value("ok").toBool(), true);
    QVERIFY(enc.isFileOpen());
    QCOMPARE(enc.audioOn(), !audioCodec.isEmpty());
    // Odd frames are ARGB32 and even ones RGB32, so one clip shows that both layouts are accepted.
    for (int n = 0; n < frames; ++n)
        QCOMPARE(enc.encodeFrame(testPicture(w, h, n, n % 2 ? QImage::Format_ARGB32 : QImage::Format_RGB32)), 0);
    // The probe needs a finished file, so closing comes first. The returned name must carry the
    // ending chosen by the encoder: the base "clip" becomes "clip-uncompressed.avi" for raw.
    const QString written = enc.closeVideoFile();
    QCOMPARE(written, dir.filePath(fileTail));
    QVERIFY(!enc.isFileOpen());
    QCOMPARE(enc.encodeFrame(testPicture(w, h, 0)), -1);
    QVERIFY(QFileInfo(written).size() > 0);

    if (format == "webp") {
        // FFmpeg 5.1 reads no animated WebP; Qt's WebP reader decodes every frame.
        QImageReader reader(written, "webp");
        QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
        QCOMPARE(reader.size(), QSize(w, h));
        QVERIFY(reader.supportsAnimation());
        int decoded = 0;
        // A null image ends the count, whether the frames ran out or one failed to decode; the
        // comparison with 12 tells the two apart.
        while (!reader.read().isNull())
            ++decoded;
        QCOMPARE(decoded, frames);
        return;
    }

    const VideoProbe probe = probeVideo(written);
    QVERIFY(probe.opened);
    QCOMPARE(probe.container, container);
    QCOMPARE(probe.videoCodec, videoCodec);
    QCOMPARE(probe.width, w);
    QCOMPARE(probe.height, h);
    QCOMPARE(probe.decodedFrames, frames);
    QCOMPARE(probe.audioCodec, audioCodec);
    if (!audioCodec.isEmpty()) {
        QCOMPARE(probe.audioChannels, 2);
        QCOMPARE(probe.audioSampleRate, 44100);
    }
    // The year tag holds the whole date without zero padding: day 5 of month 3 begins "5-3-". The
    // keys are in lower case because the probe lowers them.
    const QDate today = QDate::currentDate();
    const QMap<QString, QString> expected{
            {"comment", "This video was created with Kelvora"},
            {"genre", "Action"},
            {"year", QString("%1-%2-%3").arg(today.day()).arg(today.month()).arg(today.year())}};
    for (const QString &tag : tags)
        QCOMPARE(probe.metadata.value(tag), expected.value(tag));
}

void TestQVideoEncoder::openFailures_data()
{
    QTest::addColumn<QString>("base"); // relative to a temporary folder
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("reason"); // %1 = the composed file name

    // 324 leaves a remainder of 4 when divided by 8, while the height of 240 divides evenly, so
    // only the width can be refused. The next row has a valid width of 320 and fails on its
    // folder, which is never created.
    QTest::newRow("width not a multiple of 8") << "clip" << 324 << "Invalid size. Size must be a multiple of 8";
    QTest::newRow("missing folder") << "missing/clip" << 320 << "Could not open '%1'\n";
}

void TestQVideoEncoder::openFailures()
{
    QFETCH(QString, base);
    QFETCH(int, width);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVideoEncoder enc;
    const QVariantMap result = enc.createVideoFile(dir.filePath(base), width, 240, 2000000, 1, 25, "mpeg");
    const QString composed = dir.filePath(base) + ".avi";
    QCOMPARE(result.value("ok").toBool(), false);
    // Only a reason with a placeholder goes through arg(), because Qt prints a warning when there
    // is nothing to replace.
    QCOMPARE(result.value("reason").toString(), reason.contains("%1") ? reason.arg(composed) : reason);
    QVERIFY(!enc.isFileOpen());
    QCOMPARE(enc.encodeFrame(testPicture(width, 240, 0)), -1);
    // A failed open writes nothing and still names the file it meant to write.
    QCOMPARE(enc.closeVideoFile(), composed);
    QVERIFY(!QFile::exists(composed));
}

// An encoder that never had a file must answer both calls harmlessly: an empty name from the close
// and -1 for a frame.
void TestQVideoEncoder::closeWithoutOpen()
{
    QVideoEncoder enc;
    QCOMPARE(enc.closeVideoFile(), QString());
    QCOMPARE(enc.encodeFrame(testPicture(320, 240, 0)), -1);
}

// The return value cannot show a refusal here, so the test counts what reaches the file. Of four
// frames sent, the second has the wrong size and the third the wrong pixel format, which leaves
// two to decode. APNG is used because it has no audio.
void TestQVideoEncoder::framesOfWrongSizeOrFormat()
{
    if (!hasEncoder("apng"))
        QSKIP("FFmpeg has no encoder apng");
    QTemporaryDir dir;
    QVideoEncoder enc;
    QVERIFY(enc.createVideoFile(dir.filePath("clip"), 320, 240, 2000000, 1, 25, "apng").value("ok").toBool());
    // Without audio every frame answers 0; refused frames are left out of the file.
    QCOMPARE(enc.encodeFrame(testPicture(320, 240, 0)), 0);
    QCOMPARE(enc.encodeFrame(testPicture(640, 480, 1)), 0);
    QCOMPARE(enc.encodeFrame(testPicture(320, 240, 2, QImage::Format_RGB888)), 0);
    QCOMPARE(enc.encodeFrame(testPicture(320, 240, 3)), 0);
    const VideoProbe probe = probeVideo(enc.closeVideoFile());
    QCOMPARE(probe.decodedFrames, 2);
}

// Checks the sound without writing a file: both channels must be equal, and no sample may exceed
// 10 out of a 16-bit range of 32767.
void TestQVideoEncoder::toneStaysQuiet()
{
    const int rate = 44100;
    float t = 0;
    // The phase step per sample for 110 Hz, about 0.0157 radians. It and t live outside the loop
    // so that successive blocks use the same variables.
    float tincr = float(2 * M_PI * 110.0 / rate);
    const float tincr2 = tincr / rate;
    // Left and right samples alternate, so 1152 samples per channel need 2304 entries and the
    // check below steps by two.
    QVector<int16_t> samples(2 * 1152);
    int peak = 0;
    bool moved = false;
    // Ten seconds of tone, frame by frame, as the writer makes it.
    for (int frame = 0; frame < 10 * rate / 1152; ++frame) {
        QVideoEncoder::fillTone(samples.data(), 1152, 2, t, tincr, tincr2);
        for (int k = 0; k < samples.size(); k += 2) {
            QCOMPARE(samples[k], samples[k + 1]);
            peak = qMax(peak, qAbs(int(samples[k])));
            moved = moved || samples[k] != 0;
        }
    }
    // Without this an all-zero buffer would pass the peak limit.
    QVERIFY(moved);
    QVERIFY(peak <= 10);
}

// No GUI application is needed, as the pictures are painted into QImage without windows or text.
QTEST_GUILESS_MAIN(TestQVideoEncoder)
#include "tst_qvideoencoder.moc"
