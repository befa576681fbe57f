/*
 * Runs the game without a window, in fixed steps, until something asks the engine to quit, and
 * returns the engine's exit code. Before each step FrameInputs looks at the stop signal, then the
 * script, then the autopilot, and a quit from an earlier one keeps the later ones from acting.
 * Only then is the frame limit tested, and the engine steps. The content must register without
 * problems before any of this begins.
 */
#include "app/HeadlessRunner.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "app/Autopilot.h"
#include "app/ScriptRunner.h"
#include "app/TimeDump.h"
#include "lifecycle/GameBoot.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace hf::app {

GameBoot RealGameBoot(const std::string& assetsDir) {
    GameBoot boot;
    // Captures the folder by value, because the function is called after this one has returned.
    boot.registerGame = [assetsDir](std::vector<std::string>& problems) {
        game::BootOptions options;
        options.assetsDir = assetsDir;
        return game::RegisterGame(options, problems);
    };
    boot.startGame = [] { game::StartGame(); };
    return boot;
}

std::string AssetsDir() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("HOLDFIRE_ASSETS_DIR"); env && *env) return env;
    return HOLDFIRE_ASSETS_DIR;
}

std::optional<std::int64_t> FrameLimit(const RunConfig& config) {
    if (config.frames) return *config.frames;
    if (config.seconds) {
        // A hair below whole frames so 5 s is exactly 300 frames, not 301 from rounding.
        const double frames = std::ceil(*config.seconds / kHeadlessFrameSeconds - 1e-6);
        // Casting a double beyond the range of int64 is undefined, so so long a run counts as
        // unbounded.
        if (frames >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(frames < 0 ? 0 : frames);
    }
    return std::nullopt;
}

bool RegisterOrReport(const GameBoot& boot, std::ostream& err) {
    std::vector<std::string> problems;
    const bool ok = boot.registerGame ? boot.registerGame(problems) : true;
    // A registration that reports success but lists problems still fails; a boot without a
    // register function passes.
    if (ok && problems.empty()) return true;
    for (const std::string& p : problems) err << p << '\n';
    err << "holdfire: the content has " << problems.size()
        << (problems.size() == 1 ? " problem" : " problems") << "; the game does not start\n";
    return false;
}

bool FrameInputs::BeforeFrame(const RunConfig& config, Engine& engine, std::ostream& err) {
    if (config.stopFlag && config.stopFlag->load(std::memory_order_relaxed)) {
        // A run cut short fails, so a script waiting on it does not take the stop for a
        // success; an autopilot run says what it played and fails only short of its target.
        const int sig = config.stopSignal ? config.stopSignal->load(std::memory_order_relaxed) : 0;
        // With no signal known this gives 128 + 15 = 143, and an interrupt from the keyboard gives
        // 128 + 2 = 130.
        int code = kSignalExitCodeBase + (sig > 0 ? sig : SIGTERM);
        if (config.autopilot) code = config.autopilot->Interrupt() ? 0 : kAutopilotStoppedExitCode;
        engine.RequestQuit(code);
    }
    // The frame after the script's last command still runs, so input that command queued
    // reaches the game before the run ends.
    if (scriptEnded_) engine.RequestQuit(0);
    if (!engine.quitRequested() && config.script && !scriptEnded_) {
        const ScriptRunner::Status status = config.script->Advance();
        if (status == ScriptRunner::Status::Failed) {
            err << config.script->error() << '\n';
            engine.RequestQuit(2);
        } else if (status == ScriptRunner::Status::Quit) {
            engine.RequestQuit(0);
        } else if (status == ScriptRunner::Status::Finished) {
            scriptEnded_ = true;
        }
    }
    if (!engine.quitRequested() && config.autopilot) {
        DriveAutopilot(*config.autopilot, kHeadlessFrameSeconds, engine, err);
    }
    return engine.quitRequested();
}

void DriveAutopilot(Autopilot& pilot, double dt, Engine& engine, std::ostream& err) {
    switch (pilot.Advance(dt)) {
        case Autopilot::Status::Running:
            return;
        case Autopilot::Status::Done:
            engine.RequestQuit(0);
            return;
        case Autopilot::Status::Stalled:
            err << pilot.stallReport() << '\n';
            engine.RequestQuit(kAutopilotStallExitCode);
            return;
    }
}

RunTemplates::~RunTemplates() {
    Templates::Clear();
}

int RunHeadless(const RunConfig& config, const GameBoot& boot) {
    std::ostream& err = config.err ? *config.err : std::cerr;
    // Locals are destroyed in reverse order, so this must stay above the engine for the templates
    // to be cleared after it.
    const RunTemplates templates;
    Engine engine;
    Application::SetHeadless(true);
    RegisterTimeDump();

    if (!RegisterOrReport(boot, err)) return 1;
    if (boot.startGame) boot.startGame();

    const std::optional<std::int64_t> limit = FrameLimit(config);
    std::int64_t frame = 0;
    FrameInputs inputs;
    for (;;) {
        if (inputs.BeforeFrame(config, engine, err)) break;
        // Tested after the inputs: with a limit of 300 they are asked a 301st time, so a script
        // command due right at the end still runs, and a stop signal decides the exit code before
        // the time limit can.
        if (limit && frame >= *limit) {
            engine.RequestQuit(0);
            break;
        }
        engine.Step(kHeadlessFrameSeconds);
        ++frame;
    }
    return engine.exitCode();
}

}  // namespace hf::app
