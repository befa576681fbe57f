/*
 * Replaces the global operator new and delete so that allocations raise one process-wide counter,
 * which callers read before and after the work they measure. While recording is on, an allocation
 * also passes its call stack to a fixed table that merges equal stacks. Printing sorts that table,
 * resolves the addresses to modules and symbols, and empties it. The memory itself comes from
 * malloc and aligned_alloc, and freeing never lowers the counter.
 */
#include "common/AllocCounter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {
std::atomic<std::uint64_t> g_allocations{0};

// The recorder keeps its stacks in fixed storage, as it runs inside operator new.
constexpr int kDepth = 24;
constexpr std::size_t kMaxSites = 512;
// Two allocations share a site when depth and the first depth frames match; entries past depth
// carry no meaning.
struct Site {
    std::uint64_t count = 0;
    int depth = 0;
    std::array<void*, kDepth> frames{};
};
std::atomic<bool> g_recording{false};
// Guards the table, its size and the unrecorded tally. The recording flag is atomic instead, so
// allocations take no lock while recording is off.
std::mutex g_sitesMutex;
std::array<Site, kMaxSites> g_sites;
std::size_t g_siteCount = 0;
std::uint64_t g_unrecorded = 0;  // allocations whose stack did not fit
// Stops an allocation made by the stack walk from entering Record again. Being per thread, it does
// not hide allocations that other threads make meanwhile.
thread_local bool t_inRecorder = false;

void Record() {
    if (t_inRecorder) return;
    t_inRecorder = true;
    // The two extra slots make up for the skipped frames, so up to kDepth caller frames remain.
    std::array<void*, kDepth + 2> frames{};
    // Two frames are the recorder and operator new.
    const int got = ::backtrace(frames.data(), static_cast<int>(frames.size()));
    // A walk that returns fewer than two frames gives depth 0 rather than a negative one.
    const int skip = std::min(got, 2);
    const int depth = got - skip;
    {
        std::lock_guard lock(g_sitesMutex);
        Site* found = nullptr;
        for (std::size_t i = 0; i < g_siteCount && !found; ++i) {
            Site& s = g_sites[i];
            if (s.depth == depth &&
                std::equal(s.frames.begin(), s.frames.begin() + depth, frames.begin() + skip)) {
                found = &s;
            }
        }
        // Once the table is full, known stacks still gain counts and only new ones go to the
        // unrecorded tally.
        if (!found && g_siteCount < kMaxSites) {
            found = &g_sites[g_siteCount++];
            found->depth = depth;
            std::copy(frames.begin() + skip, frames.begin() + got, found->frames.begin());
        }
        if (found) {
            ++found->count;
        } else {
            ++g_unrecorded;
        }
    }
    t_inRecorder = false;
}

void Count() {
    // Relaxed order is enough, as the counter is a plain tally and no other data is published
    // through it.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_recording.load(std::memory_order_relaxed)) Record();
}
}  // namespace

std::uint64_t bench::AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

void bench::RecordAllocationSites(bool on) {
    if (on) {
        // The first stack walk loads the unwinder, which allocates; do it before counting.
        std::array<void*, 4> warm{};
        ::backtrace(warm.data(), static_cast<int>(warm.size()));
    }
    g_recording.store(on, std::memory_order_relaxed);
}

bool bench::AllocationSitesRequested() {
    // Only presence matters: a variable set to 0 still counts as requested.
    return std::getenv("HF_ALLOC_SITES") != nullptr;
}

void bench::PrintAllocationSites(std::FILE* out) {
    // Must come before the lock: an operator new on this thread while the lock is held would
    // otherwise reach Record and wait on the same mutex.
    const bool was = g_recording.exchange(false);
    std::lock_guard lock(g_sitesMutex);
    // Sorting pointers on the stack avoids both heap use and moving the large Site entries.
    std::array<Site*, kMaxSites> order{};
    for (std::size_t i = 0; i < g_siteCount; ++i) order[i] = &g_sites[i];
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(g_siteCount),
              [](const Site* a, const Site* b) { return a->count > b->count; });
    std::fprintf(out, "allocation sites: %zu distinct stacks, %llu allocations not recorded\n",
                 g_siteCount, static_cast<unsigned long long>(g_unrecorded));
    for (std::size_t i = 0; i < g_siteCount; ++i) {
        const Site& s = *order[i];
        std::fprintf(out, "%llu allocations at\n", static_cast<unsigned long long>(s.count));
        for (int f = 0; f < s.depth; ++f) {
            Dl_info info{};
            // Return addresses point past the call; one byte back lands inside it.
            const auto pc = reinterpret_cast<std::uintptr_t>(s.frames[f]) - 1;
            if (::dladdr(reinterpret_cast<void*>(pc), &info) == 0 || !info.dli_fname) {
                std::fprintf(out, "    %p\n", s.frames[f]);
                continue;
            }
            // With a module loaded at 0x1000 and a return address of 0x1235, pc is 0x1234 and the
            // printed offset 0x234.
            const auto offset = pc - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
            int status = 0;
            // The demangler returns a malloc'd buffer, or null for a name that is not a mangled
            // C++ one; the raw symbol is printed then, and freeing null does nothing.
            char* name = info.dli_sname
                             ? abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status)
                             : nullptr;
            std::fprintf(out, "    %s+0x%zx %s\n", info.dli_fname, static_cast<std::size_t>(offset),
                         name ? name : (info.dli_sname ? info.dli_sname : ""));
            std::free(name);
        }
    }
    g_siteCount = 0;
    g_unrecorded = 0;
    g_recording.store(was);
}

void* operator new(std::size_t size) {
    Count();
    // A zero-size new must still return a non-null pointer, which malloc(0) does not promise, so
    // one byte is asked for.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards without calling Count, so an array allocation is counted once.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return operator new(size, t);
}
void* operator new(std::size_t size, std::align_val_t align) {
    Count();
    const auto a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        // The throwing form does the counting, so a failed attempt is counted too; its exception
        // must not leave this noexcept function.
        return operator new(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& t) noexcept {
    return operator new(size, align, t);
}
void operator delete(void* p, std::align_val_t) noexcept {
    // free accepts memory from both malloc and aligned_alloc, so each delete form can ignore size
    // and alignment.
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
