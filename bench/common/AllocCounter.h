#pragma once
// Counts heap allocations made through operator new, so a benchmark can report how many
// allocations a steady frame makes (the goal is zero).
#include <cstdint>

namespace bench {
std::uint64_t AllocationCount();
// Allocations made while running fn.
template <class Fn>
std::uint64_t CountAllocations(Fn&& fn) {
    const std::uint64_t before = AllocationCount();
    fn();
    return AllocationCount() - before;
}
}  // namespace bench
