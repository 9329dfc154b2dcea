#pragma once

// Counts the heap allocations made on this thread while a counter is alive.
// The benchmarks report it as "allocs" per iteration: 0 is what shows that a
// format or parse call allocates nothing.

#include <cstddef>

class AllocationCounter {
 public:
  AllocationCounter() noexcept;
  ~AllocationCounter();
  AllocationCounter(AllocationCounter const&) = delete;
  AllocationCounter& operator=(AllocationCounter const&) = delete;
  std::size_t Count() const noexcept;

 private:
  std::size_t start_;
};
