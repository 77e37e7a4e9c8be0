/*
 * Replaces the global new and delete with malloc and free, so that each plain or array new between
 * Start() and Stop() adds one to a shared count.
 */
#include "HeapCounter.h"

#include <cstdlib>
#include <new>

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

void HeapCounter::Start() {
    g_allocations = 0;
    g_counting = true;
}

long HeapCounter::Stop() {
    g_counting = false;
    return g_allocations;
}

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    // Zero bytes are asked for as one, so a null result means failure.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
