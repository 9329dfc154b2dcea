#pragma once

// Counts the heap allocations made on this thread while a counter is alive.
// The benchmarks report it as "allocs" per iteration: 0 is what shows that a
// format or parse call allocates nothing.

#include <cstddef>

#include <benchmark/benchmark.h>

class AllocationCounter {
 public:
  AllocationCounter() noexcept;
  ~AllocationCounter();
  AllocationCounter(AllocationCounter const&) = delete;
  AllocationCounter& operator=(AllocationCounter const&) = delete;
  std::size_t Count() const noexcept;
  // Sets the "allocs" counter of `state`: allocations per iteration so far.
  void Report(benchmark::State& state) const {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(Count()), benchmark::Counter::kAvgIterations);
  }

 private:
  std::size_t start_;
};
