/*
 * Tunes the process for llvmpipe and does nothing for other renderers. Pinning reads the cores the
 * calling thread may use and the names of the process's threads from /proc, lets PlanRasterPins
 * pair workers with cores, and applies the pairs. The planning makes no system calls, so it can be
 * tried with made-up threads and cores.
 */
#include "platform/backend/SoftwareRaster.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#ifdef __linux__
#include <dirent.h>
#include <sched.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace hf::backend {

namespace {
constexpr std::string_view kWorkerPrefix = "llvmpipe-";

// The worker's index from its name, or -1 when the name is not a worker's.
int WorkerIndex(std::string_view name) {
    while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.remove_suffix(1);
    if (!name.starts_with(kWorkerPrefix)) return -1;
    name.remove_prefix(kWorkerPrefix.size());
    int index = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole rest of the name must be a number: "llvmpipe-3" gives 3, while "llvmpipe-" and
    // "llvmpipe-3x" give -1.
    if (ec != std::errc() || end != name.data() + name.size() || index < 0) return -1;
    return index;
}
}  // namespace

std::vector<RasterPin> PlanRasterPins(const std::vector<NamedThread>& threads,
                                      const std::vector<int>& cpus) {
    std::vector<std::pair<int, int>> workers;  // index, thread id
    for (const NamedThread& t : threads) {
        const int index = WorkerIndex(t.name);
        if (index >= 0) workers.emplace_back(index, t.id);
    }
    std::vector<RasterPin> plan;
    if (cpus.size() < 2 || workers.empty() || workers.size() > cpus.size()) return plan;
    // Pairs sort by index as a number, so worker 10 follows worker 2. With cores {2, 5}, worker 0
    // gets core 2 and worker 1 gets core 5.
    std::sort(workers.begin(), workers.end());
    for (std::size_t i = 0; i < workers.size(); ++i) plan.push_back({workers[i].second, cpus[i]});
    return plan;
}

bool IsSoftwareRaster(const std::string& renderer) {
    return renderer.find("llvmpipe") != std::string::npos;
}

void KeepFreedMemoryForReuse(const std::string& renderer) {
#ifdef __GLIBC__
    if (!IsSoftwareRaster(renderer)) return;
    // The heap's free top is kept up to 256 MiB, and blocks below 32 MiB come from the heap
    // instead of their own mappings.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#else
    (void)renderer;
#endif
}

int PinSoftwareRasterThreads(const std::string& renderer) {
#ifdef __linux__
    if (!IsSoftwareRaster(renderer)) return 0;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
    }
    std::vector<NamedThread> threads;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir)) {
            int id = 0;
            const std::string_view name(entry->d_name);
            const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
            // Skips entries that are not thread ids, such as "." and "..".
            if (ec != std::errc() || end != name.data() + name.size()) continue;
            std::ifstream comm("/proc/self/task/" + std::string(name) + "/comm");
            std::string threadName;
            // A thread may end after it was listed; its name can then not be read and it is left
            // out.
            if (std::getline(comm, threadName)) threads.push_back({id, threadName});
        }
        closedir(dir);
    }
    int pinned = 0;
    for (const RasterPin& pin : PlanRasterPins(threads, cpus)) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(pin.cpu, &one);
        // Linux takes a thread id here, so each worker is held separately. Only calls that succeed
        // are counted.
        if (sched_setaffinity(pin.thread, sizeof one, &one) == 0) ++pinned;
    }
    return pinned;
#else
    (void)renderer;
    return 0;
#endif
}

}  // namespace hf::backend
