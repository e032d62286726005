// The import job's per-picture step: fuzzer bytes as an image file (JPEG through JpegCodec, the
// other suffixes through Qt's readers) handed to OrvanRobot::prepareImport, which loads it, renders
// its thumbnail and encodes the copy. A picture either fails with an error step, or gives a
// thumbnail JPEG within 88x88 and, outside the project, a copy to write.
//
// KELVORA_FUZZ_WRITE_SEEDS=<folder> writes seed inputs (small pictures saved by Qt, then the
// three bytes read from the end: target, inside flag, suffix index) and exits.

#include "fuzzsupport.h"

#include "render/orvanrobot.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTransform>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

// The robot's friend: reaches the import step without starting a job.
class TestOrvanRobot
{
public:
    // Writes both fields on every call, so no folder or target from the previous input remains,
    // and then runs the step directly on the calling thread.
    static OrvanRobot::PreparedImport prepare(OrvanRobot &robot, const QString &projectDir, int target,
                                              const QString &path)
    {
        robot.m_projectDir = projectDir;
        robot.m_importTarget = target;
        return robot.prepareImport(path);
    }
};

namespace {

QTemporaryDir *home = nullptr;
OrvanRobot *robot = nullptr;

// The seeds refer to these entries by position: 0 is jpg, 1 jpeg, 3 png and 4 bmp. Reordering the
// array, or changing its length, alters which suffix a stored input selects.
const char *const suffixes[] = {"jpg", "jpeg", "JPG", "png", "bmp", "gif", "ppm", "tif", "webp", "xpm"};

void writeSeed(const QString &dir, const QString &name, const QImage &picture, const char *format, int suffix,
               bool inside, int target)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format))
        fuzz::fail("cannot encode seed", name);
    // The provider takes integers from the end of the data, so the suffix, read first, is appended
    // last. The target is stored one higher because its range starts at -1: a target of 1 is
    // written as 2, and reading gives -1 + 2 = 1.
    bytes.append(char(target + 1)).append(char(inside)).append(char(suffix));
    QFile file(dir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fuzz::fail("cannot write", file.fileName());
}

void writeSeeds(const QString &dir)
{
    QDir().mkpath(dir);
    QImage landscape(12, 8, QImage::Format_RGB32);
    // The colours stay within a byte: x * 20 reaches 220 at the last column and y * 30 reaches 210
    // at the last row.
    for (int y = 0; y < landscape.height(); ++y)
        for (int x = 0; x < landscape.width(); ++x)
            landscape.setPixel(x, y, qRgb(x * 20, y * 30, 128));
    // The rotation turns 12x8 into 8x12, so the seeds include both orientations, and the
    // conversion adds a picture with a single channel.
    const QImage portrait = landscape.transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_Grayscale8);
    writeSeed(dir, QStringLiteral("jpeg-captured"), landscape, "JPEG", 0, false, Ek::CapturedImages);
    writeSeed(dir, QStringLiteral("jpeg-inside-gray"), portrait, "JPEG", 1, true, Ek::CapturedImages);
    writeSeed(dir, QStringLiteral("png-reference"), portrait, "PNG", 3, false, Ek::ReferenceImages);
    writeSeed(dir, QStringLiteral("bmp-captured"), landscape.scaled(3, 2), "BMP", 4, false, Ek::CapturedImages);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    fuzz::quietMessages();
    new QGuiApplication(*argc, *argv);
    // Exits before the temporary folder and the robot exist, so there is nothing to clean up and
    // fuzzing never begins. The application object is created beforehand in both modes.
    if (qEnvironmentVariableIsSet("KELVORA_FUZZ_WRITE_SEEDS")) {
        writeSeeds(qEnvironmentVariable("KELVORA_FUZZ_WRITE_SEEDS"));
        std::exit(0);
    }
    // This folder later serves as the project folder itself; pictures are placed in one of the two
    // subfolders made here.
    home = new QTemporaryDir();
    QDir(home->path()).mkpath(capturedDirName);
    QDir(home->path()).mkpath(QStringLiteral("outside"));
    robot = new OrvanRobot();
    // The robot is deleted first, while the folder it was pointed at still exists.
    std::atexit([] {
        delete robot;
        delete home;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QString suffix = QLatin1String(in.PickValueInArray(suffixes));
    const bool inside = in.ConsumeBool();
    const int target = in.ConsumeIntegralInRange<int>(-1, 2);
    // Takes everything that is left, so it has to come after the three choices; those sit behind
    // the picture bytes in a seed.
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    const QString projectDir = home->path() + QLatin1Char('/');
    const QString folder = inside ? projectDir + capturedDirName : home->filePath(QStringLiteral("outside"));
    const QString path = folder + QStringLiteral("/picture.") + suffix;
    {
        // The inner scope closes the file, which flushes it, before prepareImport opens the same
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            fuzz::fail("cannot write", path);
    }
    const OrvanRobot::PreparedImport out = TestOrvanRobot::prepare(*robot, projectDir, target, path);
    // The checks below need only the returned result. Removing the file now also covers the early
    // return and keeps pictures with other suffixes from piling up.
    QFile::remove(path);

    // Most random bytes are no picture and end here. That is a valid outcome as long as the code
    // is -1 and the last step reported is an error.
    if (out.code != 0) {
        fuzz::check(out.code == -1, "import code", QString::number(out.code));
        fuzz::check(!out.steps.isEmpty() && out.steps.last().second == Ek::Error, "failure without an error");
        return 0;
    }
    // The drawn target may be any number from -1 to 2, but success is accepted only for these two;
    // anything else has to end in the failure branch above.
    fuzz::check(target == Ek::CapturedImages || target == Ek::ReferenceImages, "import without a target");
    // Decoding the thumbnail again proves that the bytes are a complete JPEG and gives the real
    // size for the next check.
    const QImage thumb = QImage::fromData(out.thumb, "JPEG");
    fuzz::check(!thumb.isNull(), "thumbnail is no JPEG");
    fuzz::check(thumb.width() > 0 && thumb.height() > 0 && thumb.width() <= 88 && thumb.height() <= 88,
                "thumbnail size", QStringLiteral("%1x%2").arg(thumb.width()).arg(thumb.height()));
    // Flag and data must agree both ways: no flag without bytes, and no bytes without the flag.
    // For a picture inside the project, the empty copy required next therefore means a cleared
    // flag too.
    fuzz::check(out.copyEncoded == !out.copy.isEmpty(), "copy flag");
    if (out.insideProject)
        fuzz::check(out.copy.isEmpty(), "copy of a picture already in the project");
    return 0;
}
