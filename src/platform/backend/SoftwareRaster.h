#pragma once
// Settings that make a software rasteriser (Mesa's llvmpipe, where there is no GPU) steadier.
//
// Its worker threads are kept one to a core. Mesa's llvmpipe splits each frame into tiles and hands
// them to one worker thread per core it may use, and the frame is done only when the slowest worker
// is. When the process may run on few cores, the kernel wakes a worker next to the thread that woke
// it and only later spreads them out again: for a few frames two workers share one core while the
// other waits, and those frames take twice as long. Pinning each worker to its own core of the
// allowed set stops that. Nothing is done for a hardware driver, or when there are more workers
// than allowed cores.
#include <string>
#include <vector>

namespace hf::backend {

struct RasterPin {
    int thread = 0;  // the thread's id
    int cpu = 0;     // the core it is held to
};

// Which of `threads` (id and name) to pin to which of the `cpus` the process may run on: the
// renderer's workers ("llvmpipe-N") each to a core of their own, in order of N. Empty when
// fewer than two cores are allowed or the workers outnumber them.
struct NamedThread {
    int id = 0;
    std::string name;
};
std::vector<RasterPin> PlanRasterPins(const std::vector<NamedThread>& threads,
                                      const std::vector<int>& cpus);

// Whether GL_RENDERER names llvmpipe.
bool IsSoftwareRaster(const std::string& renderer);

// Applies the plan to this process's threads when `renderer` (GL_RENDERER) is llvmpipe; call
// once the GL context exists, since the workers start with it. Returns how many were pinned.
int PinSoftwareRasterThreads(const std::string& renderer);

// The rasteriser allocates and frees its per-frame buffers (vertices, binned triangles, the
// uploads of streamed buffers) every frame. By default the C library hands the freed top of the
// heap back to the kernel and large blocks come from fresh mappings, so each frame pays for
// faulting the same pages in again: about a millisecond a frame on two cores. Keeping freed
// memory for reuse costs only the peak that frames reach anyway. Does nothing for a GPU.
void KeepFreedMemoryForReuse(const std::string& renderer);

}  // namespace hf::backend
