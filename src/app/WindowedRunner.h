#pragma once
// The windowed run: the same game and frame as the headless run, with an SDL2 window, the OpenGL
// renderer and OpenAL sound. Frames follow real time; vsync (or a sleep when the driver has
// none) keeps the target frame rate without burning a core.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"

namespace hf::backend {
class Window;
}

namespace hf::app {

// PNGs a script asked for with `shot FILE`, each written from the next frame drawn.
struct ShotRequests {
    std::vector<std::string> files;
    bool noWindow = false;  // the run fell back to headless: nothing is drawn to take
};

struct WindowConfig {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool mute = false;
    bool low = false;            // RenderQuality::Low()
    std::string screenshotFile;  // written after the last frame of a bounded run
    // Measure this many frames (after a warm-up), print their time statistics, then quit.
    std::int64_t benchFrames = 0;
    // Frames drawn before the measured ones: start-up work, and whatever a script does before
    // the moment it means to measure.
    std::int64_t benchSkip = 120;
    // With benchFrames: also print the CPU time of each drawing pass over the measured frames.
    bool benchPasses = false;
    // Called after the last frame of a bounded run, before its screenshot (tests read the scene).
    std::function<void()> beforeScreenshot;
    // Called after every drawn frame, before it is shown (tests read the frame's pixels).
    std::function<void(backend::Window&)> afterFrame;
    ShotRequests* shots = nullptr;
    // A bounded run that only takes pictures (a gallery, a test) need not keep real time: its
    // frames are the fixed steps either way, so the pause that paces frames without vsync goes.
    bool unpaced = false;
    // The browser build: the run's last step (the report), given the exit code, returning the
    // code the page ends with. The browser's frame loop never returns to the caller.
    std::function<int(int)> atEnd;
};

// Median, 95th and 99th percentile (milliseconds) and the frame rate of measured frame times.
struct FrameStats {
    double median = 0, p95 = 0, p99 = 0, fps = 0;
};
FrameStats ComputeFrameStats(std::vector<double> millis);

// Falls back to the headless run (saying so on `config.err`) when no window can be opened.
int RunWindowed(const RunConfig& config, const WindowConfig& window, const GameBoot& boot);

}  // namespace hf::app
