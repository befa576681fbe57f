#pragma once
// Where a frame's drawing goes, pass by pass, for measured runs. Each mark waits until the driver
// has finished what was sent (glFinish) and reads the process's CPU time: a software rasteriser's
// worker threads spend theirs on the pass just sent, so each figure is the work its pass costs,
// and it stays steady when other programs share the cores, where a frame's wall time does not.
// Waiting after every pass keeps the driver from overlapping them, so the sum of the passes is
// more than a frame takes without it; switched off, a mark does nothing.
#include <array>
#include <cstdint>
#include <string>

namespace hf::backend {

enum class DrawPass {
    Setup,        // from the start of the frame's drawing to the camera's first pass: clears, lists
    ShadowMap,    // the sun's shadow map
    Opaque,       // opaque meshes
    Sky,          // the sky where nothing was drawn, and the sun
    Transparent,  // blended and additive meshes, particles
    Upscale,      // the scene scaled up over the window
    Ui,           // canvases, text
    Count
};

class GlPassTimes {
  public:
    void Enable(bool on) { on_ = on; }
    bool enabled() const { return on_; }
    // The frame's drawing starts: time since the last mark is charged to no pass.
    void Start();
    // Waits for the GL work sent so far and charges the CPU time since the last mark to `pass`.
    void Mark(DrawPass pass);
    // Forgets every total, so that only the frames from now on are counted.
    void Reset();
    void EndFrame();

    // The accounting behind Start and Mark, given the process's CPU time in milliseconds.
    void StartAt(double cpuMillis);
    void ChargeAt(DrawPass pass, double cpuMillis);

    std::int64_t frames() const { return frames_; }
    double MillisPerFrame(DrawPass pass) const;
    static const char* Name(DrawPass pass);
    // "passes (CPU ms per frame): setup 1.05, shadow map 0.79, ..., all 55.20"
    std::string Line() const;

  private:
    static constexpr int kPasses = static_cast<int>(DrawPass::Count);
    bool on_ = false;
    double last_ = 0;
    std::array<double, kPasses> total_{};
    std::int64_t frames_ = 0;
};

}  // namespace hf::backend
