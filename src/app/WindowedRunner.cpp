#include "app/WindowedRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/backend/web/WebPage.h"
#endif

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

// Writes the reason to `err` and leaves the consequence to the caller: a failed --screenshot
// requests exit code 1, a failed F12 shot does not end the run. The loop calls it before Swap,
// because OpenGL leaves the back buffer undefined after one.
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

bool SaveShots(backend::Window& window, ShotRequests& shots, std::ostream& err) {
    bool ok = true;
    for (const std::string& file : shots.files) ok = SaveFrame(window, file, err) && ok;
    shots.files.clear();
    return ok;
}

}  // namespace

// Takes the times by value because it sorts them. Percentiles are the nearest measured value, not
// interpolated: for 10, 10 and 20 ms the 95th is index 0.95 * 2 + 0.5 = 2.4, cut to 2, so 20 ms.
// The fps figure is the average over all frames, here 3 * 1000 / 40 = 75, not one derived from the
// median. Empty input returns the default stats.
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

namespace {

// The frames of one windowed run. On the desktop a plain loop calls Step until it says the run
// has ended; in the browser the page calls it once per animation frame, long after RunWindowed
// has let go of its stack, so everything a frame needs lives here.
class WindowedLoop {
  public:
    WindowedLoop(const RunConfig& config, const WindowConfig& windowConfig,
                 std::unique_ptr<RunTemplates> templates, std::unique_ptr<Engine> engine,
                 std::unique_ptr<backend::Window> window,
                 std::unique_ptr<backend::GlRenderer> renderer)
        : templates_(std::move(templates)),
          config_(config),
          windowConfig_(windowConfig),
          err_(config.err ? *config.err : std::cerr),
          engine_(std::move(engine)),
          window_(std::move(window)),
          renderer_(std::move(renderer)),
          benching_(windowConfig.benchFrames > 0),
          // Bounded runs (tests, screenshots) step the same fixed frames as a headless run, so a
          // screenshot after --seconds S shows the same moment every time.
          fixedSteps_(config.seconds.has_value() || config.frames.has_value() || benching_),
          frameLimit_(FrameLimit(config).value_or(-1)),
          last_(SteadyClock::now()) {
        if (benching_) frameMillis_.reserve(static_cast<std::size_t>(windowConfig.benchFrames));
        renderer_->passTimes().Enable(benching_ && windowConfig.benchPasses);
    }

    // One frame; false once the run has ended.
    bool Step() {
        window_->PumpEvents();
        if (inputs_.BeforeFrame(config_, *engine_, err_)) {
            // The run ended before its frame limit (the script's end or quit, a signal): the
            // picture asked for shows the moment it ended.
            const bool shotsDue = windowConfig_.shots && !windowConfig_.shots->files.empty();
            if ((!windowConfig_.screenshotFile.empty() || shotsDue) && !benching_) {
                if (windowConfig_.beforeScreenshot) windowConfig_.beforeScreenshot();
                renderer_->Render();
                if (!windowConfig_.screenshotFile.empty() &&
                    !SaveFrame(*window_, windowConfig_.screenshotFile, err_)) {
                    engine_->RequestQuit(1);
                }
                // Pictures asked for by the script's last lines show the moment it ended.
                if (shotsDue && !SaveShots(*window_, *windowConfig_.shots, err_)) {
                    engine_->RequestQuit(1);
                }
            }
            return false;
        }

        const auto now = SteadyClock::now();
        const float real = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        engine_->Step(fixedSteps_ ? kHeadlessFrameSeconds : real);
        ++frame_;
        if (benching_) return StepBench(now);

        if (windowConfig_.afterFrame) windowConfig_.afterFrame(*window_);
        if (window_->screenshotRequested()) SaveF12Shot(*window_, err_);
        if (windowConfig_.shots && !windowConfig_.shots->files.empty() &&
            !SaveShots(*window_, *windowConfig_.shots, err_)) {
            engine_->RequestQuit(1);
        }
        if (frameLimit_ >= 0 && frame_ >= frameLimit_) {
            if (windowConfig_.beforeScreenshot) windowConfig_.beforeScreenshot();
            if (!windowConfig_.screenshotFile.empty() &&
                !SaveFrame(*window_, windowConfig_.screenshotFile, err_)) {
                engine_->RequestQuit(1);
            } else {
                engine_->RequestQuit(0);
            }
            window_->Swap();
            return false;
        }
        window_->Swap();

#ifdef __EMSCRIPTEN__
        // The browser paces the frames itself (requestAnimationFrame).
        backend::WebPage::AfterFrame(!windowConfig_.low);
#else
        if (!window_->vsyncActive() && !(fixedSteps_ && windowConfig_.unpaced)) {
            // No vsync: sleep off the rest of the frame instead of spinning.
            const int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
            const auto budget = std::chrono::duration<double>(1.0 / fps);
            const auto spent = SteadyClock::now() - now;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
#endif
        return true;
    }

    // The run's exit code. The renderer and window go before the engine: the renderer
    // unregisters from it.
    int Finish() {
        const int code = engine_->exitCode();
        renderer_.reset();
        window_.reset();
        return code;
    }

    const WindowConfig& windowConfig() const {
        return windowConfig_;
    }

  private:
    bool StepBench(SteadyClock::time_point start) {
        window_->Swap();
#ifdef __EMSCRIPTEN__
        // Measured frames keep the quality they were asked for.
        backend::WebPage::AfterFrame(false);
#endif
        const double ms =
            std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
        if (frame_ > windowConfig_.benchSkip) frameMillis_.push_back(ms);
        // The frames skipped are not in the passes' figures either.
        if (frame_ == windowConfig_.benchSkip) renderer_->passTimes().Reset();
        if (static_cast<std::int64_t>(frameMillis_.size()) < windowConfig_.benchFrames) {
            return true;
        }
        const FrameStats st = ComputeFrameStats(frameMillis_);
        char line[200];
        std::snprintf(line, sizeof line,
                      "frames %zu at %dx%d: median %.2f ms, 95th %.2f ms, 99th %.2f ms, "
                      "%.1f fps\n",
                      frameMillis_.size(), window_->drawableWidth(), window_->drawableHeight(),
                      st.median, st.p95, st.p99, st.fps);
        std::fputs(line, stdout);
        if (renderer_->passTimes().enabled()) {
            std::fputs((renderer_->passTimes().Line() + "\n").c_str(), stdout);
        }
        engine_->RequestQuit(0);
        return false;
    }

    // First, so that the run's templates go after everything made from them.
    std::unique_ptr<RunTemplates> templates_;
    RunConfig config_;
    WindowConfig windowConfig_;
    std::ostream& err_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<backend::Window> window_;
    std::unique_ptr<backend::GlRenderer> renderer_;
    const bool benching_;
    const bool fixedSteps_;
    const std::int64_t frameLimit_;
    std::vector<double> frameMillis_;
    std::int64_t frame_ = 0;
    FrameInputs inputs_;
    SteadyClock::time_point last_;
};

}  // namespace

// In the browser, this function's stack unwinds (destructors run) once the page's frame loop
// starts: whatever the frames need must be handed to the WindowedLoop, not kept in a local.
int RunWindowed(const RunConfig& config, const WindowConfig& windowConfig, const GameBoot& boot) {
    std::ostream& err = config.err ? *config.err : std::cerr;
    auto templates = std::make_unique<RunTemplates>();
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
#ifdef __EMSCRIPTEN__
        // A headless run would hold the page's only thread until it ends: say why nothing is
        // drawn instead.
        err << "holdfire: the game cannot draw in this browser (" << error << ")\n";
        return 1;
#endif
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

#ifdef __EMSCRIPTEN__
    // The browser calls each frame from its own loop and this call never returns: the loop and
    // what it uses stay on the heap for as long as the page runs, and the run ends by leaving
    // the program with its code.
    auto* loop = new WindowedLoop(config, windowConfig, std::move(templates), std::move(engine),
                                  std::move(window), std::move(renderer));
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* l = static_cast<WindowedLoop*>(arg);
            if (l->Step()) return;
            emscripten_cancel_main_loop();
            const int code = l->Finish();
            backend::WebPage::Exit(l->windowConfig().atEnd ? l->windowConfig().atEnd(code) : code);
        },
        loop, 0, 1);
    return 0;
#else
    WindowedLoop loop(config, windowConfig, std::move(templates), std::move(engine),
                      std::move(window), std::move(renderer));
    while (loop.Step()) {
    }
    return loop.Finish();
#endif
}

}  // namespace hf::app
