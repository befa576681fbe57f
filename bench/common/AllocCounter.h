#pragma once
// Counts heap allocations made through operator new, so a benchmark can report how many
// allocations a steady frame makes (the goal is zero). When a count is not zero, the recorder
// says where they come from: while recording, every allocation's call stack is kept, and
// PrintAllocationSites lists the distinct stacks, most frequent first.
#include <cstdint>
#include <cstdio>

namespace bench {
std::uint64_t AllocationCount();

// Starts or stops keeping the call stack of each allocation (on any thread). Recording costs a
// stack walk per allocation, so it is only for finding the sites, not for timed runs.
void RecordAllocationSites(bool on);
// True when the environment variable HF_ALLOC_SITES is set: benchmarks then record the
// allocations they count and print the sites at the end.
bool AllocationSitesRequested();
// Writes each recorded stack with its count, then forgets them (so each benchmark repetition
// lists its own): one frame per line as "module+0xoffset" (feed them to
// `addr2line -Cfipe module`), the symbol when the module exports it.
void PrintAllocationSites(std::FILE* out);

// Allocations made while running fn; their call stacks are recorded too when HF_ALLOC_SITES asks.
template <class Fn>
std::uint64_t CountAllocations(Fn&& fn) {
    static const bool sites = AllocationSitesRequested();
    if (sites) RecordAllocationSites(true);
    const std::uint64_t before = AllocationCount();
    fn();
    const std::uint64_t made = AllocationCount() - before;
    if (sites) RecordAllocationSites(false);
    return made;
}
}  // namespace bench
