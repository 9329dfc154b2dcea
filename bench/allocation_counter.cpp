/*
 * Takes the thread's running allocation total at construction and subtracts it on each read.
 */
#include "bench/allocation_counter.h"

#include "bench/counting_new.h"

AllocationCounter::AllocationCounter() noexcept : start_(ThreadAllocations()) {}
AllocationCounter::~AllocationCounter() = default;
std::size_t AllocationCounter::Count() const noexcept { return ThreadAllocations() - start_; }
