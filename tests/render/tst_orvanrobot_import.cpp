/*
 * Runs picture imports of an OrvanRobot and compares three results: the messages it logged, the
 * frames in the model and the files in the project's cap/ and ref/ folders. Most tests write
 * source pictures into a temporary folder, pass them to runImport(), which starts the job and
 * waits for it, and check the logged errors before they read any frame. The clock is pinned around
 * each test, so expected file names can be written out in full. The last two tests start no job:
 * they call the robot's static functions for file masks and listings.
 */
#include "fulldisk.h"
#include "robottestsupport.h"
#include "testproject.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

class TestOrvanRobotImport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row. Imported names carry the time as two digits each of
    // year, month, day, hour, minute and second, so this moment gives 260305102030. As the time
    // stands still, two files of one job get the same stamp.
    void init() { Ek::setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30)); }); }
    void cleanup() { Ek::setClock(nullptr); }
    void thumbnails_data();
    void thumbnails();
    void exifOrientation_data();
    void exifOrientation();
    void placement_data();
    void placement();
    void referenceImport();
    void fileInsideProject();
    void sameNamesWithinOneSecond();
    void errorsEndTheJob_data();
    void errorsEndTheJob();
    void stoppedItemAppliesNothing();
    void fullDisk_data();
    void fullDisk();
    void maskRule_data();
    void maskRule();
    void listingIsNumeric();

private:
    // These helpers sit outside the slots section because Qt Test would run a private slot as a
    // test.
    QStringList writeSources(const QString &folder, int count, QSize size = QSize(40, 30));
    // The returned log belongs to m_log and is valid only until the next runImport() call, which
    // replaces it.
    RobotLog *runImport(ProjectFixture &p, const QStringList &files, int target);
    std::unique_ptr<RobotLog> m_log;
};

// Creates src0.png, src1.png and so on, and returns their paths in that order, which is the order
// of import. Tests may put further files into the folder afterwards, as it exists from here on.
QStringList TestOrvanRobotImport::writeSources(const QString &folder, int count, QSize size)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = QString("%1/src%2.png").arg(folder).arg(i);
        markedPicture(size, QPoint(i, 0)).save(path);
        paths << path;
    }
    return paths;
}

RobotLog *TestOrvanRobotImport::runImport(ProjectFixture &p, const QStringList &files, int target)
{
    OrvanRobot *robot = p.newRobot();
    // The log is attached before the job starts, so that it also receives the first messages.
    m_log = std::make_unique<RobotLog>(robot);
    robot->renderThumbs(files, &p.model, target);
    m_log->waitComplete();
    return m_log.get();
}

void TestOrvanRobotImport::thumbnails_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("thumb");
    // 88 wide or 66 high, the other side rounded to the nearest whole pixel.
    QTest::newRow("landscape 4:3") << QSize(4000, 3000) << QSize(88, 66);
    // 2848 * 88 / 4272 = 58.67, so 59; cutting off the fraction would give 58.
    QTest::newRow("12 MP camera") << QSize(4272, 2848) << QSize(88, 59);
    // 50 * 88 / 89 = 49.44, so 49: together with the row above this tells rounding to nearest from
    // always rounding up or down.
    QTest::newRow("narrowest landscape") << QSize(89, 50) << QSize(88, 49);
    QTest::newRow("138 wide") << QSize(138, 100) << QSize(88, 64);
    // 1080 * 88 / 1920 is exactly 49.5, the tie that has to go up.
    QTest::newRow("wide, half rounds up") << QSize(1920, 1080) << QSize(88, 50);
    QTest::newRow("very wide") << QSize(2000, 100) << QSize(88, 4);
    QTest::newRow("portrait, half rounds up") << QSize(3000, 4000) << QSize(50, 66);
    QTest::newRow("12 MP camera, portrait") << QSize(2848, 4272) << QSize(44, 66);
    QTest::newRow("portrait 3:4 small") << QSize(100, 133) << QSize(50, 66);
    // Equal sides follow the height rule: 88 wide would also be 88 high, beyond the 66 allowed.
    QTest::newRow("square") << QSize(500, 500) << QSize(66, 66);
}

void TestOrvanRobotImport::thumbnails()
{
    QFETCH(QSize, source);
    QFETCH(QSize, thumb);
    ProjectFixture p;
    // The name has two dots on purpose: the base name ends at the first one, so the imported names
    // below start with "take" and drop ".1".
    const QString path = p.tmp.path() + "/in/take.1.png";
    QDir().mkpath(p.tmp.path() + "/in");
    markedPicture(source).save(path);
    RobotLog *log = runImport(p, {path}, Ek::CapturedImages);
    QCOMPARE(log->errors, QStringList());
    // The whole list is compared, so an additional, lost or reordered message fails. At the end
    // the total goes back to 0 and the action to an empty text before completion is reported.
    QCOMPARE(log->lines,
             QStringList({"total 1", "action Import images", "action Import images (render thumb)",
                          "action Import images (copy source image)", "action Import images (save thumb)", "total 0",
                          "action ", "complete "}));
    // A failed QCOMPARE leaves the test function, so this check keeps at(0) from reading an empty
    // list.
    QCOMPARE(p.model.framesCount(), 1);
    const Frame f = p.model.frames().at(0);
    QCOMPARE(f.capFull, QString("take_norm_260305102030.png"));
    // The thumbnail is a JPEG even though the source and its copy are PNG, hence the slack in the
    // colour checks below.
    QCOMPARE(f.capTumb, QString("take_mini_260305102030.jpg"));
    QCOMPARE(f.capFullMissing, false);
    QCOMPARE(f.staticState, -1);
    QCOMPARE(QImage(p.content + "cap/" + f.capFull).size(), source);
    const QImage t(p.content + "cap/tmb/" + f.capTumb);
    QCOMPARE(t.size(), thumb);
    // The picture's left half is red, its right half blue, up to every edge, nothing padded.
    const int lastRow = thumb.height() - 1;
    // Samples the top, middle and bottom rows, for 66 rows 0, 33 and 65, at the outermost columns.
    // A difference below 60 means a channel value of at least 196.
    for (const int y : {0, thumb.height() / 2, lastRow}) {
        QVERIFY(qAbs(t.pixelColor(0, y).red() - 255) < 60);
        QVERIFY(qAbs(t.pixelColor(thumb.width() - 1, y).blue() - 255) < 60);
    }
}

// Four different corner colours give each of the eight orientations its own string, so a wrong
// turn or mirroring cannot pass for the right one. Orientations 5 to 8 swap width and height.
void TestOrvanRobotImport::exifOrientation_data()
{
    // The corners as shown, of a 400 x 300 picture stored red, green over blue, white.
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("corners"); // top left, top right, bottom left, bottom right
    QTest::newRow("1 as stored") << 1 << QSize(400, 300) << "rgbw";
    QTest::newRow("2 mirrored") << 2 << QSize(400, 300) << "grwb";
    QTest::newRow("3 turned half") << 3 << QSize(400, 300) << "wbgr";
    QTest::newRow("4 flipped") << 4 << QSize(400, 300) << "bwrg";
    QTest::newRow("5 transposed") << 5 << QSize(300, 400) << "rbgw";
    // A quarter turn clockwise brings the stored bottom left (b) to the top left, the top left (r)
    // to the top right, the bottom right (w) to the bottom left and the top right (g) to the
    // bottom right: "brwg".
    QTest::newRow("6 turned right") << 6 << QSize(300, 400) << "brwg";
    QTest::newRow("7 transversed") << 7 << QSize(300, 400) << "wgbr";
    QTest::newRow("8 turned left") << 8 << QSize(300, 400) << "gwrb";
}

// A JPEG is turned as its Exif orientation says before its thumbnail is made and its copy is
// written, so both stand upright without the tag.
void TestOrvanRobotImport::exifOrientation()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(QString, corners);
    ProjectFixture p;
    QDir().mkpath(p.tmp.path() + "/in");
    const QString path = p.tmp.path() + "/in/portrait.jpg";
    QFile file(path);
    const QByteArray data = orientedJpeg(quarteredPicture(), orientation);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
    // Closed before the import, because QFile may still hold written bytes in its buffer.
    file.close();

    RobotLog *log = runImport(p, {path}, Ek::CapturedImages);
    QCOMPARE(log->errors, QStringList());
    const Frame f = p.model.frames().at(0);
    // Names a pixel by the colour whose three channels are each less than 70 away, which allows
    // for JPEG loss. Any two of the four colours differ by 255 in some channel, so at most one can
    // match; "?" matches no expected corner.
    const auto colour = [](const QImage &image, int x, int y) {
        const QColor c = image.pixelColor(x, y);
        const QList<QPair<QChar, QColor>> names = {
            {'r', Qt::red}, {'g', Qt::green}, {'b', Qt::blue}, {'w', Qt::white}};
        for (const auto &n : names)
            if (qAbs(c.red() - n.second.red()) < 70 && qAbs(c.green() - n.second.green()) < 70
                && qAbs(c.blue() - n.second.blue()) < 70)
                return n.first;
        return QChar('?');
    };
    // Reads two pixels in from each edge, away from the blending at the border: columns 2 and 397
    // of a 400 wide picture, 2 and 47 of a 50 wide thumbnail.
    const auto shownCorners = [&colour](const QImage &image) {
        const int r = image.width() - 3;
        const int b = image.height() - 3;
        return QString(colour(image, 2, 2)) + colour(image, r, 2) + colour(image, 2, b) + colour(image, r, b);
    };
    // Read without the reader's own turning: the copy carries no tag to turn by.
    QImageReader copyReader(p.content + "cap/" + f.capFull);
    copyReader.setAutoTransform(false);
    const QImage copy = copyReader.read();
    // The pixels are already turned, so a tag left in the copy would make a viewer turn them a
    // second time.
    QCOMPARE(copyReader.transformation(), QImageIOHandler::TransformationNone);
    QCOMPARE(copy.size(), size);
    QCOMPARE(shownCorners(copy), corners);
    const QImage thumb(p.content + "cap/tmb/" + f.capTumb);
    // The shape as shown decides, not the stored one: 300 x 400 becomes 66 high and 300 * 66 / 400
    // = 49.5, rounded to 50 wide.
    QCOMPARE(thumb.size(), size.width() > size.height() ? QSize(88, 66) : QSize(50, 66));
    QCOMPARE(shownCorners(thumb), corners);
}

void TestOrvanRobotImport::placement_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("expected"); // captured picture names after the import, "*" for a new copy

    // An import overwrites frames from the current one onwards and appends what is left over: with
    // current 5 of six frames, src0 replaces f5 and src1 and src2 become frames 6 and 7.
    QTest::newRow("modify then append") << 6 << 5 << QStringList({"f0.png", "f1.png", "f2.png", "f3.png", "f4.png",
                                                                  "src0", "src1", "src2"});
    QTest::newRow("modify in the middle") << 6 << 1 << QStringList({"f0.png", "src0", "src1", "src2", "f4.png",
                                                                    "f5.png"});
    // Without a current frame (-1) there is nothing to overwrite, so all three are appended.
    QTest::newRow("empty project") << 0 << -1 << QStringList({"src0", "src1", "src2"});
}

void TestOrvanRobotImport::placement()
{
    QFETCH(int, frames);
    QFETCH(int, current);
    QFETCH(QStringList, expected);
    ProjectFixture p(frames);
    p.model.setCurrentIndex(current);
    // The spies are created after the current index is set, so they count signals of the import
    // alone.
    QSignalSpy resets(&p.model, &QAbstractItemModel::modelReset);
    QSignalSpy timeline(&p.model, &FramesModel::timelineChanged);
    RobotLog *log = runImport(p, writeSources(p.tmp.path() + "/in", 3), Ek::CapturedImages);
    QCOMPARE(log->errors, QStringList());
    // New copies are shortened to the part before the first underscore,
    // "src0_norm_260305102030.png" to "src0", to compare the order without the stamps.
    QStringList names;
    for (const Frame &f : p.model.frames())
        names << (f.capFull.startsWith("src") ? f.capFull.section('_', 0, 0) : f.capFull);
    QCOMPARE(names, expected);
    QCOMPARE(resets.size(), 1); // the whole job is one reset of the model
    QCOMPARE(timeline.size(), 1);
}

// A reference import fills the ref fields and the ref/ folder of the current frame and must leave
// its captured picture alone.
void TestOrvanRobotImport::referenceImport()
{
    ProjectFixture p(2);
    p.model.setCurrentIndex(0);
    // A copy by value, so it keeps the names from before the import.
    const Frame before = p.model.frames().at(0);
    RobotLog *log = runImport(p, writeSources(p.tmp.path() + "/in", 1), Ek::ReferenceImages);
    QCOMPARE(log->errors, QStringList());
    const Frame f = p.model.frames().at(0);
    QCOMPARE(f.capFull, before.capFull);
    QCOMPARE(f.capTumb, before.capTumb);
    QCOMPARE(f.refFull, QString("src0_norm_260305102030.png"));
    QCOMPARE(f.refTumb, QString("src0_mini_260305102030.jpg"));
    QCOMPARE(f.refFullMissing, false);
    QVERIFY(QFile::exists(p.content + "ref/" + f.refFull));
    QVERIFY(QFile::exists(p.content + "ref/tmb/" + f.refTumb));
    QCOMPARE(p.model.undoCount(), 1); // the modify step
}

// A picture that already lies in cap/ is used under its own name without another copy; only a
// thumbnail with a stamped name is made for it.
void TestOrvanRobotImport::fileInsideProject()
{
    ProjectFixture p;
    const QString inside = p.content + "cap/own.png";
    markedPicture(QSize(40, 30)).save(inside);
    // The same folder reached through another spelling is still the project's folder.
    RobotLog *log = runImport(p, {p.content + "cap/../cap/own.png"}, Ek::CapturedImages);
    QCOMPARE(log->errors, QStringList());
    const Frame f = p.model.frames().at(0);
    QCOMPARE(f.capFull, QString("own.png"));
    QCOMPARE(f.capTumb, QString("own_mini_260305102030.jpg"));
    QCOMPARE(p.files(p.content + "cap"), QStringList({"own.png"}));

    // A folder whose name merely contains the project's "cap" path is not inside it.
    const QString lookalike = p.content + "cap2";
    writeSources(lookalike, 1);
    p.model.setCurrentIndex(-1);
    // This call replaces m_log, so the pointer in log must not be used after it.
    runImport(p, {lookalike + "/src0.png"}, Ek::CapturedImages);
    QCOMPARE(p.model.frames().at(0).capFull, QString("src0_norm_260305102030.png"));
}

// Both names end at their first dot, and the clock stands still, so both files ask for
// shot_norm_260305102030.png. The second gets "_1" on its copy and on its thumbnail, which keeps
// the pair recognisable.
void TestOrvanRobotImport::sameNamesWithinOneSecond()
{
    ProjectFixture p;
    const QString folder = p.tmp.path() + "/seq";
    QDir().mkpath(folder);
    for (const char *name : {"shot.0001.png", "shot.0002.png"})
        markedPicture(QSize(40, 30)).save(folder + "/" + name);
    RobotLog *log = runImport(p, {folder + "/shot.0001.png", folder + "/shot.0002.png"}, Ek::CapturedImages);
    QCOMPARE(log->errors, QStringList());
    QCOMPARE(p.model.frames().at(0).capFull, QString("shot_norm_260305102030.png"));
    QCOMPARE(p.model.frames().at(1).capFull, QString("shot_norm_260305102030_1.png"));
    QCOMPARE(p.model.frames().at(1).capTumb, QString("shot_mini_260305102030_1.jpg"));
    // Two files in each folder show that the second import did not overwrite the first.
    QCOMPARE(p.files(p.content + "cap").size(), 2);
    QCOMPARE(p.files(p.content + "cap/tmb").size(), 2);
}

void TestOrvanRobotImport::errorsEndTheJob_data()
{
    QTest::addColumn<QString>("bad"); // the second file of three
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("error");

    QTest::newRow("missing") << "missing.png" << int(Ek::CapturedImages)
                             << "Image '%1' does not exists, is not a file or is not readable";
    QTest::newRow("not a picture") << "broken.png" << int(Ek::CapturedImages) << "Cannot load '%1'";
    // Neither our decoder nor Qt's reader shows the half of a picture whose file was cut.
    QTest::newRow("cut JPEG") << "cut.jpg" << int(Ek::CapturedImages) << "Cannot load '%1'";
    QTest::newRow("folder") << "folder.png" << int(Ek::CapturedImages)
                            << "Image '%1' does not exists, is not a file or is not readable";
    // The file itself is good, so the missing target is the only reason to fail, and the job fails
    // on its first file.
    QTest::newRow("no target") << "src0.png" << int(Ek::NoTarget) << "Creating thumbs: Target dir is not specified";
}

void TestOrvanRobotImport::errorsEndTheJob()
{
    QFETCH(QString, bad);
    QFETCH(int, target);
    QFETCH(QString, error);
    ProjectFixture p;
    const QString in = p.tmp.path() + "/in";
    QStringList files = writeSources(in, 2);
    QFile broken(in + "/broken.png");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && markedPicture(QSize(40, 30), QPoint()).save(&buffer, "JPEG"));
    QFile cut(in + "/cut.jpg");
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // The beginning stays, so the file still looks like a JPEG, but the end of its picture data is
    // gone.
    cut.write(jpeg.left(jpeg.size() - 100));
    cut.close();
    QDir().mkpath(in + "/folder.png");
    // The order is now src0, the bad file, src1. A good file after the bad one shows that the job
    // ends there instead of skipping it: one frame, not two.
    files.insert(1, in + "/" + bad);
    RobotLog *log = runImport(p, files, target);
    // The text for a missing target has no %1, and arg() then returns it unchanged.
    QCOMPARE(log->errors, QStringList({error.arg(target == Ek::NoTarget ? files.at(0) : files.at(1))}));
    // What was imported before the error stays.
    QCOMPARE(p.model.framesCount(), target == Ek::NoTarget ? 0 : 1);
}

void TestOrvanRobotImport::stoppedItemAppliesNothing()
{
    ProjectFixture p(1);
    p.model.setCurrentIndex(0);
    // The job is started by hand here because runImport() would wait for its end before stop()
    // could be called.
    OrvanRobot *robot = p.newRobot();
    RobotLog log(robot);
    robot->renderThumbs(writeSources(p.tmp.path() + "/in", 5), &p.model, Ek::CapturedImages);
    robot->stop();
    QVERIFY(log.waitComplete());
    // One message for the whole job, not one for each of the five files.
    QCOMPARE(log.errors, QStringList({"Robot stopped"}));
    QCOMPARE(p.model.framesCount(), 1);
    // Frame 0 is the current one, so the first applied picture would have replaced f0.png.
    QCOMPARE(p.model.frames().at(0).capFull, QString("f0.png"));
}

void TestOrvanRobotImport::fullDisk_data()
{
    QTest::addColumn<bool>("copyFits"); // room for the copy, not for its thumbnail
    QTest::addColumn<QString>("error"); // %1 = the project's cap/ folder

    // %2 is the path of the source file, here the first of the two.
    QTest::newRow("the copy does not fit") << false << "Cannot copy '%2'' to '%1src0_norm_260305102030.png'";
    QTest::newRow("the thumbnail does not fit") << true << "Cannot save thumbnail '%1tmb/src0_mini_260305102030.jpg'";
}

// The project on a full disk: no frame, nothing left in its folders, and the job says why.
void TestOrvanRobotImport::fullDisk()
{
    QFETCH(bool, copyFits);
    QFETCH(QString, error);
    FullDisk disk;
    SKIP_WITHOUT(disk);
    ProjectFixture p;
    // The sources lie in the fixture's own temporary folder, outside the disk that gets filled.
    const QStringList files = writeSources(p.tmp.path() + "/in", 2, QSize(400, 300));
    const QString cap = disk.path() + "/film_files/cap/";
    // The folders have to exist before the disk is filled, as there may be no room to create them
    // later.
    QVERIFY(QDir().mkpath(cap + "tmb"));
    // The argument is the room to leave in bytes. For a source of 1000 bytes that would be 1001:
    // the copy fits and one byte remains for the thumbnail.
    QVERIFY(disk.fill(copyFits ? QFileInfo(files.at(0)).size() + 1 : 0));

    // Not the fixture's robot, because this one needs its project folder on the full disk; the
    // model is still the fixture's.
    OrvanRobot *robot = new OrvanRobot;
    robot->setProjectDir(disk.path() + "/film_files/");
    RobotLog log(robot);
    robot->renderThumbs(files, &p.model, Ek::CapturedImages);
    QVERIFY(log.waitComplete());
    QCOMPARE(log.errors, QStringList({error.arg(cap, files.at(0))}));
    QCOMPARE(p.model.framesCount(), 0);
    // Hidden files are listed too, so a leftover with a leading dot would be found. In the second
    // row the copy had fitted, so it must have been removed again when its thumbnail failed.
    QCOMPARE(QDir(cap).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(QDir(cap + "tmb").entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A run of digits before the first dot becomes a star and takes neighbouring spaces, "-", "+" or
// "=" with it, while an underscore stays: "-1+" in "a-1+b=2.png" is one star, "=2" the next. A
// name of digits alone gives two stars.
void TestOrvanRobotImport::maskRule_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mask");
    QTest::newRow("digits inside") << "take_012b.png" << "take_*b.png";
    QTest::newRow("space then digits") << "shot 07.jpg" << "shot*.jpg";
    QTest::newRow("digits only") << "012.png" << "**.png";
    QTest::newRow("separators") << "a-1+b=2.png" << "a*b*.png";
    QTest::newRow("leading digits") << "01_x.png" << "*_x.png";
    // An empty mask means that the name has no number to vary.
    QTest::newRow("no digit") << "take.png" << "";
    QTest::newRow("digits only after the first dot") << "shot.0001.png" << "";
}

void TestOrvanRobotImport::maskRule()
{
    QFETCH(QString, file);
    QFETCH(QString, mask);
    // The folder is not part of the mask.
    QCOMPARE(OrvanRobot::importMask("/some/folder/" + file), mask);
}

// The mask is "take_*b.png", which leaves out take_3c.png and other.png. The numbers decide the
// order, 1, 2, 10; sorted as text, take_10b.png would come first because "0" sorts before "b". The
// file that the mask is made from need not exist.
void TestOrvanRobotImport::listingIsNumeric()
{
    QTemporaryDir dir;
    for (const char *name : {"take_10b.png", "take_2b.png", "take_1b.png", "take_3c.png", "other.png"})
        markedPicture(QSize(4, 4)).save(dir.filePath(name));
    QCOMPARE(OrvanRobot::listMatchingFiles(dir.path(), {OrvanRobot::importMask("take_012b.png")}),
             QStringList({dir.filePath("take_1b.png"), dir.filePath("take_2b.png"), dir.filePath("take_10b.png")}));
}

// The class with Q_OBJECT is declared in this source file, so moc's output has to be included
// after it; otherwise its meta-object code would be missing at link time.
QTEST_MAIN(TestOrvanRobotImport)
#include "tst_orvanrobot_import.moc"
