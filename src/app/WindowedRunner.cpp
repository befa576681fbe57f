#include "app/WindowedRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/Autopilot.h"
#include "app/TimeDump.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/GlRenderer.h"
#include "platform/backend/OpenAlBackend.h"
#include "platform/backend/Window.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"
#include "platform/storage/DataFolder.h"

namespace hf::app {

namespace {

using SteadyClock = std::chrono::steady_clock;

bool SaveFrame(backend::Window& window, const std::string& path, std::ostream& err) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!window.ReadPixels(rgba, w, h)) {
        err << "holdfire: could not read the frame back for " << path << '\n';
        return false;
    }
    std::string error;
    if (!Screenshot::WritePng(path, w, h, rgba.data(), &error)) {
        err << "holdfire: " << error << '\n';
        return false;
    }
    return true;
}

bool SaveShots(backend::Window& window, ShotRequests& shots, std::ostream& err) {
    bool ok = true;
    for (const std::string& file : shots.files) ok = SaveFrame(window, file, err) && ok;
    shots.files.clear();
    return ok;
}

// F12: a time-stamped PNG in the data folder.
void SaveF12Shot(backend::Window& window, std::ostream& err) {
    if (!DataFolder::Ensure()) return;
    const DateTime now = Clock::Now();
    char name[64];
    std::snprintf(name, sizeof name, "screenshot-%04d%02d%02d-%02d%02d%02d.png", now.Year(),
                  now.Month(), now.Day(), now.Hour(), now.Minute(), now.Second());
    const auto path = DataFolder::Resolve(name);
    if (path && SaveFrame(window, path->string(), err)) {
        Log::Info("app", "screenshot saved to " + path->string());
    }
}

}  // namespace

FrameStats ComputeFrameStats(std::vector<double> millis) {
    FrameStats stats;
    if (millis.empty()) return stats;
    std::sort(millis.begin(), millis.end());
    auto at = [&](double q) {
        const auto i = static_cast<std::size_t>(q * static_cast<double>(millis.size() - 1) + 0.5);
        return millis[std::min(i, millis.size() - 1)];
    };
    stats.median = at(0.5);
    stats.p95 = at(0.95);
    stats.p99 = at(0.99);
    double total = 0;
    for (double m : millis) total += m;
    stats.fps = total > 0 ? 1000.0 * static_cast<double>(millis.size()) / total : 0;
    return stats;
}

int RunWindowed(const RunConfig& config, const WindowConfig& windowConfig, const GameBoot& boot) {
    std::ostream& err = config.err ? *config.err : std::cerr;
    const RunTemplates templates;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    backend::WindowOptions wo;
    wo.width = windowConfig.width;
    wo.height = windowConfig.height;
    wo.fullscreen = windowConfig.fullscreen;
    // Measured frames must not wait for the display's refresh.
    if (windowConfig.benchFrames > 0) wo.vsync = false;
    std::string error;
    std::unique_ptr<backend::Window> window = backend::Window::Open(wo, error);
    std::unique_ptr<backend::GlRenderer> renderer;
    if (window) renderer = backend::GlRenderer::Create(*window, error);
    if (!window || !renderer) {
        err << "holdfire: no window (" << error << "); running headless\n";
        renderer.reset();
        window.reset();
        engine.reset();
        if (!windowConfig.screenshotFile.empty()) {
            err << "holdfire: --screenshot needs a window\n";
            return 1;
        }
        if (windowConfig.shots) windowConfig.shots->noWindow = true;
        return RunHeadless(config, boot);
    }
    Application::SetHeadless(false);
    if (windowConfig.low) RenderWorld::Get().quality = RenderQuality::Low();
    RegisterTimeDump();
    if (!windowConfig.mute) {
        if (auto al = OpenAlBackend::Create()) AudioSystem::Get().SetBackend(std::move(al));
    }

    if (!RegisterOrReport(boot, err)) return 1;
    if (boot.startGame) boot.startGame();

    // Bounded runs (tests, screenshots) step the same fixed frames as a headless run, so a
    // screenshot after --seconds S shows the same moment every time.
    const bool benching = windowConfig.benchFrames > 0;
    const bool fixedSteps = config.seconds.has_value() || config.frames.has_value() || benching;
    constexpr std::int64_t kBenchWarmUp = 120;
    std::vector<double> frameMillis;
    if (benching) frameMillis.reserve(static_cast<std::size_t>(windowConfig.benchFrames));
    const std::optional<std::int64_t> limit = FrameLimit(config);
    const std::int64_t frameLimit = limit ? *limit : -1;

    std::int64_t frame = 0;
    FrameInputs inputs;
    auto last = SteadyClock::now();
    for (;;) {
        window->PumpEvents();
        if (inputs.BeforeFrame(config, *engine, err)) {
            // The run ended before its frame limit (the script's end or quit, a signal): the
            // picture asked for shows the moment it ended.
            const bool shotsDue = windowConfig.shots && !windowConfig.shots->files.empty();
            if ((!windowConfig.screenshotFile.empty() || shotsDue) && !benching) {
                if (windowConfig.beforeScreenshot) windowConfig.beforeScreenshot();
                renderer->Render();
                if (!windowConfig.screenshotFile.empty() &&
                    !SaveFrame(*window, windowConfig.screenshotFile, err)) {
                    engine->RequestQuit(1);
                }
                // Pictures asked for by the script's last lines show the moment it ended.
                if (shotsDue && !SaveShots(*window, *windowConfig.shots, err)) {
                    engine->RequestQuit(1);
                }
            }
            break;
        }

        const auto now = SteadyClock::now();
        const float real = std::chrono::duration<float>(now - last).count();
        last = now;
        engine->Step(fixedSteps ? kHeadlessFrameSeconds : real);
        ++frame;
        if (benching) {
            window->Swap();
            const double ms =
                std::chrono::duration<double, std::milli>(SteadyClock::now() - now).count();
            if (frame > kBenchWarmUp) frameMillis.push_back(ms);
            if (static_cast<std::int64_t>(frameMillis.size()) >= windowConfig.benchFrames) {
                const FrameStats st = ComputeFrameStats(frameMillis);
                char line[200];
                std::snprintf(line, sizeof line,
                              "frames %zu at %dx%d: median %.2f ms, 95th %.2f ms, 99th %.2f ms, "
                              "%.1f fps\n",
                              frameMillis.size(), window->drawableWidth(), window->drawableHeight(),
                              st.median, st.p95, st.p99, st.fps);
                std::fputs(line, stdout);
                engine->RequestQuit(0);
                break;
            }
            continue;
        }

        if (windowConfig.shots && !windowConfig.shots->files.empty() &&
            !SaveShots(*window, *windowConfig.shots, err)) {
            engine->RequestQuit(1);
        }
        if (windowConfig.afterFrame) windowConfig.afterFrame(*window);
        if (window->screenshotRequested()) SaveF12Shot(*window, err);
        if (frameLimit >= 0 && frame >= frameLimit) {
            if (windowConfig.beforeScreenshot) windowConfig.beforeScreenshot();
            if (!windowConfig.screenshotFile.empty() &&
                !SaveFrame(*window, windowConfig.screenshotFile, err)) {
                engine->RequestQuit(1);
            } else {
                engine->RequestQuit(0);
            }
            window->Swap();
            break;
        }
        window->Swap();

        if (!window->vsyncActive() && !(fixedSteps && windowConfig.unpaced)) {
            // No vsync: sleep off the rest of the frame instead of spinning.
            const int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
            const auto budget = std::chrono::duration<double>(1.0 / fps);
            const auto spent = SteadyClock::now() - now;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    const int code = engine->exitCode();
    // The renderer and window go before the engine: the renderer unregisters from it.
    renderer.reset();
    window.reset();
    return code;
}

}  // namespace hf::app
