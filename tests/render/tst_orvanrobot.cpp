/*
 * Exercises OrvanRobot from both ends: whole render and export jobs run against a temporary
 * project, and single steps (frame preparation, the timecode text and its band) called directly on
 * a robot that has no job. A job test builds a ProjectFixture, sets the model's range and the
 * shared settings, attaches a RobotLog, starts the job and spins the event loop until the
 * completion signal. It then compares the recorded signals with the files found on disk. The log
 * has to be attached before the job starts, and a robot that ran a job deletes itself afterwards,
 * so what is checked later comes from the log or the disk. Several tests break the surroundings on
 * purpose with missing pictures, folders in the way, a full disk or a file size limit, and check
 * what is left behind.
 */
#include "fulldisk.h"
#include "robottestsupport.h"
#include "videoprobe.h"

#include "render/qvideoencoder.h"

#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <csignal>
#include <sys/resource.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// A picture no encoder makes small.
QImage noisePicture(QSize size)
{
    QImage noise(size, QImage::Format_RGB32);
    // The fixed seed gives the same noise on every run, so the encoded sizes the disk tests depend
    // on do not vary between runs.
    QRandomGenerator rng(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, rng.generate() | 0xff000000);
    return noise;
}

// A file that cannot be opened yields a marker text instead of an empty array, so a lost file
// shows up in a failed comparison as "<missing>" and cannot be mistaken for an empty one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills the
// table for the test of the same name, which then runs once per row and picks up its values with
// QFETCH.
class TestOrvanRobot : public QObject
{
    Q_OBJECT

private slots:
    void renderSignalSequence();
    void renderChecks_data();
    void renderChecks();
    void renderRangeOfOneFrame();
    void formatTable_data();
    void formatTable();
    void renderKeepsPreviousVideo_data();
    void renderKeepsPreviousVideo();
    void renderOntoAFullDisk_data();
    void renderOntoAFullDisk();
    void renderRemovesTemporariesLeftBehind();
    void stopPartWay();
    void stopDuringLastItem();
    void stopThenRestart();
    void pipeline_data();
    void pipeline();
    void timecode_data();
    void timecode();
    void timecodeBand();
    void exportNames_data();
    void exportNames();
    void exportRefusals_data();
    void exportRefusals();
    void exportCountersStartAtZero();
    void exportQuality();
    void exportFailures();
    void exportKeepsFileOnFailedWrite();
    void exportOntoAFullDisk_data();
    void exportOntoAFullDisk();
    void cutJpegFrameEndsTheJob();
};

void TestOrvanRobot::renderSignalSequence()
{
    ProjectFixture p(3);
    p.model.setTimelineRangeStart(0);
    p.model.setTimelineRangeEnd(2);
    // A job's robot is deleted through the event loop after it completes. The QPointer turns null
    // at that moment, which is what the last check waits for; a plain pointer would dangle.
    QPointer<OrvanRobot> robot = p.newRobot();
    RobotLog log(robot);
    robot->renderVideo(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    const QString file = p.content + "video/videotest.avi";
    // Three frames give two "current" lines: the signal comes between items, and the end of the
    // last one shows as the reset to total 0 and the empty action. The stop tests rely on this
    // count.
    QCOMPARE(log.lines, QStringList({"total 3", "action Render video [ MPEG ]", "current", "current", "total 0",
                                     "action ", "complete " + file}));
    QCOMPARE(probeVideo(file).decodedFrames, 3);
    QTRY_VERIFY(robot.isNull()); // the robot releases itself after its end
}

void TestOrvanRobot::renderChecks_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<QStringList>("errors");

    // The lowest accepted values together: 320 and 280 are the minimum size and both multiples of
    // 8, and 1000 is one above the bitrate refused in a later row.
    QTest::newRow("smallest size passes") << 320 << 280 << 25 << 1000 << QStringList();
    QTest::newRow("too narrow") << 319 << 280 << 25 << 60000000
                                << QStringList({"Frame size: 319x280", "Minimum frame size is 320x280"});
    // 272 is 34 * 8, so the writer's rule on multiples of 8 has nothing to object to and the
    // minimum height alone is tested.
    QTest::newRow("too low") << 320 << 272 << 25 << 60000000
                             << QStringList({"Frame size: 320x272", "Minimum frame size is 320x280"});
    QTest::newRow("bitrate") << 320 << 280 << 25 << 999 << QStringList({"Bitrate is too low"});
    // 324 is above the minimum width but is 40 * 8 + 4. It passes the robot's own checks and is
    // refused when the encoder opens, which is why this row expects a different kind of message.
    QTest::newRow("writer refuses size") << 324 << 280 << 25 << 60000000
                                         << QStringList({"Encoder error: Invalid size. Size must be a multiple of 8"});
}

void TestOrvanRobot::renderChecks()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, fps);
    QFETCH(int, bitrate);
    QFETCH(QStringList, errors);

    // The fixture copies this size into the shared crop area as well as into the pictures, and
    // that is how the width and height of the row reach the render.
    ProjectFixture p(2, QSize(width, height));
    p.model.setTimelineFps(fps);
    p.model.setTimelineRangeEnd(1);
    p.global.setRenderBitrate(bitrate);
    OrvanRobot *robot = p.newRobot();
    RobotLog log(robot);
    robot->renderVideo(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    QCOMPARE(log.errors, errors);
    // A refused job still has to signal its end exactly once, as whoever waits for it has no other
    // cue.
    QCOMPARE(log.completes, 1);
    if (errors.isEmpty()) {
        QCOMPARE(log.completeText, p.content + "video/videotest.avi");
        QCOMPARE(probeVideo(log.completeText).decodedFrames, 2);
    } else {
        // A refused open still names the file it meant to write; the checks leave the name empty.
        QCOMPARE(log.completeText, errors.at(0).startsWith("Encoder") ? p.content + "video/videotest.avi" : QString());
        QVERIFY(!QFile::exists(p.content + "video/videotest.avi"));
    }
}

void TestOrvanRobot::renderRangeOfOneFrame()
{
    ProjectFixture p(4);
    // Both ends of the range are inclusive, so start 2 and end 2 mean one frame, not none.
    p.model.setTimelineRangeStart(2);
    p.model.setTimelineRangeEnd(2);
    p.global.setRenderFormatNameStr("raw");
    p.global.setRenderTimecode(true);
    OrvanRobot *robot = p.newRobot();
    RobotLog log(robot);
    robot->renderVideo(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    QCOMPARE(log.errors, QStringList());
    QCOMPARE(log.completeText, p.content + "video/videotest-uncompressed.avi");
    QCOMPARE(probeVideo(log.completeText).decodedFrames, 1);
}

void TestOrvanRobot::formatTable_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("encoder"); // the row is skipped when FFmpeg lacks it
    QTest::addColumn<QString>("file");
    QTest::newRow("MPEG-4 AVI") << "mpeg" << "mpeg4" << "videotest.avi";
    QTest::newRow("WebM") << "webm" << "libvpx" << "videotest.webm";
    QTest::newRow("Ogg") << "ogv" << "libtheora" << "videotest.ogv";
    QTest::newRow("animated PNG") << "apng" << "apng" << "videotest.apng";
    QTest::newRow("animated WebP") << "webp" << "libwebp_anim" << "videotest.webp";
    QTest::newRow("uncompressed AVI") << "raw" << "rawvideo" << "videotest-uncompressed.avi";
}

// Every format holds each frame for 1/fps, the last one too: a project of frames of distinct
// colours at a stop-motion rate, read back frame by frame.
void TestOrvanRobot::formatTable()
{
    QFETCH(QString, format);
    QFETCH(QString, encoder);
    QFETCH(QString, file);
    // The encoders built into FFmpeg differ between systems. Looking the encoder up by name turns
    // a missing one into a skipped row instead of a failed render.
    if (!avcodec_find_encoder_by_name(encoder.toLatin1().constData()))
        QSKIP(qPrintable("FFmpeg has no encoder " + encoder));

    // Any two of these colours differ by at least 127 in some channel, for example yellow and
    // orange in green (255 against 128). With the tolerance of 40 used below, a swapped, repeated
    // or dropped frame cannot pass for its neighbour.
    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta,
                                   Qt::white, Qt::black, Qt::darkGray, QColor(255, 128, 0), QColor(128, 0, 255)};
    const int fps = 12;
    ProjectFixture p(0, QSize(320, 280));
    for (const QColor &c : colours) {
        QImage picture(320, 280, QImage::Format_RGB32);
        picture.fill(c);
        p.addFrame(picture);
    }
    p.model.setTimelineRangeStart(0);
    p.model.setTimelineRangeEnd(int(colours.size()) - 1);
    p.model.setTimelineFps(fps);
    p.global.setRenderBitrate(4000000);
    p.global.setRenderFormatNameStr(format);
    OrvanRobot *robot = p.newRobot();
    RobotLog log(robot);
    robot->renderVideo(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    QCOMPARE(log.errors, QStringList());
    QCOMPARE(log.completeText, p.content + "video/" + file);

    QList<QColor> decoded;
    double rate = 0;
    double duration = 0;
    if (format == "webp") {
        // FFmpeg 5.1 reads no animated WebP; Qt's reader gives each picture and its delay.
        QImageReader reader(log.completeText, "webp");
        QVERIFY(reader.supportsAnimation());
        // A null image marks the end of the animation. The delay is asked for after each read and
        // belongs to the picture just read; it is in milliseconds, hence the division.
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
            decoded << frame.pixelColor(160, 140);
            duration += reader.nextImageDelay() / 1000.0;
        }
        // Delays are whole milliseconds, so they have to share out the rounding. Eleven frames at
        // 12 fps last 916.7 ms: a total of 917 gives 11 / 0.917 = 11.996 and passes the check on
        // the rate, while 83 ms for every frame would give 12.05 and fail.
        rate = decoded.size() / duration;
    } else {
        const VideoProbe probe = probeVideo(log.completeText);
        QVERIFY(probe.opened);
        QCOMPARE(probe.decodedFrames, probe.centreColours.size());
        decoded = probe.centreColours;
        rate = probe.frameRate;
        // The container's duration, or the end of the last picture where it tells none (APNG).
        duration = probe.duration > 0 ? probe.duration : probe.videoEnd;
    }
    // The count is compared before the loop, since the loop indexes the decoded list by the
    // position in the expected one.
    QCOMPARE(decoded.size(), colours.size());
    // The codecs are lossy and most convert the colour space, so each channel may be off by less
    // than 40.
    for (int i = 0; i < colours.size(); ++i) {
        const QColor want = colours.at(i);
        const QColor got = decoded.at(i);
        QVERIFY2(qAbs(got.red() - want.red()) < 40 && qAbs(got.green() - want.green()) < 40
                         && qAbs(got.blue() - want.blue()) < 40,
                 qPrintable(QString("frame %1: %2 instead of %3").arg(i).arg(got.name(), want.name())));
    }
    QVERIFY2(qAbs(rate - fps) < 0.01, qPrintable(QString::number(rate)));
    // Half a frame of slack is enough to tell whether the last picture is held. Eleven frames
    // should last 11 / 12 = 0.917 s; without the last hold it would be 10 / 12 = 0.833 s, off by
    // 0.083 where 0.042 is allowed.
    QVERIFY2(qAbs(duration - double(colours.size()) / fps) <= 0.5 / fps, qPrintable(QString::number(duration)));
}

void TestOrvanRobot::renderKeepsPreviousVideo_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("error"); // "" for none, %1 = the content folder
    QTest::newRow("completed") << "completed" << "";
    QTest::newRow("stopped") << "stopped" << "Robot stopped";
    QTest::newRow("picture missing") << "missing" << "Cannot load %1cap/f6.png. Skipping image";
    QTest::newRow("range outside the frames") << "range" << "The play range 0-12 holds no frames";
    QTest::newRow("a folder in the way") << "folder" << "Cannot write the video file %1video/videotest.avi";
}

// The video a render replaces stays whole until the new one is complete; nothing else is left.
void TestOrvanRobot::renderKeepsPreviousVideo()
{
    QFETCH(QString, ending);
    QFETCH(QString, error);
    ProjectFixture p(12);
    // Twelve frames have the indices 0 to 11, so an end of 12 is just one past the last frame. The
    // whole job is refused then; the range is not shortened to fit.
    p.model.setTimelineRangeEnd(ending == "range" ? 12 : 11);
    if (ending == "missing")
        QVERIFY(QFile::remove(p.content + "cap/f6.png"));
    const QString video = p.content + "video/videotest.avi";
    QDir().mkpath(p.content + "video");
    const QByteArray earlier = "an earlier render";
    // A folder with the video's own name lets the encoding run but makes it impossible to put the
    // finished file in place.
    if (ending == "folder") {
        QVERIFY(QDir().mkpath(video));
    } else {
        QFile f(video);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(earlier) == earlier.size());
    }
    OrvanRobot *robot = p.newRobot();
    RobotLog log(robot);
    // The first "current" arrives with most of the 12 frames still to do. The slot calls stop
    // again if more of these signals come, and the expected errors still hold the stop message
    // just once.
    if (ending == "stopped")
        connect(robot, &OrvanRobot::progressCurrentChanged, robot, [robot] { robot->stop(); });
    robot->renderVideo(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    QCOMPARE(log.errors, error.isEmpty() ? QStringList() : QStringList({error.arg(p.content)}));
    // Nothing was opened for a range without frames.
    QCOMPARE(log.completeText, ending == "range" ? QString() : video);
    // Temporary files of a render have names that begin with a dot. Without QDir::Hidden the
    // listing would miss them and the check would prove nothing.
    QCOMPARE(QDir(p.content + "video").entryList(QDir::Files | QDir::Hidden),
             ending == "folder" ? QStringList() : QStringList({"videotest.avi"}));
    if (ending == "folder") {
        QVERIFY(QFileInfo(video).isDir());
    } else if (ending == "completed") {
        QCOMPARE(probeVideo(video).decodedFrames, 12);
    } else {
        // The bytes are compared, not just the existence of the file, because a render that wrote
        // straight to the final name would leave a file there too.
        QFile f(video);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), earlier);
    }
}

void TestOrvanRobot::renderOntoAFullDisk_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("noise"); // packets beyond the writer's buffer, else all of it fits there
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("early"); // the job ends at the packet that failed

    // Noise does not compress, so the packets outgrow the write buffer and an error surfaces while
    // frames are still being encoded.
    QTest::newRow("AVI, a packet fails") << "mpeg" << true << 12 << true;
    // One plain picture stays in the buffer. The first real write happens when the file is
    // finished, so every item has succeeded before the job learns that the disk is full.
    QTest::newRow("AVI, the trailer and close fail") << "mpeg" << false << 1 << false;
    // VP8 holds its packets back until the drain.
    QTest::newRow("WebM") << "webm" << true << 12 << false;
}

// The video folder on a full disk: the job fails and says so, the previous video stays byte for
// byte, and no temporary file is left.
void TestOrvanRobot::renderOntoAFullDisk()
{
    QFETCH(QString, format);
    QFETCH(bool, noise);
    QFETCH(int, frames);
    QFETCH(bool, early);
    // The disk is declared before the project, so it is destroyed after it and stays there as long
    // as the project folder holds a link into it.
    FullDisk disk;
    SKIP_WITHOUT(disk);
    ProjectFixture p;
    for (int i = 0; i < frames; ++i)
        p.addFrame(noise ? noisePicture(QSize(320, 280)) : markedPicture(QSize(320, 280)));
    p.model.setTimelineRangeStart(0);
    p.model.setTimelineRangeEnd(frames - 1);
    p.global.setRenderFormatNameStr(format);
    // The fixture creates the cap and ref folders but no video folder, so the name is still free
    // for a link. Just the output lands on the small disk; the source pictures stay on the
    // ordinary one and remain readable.
    QVERIFY(QFile::link(disk.path(), p.content + "video"));
    const QString video = QVideoEncoder::fileNameFor(p.content + "video/videotest", format);
    const QByteArray earlier(50000, 'v');
    QFile previous(video);
    QVERIFY(previous.open(QIODevice::WriteOnly) && previous.write(earlier) == earlier.size());
    // The earlier video has to be flushed and closed before the disk is filled, or its own last
    // bytes would find no room.
    previous.close();
    QVERIFY(disk.fill());

    OrvanRobot *robot = p.newRobot();
    RobotLog log(robot);
    robot->renderVideo(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    QCOMPARE(log.errors, QStringList({"Cannot write the video file " + video}));
    QVERIFY(!log.completedAtEnd);
    // A run through all items sends one "current" less than there are frames. With 12 frames,
    // fewer than 11 means the job broke off early; the one-frame row compares 0 < 0, which is
    // false as expected.
    QCOMPARE(log.lines.count("current") < frames - 1, early);
    QCOMPARE(readFile(video), earlier);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({".filler", QFileInfo(video).fileName()}));

    // Room made, the same render replaces the video.
    disk.makeRoom();
    // The first robot has finished and cannot be reused, so the retry needs a new one with its own
    // log.
    OrvanRobot *again = p.newRobot();
    RobotLog done(again);
    again->renderVideo(&p.global, &p.model);
    QVERIFY(done.waitComplete());
    QCOMPARE(done.errors, QStringList());
    QVERIFY(done.completedAtEnd);
    QCOMPARE(probeVideo(video).decodedFrames, frames);
}

// The hidden temporaries of renders ended by a crash go at the next render; nothing else does.
void TestOrvanRobot::renderRemovesTemporariesLeftBehind()
{
    ProjectFixture p(3);
    p.model.setTimelineRangeEnd(2);
    const QString dir = p.content + "video/";
    QDir().mkpath(dir);
    // Hidden names with "-render-" followed by hexadecimal digits, with and without the suffix of
    // the uncompressed format. Two of them carry another base name and one another extension, so
    // the clean-up must not be tied to the file being rendered now.
    const QStringList left{".videotest-render-3fa2c1.avi", ".take-render-a0-uncompressed.avi", ".take-render-b9.webm"};
    // Near misses that must survive: a hidden file without the "-render-" part, a name that fits
    // but for the leading dot, one whose "xyz" is not hexadecimal, and an ordinary video.
    const QStringList others{".directory", "notes-render-abc.avi", ".take-render-xyz.avi", "keep.avi"};
    for (const QString &name : left + others) {
        QFile f(dir + name);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("x") == 1);
    }
    OrvanRobot *robot = p.newRobot();
    RobotLog log(robot);
    robot->renderVideo(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    QCOMPARE(log.errors, QStringList());
    // Both lists are sorted the same way before comparing, as the order QDir gives to names with
    // leading dots need not match that of QStringList::sort.
    QStringList expected = others + QStringList{"videotest.avi"};
    expected.sort();
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    QCOMPARE(names, expected);
}

void TestOrvanRobot::stopPartWay()
{
    ProjectFixture p(30);
    const QString out = p.tmp.path() + "/out";
    QDir().mkpath(out);
    p.global.setExportPath(out);
    p.global.setUseFrameNameMask(true);
    p.global.setFrameNameMask("shot");
    OrvanRobot *robot = p.newRobot();
    RobotLog log(robot);
    // The lambda holds a reference to this counter, so it has to live until the job has ended.
    int finished = 0;
    connect(robot, &OrvanRobot::progressCurrentChanged, robot, [&] {
        // Testing for equality calls stop once, in the slot for the second finished item.
        if (++finished == 2)
            robot->stop();
    });
    robot->exportFrames(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    QCOMPARE(log.errors, QStringList({"Robot stopped"}));
    // The stop came while the third item was in flight: it finished, later ones never wrote.
    QCOMPARE(p.files(out), QStringList({"shot_000000.png", "shot_000001.png", "shot_000002.png"}));
    // The third item wrote its file but is not announced, because progress signals cease once the
    // stop has been asked for.
    QCOMPARE(log.lines.filter("current").size(), 2);
}

void TestOrvanRobot::stopDuringLastItem()
{
    ProjectFixture p(2);
    p.model.setTimelineRangeEnd(1);
    QPointer<OrvanRobot> robot = p.newRobot();
    RobotLog log(robot);
    // With two frames the single "current" comes after the first, when just the last item remains.
    // A stop at that point has nothing left to prevent, so the job must count as completed,
    // without the "Robot stopped" error.
    connect(robot, &OrvanRobot::progressCurrentChanged, robot, [&] { robot->stop(); });
    robot->renderVideo(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    QCOMPARE(log.errors, QStringList());
    QVERIFY(log.completedAtEnd);
    QCOMPARE(probeVideo(log.completeText).decodedFrames, 2);
}

void TestOrvanRobot::stopThenRestart()
{
    ProjectFixture p(12);
    p.model.setTimelineRangeEnd(11);
    OrvanRobot *first = p.newRobot();
    RobotLog firstLog(first);
    first->renderVideo(&p.global, &p.model);
    // Stopping right after the start, before the event loop has run, covers a job whose first item
    // may not have been handled yet.
    first->stop();
    // The next job waits for the stopped one: its file is closed before anything else starts.
    first->waitForEnd();
    // The completion has already been received when waitForEnd returns, so this test needs no
    // waitComplete for the first robot.
    QCOMPARE(firstLog.completes, 1);
    QCOMPARE(firstLog.errors, QStringList({"Robot stopped"}));
    // The first robot may still be used here because its deletion is deferred. The waitComplete
    // call further down flushes all deferred deletions, so after it only firstLog may be read, not
    // the robot.
    QVERIFY(!first->completed());
    // Nothing half written is left in place of the video.
    QVERIFY(!QFile::exists(firstLog.completeText));
    QCOMPARE(QDir(p.content + "video").entryList(QDir::Files | QDir::Hidden), QStringList());

    OrvanRobot *second = p.newRobot();
    RobotLog secondLog(second);
    second->renderVideo(&p.global, &p.model);
    QVERIFY(secondLog.waitComplete());
    QCOMPARE(secondLog.errors, QStringList());
    QCOMPARE(probeVideo(secondLog.completeText).decodedFrames, 12);
    QCOMPARE(firstLog.completes, 1); // its watcher's late notification changed nothing
}

void TestOrvanRobot::pipeline_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("sourceFormat");
    QTest::addColumn<bool>("crop");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QPoint>("mark"); // green pixel in the source
    QTest::addColumn<QPoint>("markOut"); // where it must be in the result, or (-1,-1)
    QTest::addColumn<QColor>("leftColour"); // colour at the result's left edge
    QTest::addColumn<QStringList>("errors");

    // Any resampling or shift would smear or move the single green pixel, so finding it unchanged
    // at (5, 7) shows that a picture of the right size is passed through.
    QTest::newRow("exact size kept") << QSize(1280, 720) << int(QImage::Format_RGB32) << false << false << QPoint(5, 7)
                                     << QPoint(5, 7) << QColor(Qt::red) << QStringList();
    QTest::newRow("exact size kept in crop mode") << QSize(1280, 720) << int(QImage::Format_RGB32) << true << false
                                                  << QPoint(5, 7) << QPoint(5, 7) << QColor(Qt::red) << QStringList();
    // The crop removes (1920 - 1280) / 2 = 320 columns on the left and (1080 - 720) / 2 = 180 rows
    // at the top, so the source pixel (320, 180) becomes (0, 0).
    QTest::newRow("centre crop") << QSize(1920, 1080) << int(QImage::Format_RGB32) << true << false << QPoint(320, 180)
                                 << QPoint(0, 0) << QColor(Qt::red) << QStringList();
    // Scaling blends a single pixel with its neighbours, so there is no exact green to look for
    // and the row checks just the size and the left colour.
    QTest::newRow("scaled without crop") << QSize(1920, 1080) << int(QImage::Format_RGB32) << false << false
                                         << QPoint(-1, -1) << QPoint(-1, -1) << QColor(Qt::red) << QStringList();
    // A source too small to crop from is reported as an error, yet the result is still a full-size
    // picture and the code stays 0: the message does not end the job.
    QTest::newRow("smaller stretched in crop mode") << QSize(640, 480) << int(QImage::Format_RGB32) << true << false
                                                    << QPoint(-1, -1) << QPoint(-1, -1) << QColor(Qt::red)
                                                    << QStringList({"Image #1 is smaller than should be."});
    // Column 0 moves to 1280 - 1 - 0 = 1279, and the blue right half arrives at the left edge.
    QTest::newRow("mirrored") << QSize(1280, 720) << int(QImage::Format_RGB32) << false << true << QPoint(0, 0)
                              << QPoint(1279, 0) << QColor(Qt::blue) << QStringList();
    QTest::newRow("indexed converted") << QSize(1280, 720) << int(QImage::Format_Indexed8) << false << false
                                       << QPoint(3, 3) << QPoint(3, 3) << QColor(Qt::red) << QStringList();
}

void TestOrvanRobot::pipeline()
{
    QFETCH(QSize, source);
    QFETCH(int, sourceFormat);
    QFETCH(bool, crop);
    QFETCH(bool, mirrored);
    QFETCH(QPoint, mark);
    QFETCH(QPoint, markOut);
    QFETCH(QColor, leftColour);
    QFETCH(QStringList, errors);

    // The fixture's own frame takes index 0, so the picture under test is frame 1. That matches
    // the number in the message of the small-picture row.
    ProjectFixture p(1);
    p.addFrame(markedPicture(source, mark, QImage::Format(sourceFormat)));
    // This robot can live on the stack because no job is started on it; the settings a job would
    // fill in are set by hand.
    OrvanRobot robot;
    robot.setProjectDir(p.content);
    robot.m_width = 1280;
    robot.m_height = 720;
    robot.m_crop = crop;
    robot.m_frames = p.model.frames();
    // A copy of the frame is changed and passed in, while the robot's own list keeps the
    // unmirrored one. The flag therefore has to be taken from the argument.
    Frame frame = robot.m_frames.at(1);
    frame.mirrored = mirrored;

    const OrvanRobot::PreparedFrame out = robot.prepareFrame(Ek::RenderVideo, 1, 0, frame);
    QCOMPARE(out.code, 0);
    QStringList texts;
    for (const auto &m : out.messages) {
        texts << m.first;
        QCOMPARE(m.second, int(Ek::Error));
    }
    QCOMPARE(texts, errors);
    QCOMPARE(out.picture.size(), QSize(1280, 720));
    QVERIFY(out.picture.format() == QImage::Format_RGB32 || out.picture.format() == QImage::Format_ARGB32);
    // Row 360 is the middle of the left edge, away from every green mark in the table.
    QCOMPARE(out.picture.pixelColor(0, 360), leftColour);
    if (markOut.x() >= 0)
        QCOMPARE(out.picture.pixelColor(markOut), QColor(Qt::green));
}

void TestOrvanRobot::timecode_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("layer");
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("done");
    QTest::addColumn<QString>("text");

    QTest::newRow("first frame") << "12" << "3" << 25 << 0 << "Scene: 12, Layer: 3    0000000    00:00:00:00";
    // 1524 = 60 * 25 + 24: one minute, no further seconds and the frame number 24, the highest at
    // 25 fps. The next row adds one frame, which carries into the seconds.
    QTest::newRow("last frame of a minute") << "1" << "1" << 25 << 1524 << "Scene: 1, Layer: 1    0001524    00:01:00:24";
    QTest::newRow("next second") << "1" << "1" << 25 << 1525 << "Scene: 1, Layer: 1    0001525    00:01:01:00";
    // 24 * 3600 + 23 = 86423 frames at 24 fps are exactly one hour and 23 frames.
    QTest::newRow("hour") << "1" << "1" << 24 << 24 * 3600 + 23 << "Scene: 1, Layer: 1    0086423    01:00:00:23";
    // At 1 fps, 360000 frames are 100 hours. The hours field keeps its last two digits, 00, so the
    // text does not grow wider; the counter still shows the full number.
    QTest::newRow("hours roll over to two digits") << "" << "" << 1 << 100 * 3600
                                                   << "Scene: , Layer:     0360000    00:00:00:00";
    // No frame rate means no division: the time stays at zero and the count appears in the frames
    // field.
    QTest::newRow("fps 0") << "1" << "1" << 0 << 57 << "Scene: 1, Layer: 1    0000057    00:00:00:57";
    // The counter has seven places and the frames field two, and both keep the end of the number:
    // 2345678 and 78.
    QTest::newRow("long counter keeps last digits") << "1" << "1" << 0 << 12345678
                                                    << "Scene: 1, Layer: 1    2345678    00:00:00:78";
    // Scene and layer are each cut to five characters, which bounds the width of the line.
    QTest::newRow("long scene cut") << "A very long scene" << "layer two" << 25 << 0
                                    << "Scene: A ver, Layer: layer    0000000    00:00:00:00";
    // Scene names are free text. If they were inserted by chained arg() calls, a "%1" in the scene
    // would be replaced by the next value.
    QTest::newRow("placeholders kept") << "%1" << "%2" << 25 << 0 << "Scene: %1, Layer: %2    0000000    00:00:00:00";
}

void TestOrvanRobot::timecode()
{
    QFETCH(QString, scene);
    QFETCH(QString, layer);
    QFETCH(int, fps);
    QFETCH(int, done);
    QFETCH(QString, text);
    OrvanRobot robot;
    robot.m_scene = scene;
    robot.m_layer = layer;
    robot.m_fps = fps;
    QCOMPARE(robot.timecodeText(done), text);
}

void TestOrvanRobot::timecodeBand()
{
    ProjectFixture p(1, QSize(640, 480));
    OrvanRobot robot;
    robot.setProjectDir(p.content);
    robot.m_frames = p.model.frames();
    robot.m_timecode = true;
    robot.m_width = 640;
    robot.m_height = 480;
    robot.computeOverlayRect();
    QCOMPARE(robot.m_font.pixelSize(), 18);
    QCOMPARE(robot.m_band.left(), 0);
    QCOMPARE(robot.m_band.right(), 639);
    QCOMPARE(robot.m_band.bottom(), 479);
    // The band is three box heights tall with the text box in the middle third, leaving one box
    // height free above and below it.
    QCOMPARE(robot.m_band.height(), 3 * robot.m_box.height());
    QCOMPARE(robot.m_box.top(), robot.m_band.top() + robot.m_box.height());
    QCOMPARE(robot.m_box.left(), (640 - robot.m_box.width()) / 2);

    // The box is black, the text white, and the line is not mirrored with the frame.
    Frame frame = robot.m_frames.at(0);
    frame.mirrored = true;
    const OrvanRobot::PreparedFrame out = robot.prepareFrame(Ek::RenderVideo, 0, 0, frame);
    QVERIFY(out.messages.isEmpty());
    QCOMPARE(out.picture.pixelColor(robot.m_box.topLeft()), QColor(Qt::black));
    bool white = false;
    // Where the strokes of the glyphs fall depends on the installed font, so the middle row of the
    // box is searched for one purely white pixel instead of testing a fixed spot.
    for (int x = robot.m_box.left(); x <= robot.m_box.right() && !white; ++x)
        white = out.picture.pixelColor(x, robot.m_box.center().y()) == QColor(Qt::white);
    QVERIFY(white);
    // The fixture puts red on the left and a green mark at (0, 0). Blue in that corner proves that
    // the picture itself was mirrored.
    QCOMPARE(out.picture.pixelColor(0, 0), QColor(Qt::blue));

    robot.m_width = 0; // an empty band: the frame goes on without the line
    robot.m_height = 480;
    robot.computeOverlayRect();
    // The width is restored after the band has been computed, so the frame has a valid output size
    // while the band stays empty.
    robot.m_width = 640;
    const OrvanRobot::PreparedFrame plain = robot.prepareFrame(Ek::RenderVideo, 0, 0, robot.m_frames.at(0));
    QCOMPARE(plain.code, 0);
    QCOMPARE(plain.messages.size(), 1);
    QCOMPARE(plain.messages.at(0).first, QString("Error drawing timecode"));
}

void TestOrvanRobot::exportNames_data()
{
    QTest::addColumn<bool>("rangeOnly");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("mask"); // "" uses the project name
    QTest::addColumn<QStringList>("files");

    // The numbers in the names are the indices in the project, 10 to 12, not a count from zero.
    // The timecode counter differs on this point.
    QTest::newRow("range, png") << true << int(Ek::ExportPNG) << "shot"
                                << QStringList({"shot_000010.png", "shot_000011.png", "shot_000012.png"});
    // Without a mask the project name is used, with its spaces turned into underscores.
    QTest::newRow("all, jpeg, project name") << false << int(Ek::ExportJPG) << ""
                                             << QStringList({"My_film_1_000000.jpg", "My_film_1_000001.jpg",
                                                             "My_film_1_000002.jpg"});
    QTest::newRow("range, tiff") << true << int(Ek::ExportTIFF) << "a"
                                 << QStringList({"a_000010.tif", "a_000011.tif", "a_000012.tif"});
    QTest::newRow("range, webp") << true << int(Ek::ExportWEBP) << "a"
                                 << QStringList({"a_000010.webp", "a_000011.webp", "a_000012.webp"});
    // The slashes are dropped and the dots stay, so "a/../x" becomes the plain name "a..x" and
    // cannot lead to another folder.
    QTest::newRow("separators in the mask stay out") << true << int(Ek::ExportPNG) << "a/../x"
                                                      << QStringList({"a..x_000010.png", "a..x_000011.png",
                                                                      "a..x_000012.png"});
}

void TestOrvanRobot::exportNames()
{
    QFETCH(bool, rangeOnly);
    QFETCH(int, format);
    QFETCH(QString, mask);
    QFETCH(QStringList, files);
    // The export format serves as an index here, so this list has to keep the order of the Ek
    // values.
    const QByteArray writerFormat = QByteArrayList({"png", "jpeg", "tiff", "webp"}).at(format);
    if (!QImageWriter::supportedImageFormats().contains(writerFormat))
        QSKIP(qPrintable("Qt has no writer for " + writerFormat));

    ProjectFixture p(13);
    // Only the frames 0-2 and 10-12 have pictures; range-only exports 10 to 12.
    for (int i = 3; i < 10; ++i)
        QFile::remove(p.content + "cap/" + p.model.frames().at(i).capFull);
    p.model.setTimelineRangeStart(10);
    p.model.setTimelineRangeEnd(12);
    const QString out = p.tmp.path() + "/out";
    QDir().mkpath(out);
    // This path ends with a slash, unlike those of the other export tests; the file names must
    // come out the same either way.
    p.global.setExportPath(out + "/");
    p.global.setExportFramesInRangeOnly(rangeOnly);
    p.global.setExportPicFormat(format);
    p.global.setUseFrameNameMask(!mask.isEmpty());
    // The mask is set even when its use is switched off. A job that ignored the switch would
    // produce files named "unused".
    p.global.setFrameNameMask(mask.isEmpty() ? "unused" : mask);
    OrvanRobot *robot = p.newRobot();
    robot->setProjectName("My film 1");
    RobotLog log(robot);
    robot->exportFrames(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    if (rangeOnly) {
        QCOMPARE(log.errors, QStringList());
    } else {
        // The frames without a picture end the job at frame 3.
        QCOMPARE(log.errors.size(), 1);
        QVERIFY(log.errors.at(0).startsWith("Cannot load " + p.content + "cap/f3.png. Skipping image"));
    }
    QCOMPARE(p.files(out), files);
    // Reading every file back shows that the contents are a valid picture and not just that the
    // name exists.
    for (const QString &f : files)
        QVERIFY2(!QImage(out + "/" + f).isNull(), qPrintable(f));
}

void TestOrvanRobot::exportRefusals_data()
{
    QTest::addColumn<QString>("path"); // "%1" = the content folder
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << "" << "Export path is empty";
    QTest::newRow("content folder") << "%1" << "Destination folder is the same as the source folder";
    // The dot segments resolve to the content folder itself, so comparing the plain strings would
    // miss the match.
    QTest::newRow("content folder, dot segments") << "%1cap/../." << "Destination folder is the same as the source folder";
    QTest::newRow("subfolder accepted") << "%1video" << "";
    QTest::newRow("missing folder") << "%1missing" << "Export: Target dir does not exist or is not readable %1missing/";
}

void TestOrvanRobot::exportRefusals()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    ProjectFixture p(2);
    // The accepted row needs an existing target, since a missing folder is one of the refusals.
    QDir().mkpath(p.content + "video");
    // The empty path has no placeholder, and calling arg() on it would just draw a warning from
    // Qt.
    p.global.setExportPath(path.contains("%1") ? path.arg(p.content) : path);
    OrvanRobot *robot = p.newRobot();
    RobotLog log(robot);
    robot->exportFrames(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    QCOMPARE(log.errors, error.isEmpty() ? QStringList() : QStringList({error.contains("%1") ? error.arg(p.content) : error}));
    // A refusal must leave no file in the subfolder either; an accepted export writes one file for
    // each of the two frames.
    QCOMPARE(p.files(p.content + "video").size(), error.isEmpty() ? 2 : 0);
}

void TestOrvanRobot::exportCountersStartAtZero()
{
    ProjectFixture p(13, QSize(640, 480));
    p.model.setTimelineRangeStart(10);
    p.model.setTimelineRangeEnd(12);
    const QString out = p.tmp.path() + "/out";
    QDir().mkpath(out);
    p.global.setExportPath(out);
    p.global.setExportFramesInRangeOnly(true);
    p.global.setRenderTimecode(true);
    p.global.setUseFrameNameMask(true);
    p.global.setFrameNameMask("tc");
    OrvanRobot *robot = p.newRobot();
    RobotLog log(robot);
    robot->exportFrames(&p.global, &p.model);
    QVERIFY(log.waitComplete());

    // Each exported frame n of the range carries the counter n - 10.
    OrvanRobot reference;
    // The reference robot runs no job. It gets the settings of the export by hand, so the overlay
    // it draws can be compared pixel by pixel with the exported PNG, which is lossless.
    reference.setProjectDir(p.content);
    reference.m_frames = p.model.frames();
    reference.m_width = 640;
    reference.m_height = 480;
    reference.m_timecode = true;
    reference.m_fps = p.model.timelineFps();
    reference.computeOverlayRect();
    for (int i = 10; i <= 12; ++i) {
        const QImage exported(out + QString("/tc_0000%1.png").arg(i));
        // The index selects the picture and the next argument is the counter drawn into it. For
        // frame 11 the expected counter is 1; the second picture is drawn with 11 and has to
        // differ, which proves that the comparison sees the digits.
        const QImage expected = reference.prepareFrame(Ek::RenderVideo, i, i - 10, reference.m_frames.at(i)).picture;
        const QImage other = reference.prepareFrame(Ek::RenderVideo, i, i, reference.m_frames.at(i)).picture;
        // The PNG reader may choose another pixel format than the robot uses, so both sides are
        // brought to the same one first.
        QCOMPARE(exported.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
        QVERIFY(exported.convertToFormat(QImage::Format_RGB32) != other.convertToFormat(QImage::Format_RGB32));
    }
}

void TestOrvanRobot::exportQuality()
{
    ProjectFixture p(1);
    p.global.setExportPath(p.tmp.path());
    p.global.setExportPicFormat(Ek::ExportJPG);
    p.global.setExportFramesInRangeOnly(false);
    p.global.setFrameNameMask("take");
    for (const bool useMask : {false, true}) {
        p.global.setUseFrameNameMask(useMask);
        OrvanRobot *robot = p.newRobot();
        RobotLog log(robot);
        robot->exportFrames(&p.global, &p.model);
        // The quality is settled before exportFrames returns. It has to be read here, because
        // waitComplete lets the robot be deleted.
        QCOMPARE(robot->m_quality, useMask ? 80 : 100);
        QVERIFY(log.waitComplete());
    }
    // The two runs use different base names, so the second adds its file beside the first instead
    // of replacing it.
    QCOMPARE(p.files(p.tmp.path()), QStringList({"film_000000.jpg", "take_000000.jpg"}));
}

void TestOrvanRobot::exportFailures()
{
    ProjectFixture p(4);
    const QString out = p.tmp.path() + "/out";
    QDir().mkpath(out + "/x_000001.png"); // a folder where the file must go
    p.global.setExportPath(out);
    p.global.setUseFrameNameMask(true);
    p.global.setFrameNameMask("x");
    // Frame 3 stays in the list but loses its picture name, which is a different failure from a
    // named file that cannot be loaded.
    p.model.modifyFrame({{"capFull", QString()}}, 3, false);
    OrvanRobot *robot = p.newRobot();
    RobotLog log(robot);
    robot->exportFrames(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    // A file that cannot be written is reported and the job goes on; a frame without a picture ends it.
    QCOMPARE(log.errors, QStringList({"Failed to save " + out + "/x_000001.png", "Frame #3 has no captured image"}));
    // x_000002.png shows that the job went on after the failed save. The folder x_000001.png is
    // not listed because the filter takes files only.
    QCOMPARE(p.files(out), QStringList({"x_000000.png", "x_000002.png"}));
}

// A write that fails part way (a full disk, here a file size limit) leaves the file it would
// have replaced as it was, and no half file of its own.
void TestOrvanRobot::exportKeepsFileOnFailedWrite()
{
    ProjectFixture p(0, QSize(640, 480));
    QImage noise(640, 480, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, rng.generate() | 0xff000000);
    p.addFrame(noise);
    // Two frames cover both cases: the first has no earlier file at its target, the second would
    // replace one.
    p.addFrame(noise);
    const QString out = p.tmp.path() + "/out";
    QDir().mkpath(out);
    const QString existing = out + "/x_000001.png";
    QVERIFY(markedPicture(QSize(640, 480)).save(existing));
    QFile before(existing);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray earlier = before.readAll();
    before.close();
    p.global.setExportPath(out);
    p.global.setExportFramesInRangeOnly(false);
    p.global.setUseFrameNameMask(true);
    p.global.setFrameNameMask("x");

    rlimit limit{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &limit) == 0);
    const rlimit saved = limit;
    // Only the soft limit is lowered, since a process may raise that again up to the unchanged
    // hard limit. The noise is 640 * 480 * 3 = 921600 bytes before packing and barely shrinks, so
    // it runs far past 65536.
    limit.rlim_cur = 64 * 1024; // far below a PNG of noise
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, the write fails
    // with an error that the export can report.
    std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &limit) == 0);
    // The limit holds for the whole process, and a failing QVERIFY returns from the function at
    // once. The guard makes sure that later tests do not inherit it.
    auto restore = qScopeGuard([&saved] { setrlimit(RLIMIT_FSIZE, &saved); });
    OrvanRobot *robot = p.newRobot();
    RobotLog log(robot);
    robot->exportFrames(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    // On the normal path the limit is lifted by hand, before the results are compared, and the
    // guard is released so that it does not run as well.
    restore.dismiss();
    setrlimit(RLIMIT_FSIZE, &saved);

    QCOMPARE(log.errors, QStringList({"Failed to save " + out + "/x_000000.png", "Failed to save " + existing}));
    // QDir::Hidden also brings to light a half-written file under a hidden temporary name.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList({"x_000001.png"}));
    QFile after(existing);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), earlier);
}

void TestOrvanRobot::exportOntoAFullDisk_data()
{
    QTest::addColumn<bool>("noise"); // a picture beyond the write buffer, else one within it
    QTest::addColumn<int>("format");

    QTest::newRow("small PNG") << false << int(Ek::ExportPNG);
    QTest::newRow("large PNG") << true << int(Ek::ExportPNG);
    QTest::newRow("small JPEG") << false << int(Ek::ExportJPG);
}

// Every frame is told as not written, and no exported file is left half written; the job goes on.
void TestOrvanRobot::exportOntoAFullDisk()
{
    QFETCH(bool, noise);
    QFETCH(int, format);
    FullDisk disk;
    SKIP_WITHOUT(disk);
    ProjectFixture p;
    // The source pictures are saved in the project's own temporary folder, so they stay readable
    // however full the export disk is.
    for (int i = 0; i < 2; ++i)
        p.addFrame(noise ? noisePicture(QSize(320, 280)) : markedPicture(QSize(320, 280)));
    p.global.setExportPath(disk.path());
    p.global.setExportFramesInRangeOnly(false);
    p.global.setExportPicFormat(format);
    p.global.setUseFrameNameMask(true);
    p.global.setFrameNameMask("x");
    QVERIFY(disk.fill());

    OrvanRobot *robot = p.newRobot();
    RobotLog log(robot);
    robot->exportFrames(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    const QString ext = format == Ek::ExportPNG ? "png" : "jpg";
    // Both names are expected: a failed save does not end an export, while a picture that cannot
    // be loaded does.
    QCOMPARE(log.errors, QStringList({QString("Failed to save %1/x_000000.%2").arg(disk.path(), ext),
                                      QString("Failed to save %1/x_000001.%2").arg(disk.path(), ext)}));
    // QDir::Hidden is left out here because the disk holds its own hidden .filler file.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList());
}

void TestOrvanRobot::cutJpegFrameEndsTheJob()
{
    ProjectFixture p(1);
    p.addFrame(markedPicture(QSize(320, 280), QPoint(1, 0)), "jpg");
    const QString cut = p.content + "cap/f1.jpg";
    QFile file(cut);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Half of the file keeps the header with the picture size while the image data breaks off, so
    // a tolerant reader could still return a full-size picture with the rest filled in.
    QVERIFY(file.resize(file.size() / 2));
    file.close();
    const QString out = p.tmp.path() + "/out";
    QDir().mkpath(out);
    p.global.setExportPath(out);
    p.global.setExportFramesInRangeOnly(false);
    p.global.setUseFrameNameMask(false);
    OrvanRobot *robot = p.newRobot();
    RobotLog log(robot);
    robot->exportFrames(&p.global, &p.model);
    QVERIFY(log.waitComplete());
    // Not handed on half grey to Qt's reader.
    QCOMPARE(log.errors, QStringList({"Cannot load " + cut + ". Skipping image"}));
    // The whole frame before the cut one was exported already and stays; the cut one leaves no
    // file.
    QCOMPARE(p.files(out), QStringList({"film_000000.png"}));
}

// The macro supplies main() and the application object whose event loop delivers the robot's
// signals. As the Q_OBJECT class is declared in a source file and not in a header, its moc output
// has to be included below.
QTEST_MAIN(TestOrvanRobot)
#include "tst_orvanrobot.moc"
