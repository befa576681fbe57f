#pragma once
// The headless run: make the engine, boot the game, step fixed 1/60 s frames without sleeping
// until the run ends. Every ending (time up, the script's quit or end, a stop signal, the game's
// own quit) goes through Engine::RequestQuit, so onQuit is raised exactly once and the game saves.
#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace hf {
class Engine;
}  // namespace hf

namespace hf::app {

class Autopilot;
class ScriptRunner;

// How the runner makes the game. Tests put a small fake in place of the real game.
struct GameBoot {
    // Registers scenes and templates and validates content; false with problem lines on bad
    // content.
    std::function<bool(std::vector<std::string>& problems)> registerGame;
    std::function<void()> startGame;
};

// The real game, reading its content from `assetsDir`.
GameBoot RealGameBoot(const std::string& assetsDir);
// The authored content folder: the HOLDFIRE_ASSETS_DIR environment variable, else the build's.
std::string AssetsDir();

struct RunConfig {
    // At most one of these bounds the run; without either the run goes on until a quit.
    std::optional<double> seconds;  // counted in frames of real (unscaled) frame time
    std::optional<std::int64_t> frames;
    ScriptRunner* script = nullptr;                // loaded already; null: no script
    Autopilot* autopilot = nullptr;                // null: nobody plays but the script
    const std::atomic<bool>* stopFlag = nullptr;   // set from signal handlers
    const std::atomic<int>* stopSignal = nullptr;  // which signal set it; null: SIGTERM
    std::ostream* err = nullptr;                   // null: standard error
};

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
constexpr int kAutopilotStallExitCode = 3;
// An autopilot run ended by a stop signal before its target number of wins.
constexpr int kAutopilotStoppedExitCode = 4;
// Any other run a stop signal ends exits with 128 + the signal's number (143 for TERM).
constexpr int kSignalExitCodeBase = 128;

// One frame of the autopilot before the frame is stepped: its end or a stall requests the quit
// (0, or kAutopilotStallExitCode with the stall report on `err`).
void DriveAutopilot(Autopilot& pilot, double dt, Engine& engine, std::ostream& err);

// What both runs share, the headless one and the windowed one.
// The object templates a run registers belong to that run: declared before the run's engine, this
// drops them after the engine's objects are gone, so a process that runs the game again (the
// tests do) starts from none, as a launch does.
class RunTemplates {
  public:
    RunTemplates() = default;
    ~RunTemplates();
    RunTemplates(const RunTemplates&) = delete;
    RunTemplates& operator=(const RunTemplates&) = delete;
};
// Registers the game; on bad content prints every problem and a last line to `err` and returns
// false (the game must not start).
bool RegisterOrReport(const GameBoot& boot, std::ostream& err);
// The number of frames --seconds or --frames allows; nothing when the run is unbounded.
std::optional<std::int64_t> FrameLimit(const RunConfig& config);
// Before each frame: the stop signal, the script's next commands and the autopilot. Every ending
// they cause goes through Engine::RequestQuit; true when the run ends before this frame.
class FrameInputs {
  public:
    bool BeforeFrame(const RunConfig& config, Engine& engine, std::ostream& err);

  private:
    bool scriptEnded_ = false;
};

// The exit code of the run: the engine's exit code, or 1 when the game refused to start.
int RunHeadless(const RunConfig& config, const GameBoot& boot);

}  // namespace hf::app
