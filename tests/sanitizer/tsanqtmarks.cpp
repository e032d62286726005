// Linked into the tests of ThreadSanitizer builds only. Qt's thread pool and futures hand tasks
// and results between threads through locks inside Qt, which Debian does not build instrumented,
// so the sanitizer cannot see them. These definitions of a few of Qt's exported functions stand
// in front of Qt's own (which they call) and mark the hand-overs on one token, the model of the
// pool's and the futures' locks: a task runs after what its starter did before starting it, and
// whoever waits for a future or handles its watcher's news sees what the task did before
// reporting. Nothing else of Qt's behaviour changes.

#include <QFutureInterfaceBase>
#include <QFutureWatcherBase>
#include <QThreadPool>

#include <dlfcn.h>

extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);

namespace {

char token;

void acquire() { __tsan_acquire(&token); }
void release() { __tsan_release(&token); }

template<typename Function>
Function qtOwn(const char *symbol)
{
    void *found = dlsym(RTLD_NEXT, symbol);
    if (!found)
        qFatal("tsanqtmarks: %s not found in Qt", symbol);
    return reinterpret_cast<Function>(found);
}

} // namespace

// Starting: what the starter did comes before the task. A pool thread that starts more threads
// (QtConcurrent's thread engine) passes on what it has seen.
void QThreadPool::start(QRunnable *runnable, int priority)
{
    static const auto own = qtOwn<void (*)(QThreadPool *, QRunnable *, int)>("_ZN11QThreadPool5startEP9QRunnablei");
    acquire();
    release();
    own(this, runnable, priority);
}

bool QThreadPool::tryStart(QRunnable *runnable)
{
    static const auto own = qtOwn<bool (*)(QThreadPool *, QRunnable *)>("_ZN11QThreadPool8tryStartEP9QRunnable");
    acquire();
    release();
    return own(this, runnable);
}

void QFutureInterfaceBase::setRunnable(QRunnable *runnable)
{
    static const auto own =
        qtOwn<void (*)(QFutureInterfaceBase *, QRunnable *)>("_ZN20QFutureInterfaceBase11setRunnableEP9QRunnable");
    release();
    own(this, runnable);
}

// A task's first look at its future (QtConcurrent::run asks whether it was cancelled) is where
// it takes over.
bool QFutureInterfaceBase::isCanceled() const
{
    static const auto own = qtOwn<bool (*)(const QFutureInterfaceBase *)>("_ZNK20QFutureInterfaceBase10isCanceledEv");
    acquire();
    return own(this);
}

// Reporting: what the task did comes before its results and its end.
void QFutureInterfaceBase::reportResultsReady(int beginIndex, int endIndex)
{
    static const auto own =
        qtOwn<void (*)(QFutureInterfaceBase *, int, int)>("_ZN20QFutureInterfaceBase18reportResultsReadyEii");
    release();
    own(this, beginIndex, endIndex);
}

void QFutureInterfaceBase::reportFinished()
{
    static const auto own = qtOwn<void (*)(QFutureInterfaceBase *)>("_ZN20QFutureInterfaceBase14reportFinishedEv");
    release();
    own(this);
}

// Taking over: waiting for a future, asking whether it has finished, or handling the news of a
// watcher.
void QFutureInterfaceBase::waitForResult(int resultIndex)
{
    static const auto own = qtOwn<void (*)(QFutureInterfaceBase *, int)>("_ZN20QFutureInterfaceBase13waitForResultEi");
    own(this, resultIndex);
    acquire();
}

void QFutureInterfaceBase::waitForFinished()
{
    static const auto own = qtOwn<void (*)(QFutureInterfaceBase *)>("_ZN20QFutureInterfaceBase15waitForFinishedEv");
    own(this);
    acquire();
}

bool QFutureInterfaceBase::isFinished() const
{
    static const auto own = qtOwn<bool (*)(const QFutureInterfaceBase *)>("_ZNK20QFutureInterfaceBase10isFinishedEv");
    const bool finished = own(this);
    acquire();
    return finished;
}

bool QFutureWatcherBase::event(QEvent *event)
{
    static const auto own = qtOwn<bool (*)(QFutureWatcherBase *, QEvent *)>("_ZN18QFutureWatcherBase5eventEP6QEvent");
    acquire();
    return own(this, event);
}

// Letting go of a future: like the count of a shared pointer, the last holder to let go (and
// free the results) comes after what every other holder did.
bool QFutureInterfaceBase::derefT() const
{
    static const auto own = qtOwn<bool (*)(const QFutureInterfaceBase *)>("_ZNK20QFutureInterfaceBase6derefTEv");
    release();
    const bool held = own(this);
    acquire();
    return held;
}

// The end of a future's copy: whoever frees the shared state comes after what every other
// copy did.
QFutureInterfaceBase::~QFutureInterfaceBase()
{
    static const auto own = qtOwn<void (*)(QFutureInterfaceBase *)>("_ZN20QFutureInterfaceBaseD2Ev");
    release();
    acquire();
    own(this);
}
