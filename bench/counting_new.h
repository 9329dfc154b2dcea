#pragma once

// A global operator new that counts. A program that links counting_new.cpp
// has every allocation of its own and of the libraries it loads counted on
// the thread that makes it; the benchmarks' AllocationCounter and the
// allocation test read the count. (ThreadSanitizer's runtime defines
// operator new itself, so such a program cannot be built with it.)

#include <cstddef>

// The allocations made on this thread so far.
std::size_t ThreadAllocations() noexcept;
