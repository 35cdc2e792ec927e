// Replaces the C allocator of this program with glibc's own, counting what is held, so that
// peak memory of the image road can be read without outside tools.
#include "CountingMalloc.h"

#include <atomic>
#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

void added(void* p) {
    if (p == nullptr)
        return;
    const std::size_t now = held += malloc_usable_size(p);
    std::size_t old = peak.load();
    while (now > old && !peak.compare_exchange_weak(old, now)) {
    }
}

void removed(void* p) {
    if (p != nullptr)
        held -= malloc_usable_size(p);
}

} // namespace

extern "C" {

void* malloc(std::size_t n) {
    void* p = __libc_malloc(n);
    added(p);
    return p;
}

void* calloc(std::size_t a, std::size_t b) {
    void* p = __libc_calloc(a, b);
    added(p);
    return p;
}

void* realloc(void* old, std::size_t n) {
    removed(old);
    void* p = __libc_realloc(old, n);
    added(p != nullptr ? p : (n == 0 ? nullptr : old));
    return p;
}

void free(void* p) {
    removed(p);
    __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t n) {
    void* p = __libc_memalign(alignment, n);
    added(p);
    return p;
}

void* aligned_alloc(std::size_t alignment, std::size_t n) {
    return memalign(alignment, n);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    *out = memalign(alignment, n);
    return *out != nullptr ? 0 : 12; // ENOMEM
}

} // extern "C"

namespace dtk::testing {

std::size_t heldBytes() {
    return held.load();
}
std::size_t peakBytes() {
    return peak.load();
}
void resetPeak() {
    peak.store(held.load());
}

} // namespace dtk::testing
