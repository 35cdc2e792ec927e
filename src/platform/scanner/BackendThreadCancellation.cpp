// Many SANE backends run their reader in a thread that they make asynchronously cancellable
// and end with pthread_cancel, some at the end of every pass even when the reader is done.
// A cancellation that lands while that thread is inside malloc or free leaves the
// allocator's lock held; the thread then deadlocks while exiting, the backend's sane_read
// joins it forever, and the scan never ends. So every program linking the scanner unit
// exports its own pthread_setcanceltype (see CMakeLists.txt). The backends that libsane
// loads with dlopen bind to the executable's definition before any library's, the
// sanitizer runtime's included, and asynchronous becomes deferred: the reader still ends at
// once when it blocks in read, write, poll or a sleep, which is where a reader waits.
#include "platform/scanner/BackendThreadCancellation.h"

#include "platform/scanner/ScannerLog.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <pthread.h>

namespace {

using SetCancelType = int (*)(int, int*);

// The definition this one stands in front of: libc's, or the sanitizer runtime's wrapper.
SetCancelType nextSetCancelType() {
    static const auto next =
        reinterpret_cast<SetCancelType>(dlsym(RTLD_NEXT, "pthread_setcanceltype"));
    return next;
}

std::atomic_flag deferralLogged;

void logDeferral(const void* caller) {
    // Writing the log is a cancellation point; a cancel must not catch the thread while it
    // holds the logger's lock.
    int cancelState = 0;
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &cancelState);
    Dl_info module{};
    const char* name = dladdr(caller, &module) != 0 && module.dli_fname ? module.dli_fname : "?";
    qCInfo(dtk::scanner::scannerLog)
        << "asynchronous cancellation asked for by" << name << "made deferred";
    pthread_setcancelstate(cancelState, nullptr);
}

} // namespace

extern "C" int pthread_setcanceltype(int type, int* oldtype) {
    const SetCancelType next = nextSetCancelType();
    if (next == nullptr) {
        return ENOSYS;
    }
    const bool deferring = type == PTHREAD_CANCEL_ASYNCHRONOUS;
    const int result = next(deferring ? PTHREAD_CANCEL_DEFERRED : type, oldtype);
    if (deferring && result == 0 && !deferralLogged.test_and_set()) {
        logDeferral(__builtin_return_address(0));
    }
    return result;
}

namespace dtk::scanner {

bool backendCancellationIsDeferred() {
    return dlsym(RTLD_DEFAULT, "pthread_setcanceltype") ==
           reinterpret_cast<void*>(&::pthread_setcanceltype);
}

} // namespace dtk::scanner
