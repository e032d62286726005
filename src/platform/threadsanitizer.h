#pragma once

// Marks for ThreadSanitizer builds: hand-overs between threads that pass through Qt's own code
// (posted events, QThread::wait), which Debian does not build instrumented, so the sanitizer
// cannot see their synchronisation. No effect in other builds.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);
inline void tsanAcquire(const void *address) { __tsan_acquire(const_cast<void *>(address)); }
inline void tsanRelease(const void *address) { __tsan_release(const_cast<void *>(address)); }
#else
inline void tsanAcquire(const void *) {}
inline void tsanRelease(const void *) {}
#endif
