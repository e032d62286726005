// Linked into the tests of ThreadSanitizer builds only. Qt's thread pool and futures hand tasks
// and results between threads through locks inside Qt, which Debian does not build instrumented,
// so the sanitizer cannot see them. These definitions of a few of Qt's exported functions stand
// in front of Qt's own (which they call) and mark each hand-over on the object Qt orders it by:
// - the promise inside a QtConcurrent::run task, which lives in its runnable: setRunnable()
//   releases on it just before the start, and the task's first look at it, isCanceled(), takes
//   over; a runnable of our own would take over from QThreadPool::start() with
//   tsanAcquire(this) at the top of its run();
// - a future's shared state: reporting results or the end releases on it; waiting for it,
//   finding it finished or handling its watcher's news takes over;
// - the count of a future's typed copies: each copy releases as it goes, and the last one, which
//   frees the results, takes over from all the others.
// Two threads that touch different futures or start different tasks stay unordered, as in Qt.
// QtConcurrent's thread engines (blockingMap and the other algorithms) are not marked: their
// workers and their own end are ordered by a barrier inside Qt that nothing here can see.
// The definitions are not instrumented themselves: they only read Qt's own pointers.
// Nothing else of Qt's behaviour changes.

#include <QEvent>
#include <QFutureInterfaceBase>
#include <QFutureWatcherBase>
#include <QThreadPool>

#include <dlfcn.h>

extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

#define KELVORA_UNINSTRUMENTED __attribute__((no_sanitize_thread))

namespace {

// A moved-from future has no state: nothing to mark.
KELVORA_UNINSTRUMENTED void acquire(const void *key)
{
    if (key)
        __tsan_acquire(const_cast<void *>(key));
}

KELVORA_UNINSTRUMENTED void release(const void *key)
{
    if (key)
        __tsan_release(const_cast<void *>(key));
}

// The count of a future's typed copies, a key of its own beside the state's lock.
KELVORA_UNINSTRUMENTED const void *copiesKey(const void *state)
{
    return state ? static_cast<const char *>(state) + 1 : nullptr;
}

template<typename Function>
Function qtOwn(const char *symbol)
{
    void *found = dlsym(RTLD_NEXT, symbol);
    if (!found)
        qFatal("tsanqtmarks: %s not found in Qt", symbol);
    return reinterpret_cast<Function>(found);
}

} // namespace

// Starting: what the starter did comes before the runnable runs.
KELVORA_UNINSTRUMENTED void QThreadPool::start(QRunnable *runnable, int priority)
{
    static const auto own = qtOwn<void (*)(QThreadPool *, QRunnable *, int)>("_ZN11QThreadPool5startEP9QRunnablei");
    release(runnable);
    own(this, runnable, priority);
}

KELVORA_UNINSTRUMENTED bool QThreadPool::tryStart(QRunnable *runnable)
{
    static const auto own = qtOwn<bool (*)(QThreadPool *, QRunnable *)>("_ZN11QThreadPool8tryStartEP9QRunnable");
    release(runnable);
    return own(this, runnable);
}

KELVORA_UNINSTRUMENTED void QFutureInterfaceBase::setRunnable(QRunnable *runnable)
{
    static const auto own =
        qtOwn<void (*)(QFutureInterfaceBase *, QRunnable *)>("_ZN20QFutureInterfaceBase11setRunnableEP9QRunnable");
    release(this);
    own(this, runnable);
}

// A QtConcurrent::run task asks its own promise whether it was cancelled before it calls the
// function; another holder asks its own copy, on which nothing is released.
KELVORA_UNINSTRUMENTED bool QFutureInterfaceBase::isCanceled() const
{
    static const auto own = qtOwn<bool (*)(const QFutureInterfaceBase *)>("_ZNK20QFutureInterfaceBase10isCanceledEv");
    acquire(this);
    return own(this);
}

// Reporting: what the task did comes before its results and its end.
KELVORA_UNINSTRUMENTED void QFutureInterfaceBase::reportResultsReady(int beginIndex, int endIndex)
{
    static const auto own =
        qtOwn<void (*)(QFutureInterfaceBase *, int, int)>("_ZN20QFutureInterfaceBase18reportResultsReadyEii");
    release(d);
    own(this, beginIndex, endIndex);
}

KELVORA_UNINSTRUMENTED void QFutureInterfaceBase::reportFinished()
{
    static const auto own = qtOwn<void (*)(QFutureInterfaceBase *)>("_ZN20QFutureInterfaceBase14reportFinishedEv");
    release(d);
    own(this);
}

// Taking over: waiting for a future, finding it finished, or handling the news of a watcher.
KELVORA_UNINSTRUMENTED void QFutureInterfaceBase::waitForResult(int resultIndex)
{
    static const auto own = qtOwn<void (*)(QFutureInterfaceBase *, int)>("_ZN20QFutureInterfaceBase13waitForResultEi");
    own(this, resultIndex);
    acquire(d);
}

KELVORA_UNINSTRUMENTED void QFutureInterfaceBase::waitForFinished()
{
    static const auto own = qtOwn<void (*)(QFutureInterfaceBase *)>("_ZN20QFutureInterfaceBase15waitForFinishedEv");
    own(this);
    acquire(d);
}

KELVORA_UNINSTRUMENTED bool QFutureInterfaceBase::isFinished() const
{
    static const auto own = qtOwn<bool (*)(const QFutureInterfaceBase *)>("_ZNK20QFutureInterfaceBase10isFinishedEv");
    const bool finished = own(this);
    if (finished)
        acquire(d);
    return finished;
}

KELVORA_UNINSTRUMENTED void QFutureWatcherBase::waitForFinished()
{
    static const auto own = qtOwn<void (*)(QFutureWatcherBase *)>("_ZN18QFutureWatcherBase15waitForFinishedEv");
    own(this);
    acquire(futureInterface().d);
}

// Qt drops the pending news of a future the watcher no longer watches, so what arrives belongs
// to the one it watches now.
KELVORA_UNINSTRUMENTED bool QFutureWatcherBase::event(QEvent *event)
{
    static const auto own = qtOwn<bool (*)(QFutureWatcherBase *, QEvent *)>("_ZN18QFutureWatcherBase5eventEP6QEvent");
    if (event->type() == QEvent::FutureCallOut)
        acquire(futureInterface().d);
    return own(this, event);
}

// Letting go of a typed copy: like the count of a shared pointer, the last holder to let go (and
// free the results) comes after what every other holder did.
KELVORA_UNINSTRUMENTED bool QFutureInterfaceBase::derefT() const
{
    static const auto own = qtOwn<bool (*)(const QFutureInterfaceBase *)>("_ZNK20QFutureInterfaceBase6derefTEv");
    const void *key = copiesKey(d);
    release(key);
    const bool held = own(this);
    if (!held)
        acquire(key);
    return held;
}

// The end of a future's copy: Qt frees the shared state when the count of all copies (invisible,
// inside Qt) drops to zero. Qt's code is the only one to touch that state, and its free is left
// unchecked like every other access Qt's library makes: the free is a tail call, which the
// suppressions' library rule would take for a call from our code.
KELVORA_UNINSTRUMENTED QFutureInterfaceBase::~QFutureInterfaceBase()
{
    static const auto own = qtOwn<void (*)(QFutureInterfaceBase *)>("_ZN20QFutureInterfaceBaseD2Ev");
    __tsan_ignore_thread_begin();
    own(this);
    __tsan_ignore_thread_end();
}
