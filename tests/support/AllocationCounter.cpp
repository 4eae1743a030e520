/*
 * Replaces the global operator new and the plain operator deletes, so every request through new
 * adds its size to an atomic running total that BytesAllocated reads. Freeing memory never
 * subtracts from the total.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocated{0};
}

std::size_t BytesAllocated() {
    return allocated;
}

void* operator new(std::size_t size) {
    allocated += size;
    // A zero-size request asks malloc for one byte, so new still returns a non-null pointer.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
