#pragma once

#include "platform/edssim.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class QThread;

// Everything the simulated SDK knows, shared by the SDK functions (edsdk_*.cpp), the parts of
// the body (EdsSimShutter, EdsSimImageProcessor, EdsSimLiveView) and the test controls (EdsSim),
// under one lock. Internal to src/platform.
//
// References are numbers that are never reused, handed out as opaque pointers: a reference that
// was released or that the end of the SDK invalidated is found out, never followed.
class EdsSimState
{
public:
    using Clock = std::chrono::steady_clock;
    using Lock = std::unique_lock<std::mutex>;
    using Histograms = std::array<std::array<quint32, 256>, 4>;

    enum class Kind { CameraList, Camera, Stream, EvfImage, DirectoryItem, Image };

    // What a shot saw; the file is made from it when the host first asks for it.
    struct Shot {
        QImage still; // the still scene in front of the lens, or null: the test scene
        qint64 sceneMs = 0;
        QSize size;
        double exposure = 1;
        bool raw = false;
    };

    struct Object {
        Kind kind;
        int refs = 1;
        int camera = -1;
        quint64 connection = 0;   // of the body, for camera references and directory items
        QThread *owner = nullptr; // the thread the reference was handed to
        QByteArray data;          // stream bytes; directory item: the file, once made
        quint64 stream = 0;       // evf image: its stream (counted)
        bool filled = false;      // evf image: downloaded
        qint32 zoom = 0;
        QPoint zoomPosition;
        Histograms histograms{};
        QSize coordinateSystem;
        EdsUInt32 format = 0; // directory item
        QString fileName;
        bool truncated = false;
        bool hasShot = false;
        Shot shot;
        QImage developed; // image: the developed RAW picture
        qint32 colorSpace = -1;
        qint32 whiteBalance = -1;
    };

    struct Handlers {
        EdsObjectEventHandler object = nullptr;
        void *objectContext = nullptr;
        EdsPropertyEventHandler property = nullptr;
        void *propertyContext = nullptr;
        EdsStateEventHandler state = nullptr;
        void *stateContext = nullptr;
        QThread *thread = nullptr; // its pump delivers the body's callbacks
    };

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
        Clock::time_point liveViewOn{};    // the live-view output turned to the host
        int liveViewDownloads = 0;         // asked for since then
        Clock::time_point liveViewFrame{}; // the last frame handed out
        // The shutter or a transfer runs: the body answers nothing else meanwhile.
        bool busy() const { return transferring > 0 || Clock::now() < busyUntil; }
    };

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
        quint64 heldRelease; // held until the release after this one
    };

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

    // The one state of the process, reset to one default body the first time it is used.
    static EdsSimState &instance();
    ~EdsSimState();

    static EdsBaseRef toRef(quint64 handle) { return reinterpret_cast<EdsBaseRef>(quintptr(handle)); }
    static quint64 toHandle(EdsBaseRef ref) { return quint64(reinterpret_cast<quintptr>(ref)); }
    static QString hex(quint32 value);
    static const char *kindName(Kind kind);
    // A device fills at most `size` bytes and ends the text only when it fits.
    static void writeText(const QString &text, EdsUInt32 size, void *out);

    // All of these are called with the lock held.
    void resetLocked();
    // Logs the call, holds it while a block matches and answers an injected failure. A blocked
    // call waits without the lock, so every reference must be looked up after.
    EdsError enter(Lock &lock, const QString &function, const QString &args, int key = -1);
    // Waits until `until` without holding the lock; a reset ends the wait early.
    void sleepUnlocked(Lock &lock, Clock::time_point until);
    Object *newObject(Kind kind, quint64 *handle);
    // The object of a reference, counting a call from another thread than its owner's.
    Object *lookup(EdsBaseRef ref);
    void releaseHandle(quint64 handle);
    void dropAllObjects();
    // The body of a camera reference or directory item, when it is still the one the reference
    // was made for; `error` says why not.
    Body *bodyOf(const Object *object, EdsError *error);
    // A camera reference that can talk to its body now.
    Body *liveBody(const Object *object, EdsError *error, bool needSession = true);
    // A directory item whose body still holds the file.
    Object *liveItem(EdsBaseRef ref, EdsError *error);
    // Whether the body an object's bytes came from is there and busy.
    bool sourceBusy(const Object *object) const;
    Handlers handlersOf(int camera) const;
    int pluggedIndex(int n) const;
    void queueEvent(const Pending &event);
    // The body went away: what it still had to say is lost with it.
    void gone(int camera);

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

private:
    EdsSimState() = default;
};

// Short names for the files of the simulation: `using namespace EdsSimNames;` in a source file.
namespace EdsSimNames {
using Clock = EdsSimState::Clock;
using Lock = EdsSimState::Lock;
using Kind = EdsSimState::Kind;
using Object = EdsSimState::Object;
using Body = EdsSimState::Body;
using Pending = EdsSimState::Pending;
using Handlers = EdsSimState::Handlers;
} // namespace EdsSimNames
