/*
 * Plays the camera body behind the SDK functions, with its state in one State object under one
 * mutex. An SDK call passes enter, which logs, holds or fails it as the controls ask, then looks
 * up its reference and body and acts. A shot becomes a Job; the processor thread makes its files
 * and queues an event, which pump delivers on the thread that set the handlers. Slow work and
 * handlers run without the mutex, so references, and bodies with them, must be looked up again
 * afterwards.
 */
#include "platform/edssim.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPoint>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

// References are numbers that are never reused, handed out as opaque pointers: a reference that
// was released or that the end of the SDK invalidated is found out, never followed.

namespace {

using Clock = std::chrono::steady_clock;
using Histograms = std::array<std::array<quint32, 256>, 4>;

enum class Kind { CameraList, Camera, Stream, EvfImage, DirectoryItem, Image };

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::CameraList: return "list";
    case Kind::Camera: return "camera";
    case Kind::Stream: return "stream";
    case Kind::EvfImage: return "evf";
    case Kind::DirectoryItem: return "item";
    case Kind::Image: return "image";
    }
    return "?";
}

// A RAW file: this mark, width and height as 32-bit numbers, then the RGB pixels row by row.
const QByteArray rawMagic("SIMRAW02");
constexpr qint32 rawQuality = 0x0064FF0F;
// Image-quality settings that give a JPEG file only; RAW alone is rawQuality; any other
// setting gives a RAW and a JPEG file of each shot.
constexpr qint32 jpegQualities[] = {0x0010FF0F, 0x0012FF0F, 0x0210FF0F, 0x0212FF0F, 0x0510FF0F,
                                    0x0610FF0F, 0x0013FF0F, 0x0113FF0F, 0x0112FF0F, 0x0213FF0F,
                                    0x0E12FF0F, 0x0E13FF0F, 0x0F13FF0F, 0x1013FF0F};

// What a shot saw; the file is made from it when the host first asks for it.
struct Shot {
    QImage still;      // the still scene in front of the lens, or null: the test scene
    // Milliseconds since sceneStart. testScene depends on nothing but size and time, so this
    // number is enough to draw the same picture later.
    qint64 sceneMs = 0;
    QSize size;
    double exposure = 1;
    bool raw = false;
};

// What a reference stands for, one struct for all kinds. refs is the SDK's count, and
// releaseHandle frees the object when it reaches zero; many fields have a meaning for one kind
// only.
struct Object {
    Kind kind;
    int refs = 1;
    int camera = -1;
    quint64 connection = 0;       // of the body, for camera references and directory items
    // Null while a directory item is still on its way in an event; pump fills it in at delivery.
    // Lookups from another thread are counted as foreign, and objects with an owner count as held
    // by the host.
    QThread *owner = nullptr;     // the thread the reference was handed to
    QByteArray data;              // stream bytes; directory item: the file, once made
    quint64 stream = 0;           // evf image: its stream (counted)
    bool filled = false;          // evf image: downloaded
    qint32 zoom = 0;
    QPoint zoomPosition;
    Histograms histograms{};
    QSize coordinateSystem;
    EdsUInt32 format = 0;         // directory item
    QString fileName;
    bool truncated = false;
    // False for items that fireObject makes for other events: they have no picture behind them and
    // their file stays empty.
    bool hasShot = false;
    Shot shot;
    QImage developed;             // image: the developed RAW picture
    qint32 colorSpace = -1;
    qint32 whiteBalance = -1;
};

// One body's callbacks. They share a single thread: the last registration of any of the three
// decides where all of them are delivered.
struct Handlers {
    EdsObjectEventHandler object = nullptr;
    void *objectContext = nullptr;
    EdsPropertyEventHandler property = nullptr;
    void *propertyContext = nullptr;
    EdsStateEventHandler state = nullptr;
    void *stateContext = nullptr;
    QThread *thread = nullptr; // its pump delivers the body's callbacks
};

// A simulated camera and what the host has done to it. References keep an index into
// State::bodies, not a pointer, because setCameras replaces the vector's contents.
struct Body {
    EdsSimCamera camera;
    bool sessionOpen = false;
    QPoint zoomPosition;
    bool plugged = true;
    quint64 connection = 1; // a new one each time the body goes away
    Handlers handlers;
    Clock::time_point busyUntil{};
    int transferring = 0;
    int fileNumber = 0;
};

// A callback waiting for pump. id is the property for property events, and object is 0 for
// property and state events; due keeps a picture from being offered before its shutter has closed.
struct Pending {
    enum Type { Property, State, Object } type;
    EdsUInt32 event;
    EdsUInt32 id;
    EdsUInt32 param;
    quint64 object; // directory item, owned by the event until it is delivered
    int camera;
    Clock::time_point due;
};

// A shot whose files the body is still writing.
struct Job {
    QVector<quint64> items;
    Shot shot;
    Clock::time_point due; // when the shutter closes
    bool held;
    // The value of heldReleases at the shot. If the count has moved on by the time the files are
    // written, the release came first and the event goes straight out.
    quint64 heldRelease; // held until the release after this one
};

// An injected error. A key of -1 matches any call of the function; nth 0 fails every match, and 2
// fails only the second, counted in seen.
struct Failure {
    QString function;
    EdsError error;
    int key;
    int nth;
    int seen = 0;
};

struct Block {
    QString function;
    int key;
    int remaining; // -1: every call
};

struct State {
    // Standard primitives, so that ThreadSanitizer sees every hand-over (Debian's Qt is not
    // instrumented).
    std::mutex mutex;
    std::condition_variable changed; // callbacks queued, calls released, a reset
    QVector<Body> bodies;
    bool initializeFails = false;
    bool initialized = false;
    int reportedDescCount = -1;
    EdsSimTiming timing;

    QHash<quint64, Object *> objects;
    // Starts at 1 so that no handle becomes a null reference. A reset does not wind it back, so
    // references from before the reset cannot match a new object.
    quint64 nextHandle = 1;
    int leaked = 0;
    int liveItems = 0;

    QImage still;
    Clock::time_point sceneStart = Clock::now();
    QList<QByteArray> frames;
    int frameIndex = 0;
    int notReady = 0;
    bool customHistograms = false;
    Histograms histograms{};

    EdsSim::Transfer transfer = EdsSim::Transfer::AfterShutter;
    bool truncated = false;
    bool echoHostChanges = true;

    QVector<Failure> failures;
    QVector<Block> blocks;
    // A generation number: a held call remembers it and goes on when it changes. Unlike a flag, it
    // needs no clearing before the next block.
    quint64 blockRelease = 0;
    int blockedNow = 0;
    quint64 resets = 0;

    std::deque<Pending> pending;
    std::deque<Pending> held;
    std::deque<Job> jobs;
    quint64 heldReleases = 0;
    std::thread processor; // the body's image processor: writes the files of each shot
    bool stopping = false;
    QStringList log;
    int foreignCalls = 0;
    QVector<EdsCapacity> capacities;
    int shots = 0;
    int cancelled = 0;
    int completed = 0;
    qint32 developColorSpace = -1;
    qint32 developWhiteBalance = -1;

    // Asks the processor thread to stop and joins it. The lock must be given up before the join,
    // because the thread needs the mutex to see stopping; a std::thread destroyed while joinable
    // would end the program.
    ~State()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            changed.notify_all();
        }
        if (processor.joinable())
            processor.join();
    }
};

using Lock = std::unique_lock<std::mutex>;

void resetLocked(State &s);

// Creates the state on first use and fills it exactly once; static initialisation makes other
// threads wait, so resetLocked can run here without the mutex. resetLocked must not call st()
// itself, since that would re-enter the initialisation.
State &st()
{
    static State state;
    static const bool ready = (resetLocked(state), true);
    Q_UNUSED(ready)
    return state;
}

EdsBaseRef toRef(quint64 handle)
{
    return reinterpret_cast<EdsBaseRef>(quintptr(handle));
}

quint64 toHandle(EdsBaseRef ref)
{
    return quint64(reinterpret_cast<quintptr>(ref));
}

QString hex(quint32 value)
{
    return QStringLiteral("0x") + QString::number(value, 16);
}

// Waits until `until` without holding the lock; a reset ends the wait early.
void sleepUnlocked(State &s, Lock &lock, Clock::time_point until)
{
    const quint64 resets = s.resets;
    while (Clock::now() < until && s.resets == resets)
        s.changed.wait_until(lock, until);
}

// Logs the call, holds it while a block matches and answers an injected failure. Called with
// the lock held; a blocked call waits without it, so every reference must be looked up after.
EdsError enter(State &s, Lock &lock, const QString &function, const QString &args, int key = -1)
{
    // Entries read like EdsSendCommand(0x0,0x0), or just the name when there are no arguments. The
    // entry is written before any wait or failure, so held and failed calls show up too.
    s.log.append(args.isEmpty() ? function : function + QLatin1Char('(') + args + QLatin1Char(')'));
    if (s.log.size() > 200000)
        s.log.erase(s.log.begin(), s.log.begin() + 50000); // a program that runs for hours
    // The first block that matches is used. A remaining count of 0 is a used-up block and -1 does
    // not run out; a function that passes no key matches only blocks for any key.
    for (Block &b : s.blocks) {
        if (b.remaining == 0 || b.function != function || (b.key != -1 && b.key != key))
            continue;
        if (b.remaining > 0)
            --b.remaining;
        const quint64 release = s.blockRelease;
        ++s.blockedNow;
        s.changed.notify_all();
        s.changed.wait(lock, [&] { return s.blockRelease != release; });
        --s.blockedNow;
        // Leaves the loop without touching b again: releaseBlockedCalls and a reset clear the
        // vector while this call waits.
        break;
    }
    // A matching failure counts the call even when it is not its turn. With nth 2 the first match
    // raises seen to 1 and passes, the second returns the error and later ones pass again. A
    // failure that returns keeps the ones after it from counting this call.
    for (Failure &f : s.failures) {
        if (f.function != function || (f.key != -1 && f.key != key))
            continue;
        ++f.seen;
        if (f.nth == 0 || f.nth == f.seen)
            return f.error;
    }
    return EDS_ERR_OK;
}

Object *newObject(State &s, Kind kind, quint64 *handle)
{
    auto *object = new Object{kind};
    object->owner = QThread::currentThread();
    *handle = s.nextHandle++;
    s.objects.insert(*handle, object);
    if (kind == Kind::DirectoryItem)
        ++s.liveItems;
    return object;
}

// Finds the object for a call by the host and notes use from a thread that is not its owner; the
// call still goes ahead. Null, released and unknown references give nullptr.
Object *lookup(State &s, EdsBaseRef ref)
{
    Object *object = s.objects.value(toHandle(ref));
    if (object && object->owner && object->owner != QThread::currentThread())
        ++s.foreignCalls;
    return object;
}

// Drops one count and deletes at zero; an unknown handle is ignored. An evf image holds a count on
// its stream, so its end passes one release on, which may delete the stream too.
void releaseHandle(State &s, quint64 handle)
{
    Object *object = s.objects.value(handle);
    if (!object || --object->refs > 0)
        return;
    s.objects.remove(handle);
    if (object->stream)
        releaseHandle(s, object->stream);
    if (object->kind == Kind::DirectoryItem)
        --s.liveItems;
    delete object;
}

void dropAllObjects(State &s)
{
    for (Object *object : std::as_const(s.objects))
        delete object;
    s.objects.clear();
    s.liveItems = 0;
}

// The body of a camera reference or directory item, when it is still the one the reference
// was made for; `error` says why not.
Body *bodyOf(State &s, const Object *object, EdsError *error)
{
    *error = EDS_ERR_INVALID_HANDLE;
    if (!object || object->camera < 0 || object->camera >= s.bodies.size())
        return nullptr;
    Body &body = s.bodies[object->camera];
    // Checking plugged alone would not do: after an unplug and plugIn the body is back, but its
    // connection went from 1 to 2, so a reference made under 1 still answers
    // EDS_ERR_COMM_DISCONNECTED.
    if (!body.plugged || body.connection != object->connection) {
        *error = EDS_ERR_COMM_DISCONNECTED;
        return nullptr;
    }
    *error = EDS_ERR_OK;
    return &body;
}

bool busy(const Body &body)
{
    return body.transferring > 0 || Clock::now() < body.busyUntil;
}

// A camera reference that can talk to its body now.
Body *liveBody(State &s, const Object *object, EdsError *error, bool needSession = true)
{
    // The order of the checks decides the error: wrong kind, then body gone, then no session, then
    // busy. A call that needs a session on a closed and busy body therefore reports
    // EDS_ERR_SESSION_NOT_OPEN.
    if (!object || object->kind != Kind::Camera) {
        *error = EDS_ERR_INVALID_HANDLE;
        return nullptr;
    }
    Body *body = bodyOf(s, object, error);
    if (!body)
        return nullptr;
    if (needSession && !body->sessionOpen) {
        *error = EDS_ERR_SESSION_NOT_OPEN;
        return nullptr;
    }
    if (busy(*body)) {
        *error = EDS_ERR_DEVICE_BUSY;
        return nullptr;
    }
    return body;
}

// Returns a copy, so the handlers can be called without the mutex. An index without a body gives
// empty handlers, which pump treats as nobody listening.
Handlers handlersOf(const State &s, int camera)
{
    return camera >= 0 && camera < s.bodies.size() ? s.bodies[camera].handlers : Handlers();
}

int pluggedIndex(const State &s, int n)
{
    // n falls only at plugged bodies. With bodies unplugged, plugged, plugged and n = 1, it
    // reaches 0 at the second and the third is returned, index 2.
    for (int i = 0; i < s.bodies.size(); ++i) {
        if (s.bodies[i].plugged && n-- == 0)
            return i;
    }
    return -1;
}

// Stops of an exposure code difference in the body's eighth steps: 3, 4 and 5 eighths are a
// third, a half and two thirds of a stop.
double stops(int eighths)
{
    // Rounds down for negatives too, so rest stays within 0 to 7: -5 gives whole -1 and rest 3,
    // that is -1 + 1/3 = -2/3 of a stop. Plain division would round toward zero and leave a
    // negative rest.
    const int whole = eighths >= 0 ? eighths / 8 : -((-eighths + 7) / 8);
    const int rest = eighths - whole * 8;
    const double part = rest == 3 ? 1.0 / 3 : rest == 4 ? 0.5 : rest == 5 ? 2.0 / 3 : rest / 8.0;
    return whole + part;
}

double tvSeconds(qint32 tv)
{
    if (tv < 0x10 || tv > 0xA0)
        return 0; // bulb or unknown: the host ends it
    // 0x38 is one second and eight codes are one stop: 0x70 gives -56 eighths, -7 stops, 1/128 s;
    // 0x10 gives 5 stops, 32 s.
    return std::pow(2.0, stops(0x38 - tv));
}

double exposureOf(const Body &body)
{
    const auto &v = body.camera.values;
    return EdsSim::exposureFactor(v.value(kEdsPropID_ISOSpeed), v.value(kEdsPropID_Tv), v.value(kEdsPropID_Av));
}

// Qt converts and scales large images on a thread pool of its own, whose hand-overs the
// ThreadSanitizer runs cannot see; the body does its few conversions itself, on its own thread.
QImage rgb32(const QImage &image)
{
    if (image.format() == QImage::Format_RGB32 || image.isNull())
        return image;
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = image.pixel(x, y) | 0xFF000000u;
    }
    return out;
}

QImage scaledTo(const QImage &source, const QSize &size)
{
    const QImage rgb = rgb32(source);
    if (rgb.size() == size)
        return rgb;
    QImage out(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Nearest neighbour by integer arithmetic: from 400 rows to 100, row 99 reads row 396, and
        // the result stays below the source height. The product is taken in 64 bits to avoid
        // overflow. The two axes scale on their own, so the proportions are not kept.
        const auto *from = reinterpret_cast<const QRgb *>(rgb.constScanLine(int(qint64(y) * rgb.height() / size.height())));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = from[qint64(x) * rgb.width() / size.width()];
    }
    return out;
}

QImage exposed(QImage image, double factor)
{
    if (std::abs(factor - 1.0) < 1e-9)
        return image;
    image = rgb32(image);
    // One table lookup per channel instead of a rounding per pixel. Clamping gives blown
    // highlights: at factor 2, 100 becomes 200 and 200 becomes 255.
    uchar table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = uchar(std::clamp(std::lround(i * factor), 0L, 255L));
    for (int y = 0; y < image.height(); ++y) {
        // scanLine detaches, so a picture shared with s.still is not changed.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(table[qRed(line[x])], table[qGreen(line[x])], table[qBlue(line[x])]);
    }
    return image;
}

QImage sceneFor(const QImage &still, const QSize &size, qint64 ms)
{
    if (still.isNull())
        return EdsSim::testScene(size, ms);
    return scaledTo(still, size);
}

QByteArray encode(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

QByteArray rawFile(const QImage &picture)
{
    const QImage rgb = rgb32(picture);
    QByteArray bytes = rawMagic;
    const qint32 size[2] = {rgb.width(), rgb.height()};
    bytes.append(reinterpret_cast<const char *>(size), sizeof(size));
    const qsizetype header = bytes.size();
    // A header of 16 bytes (8 for the mark, 8 for the size), then 3 bytes a pixel without row
    // padding: a 4 x 2 picture makes 16 + 24 = 40 bytes. The numbers are in the machine's byte
    // order, and developRaw reads them back the same way.
    bytes.resize(header + qsizetype(rgb.width()) * rgb.height() * 3);
    char *out = bytes.data() + header;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            *out++ = char(qRed(line[x]));
            *out++ = char(qGreen(line[x]));
            *out++ = char(qBlue(line[x]));
        }
    }
    return bytes;
}

QImage developRaw(const QByteArray &bytes)
{
    const qsizetype header = rawMagic.size() + 8;
    if (!bytes.startsWith(rawMagic) || bytes.size() < header)
        return {};
    qint32 size[2];
    std::memcpy(size, bytes.constData() + rawMagic.size(), sizeof(size));
    // Refuses a file cut short. Of the 40 bytes for 4 x 2 pixels a truncated download leaves 20:
    // the mark and size are there, but 20 < 16 + 24, so the image is null and EdsCreateImageRef
    // answers EDS_ERR_STREAM_READ_ERROR.
    if (size[0] <= 0 || size[1] <= 0 || bytes.size() < header + qsizetype(size[0]) * size[1] * 3)
        return {};
    QImage image(size[0], size[1], QImage::Format_RGB888);
    // Copied by row because QImage pads its lines to 4 bytes: a row of 5 pixels is 15 bytes in the
    // file and 16 in the image.
    for (int y = 0; y < size[1]; ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + header + qsizetype(y) * size[0] * 3, size_t(size[0]) * 3);
    return image;
}

Histograms histogramsOf(const QImage &image)
{
    Histograms h{};
    const QImage rgb = rgb32(image);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            // Order Y, R, G, B, as the property ids run. The weights add up to 1000, so white
            // gives 255 and the index stays in range.
            ++h[0][(r * 299 + g * 587 + b * 114) / 1000];
            ++h[1][r];
            ++h[2][g];
            ++h[3][b];
        }
    }
    return h;
}

// Needs the mutex held. The signal wakes a pump that is waiting for some other time, so that it
// looks at the queue anew.
void queueEvent(State &s, Pending event)
{
    s.pending.push_back(event);
    s.changed.notify_all();
}

void processShots();

// The shutter has been pressed: the shot is what the scene shows now; its files are offered
// once the shutter has closed.
void takeShot(State &s, int camera)
{
    Body &body = s.bodies[camera];
    const double open = s.timing.shutterTakesTv ? tvSeconds(body.camera.values.value(kEdsPropID_Tv)) : 0;
    // The body is busy until the shutter closes plus the extra time, and the files carry the same
    // moment as their due time. With the default Tv 0x70 the open time is 1/128 s, cut to 7 ms.
    body.busyUntil = Clock::now() + std::chrono::milliseconds(qint64(open * 1000) + s.timing.shutterExtraMs);
    ++s.shots;
    ++body.fileNumber;
    // The shot still counts, uses a file number and keeps the body busy; it just offers no files.
    if (s.transfer == EdsSim::Transfer::Never)
        return;
    Shot shot;
    // Scene, time and exposure are fixed here, so a change of settings made while the files are
    // written does not alter the picture.
    shot.still = s.still;
    shot.sceneMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s.sceneStart).count();
    shot.size = body.camera.sensorSize;
    shot.exposure = exposureOf(body);
    const qint32 quality = body.camera.values.value(kEdsPropID_ImageQuality);
    const bool jpegOnly = std::find(std::begin(jpegQualities), std::end(jpegQualities), quality) != std::end(jpegQualities);
    QVector<bool> files; // raw?
    // RAW comes first, so in a RAW and JPEG pair its event is queued first. The pair shares a base
    // name, such as IMG_0001.CR2 and IMG_0001.JPG.
    if (quality == rawQuality)
        files = {true};
    else if (jpegOnly)
        files = {false};
    else
        files = {true, false};
    const QString base = QStringLiteral("IMG_%1").arg(body.fileNumber, 4, 10, QLatin1Char('0'));
    Job job{{}, shot, body.busyUntil, s.transfer == EdsSim::Transfer::Held, s.heldReleases};
    for (bool raw : files) {
        quint64 handle = 0;
        Object *item = newObject(s, Kind::DirectoryItem, &handle);
        item->owner = nullptr; // handed to the thread the event reaches
        item->camera = camera;
        // Ties the picture to the present connection; if the body is unplugged before the files
        // are ready, processShots drops them.
        item->connection = body.connection;
        item->format = raw ? kEdsObjectFormat_Raw : kEdsObjectFormat_Jpeg;
        item->fileName = base + (raw ? QStringLiteral(".CR2") : QStringLiteral(".JPG"));
        item->truncated = s.truncated;
        item->hasShot = true;
        item->shot = shot;
        item->shot.raw = raw;
        job.items.append(handle);
    }
    s.jobs.push_back(job);
    if (!s.processor.joinable())
        s.processor = std::thread(processShots);
    s.changed.notify_all();
}

// Makes a directory item's file from its shot, outside the lock. The item is looked up again.
void makeFile(State &s, Lock &lock, EdsBaseRef ref)
{
    Object *item = s.objects.value(toHandle(ref));
    // Does nothing for an item without a shot or with its file already made, as it is once
    // processShots has finished with it.
    if (!item || !item->hasShot || !item->data.isEmpty())
        return;
    const Shot shot = item->shot;
    lock.unlock();
    const QImage picture = exposed(sceneFor(shot.still, shot.size, shot.sceneMs), shot.exposure);
    QByteArray file = shot.raw ? rawFile(picture) : encode(picture, "jpeg", 92);
    lock.lock();
    // Meanwhile the item may have been released, or filled by another thread; a file already there
    // is kept.
    item = s.objects.value(toHandle(ref));
    if (item && item->data.isEmpty())
        item->data = std::move(file);
}

// The body's image processor: each shot's picture is made and written as its files, then the
// files are offered to the host, not before the shutter has closed.
void processShots()
{
    State &s = st();
    Lock lock(s.mutex);
    for (;;) {
        // Sleeps until there is work. stopping is seen only between shots, so the end of the
        // program waits for the picture in hand.
        s.changed.wait(lock, [&] { return s.stopping || !s.jobs.empty(); });
        if (s.stopping)
            return;
        const Job job = s.jobs.front();
        s.jobs.pop_front();
        QVector<bool> raws;
        for (quint64 handle : job.items) {
            const Object *item = s.objects.value(handle);
            raws.append(item && item->shot.raw);
        }
        lock.unlock();
        const QImage picture = exposed(sceneFor(job.shot.still, job.shot.size, job.shot.sceneMs), job.shot.exposure);
        QVector<QByteArray> files;
        for (bool raw : raws)
            files.append(raw ? rawFile(picture) : encode(picture, "jpeg", 92));
        lock.lock();
        for (int i = 0; i < job.items.size(); ++i) {
            Object *item = s.objects.value(job.items[i]);
            if (!item)
                continue; // the SDK ended meanwhile
            EdsError error = EDS_ERR_OK;
            if (!bodyOf(s, item, &error)) {
                releaseHandle(s, job.items[i]); // the body went away with its pictures
                continue;
            }
            if (item->data.isEmpty())
                item->data = files[i];
            // The later of the shutter's closing and now, since writing the files may take longer
            // than the exposure.
            const Pending event{Pending::Object, kEdsObjectEvent_DirItemRequestTransfer, 0, 0, job.items[i],
                                item->camera, std::max(job.due, Clock::now())};
            // Equal counts mean no release since the shot, so the event waits in held. If
            // releaseHeldTransfers ran while the files were being written, the count differs and
            // the event is queued at once.
            if (job.held && job.heldRelease == s.heldReleases)
                s.held.push_back(event);
            else
                queueEvent(s, event);
        }
    }
}

// The caller must see to the end of the text: a size of 4 takes the first four letters of a longer
// name and no terminator. Characters outside Latin-1 are not kept.
void writeText(const QString &text, EdsUInt32 size, void *out)
{
    // A device fills at most `size` bytes and ends the text only when it fits.
    const QByteArray bytes = text.toLatin1();
    const auto n = std::min<qsizetype>(bytes.size(), size);
    std::memcpy(out, bytes.constData(), size_t(n));
    if (n < qsizetype(size))
        static_cast<char *>(out)[n] = '\0';
}

bool isHistogram(EdsPropertyID property)
{
    return property >= kEdsPropID_Evf_HistogramY && property <= kEdsPropID_Evf_HistogramB;
}

// Properties whose change by the host comes back as a queued event. The live-view output device is
// not here because EdsSetPropertyData reports it by a direct call.
bool sendsChangeEvent(EdsPropertyID property)
{
    switch (property) {
    case kEdsPropID_Av:
    case kEdsPropID_Tv:
    case kEdsPropID_ISOSpeed:
    case kEdsPropID_WhiteBalance:
    case kEdsPropID_ExposureCompensation:
    case kEdsPropID_AEMode:
        return true;
    default:
        return false;
    }
}

// Takes the body away with the mutex held. The new connection number ends its references for good.
// Its handlers stay, so that the shutdown event queued next still finds a listener; shots still
// being written are sorted out by processShots.
void goneLocked(State &s, int camera)
{
    if (camera < 0 || camera >= s.bodies.size())
        return;
    Body &body = s.bodies[camera];
    body.plugged = false;
    ++body.connection;
    body.sessionOpen = false;
    body.busyUntil = {};
    // What the body still had to say is lost with it.
    for (auto *queue : {&s.pending, &s.held}) {
        for (auto it = queue->begin(); it != queue->end();) {
            if (it->camera == camera) {
                if (it->object)
                    releaseHandle(s, it->object);
                it = queue->erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Needs the mutex, except for the first call in st(). The new values of blockRelease and resets,
// with the signal at the end, send held calls and sleeps on their way; they find their references
// gone.
void resetLocked(State &s)
{
    for (const Pending &p : s.pending) {
        if (p.object)
            releaseHandle(s, p.object);
    }
    s.pending.clear();
    s.held.clear();
    s.jobs.clear();
    dropAllObjects(s);
    s.leaked = 0;
    s.bodies = {Body{EdsSim::defaultCamera()}};
    s.initializeFails = false;
    s.initialized = false;
    s.reportedDescCount = -1;
    s.timing = EdsSimTiming();
    s.still = QImage();
    s.sceneStart = Clock::now();
    s.frames.clear();
    s.frameIndex = 0;
    s.notReady = 0;
    s.customHistograms = false;
    s.transfer = EdsSim::Transfer::AfterShutter;
    s.truncated = false;
    s.echoHostChanges = true;
    s.failures.clear();
    s.blocks.clear();
    ++s.blockRelease;
    ++s.resets;
    s.log.clear();
    s.foreignCalls = 0;
    s.capacities.clear();
    s.shots = 0;
    s.cancelled = 0;
    s.completed = 0;
    s.developColorSpace = -1;
    s.developWhiteBalance = -1;
    s.changed.notify_all();
}

} // namespace

// ---- Controls

void EdsSim::reset()
{
    State &s = st();
    Lock lock(s.mutex);
    resetLocked(s);
}

EdsSimCamera EdsSim::defaultCamera(const QString &productName)
{
    EdsSimCamera c;
    c.productName = productName;
    c.firmware = QStringLiteral("1.0.2");
    // ISO 0x48, Tv 0x70 and Av 0x30 are the point where exposureFactor is 1. The quality gives one
    // JPEG file, and output device 1 lacks the PC bit, so live view is not ready until the host
    // sets it.
    c.values = {
        {kEdsPropID_BatteryLevel, 75},
        {kEdsPropID_SaveTo, 1},
        {kEdsPropID_ImageQuality, 0x0010FF0F},
        {kEdsPropID_WhiteBalance, 0},
        {kEdsPropID_ColorSpace, 1},
        {kEdsPropID_AEMode, 3},
        {kEdsPropID_AEModeSelect, 3},
        {kEdsPropID_DriveMode, 0},
        {kEdsPropID_ISOSpeed, 0x48},
        {kEdsPropID_AFMode, 3},
        {kEdsPropID_Av, 0x30},
        {kEdsPropID_Tv, 0x70},
        {kEdsPropID_ExposureCompensation, 0},
        {kEdsPropID_Evf_OutputDevice, 1},
        {kEdsPropID_Evf_Mode, 0},
        {kEdsPropID_Evf_WhiteBalance, 0},
        {kEdsPropID_Evf_DepthOfFieldPreview, 0},
        {kEdsPropID_Evf_Zoom, 1},
    };
    // A settable number without a list here is accepted at any value. White balance for stills has
    // no list of its own: setting it is checked against the live-view list.
    c.descs = {
        {kEdsPropID_Av, {0x20, 0x23, 0x25, 0x28, 0x2B, 0x2D, 0x30, 0x33, 0x35, 0x38, 0x3B, 0x3D, 0x40,
                         0x43, 0x45, 0x48, 0x4B, 0x4D, 0x50, 0x53, 0x55, 0x58}},
        {kEdsPropID_Tv, {0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0x40, 0x48, 0x50, 0x58, 0x60, 0x68, 0x70,
                         0x78, 0x80, 0x88, 0x90, 0x98}},
        {kEdsPropID_ISOSpeed, {0x48, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78}},
        {kEdsPropID_Evf_WhiteBalance, {0, 1, 2, 3, 4, 5, 6, 8, 9}},
        {kEdsPropID_ExposureCompensation, {0x18, 0x10, 0x08, 0x00, 0xF8, 0xF0, 0xE8}},
    };
    return c;
}

void EdsSim::setCameras(const QVector<EdsSimCamera> &cameras)
{
    State &s = st();
    Lock lock(s.mutex);
    s.bodies.clear();
    for (const EdsSimCamera &c : cameras)
        s.bodies.append(Body{c});
}

void EdsSim::setInitializeFails(bool fails)
{
    Lock lock(st().mutex);
    st().initializeFails = fails;
}

void EdsSim::setTiming(const EdsSimTiming &timing)
{
    Lock lock(st().mutex);
    st().timing = timing;
}

void EdsSim::setProperty(int camera, EdsPropertyID property, qint32 value)
{
    Lock lock(st().mutex);
    // Writes past the list of allowed values and sends no event; fireProperty tells the host of
    // the change.
    if (camera >= 0 && camera < st().bodies.size())
        st().bodies[camera].camera.values[property] = value;
}

qint32 EdsSim::property(int camera, EdsPropertyID property)
{
    Lock lock(st().mutex);
    if (camera < 0 || camera >= st().bodies.size())
        return -1;
    return st().bodies[camera].camera.values.value(property, -1);
}

void EdsSim::setPropertyDesc(int camera, EdsPropertyID property, const QVector<qint32> &values)
{
    Lock lock(st().mutex);
    // An empty list still counts as a list: EdsGetPropertyDesc then succeeds with no values, and
    // EdsSetPropertyData accepts anything.
    if (camera >= 0 && camera < st().bodies.size())
        st().bodies[camera].camera.descs[property] = values;
}

void EdsSim::setReportedDescCount(int count)
{
    Lock lock(st().mutex);
    // Changes what numElements says while the values stay as they are; a negative count goes back
    // to the real number.
    st().reportedDescCount = count;
}

void EdsSim::setScene(const QImage &still)
{
    Lock lock(st().mutex);
    st().still = still;
}

QImage EdsSim::testScene(const QSize &size, qint64 msSinceStart)
{
    // Drawn on a 640 x 424 plan: a sky, a ground, a red box and a sun that crosses in 4 s.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 60, 90));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size.width() / 640.0, size.height() / 424.0);
    painter.fillRect(QRectF(0, 300, 640, 124), QColor(90, 120, 60));
    // The picture changes every 40 ms. At 1000 ms step is 25, which puts the sun at x = 150 and y
    // = 205.
    const qint64 step = msSinceStart / 40;
    const double x = double(step * 6 % 640); // wraps at the edge: always at least half in view
    const double y = 200 + double(step % 40) - 20;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 200, 60));
    painter.drawEllipse(QPointF(x, y), 50, 50);
    painter.setBrush(QColor(200, 60, 50));
    painter.drawRect(QRectF(260, 220, 120, 80));
    return image;
}

double EdsSim::exposureFactor(qint32 iso, qint32 tv, qint32 av)
{
    // Adds the three settings in stops and turns the sum into a factor. ISO 0x50 is one stop up
    // and Tv 0x78 one stop down, so together they give 2^0 = 1. A value outside its range counts
    // as no change.
    double total = 0;
    if (iso >= 0x28 && iso <= 0x98)
        total += stops(iso - 0x48); // ISO 100
    if (tv >= 0x10 && tv <= 0xA0)
        total += stops(0x70 - tv); // 1/125 s; longer is brighter
    if (av >= 0x08 && av <= 0x70)
        total += stops(0x30 - av); // f/5.6; wider is brighter
    return std::pow(2.0, total);
}

void EdsSim::setLiveViewFrames(const QList<QByteArray> &frames)
{
    Lock lock(st().mutex);
    // Frames are given out one per download and the last is repeated. They pass through as they
    // are, without exposure, and bring s.histograms along, not counts of their own pixels.
    st().frames = frames;
    st().frameIndex = 0;
}

void EdsSim::setEvfNotReadyCount(int count)
{
    Lock lock(st().mutex);
    st().notReady = count;
}

void EdsSim::setHistograms(const std::array<std::array<quint32, 256>, 4> &histograms)
{
    Lock lock(st().mutex);
    st().histograms = histograms;
    st().customHistograms = true;
}

void EdsSim::setCoordinateSystem(const QSize &size)
{
    Lock lock(st().mutex);
    // Changes the sensor size of each body, so besides the coordinates reported with live view the
    // size of later pictures changes too.
    for (Body &body : st().bodies)
        body.camera.sensorSize = size;
}

void EdsSim::setTransfer(Transfer transfer)
{
    Lock lock(st().mutex);
    // Read at the moment of a shot: one already taken keeps the way it was given.
    st().transfer = transfer;
}

void EdsSim::releaseHeldTransfers()
{
    State &s = st();
    Lock lock(s.mutex);
    ++s.heldReleases; // also the shots whose files are still being written
    const Clock::time_point now = Clock::now();
    while (!s.held.empty()) {
        Pending event = s.held.front();
        s.held.pop_front();
        event.due = std::max(event.due, now);
        queueEvent(s, event);
    }
}

void EdsSim::setTransferTruncated(bool truncated)
{
    Lock lock(st().mutex);
    // Copied into the items at the shot, so it holds for later pictures only. EdsDownload then
    // hands over half the bytes, while the size reported stays whole.
    st().truncated = truncated;
}

void EdsSim::setEchoHostChanges(bool echo)
{
    Lock lock(st().mutex);
    st().echoHostChanges = echo;
}

void EdsSim::injectFailure(const QString &function, EdsError error, int key, int nth)
{
    Lock lock(st().mutex);
    st().failures.append(Failure{function, error, key, nth});
}

void EdsSim::blockCalls(const QString &function, int key, int count)
{
    Lock lock(st().mutex);
    // A count of 0 or less becomes -1, which holds every matching call until the release.
    st().blocks.append(Block{function, key, count > 0 ? count : -1});
}

int EdsSim::blockedCalls()
{
    Lock lock(st().mutex);
    return st().blockedNow;
}

void EdsSim::releaseBlockedCalls()
{
    State &s = st();
    Lock lock(s.mutex);
    s.blocks.clear();
    ++s.blockRelease;
    s.changed.notify_all();
}

void EdsSim::unplug(int camera)
{
    fireState(kEdsStateEvent_Shutdown, 0, camera);
}

void EdsSim::plugIn(int camera)
{
    Lock lock(st().mutex);
    if (camera >= 0 && camera < st().bodies.size())
        st().bodies[camera].plugged = true;
}

void EdsSim::fireProperty(EdsPropertyEvent event, EdsPropertyID property, EdsUInt32 param, int camera)
{
    State &s = st();
    Lock lock(s.mutex);
    // The index is not checked here: an event for a body that does not exist has no listener, and
    // pump discards it.
    queueEvent(s, {Pending::Property, event, property, param, 0, camera, Clock::now()});
}

void EdsSim::fireState(EdsStateEvent event, EdsUInt32 param, int camera)
{
    State &s = st();
    Lock lock(s.mutex);
    // The body must go before the event is queued, because goneLocked removes its waiting events
    // and would take this one too.
    if (event == kEdsStateEvent_Shutdown)
        goneLocked(s, camera);
    queueEvent(s, {Pending::State, event, 0, param, 0, camera, Clock::now()});
}

void EdsSim::fireObject(EdsObjectEvent event, int camera)
{
    State &s = st();
    Lock lock(s.mutex);
    if (camera < 0 || camera >= s.bodies.size())
        return;
    if (event == kEdsObjectEvent_DirItemRequestTransfer) {
        // A picture taken on the body itself.
        const EdsSim::Transfer transfer = s.transfer;
        const EdsSimTiming timing = s.timing;
        // takeShot runs with these settings for one call and the old ones are put back, all under
        // the mutex, so other calls do not see the change. The shutter takes no time, and the
        // picture comes even when transfers are held or off.
        s.transfer = EdsSim::Transfer::AfterShutter;
        s.timing.shutterTakesTv = false;
        s.timing.shutterExtraMs = 0;
        takeShot(s, camera);
        s.transfer = transfer;
        s.timing = timing;
        // shotsTaken counts shots asked for by the host, so this one is taken off again.
        --s.shots;
        return;
    }
    quint64 handle = 0;
    Object *item = newObject(s, Kind::DirectoryItem, &handle);
    item->owner = nullptr;
    item->camera = camera;
    item->connection = s.bodies[camera].connection;
    queueEvent(s, {Pending::Object, event, 0, 0, handle, camera, Clock::now()});
}

int EdsSim::pendingCallbacks()
{
    Lock lock(st().mutex);
    return int(st().pending.size());
}

// Delivers the callbacks that are due for bodies whose handlers were set on this thread, or waits
// up to the timeout for one. It returns true after the first round with a delivery and false when
// time runs out; a timeout of 0 looks once. Without calls to it, the host hears nothing except the
// direct output-device callback.
bool EdsSim::pump(int timeoutMs)
{
    State &s = st();
    Lock lock(s.mutex);
    QThread *self = QThread::currentThread();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        const Clock::time_point now = Clock::now();
        std::deque<Pending> batch;
        Clock::time_point next = deadline;
        // Collects first and calls later, since handlers may add to the queue. An event that is
        // not due yet only sets the time of the next look and does not hold back later ones.
        for (auto it = s.pending.begin(); it != s.pending.end();) {
            const QThread *listener = handlersOf(s, it->camera).thread;
            // A body without handlers has no thread, so whichever thread pumps may drop its
            // events.
            const bool orphan = !listener;
            if (!orphan && listener != self) {
                ++it;
                continue;
            }
            if (it->due > now) {
                next = std::min(next, it->due);
                ++it;
                continue;
            }
            if (orphan) {
                // Nobody listens to the body: the event is lost.
                if (it->object)
                    releaseHandle(s, it->object);
            } else {
                batch.push_back(*it);
            }
            it = s.pending.erase(it);
        }
        if (!batch.empty()) {
            // Each call looks its handler up again: an earlier one may close the session.
            for (const Pending &p : batch) {
                const Handlers h = handlersOf(s, p.camera);
                // Handlers call SDK functions, which take this mutex; calling them with it held
                // would deadlock.
                lock.unlock();
                switch (p.type) {
                case Pending::Property:
                    if (h.property && h.thread == self)
                        h.property(p.event, p.id, p.param, h.propertyContext);
                    break;
                case Pending::State:
                    if (h.state && h.thread == self)
                        h.state(p.event, p.param, h.stateContext);
                    break;
                case Pending::Object:
                    lock.lock();
                    // Ownership moves to this thread before the call, so that the handler's own
                    // use is not counted as foreign and liveRefs sees the item.
                    if (Object *item = s.objects.value(p.object))
                        item->owner = self;
                    lock.unlock();
                    // The handler owns the item's reference.
                    if (h.object && h.thread == self) {
                        h.object(p.event, toRef(p.object), h.objectContext);
                    } else {
                        // The handlers are gone or moved to another thread since the event was
                        // collected: nobody takes the reference, so it is dropped here.
                        lock.lock();
                        releaseHandle(s, p.object);
                        lock.unlock();
                    }
                    break;
                }
                lock.lock();
            }
            return true;
        }
        if (now >= deadline)
            return false;
        s.changed.wait_until(lock, next);
    }
}

QStringList EdsSim::callLog()
{
    // A list of its own: the worker appends to the log in place.
    Lock lock(st().mutex);
    return QStringList(st().log.cbegin(), st().log.cend());
}

void EdsSim::clearCallLog()
{
    Lock lock(st().mutex);
    st().log.clear();
}

int EdsSim::callCount(const QString &entryPrefix)
{
    Lock lock(st().mutex);
    // Entries are compared by their beginning, so EdsDownload also counts EdsDownloadComplete and
    // the live-view call; with the opening bracket added it counts picture downloads only. Entries
    // cut from a long log are no longer counted.
    return int(std::count_if(st().log.cbegin(), st().log.cend(),
                             [&](const QString &e) { return e.startsWith(entryPrefix); }));
}

int EdsSim::liveRefs()
{
    Lock lock(st().mutex);
    // Adds up objects, not their counts: a stream shared with an evf image is one.
    int owned = 0;
    for (const Object *object : std::as_const(st().objects))
        owned += object->owner != nullptr; // not those still travelling in an event
    return owned + st().leaked;
}

int EdsSim::liveDirectoryItems()
{
    Lock lock(st().mutex);
    return st().liveItems;
}

int EdsSim::foreignThreadCalls()
{
    Lock lock(st().mutex);
    return st().foreignCalls;
}

bool EdsSim::sdkRunning()
{
    Lock lock(st().mutex);
    return st().initialized;
}

QVector<EdsCapacity> EdsSim::capacities()
{
    Lock lock(st().mutex);
    return QVector<EdsCapacity>(st().capacities.cbegin(), st().capacities.cend());
}

int EdsSim::shotsTaken()
{
    Lock lock(st().mutex);
    return st().shots;
}

int EdsSim::picturesCancelled()
{
    Lock lock(st().mutex);
    return st().cancelled;
}

int EdsSim::picturesCompleted()
{
    Lock lock(st().mutex);
    return st().completed;
}

QPair<qint32, qint32> EdsSim::lastDevelopSettings()
{
    Lock lock(st().mutex);
    // -1 in either place means the picture was saved without that setting, or that none has been
    // saved.
    return {st().developColorSpace, st().developWhiteBalance};
}

// ---- SDK functions

EdsError EdsInitializeSDK()
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsInitializeSDK"), {}))
        return e;
    if (s.initializeFails)
        return EDS_ERR_INTERNAL_ERROR;
    s.initialized = true;
    return EDS_ERR_OK;
}

EdsError EdsTerminateSDK()
{
    State &s = st();
    Lock lock(s.mutex);
    // The error is kept and returned at the end; the SDK is shut down in spite of it.
    const EdsError e = enter(s, lock, QStringLiteral("EdsTerminateSDK"), {});
    // Every reference handed out is dead now, whoever holds it.
    for (const Object *object : std::as_const(s.objects))
        s.leaked += object->owner != nullptr;
    for (const Pending &p : s.pending) {
        if (p.object)
            releaseHandle(s, p.object);
    }
    s.pending.clear();
    s.held.clear();
    s.jobs.clear();
    dropAllObjects(s);
    // The bodies themselves stay with their settings, so a new EdsInitializeSDK finds the cameras
    // as they were.
    for (Body &body : s.bodies) {
        body.handlers = Handlers();
        body.sessionOpen = false;
    }
    s.initialized = false;
    return e;
}

EdsError EdsGetCameraList(EdsCameraListRef *outList)
{
    State &s = st();
    Lock lock(s.mutex);
    if (!outList)
        return EDS_ERR_INVALID_POINTER;
    *outList = nullptr;
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsGetCameraList"), {}))
        return e;
    if (!s.initialized)
        return EDS_ERR_INTERNAL_ERROR;
    quint64 handle = 0;
    // The list holds no cameras. Count and index are worked out from the bodies at the time of
    // each call, so an index that was good a moment ago may give EDS_ERR_INVALID_INDEX after an
    // unplug.
    newObject(s, Kind::CameraList, &handle);
    *outList = toRef(handle);
    return EDS_ERR_OK;
}

EdsError EdsGetChildCount(EdsBaseRef ref, EdsUInt32 *outCount)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsGetChildCount"), {}))
        return e;
    const Object *list = lookup(s, ref);
    if (!list || list->kind != Kind::CameraList || !outCount)
        return EDS_ERR_INVALID_HANDLE;
    *outCount = EdsUInt32(std::count_if(s.bodies.cbegin(), s.bodies.cend(), [](const Body &b) { return b.plugged; }));
    return EDS_ERR_OK;
}

EdsError EdsGetChildAtIndex(EdsBaseRef ref, EdsInt32 index, EdsBaseRef *outRef)
{
    State &s = st();
    Lock lock(s.mutex);
    if (!outRef)
        return EDS_ERR_INVALID_POINTER;
    *outRef = nullptr;
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsGetChildAtIndex"), QString::number(index)))
        return e;
    const Object *list = lookup(s, ref);
    if (!list || list->kind != Kind::CameraList)
        return EDS_ERR_INVALID_HANDLE;
    const int body = index < 0 ? -1 : pluggedIndex(s, index);
    if (body < 0)
        return EDS_ERR_INVALID_INDEX;
    quint64 handle = 0;
    Object *camera = newObject(s, Kind::Camera, &handle);
    camera->camera = body;
    camera->connection = s.bodies[body].connection;
    *outRef = toRef(handle);
    return EDS_ERR_OK;
}

EdsUInt32 EdsRelease(EdsBaseRef ref)
{
    State &s = st();
    Lock lock(s.mutex);
    if (!ref)
        return 0;
    Object *object = s.objects.value(toHandle(ref));
    // The result is not used: an injected failure does not stop the release. The call may have
    // waited, hence the second lookup.
    enter(s, lock, QStringLiteral("EdsRelease"), QString::fromLatin1(object ? kindName(object->kind) : "invalid"));
    object = lookup(s, ref);
    if (!object)
        return 0xFFFFFFFF;
    // Worked out first because releaseHandle may delete the object. A stream that an evf image
    // still uses answers 1 here, not 0.
    const int remaining = object->refs - 1;
    releaseHandle(s, toHandle(ref));
    return EdsUInt32(remaining);
}

EdsError EdsOpenSession(EdsCameraRef camera)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsOpenSession"), {}))
        return e;
    EdsError error = EDS_ERR_OK;
    Body *body = liveBody(s, lookup(s, camera), &error, false);
    if (!body)
        return error;
    if (body->camera.openFails)
        return EDS_ERR_DEVICE_INVALID;
    body->sessionOpen = true;
    return EDS_ERR_OK;
}

EdsError EdsCloseSession(EdsCameraRef camera)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsCloseSession"), {}))
        return e;
    const Object *object = lookup(s, camera);
    if (!object || object->kind != Kind::Camera)
        return EDS_ERR_INVALID_HANDLE;
    EdsError error = EDS_ERR_OK;
    // bodyOf, not liveBody: a session can be closed while the body is busy, and closing one that
    // is not open succeeds.
    Body *body = bodyOf(s, object, &error);
    if (!body)
        return error;
    // The body's session ends for every reference to it, and its callbacks with it.
    body->sessionOpen = false;
    body->handlers = Handlers();
    return EDS_ERR_OK;
}

EdsError EdsGetPropertyData(EdsBaseRef ref, EdsPropertyID property, EdsInt32 param, EdsUInt32 size,
                            void *outData)
{
    Q_UNUSED(param)
    State &s = st();
    Lock lock(s.mutex);
    // This lookup is for the log only; enter may wait and the object may be gone after it, so it
    // is looked up again below.
    const Object *known = s.objects.value(toHandle(ref));
    const QString args = QString::fromLatin1(known ? kindName(known->kind) : "null") + QLatin1Char(',') + hex(property);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsGetPropertyData"), args, int(property)))
        return e;
    if (!outData)
        return EDS_ERR_INVALID_POINTER;
    const Object *object = lookup(s, ref);
    if (!object)
        return EDS_ERR_INVALID_HANDLE;
    auto put32 = [&](qint32 v) {
        if (size < 4)
            return EDS_ERR_INVALID_LENGTH;
        std::memcpy(outData, &v, 4);
        return EDS_ERR_OK;
    };
    auto put64 = [&](qint32 a, qint32 b) {
        if (size < 8)
            return EDS_ERR_INVALID_LENGTH;
        std::memcpy(outData, &a, 4);
        std::memcpy(static_cast<char *>(outData) + 4, &b, 4);
        return EDS_ERR_OK;
    };
    switch (object->kind) {
    case Kind::Camera: {
        EdsError error = EDS_ERR_OK;
        Body *body = liveBody(s, object, &error);
        if (!body)
            return error;
        if (property == kEdsPropID_ProductName || property == kEdsPropID_FirmwareVersion) {
            writeText(property == kEdsPropID_ProductName ? body->camera.productName : body->camera.firmware, size,
                      outData);
            return EDS_ERR_OK;
        }
        if (property == kEdsPropID_Evf_ZoomPosition)
            return put64(body->zoomPosition.x(), body->zoomPosition.y());
        if (!body->camera.values.contains(property))
            return EDS_ERR_PROPERTIES_UNAVAILABLE;
        return put32(body->camera.values.value(property));
    }
    case Kind::EvfImage:
        // Values come from the snapshot stored with the last download, not from the body, so they
        // belong to the frame and can be read while the camera is busy or unplugged.
        if (!object->filled)
            return EDS_ERR_OBJECT_NOTREADY;
        if (property == kEdsPropID_Evf_Zoom)
            return put32(object->zoom);
        if (property == kEdsPropID_Evf_ZoomPosition)
            return put64(object->zoomPosition.x(), object->zoomPosition.y());
        if (property == kEdsPropID_Evf_CoordinateSystem)
            return put64(object->coordinateSystem.width(), object->coordinateSystem.height());
        if (isHistogram(property)) {
            // 256 counters of 4 bytes are 1024 bytes; the distance from the first id picks the
            // histogram.
            if (size < 1024)
                return EDS_ERR_INVALID_LENGTH;
            std::memcpy(outData, object->histograms[property - kEdsPropID_Evf_HistogramY].data(), 1024);
            return EDS_ERR_OK;
        }
        return EDS_ERR_PROPERTIES_UNAVAILABLE;
    case Kind::Image:
        if (property == kEdsPropID_ColorSpace && object->colorSpace != -1)
            return put32(object->colorSpace);
        if (property == kEdsPropID_WhiteBalance && object->whiteBalance != -1)
            return put32(object->whiteBalance);
        return EDS_ERR_PROPERTIES_UNAVAILABLE;
    default:
        return EDS_ERR_INVALID_HANDLE;
    }
}

EdsError EdsSetPropertyData(EdsBaseRef ref, EdsPropertyID property, EdsInt32 param, EdsUInt32 size,
                            const void *data)
{
    Q_UNUSED(param)
    State &s = st();
    Lock lock(s.mutex);
    qint32 value = 0;
    qint32 second = 0;
    // Read before enter so that the value is logged even for calls that fail. Numbers use the
    // first 4 bytes, a zoom position 8.
    if (data && size >= 4)
        std::memcpy(&value, data, 4);
    if (data && size >= 8)
        std::memcpy(&second, static_cast<const char *>(data) + 4, 4);
    const Object *known = s.objects.value(toHandle(ref));
    QString args = QString::fromLatin1(known ? kindName(known->kind) : "null") + QLatin1Char(',') + hex(property)
                   + QLatin1Char(',') + hex(quint32(value));
    if (size >= 8)
        args += QLatin1Char(',') + hex(quint32(second));
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsSetPropertyData"), args, int(property)))
        return e;
    if (!data || size < 4)
        return EDS_ERR_INVALID_PARAMETER;
    Object *object = lookup(s, ref);
    if (!object)
        return EDS_ERR_INVALID_HANDLE;

    // Settings on a developed image are stored, not applied to its pixels; EdsSaveImage records
    // them for lastDevelopSettings.
    if (object->kind == Kind::Image) {
        if (property == kEdsPropID_ColorSpace)
            object->colorSpace = value;
        else if (property == kEdsPropID_WhiteBalance)
            object->whiteBalance = value;
        else
            return EDS_ERR_NOT_SUPPORTED;
        return EDS_ERR_OK;
    }
    EdsError error = EDS_ERR_OK;
    Body *body = liveBody(s, object, &error);
    if (!body)
        return error;
    if (property == kEdsPropID_ProductName || property == kEdsPropID_FirmwareVersion)
        return EDS_ERR_NOT_SUPPORTED;
    if (property == kEdsPropID_Evf_ZoomPosition) {
        if (size < 8)
            return EDS_ERR_INVALID_LENGTH;
        body->zoomPosition = QPoint(value, second);
        return EDS_ERR_OK;
    }
    const QVector<qint32> allowed =
        body->camera.descs.value(property == kEdsPropID_WhiteBalance ? kEdsPropID_Evf_WhiteBalance : property);
    // An empty list means no restriction. With the default lists, ISO 0x50 passes and 0x51 is
    // refused.
    if (!allowed.isEmpty() && !allowed.contains(value))
        return EDS_ERR_INVALID_PARAMETER;
    body->camera.values[property] = value;
    // Live view follows the white balance for stills, but not the other way round.
    if (property == kEdsPropID_WhiteBalance)
        body->camera.values[kEdsPropID_Evf_WhiteBalance] = value;

    if (property == kEdsPropID_Evf_OutputDevice) {
        // Delivered inside the set call, on the caller's thread, as the body's driver does.
        const Handlers h = body->handlers;
        // The copied handlers and the open lock let the handler make SDK calls of its own. The
        // host must be ready for this callback before its set call returns; echoHostChanges does
        // not switch it off.
        lock.unlock();
        if (h.property && h.thread == QThread::currentThread())
            h.property(kEdsPropertyEvent_PropertyChanged, property, 0, h.propertyContext);
        return EDS_ERR_OK;
    }
    if (s.echoHostChanges && sendsChangeEvent(property))
        queueEvent(s, {Pending::Property, kEdsPropertyEvent_PropertyChanged, property, 0, 0, object->camera,
                       Clock::now()});
    return EDS_ERR_OK;
}

EdsError EdsGetPropertyDesc(EdsBaseRef ref, EdsPropertyID property, EdsPropertyDesc *outDesc)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsGetPropertyDesc"), hex(property), int(property)))
        return e;
    if (!outDesc)
        return EDS_ERR_INVALID_POINTER;
    EdsError error = EDS_ERR_OK;
    Body *body = liveBody(s, lookup(s, ref), &error);
    if (!body)
        return error;
    if (!body->camera.descs.contains(property))
        return EDS_ERR_PROPERTIES_UNAVAILABLE;
    const QVector<qint32> values = body->camera.descs.value(property);
    *outDesc = EdsPropertyDesc{};
    // The array is filled up to 128 entries and the rest is zero. numElements may say more: with a
    // reported count of 500 and 7 values, the host sees 7 values, zeros and the number 500.
    const int n = std::min<int>(int(values.size()), 128);
    std::copy_n(values.cbegin(), n, outDesc->propDesc);
    outDesc->numElements = s.reportedDescCount >= 0 ? s.reportedDescCount : EdsInt32(values.size());
    return EDS_ERR_OK;
}

EdsError EdsSendCommand(EdsCameraRef camera, EdsCameraCommand command, EdsInt32 param)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsSendCommand"),
                                 hex(command) + QLatin1Char(',') + hex(quint32(param)), int(command)))
        return e;
    // Letting go of the shutter button is taken while the body works.
    const bool release = command == kEdsCameraCommand_PressShutterButton && param == kEdsCameraCommand_ShutterButton_OFF;
    EdsError error = EDS_ERR_OK;
    const Object *object = lookup(s, camera);
    Body *body = liveBody(s, object, &error);
    // In the busy case body is null but object has passed the other checks, so its index can be
    // used below; body itself must not be.
    if (!body && !(release && error == EDS_ERR_DEVICE_BUSY))
        return error;
    const int index = object->camera;
    switch (command) {
    case kEdsCameraCommand_TakePicture:
        takeShot(s, index);
        return EDS_ERR_OK;
    case kEdsCameraCommand_PressShutterButton:
        // Only this press takes a picture; other parameters are accepted and do nothing.
        if (param == kEdsCameraCommand_ShutterButton_Completely_NonAF)
            takeShot(s, index);
        return EDS_ERR_OK;
    case kEdsCameraCommand_ExtendShutDownTimer:
    case kEdsCameraCommand_DoEvfAf:
    case kEdsCameraCommand_DriveLensEvf:
        return EDS_ERR_OK;
    default:
        return EDS_ERR_NOT_SUPPORTED;
    }
}

EdsError EdsSetCapacity(EdsCameraRef camera, EdsCapacity capacity)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsSetCapacity"),
                                 hex(quint32(capacity.numberOfFreeClusters)) + QLatin1Char(',')
                                     + hex(quint32(capacity.bytesPerSector)) + QLatin1Char(',')
                                     + QString::number(capacity.reset)))
        return e;
    EdsError error = EDS_ERR_OK;
    if (!liveBody(s, lookup(s, camera), &error))
        return error;
    s.capacities.append(capacity);
    return EDS_ERR_OK;
}

namespace {

// Shared by the three registration functions, which name the pair of Handlers members to fill. The
// event argument is only logged and does not narrow what a handler receives. Registration works
// before a session is open; EdsCloseSession clears it again.
template<typename Handler>
EdsError setHandler(const char *function, EdsCameraRef camera, EdsUInt32 event, Handler handler, void *context,
                    Handler Handlers::*slot, void *Handlers::*contextSlot)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QString::fromLatin1(function), hex(event)))
        return e;
    EdsError error = EDS_ERR_OK;
    Body *body = liveBody(s, lookup(s, camera), &error, false);
    if (!body)
        return error;
    body->handlers.*slot = handler;
    body->handlers.*contextSlot = context;
    // Moves all three callbacks of the body to the calling thread, which must be the one that
    // pumps.
    body->handlers.thread = QThread::currentThread();
    return EDS_ERR_OK;
}

} // namespace

EdsError EdsSetObjectEventHandler(EdsCameraRef camera, EdsObjectEvent event, EdsObjectEventHandler handler,
                                  void *context)
{
    return setHandler("EdsSetObjectEventHandler", camera, event, handler, context, &Handlers::object,
                      &Handlers::objectContext);
}

EdsError EdsSetPropertyEventHandler(EdsCameraRef camera, EdsPropertyEvent event,
                                    EdsPropertyEventHandler handler, void *context)
{
    return setHandler("EdsSetPropertyEventHandler", camera, event, handler, context, &Handlers::property,
                      &Handlers::propertyContext);
}

EdsError EdsSetCameraStateEventHandler(EdsCameraRef camera, EdsStateEvent event, EdsStateEventHandler handler,
                                       void *context)
{
    return setHandler("EdsSetCameraStateEventHandler", camera, event, handler, context, &Handlers::state,
                      &Handlers::stateContext);
}

EdsError EdsCreateMemoryStream(EdsUInt64 bufferSize, EdsStreamRef *outStream)
{
    State &s = st();
    Lock lock(s.mutex);
    if (!outStream)
        return EDS_ERR_INVALID_POINTER;
    *outStream = nullptr;
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsCreateMemoryStream"), {}))
        return e;
    if (!s.initialized)
        return EDS_ERR_INTERNAL_ERROR;
    quint64 handle = 0;
    Object *stream = newObject(s, Kind::Stream, &handle);
    // The hint is capped at 1 MiB, so a huge size does not reserve memory up front; the stream
    // grows as needed.
    stream->data.reserve(qsizetype(std::min<EdsUInt64>(bufferSize, 1 << 20)));
    *outStream = toRef(handle);
    return EDS_ERR_OK;
}

EdsError EdsGetPointer(EdsStreamRef stream, void **outPointer)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsGetPointer"), {}))
        return e;
    Object *object = lookup(s, stream);
    // The pointer given out is to the bytes of the object, not a copy. data() first detaches from
    // a frame that State still shares, so writes by the host do not reach it.
    if (!object || object->kind != Kind::Stream || !outPointer)
        return EDS_ERR_INVALID_HANDLE;
    *outPointer = object->data.data();
    return EDS_ERR_OK;
}

EdsError EdsGetLength(EdsStreamRef stream, EdsUInt64 *outLength)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsGetLength"), {}))
        return e;
    const Object *object = lookup(s, stream);
    if (!object || object->kind != Kind::Stream || !outLength)
        return EDS_ERR_INVALID_HANDLE;
    *outLength = EdsUInt64(object->data.size());
    return EDS_ERR_OK;
}

EdsError EdsCreateEvfImageRef(EdsStreamRef stream, EdsEvfImageRef *outEvfImage)
{
    State &s = st();
    Lock lock(s.mutex);
    if (!outEvfImage)
        return EDS_ERR_INVALID_POINTER;
    *outEvfImage = nullptr;
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsCreateEvfImageRef"), {}))
        return e;
    Object *streamObject = lookup(s, stream);
    if (!streamObject || streamObject->kind != Kind::Stream)
        return EDS_ERR_INVALID_HANDLE;
    quint64 handle = 0;
    Object *evf = newObject(s, Kind::EvfImage, &handle);
    evf->stream = toHandle(stream);
    // The count keeps the stream alive when the host releases it first; releaseHandle gives it
    // back with the evf image.
    ++streamObject->refs;
    *outEvfImage = toRef(handle);
    return EDS_ERR_OK;
}

EdsError EdsDownloadEvfImage(EdsCameraRef camera, EdsEvfImageRef evfImage)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsDownloadEvfImage"), {}))
        return e;
    EdsError error = EDS_ERR_OK;
    Body *body = liveBody(s, lookup(s, camera), &error);
    if (!body)
        return error;
    const Object *evf = lookup(s, evfImage);
    if (!evf || evf->kind != Kind::EvfImage)
        return EDS_ERR_INVALID_HANDLE;
    if (!(body->camera.values.value(kEdsPropID_Evf_OutputDevice) & kEdsEvfOutputDevice_PC))
        return EDS_ERR_OBJECT_NOTREADY;
    if (s.notReady > 0) {
        --s.notReady;
        return EDS_ERR_OBJECT_NOTREADY;
    }

    // The time is set before rendering, so drawing and encoding count towards the delay and do not
    // add to it. bounded excludes its upper limit, hence the + 1.
    const Clock::time_point until =
        Clock::now()
        + std::chrono::milliseconds(s.timing.liveViewMaxMs > s.timing.liveViewMinMs
                                        ? QRandomGenerator::global()->bounded(s.timing.liveViewMinMs,
                                                                              s.timing.liveViewMaxMs + 1)
                                        : s.timing.liveViewMinMs);
    QByteArray frame;
    Histograms histograms = s.histograms;
    if (!s.frames.isEmpty()) {
        frame = s.frames.at(std::min<int>(s.frameIndex, int(s.frames.size()) - 1));
        ++s.frameIndex;
    } else {
        const QImage still = s.still;
        const QSize size = body->camera.liveViewSize;
        const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s.sceneStart).count();
        const double exposure = exposureOf(*body);
        const bool custom = s.customHistograms;
        lock.unlock();
        const QImage scene = exposed(sceneFor(still, size, ms), exposure);
        frame = encode(scene, "jpeg", 80);
        if (!custom)
            histograms = histogramsOf(scene);
        lock.lock();
    }
    sleepUnlocked(s, lock, until);

    // Looked up again: the session may have ended meanwhile.
    body = liveBody(s, s.objects.value(toHandle(camera)), &error);
    if (!body)
        return error;
    Object *target = s.objects.value(toHandle(evfImage));
    // Reference numbers are unique, so after the wait a handle finds either the same object or
    // nothing; an image freed meanwhile gives EDS_ERR_INVALID_HANDLE.
    Object *stream = target ? s.objects.value(target->stream) : nullptr;
    if (!stream)
        return EDS_ERR_INVALID_HANDLE;
    // Replaces the last frame, where EdsDownload appends, so one stream serves a whole live view.
    stream->data = frame;
    target->filled = true;
    target->zoom = body->camera.values.value(kEdsPropID_Evf_Zoom, 1);
    target->zoomPosition = body->zoomPosition;
    target->histograms = histograms;
    target->coordinateSystem = body->camera.sensorSize;
    return EDS_ERR_OK;
}

namespace {

// A directory item whose body still holds the file.
Object *liveItem(State &s, EdsBaseRef ref, EdsError *error)
{
    // Only the body's connection is checked: neither a session nor an idle body is needed to reach
    // a picture.
    Object *item = lookup(s, ref);
    if (!item || item->kind != Kind::DirectoryItem) {
        *error = EDS_ERR_INVALID_HANDLE;
        return nullptr;
    }
    if (!bodyOf(s, item, error))
        return nullptr;
    return item;
}

} // namespace

EdsError EdsGetDirectoryItemInfo(EdsDirectoryItemRef item, EdsDirectoryItemInfo *outInfo)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsGetDirectoryItemInfo"), {}))
        return e;
    if (!outInfo)
        return EDS_ERR_INVALID_POINTER;
    EdsError error = EDS_ERR_OK;
    if (!liveItem(s, item, &error))
        return error;
    makeFile(s, lock, item);
    const Object *object = liveItem(s, item, &error);
    if (!object)
        return error;
    *outInfo = EdsDirectoryItemInfo{};
    // The full size, also for a truncated picture, so a host can notice the short download by
    // comparing.
    outInfo->size = EdsUInt64(object->data.size());
    outInfo->format = object->format;
    // One byte less than the array and a zeroed struct keep the name terminated, however long it
    // is.
    writeText(object->fileName, sizeof(outInfo->szFileName) - 1, outInfo->szFileName);
    return EDS_ERR_OK;
}

EdsError EdsDownload(EdsDirectoryItemRef item, EdsUInt64 size, EdsStreamRef stream)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsDownload"), QString::number(size)))
        return e;
    EdsError error = EDS_ERR_OK;
    const Object *source = liveItem(s, item, &error);
    if (!source)
        return error;
    const Object *target = lookup(s, stream);
    if (!target || target->kind != Kind::Stream)
        return EDS_ERR_INVALID_HANDLE;
    Body &body = s.bodies[source->camera];
    // Unlike the request for an item's info, a download needs an idle body, so a second one is
    // refused while the first runs.
    if (busy(body))
        return EDS_ERR_DEVICE_BUSY;
    makeFile(s, lock, item);
    source = liveItem(s, item, &error);
    if (!source)
        return error;
    // No more than asked for and no more than there is; each call starts at the first byte again.
    qsizetype n = std::min<qsizetype>(qsizetype(std::min<EdsUInt64>(size, EdsUInt64(source->data.size()))),
                                      source->data.size());
    if (source->truncated)
        n /= 2;
    const QByteArray bytes = source->data.left(n);
    const int camera = source->camera;

    // The transfer runs at the body's speed; the body answers nothing else meanwhile.
    const qint64 rate = s.timing.transferBytesPerSecond;
    // 5,000,000 bytes at 20,000,000 per second wait 250 ms; a rate of 0 means no wait.
    const qint64 ms = rate > 0 ? n * 1000 / rate : 0;
    ++s.bodies[camera].transferring;
    sleepUnlocked(s, lock, Clock::now() + std::chrono::milliseconds(ms));
    --s.bodies[camera].transferring;

    if (!liveItem(s, item, &error))
        return error;
    Object *out = s.objects.value(toHandle(stream));
    if (!out)
        return EDS_ERR_INVALID_HANDLE;
    out->data.append(bytes);
    return EDS_ERR_OK;
}

EdsError EdsDownloadComplete(EdsDirectoryItemRef item)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsDownloadComplete"), {}))
        return e;
    EdsError error = EDS_ERR_OK;
    if (!liveItem(s, item, &error))
        return error;
    // Only counts. It does not check that a download took place, and the host still has to release
    // the item.
    ++s.completed;
    return EDS_ERR_OK;
}

EdsError EdsDownloadCancel(EdsDirectoryItemRef item)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsDownloadCancel"), {}))
        return e;
    EdsError error = EDS_ERR_OK;
    if (!liveItem(s, item, &error))
        return error;
    ++s.cancelled;
    return EDS_ERR_OK;
}

EdsError EdsCreateImageRef(EdsStreamRef stream, EdsImageRef *outImage)
{
    State &s = st();
    Lock lock(s.mutex);
    if (!outImage)
        return EDS_ERR_INVALID_POINTER;
    *outImage = nullptr;
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsCreateImageRef"), {}))
        return e;
    const Object *source = lookup(s, stream);
    if (!source || source->kind != Kind::Stream)
        return EDS_ERR_INVALID_HANDLE;
    // A JPEG or an empty stream stops here; RAW data with missing pixels gets further and fails in
    // developRaw.
    if (!source->data.startsWith(rawMagic))
        return EDS_ERR_INVALID_PARAMETER;
    const QByteArray bytes = source->data;
    lock.unlock();
    const QImage developed = developRaw(bytes);
    lock.lock();
    if (developed.isNull())
        return EDS_ERR_STREAM_READ_ERROR;
    quint64 handle = 0;
    Object *image = newObject(s, Kind::Image, &handle);
    image->developed = developed;
    *outImage = toRef(handle);
    return EDS_ERR_OK;
}

EdsError EdsSaveImage(EdsImageRef image, EdsTargetImageType type, EdsSaveImageSetting settings,
                      EdsStreamRef outStream)
{
    State &s = st();
    Lock lock(s.mutex);
    if (const EdsError e = enter(s, lock, QStringLiteral("EdsSaveImage"), QString::number(type)))
        return e;
    const Object *source = lookup(s, image);
    const Object *target = lookup(s, outStream);
    if (!source || source->kind != Kind::Image || !target || target->kind != Kind::Stream)
        return EDS_ERR_INVALID_HANDLE;
    s.developColorSpace = source->colorSpace;
    s.developWhiteBalance = source->whiteBalance;
    if (type != kEdsTargetImageType_Jpeg && type != kEdsTargetImageType_TIFF)
        return EDS_ERR_NOT_SUPPORTED;
    const QImage developed = source->developed;
    lock.unlock();
    // The SDK's 1 to 10 becomes Qt's 10 to 100: 7 gives 70, 0 is raised to 10 and 12 lowered to
    // 100.
    const QByteArray bytes =
        type == kEdsTargetImageType_Jpeg
            ? encode(developed, "jpeg", int(std::clamp<EdsUInt32>(settings.JPEGQuality, 1, 10)) * 10)
            : encode(developed, "tiff", 100);
    lock.lock();
    if (bytes.isEmpty())
        return EDS_ERR_FILE_IO_ERROR;
    Object *out = s.objects.value(toHandle(outStream));
    if (!out)
        return EDS_ERR_INVALID_HANDLE;
    out->data.append(bytes);
    return EDS_ERR_OK;
}

const char *edsErrorName(EdsError error)
{
    // The names are literals, so the caller frees nothing. A new code in edsdk.h needs a line
    // here, or it is reported as unknown.
    switch (error) {
    case EDS_ERR_OK: return "EDS_ERR_OK";
    case EDS_ERR_UNIMPLEMENTED: return "EDS_ERR_UNIMPLEMENTED";
    case EDS_ERR_INTERNAL_ERROR: return "EDS_ERR_INTERNAL_ERROR";
    case EDS_ERR_MEM_ALLOC_FAILED: return "EDS_ERR_MEM_ALLOC_FAILED";
    case EDS_ERR_FILE_IO_ERROR: return "EDS_ERR_FILE_IO_ERROR";
    case EDS_ERR_INVALID_PARAMETER: return "EDS_ERR_INVALID_PARAMETER";
    case EDS_ERR_INVALID_HANDLE: return "EDS_ERR_INVALID_HANDLE";
    case EDS_ERR_INVALID_POINTER: return "EDS_ERR_INVALID_POINTER";
    case EDS_ERR_INVALID_INDEX: return "EDS_ERR_INVALID_INDEX";
    case EDS_ERR_INVALID_LENGTH: return "EDS_ERR_INVALID_LENGTH";
    case EDS_ERR_DEVICE_NOT_FOUND: return "EDS_ERR_DEVICE_NOT_FOUND";
    case EDS_ERR_DEVICE_BUSY: return "EDS_ERR_DEVICE_BUSY";
    case EDS_ERR_DEVICE_INVALID: return "EDS_ERR_DEVICE_INVALID";
    case EDS_ERR_SESSION_NOT_OPEN: return "EDS_ERR_SESSION_NOT_OPEN";
    case EDS_ERR_COMM_DISCONNECTED: return "EDS_ERR_COMM_DISCONNECTED";
    case EDS_ERR_NOT_SUPPORTED: return "EDS_ERR_NOT_SUPPORTED";
    case EDS_ERR_PROPERTIES_UNAVAILABLE: return "EDS_ERR_PROPERTIES_UNAVAILABLE";
    case EDS_ERR_STREAM_READ_ERROR: return "EDS_ERR_STREAM_READ_ERROR";
    case EDS_ERR_TAKE_PICTURE_CARD_NG: return "EDS_ERR_TAKE_PICTURE_CARD_NG";
    case EDS_ERR_OBJECT_NOTREADY: return "EDS_ERR_OBJECT_NOTREADY";
    default: return nullptr;
    }
}
