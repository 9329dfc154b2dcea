/*
 * Replaces the global new and delete with malloc and free, adding one to the calling thread's
 * total per request; frees never lower it.
 */
#include "bench/counting_new.h"

#include <cstdlib>
#include <new>

namespace {
// One total per thread, so counting needs no lock or atomic.
thread_local std::size_t t_allocations = 0;
}

std::size_t ThreadAllocations() noexcept { return t_allocations; }

void* operator new(std::size_t size) {
  ++t_allocations;
  // malloc(0) may return null, which would be taken for failure and throw.
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}
// Forwards, so an array request is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
  ++t_allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, std::nothrow_t const& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::nothrow_t const&) noexcept { std::free(p); }
void operator delete[](void* p, std::nothrow_t const&) noexcept { std::free(p); }
