/*
 * Splits the process's CPU time among draw passes by moving one shared time stamp, last_, forward.
 * Start sets the stamp; Mark adds the time since it to one pass and sets it again, so a mark
 * belongs after its pass's draw calls. EndFrame counts the frames that the totals are divided by.
 */
#include "platform/backend/gl/GlPassTimes.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <ctime>

namespace hf::backend {
namespace {
double ProcessCpuMillis() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // 2 s and 500000 ns give 2000.5 ms.
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
}  // namespace

void GlPassTimes::Start() {
    if (!on_) return;
    glFinish();
    StartAt(ProcessCpuMillis());
}

void GlPassTimes::Mark(DrawPass pass) {
    if (!on_) return;
    glFinish();
    ChargeAt(pass, ProcessCpuMillis());
}

void GlPassTimes::Reset() {
    total_.fill(0);
    frames_ = 0;
}

void GlPassTimes::EndFrame() {
    if (on_) ++frames_;
}

void GlPassTimes::StartAt(double cpuMillis) {
    last_ = cpuMillis;
}

void GlPassTimes::ChargeAt(DrawPass pass, double cpuMillis) {
    const int i = static_cast<int>(pass);
    if (i >= 0 && i < kPasses && cpuMillis > last_)
        total_[static_cast<std::size_t>(i)] += cpuMillis - last_;
    // The stamp moves even when nothing was added, so a rejected pass's time is dropped instead of
    // falling to the next one. StartAt(10), then charges at 14 to Sky, 20 to Count and 21 to Ui,
    // give Sky 4 and Ui 1.
    last_ = cpuMillis;
}

double GlPassTimes::MillisPerFrame(DrawPass pass) const {
    const int i = static_cast<int>(pass);
    if (frames_ <= 0 || i < 0 || i >= kPasses) return 0;
    return total_[static_cast<std::size_t>(i)] / static_cast<double>(frames_);
}

const char* GlPassTimes::Name(DrawPass pass) {
    switch (pass) {
        case DrawPass::Setup:
            return "setup";
        case DrawPass::ShadowMap:
            return "shadow map";
        case DrawPass::Opaque:
            return "opaque";
        case DrawPass::Sky:
            return "sky";
        case DrawPass::Transparent:
            return "transparent";
        case DrawPass::Upscale:
            return "upscale";
        case DrawPass::Ui:
            return "ui";
        case DrawPass::Count:
            break;
    }
    return "?";
}

std::string GlPassTimes::Line() const {
    std::string line = "passes (CPU ms per frame):";
    double all = 0;
    char part[64];
    for (int i = 0; i < kPasses; ++i) {
        const auto pass = static_cast<DrawPass>(i);
        const double ms = MillisPerFrame(pass);
        // Summed before rounding, so the printed total can differ slightly from the sum of the
        // printed figures.
        all += ms;
        std::snprintf(part, sizeof part, " %s %.2f,", Name(pass), ms);
        line += part;
    }
    std::snprintf(part, sizeof part, " all %.2f", all);
    return line + part;
}

}  // namespace hf::backend
