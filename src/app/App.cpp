/*
 * Turns a command line into one run of the game and its exit code. The process-wide options (data
 * folder, log level, random seed, screen size) are applied first, because the steps after them
 * depend on those settings. Control then goes to the content check, or takes the data folder's
 * lock, builds one ProgramRun and drives it headless or windowed. ProgramRun owns what the frames
 * use, and its config points back into its own members, so it has to stay at one address until the
 * run is over. A run that got as far as the runner ends in Finish, which settles the exit code.
 */
#include "app/App.h"

#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/Autopilot.h"
#include "app/BalanceReport.h"
#include "app/ScriptRunner.h"
#include "app/StopSignals.h"
#include "app/UiScriptHost.h"
#include "app/WindowedRunner.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StateDump.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Storage.h"
#include "services/devtools/DeveloperFunctionController.h"

namespace hf::app {
namespace {

constexpr std::uint64_t kAutopilotSeed = 20240601;

// Registers the game against a headless engine and plays no frames. Either sign fails the check:
// registration returning false, or a listed problem even when it returned true. A boot without a
// register function passes.
int CheckContent(const GameBoot& boot, std::ostream& out) {
    const RunTemplates templates;
    Engine engine;
    Application::SetHeadless(true);
    std::vector<std::string> problems;
    const bool ok = boot.registerGame ? boot.registerGame(problems) : true;
    for (const std::string& p : problems) out << p << '\n';
    if (!ok || !problems.empty()) {
        out << "holdfire: " << problems.size()
            << (problems.size() == 1 ? " content problem" : " content problems") << '\n';
        return 1;
    }
    out << "holdfire: content OK\n";
    return 0;
}

// What a run of the game holds beyond the engine: the script, the autopilot, its report and
// the stop signals, with the options and the boot they were made from.
struct ProgramRun {
    // The options and the boot are copied, so the run does not depend on the caller's objects, but
    // `out` and `err` are kept by reference and must outlive it.
    ProgramRun(const Options& o, const GameBoot& b, std::uint64_t seed, std::ostream& out,
               std::ostream& err)
        : options(o),
          boot(b),
          err(err),
          script(MakeHost(out, o.headless ? nullptr : &shots)),
          pilot(o.levels, out, UiHands(), TacticsFor(o.skill), seed) {
        config.seconds = options.seconds;
        config.frames = options.frames;
        // A null script or autopilot means none was asked for; both objects exist either way.
        config.script = options.scriptFile.empty() ? nullptr : &script;
        config.autopilot = options.autoplay ? &pilot : nullptr;
        config.stopFlag = &StopSignals::flag();
        config.stopSignal = &StopSignals::signal();
        config.err = &err;
        if (!options.reportFile.empty()) {
            // These callbacks capture `this`, another reason the run must not be copied or moved.
            pilot.SetRecorder([this](const LevelOutcome& o) {
                LevelTry t;
                t.level = o.level;
                t.challenge = o.challenge;
                t.won = o.won;
                t.stages = o.stages;
                t.seconds = o.seconds;
                t.gameTime = o.gameTime;
                t.goldPaid = o.goldPaid;
                static constexpr std::string_view kSections[] = {"wallet"};
                // The autopilot reports a level once its result screen has closed, so the wallet
                // read here already includes the gold just paid.
                report.Record(t, ReadHoldings(StateDump::Collect(kSections)));
            });
            pilot.SetPrestigeRecorder([this](const PrestigeOutcome& o) {
                report.RecordPrestige({o.level, o.challenge, o.gems, o.runSeconds, o.gameTime});
            });
            report.SetProfile(SkillName(options.skill));
        }
    }

    // `shots`: where `shot FILE` asks for pictures (windowed runs only).
    static ScriptHost MakeHost(std::ostream& out, ShotRequests* shots) {
        ScriptHost host = UiScriptHost();
        host.out = &out;
        if (shots) {
            host.shot = [shots](const std::string& file, std::string& error) {
                // Checked at each call, not when the host is made, since the flag can change after
                // that.
                if (shots->noWindow) {
                    error = "shot needs a window: none could be opened";
                    return false;
                }
                // Success here means only that the request is queued; the window gets the same
                // list through its config.
                shots->files.push_back(file);
                return true;
            };
        }
        return host;
    }

    // The report is written however the run ends: a stalled run is the one most worth reading.
    int Finish(int code) {
        std::string error;
        // Revives are counted up to the last frame, so the total is handed over only now.
        report.SetRevives(pilot.revives());
        if (!options.reportFile.empty() && !report.WriteFile(options.reportFile, error)) {
            err << error << '\n';
            // A failed write turns a 0 into 1, but an exit code that already tells of a failure is
            // kept.
            if (code == 0) code = 1;
        }
        return code;
    }

    // Members are built in this order: `script` takes the address of `shots`, and `pilot` and
    // `script` exist before `config` is pointed at them.
    const Options options;
    const GameBoot boot;
    std::ostream& err;
    ShotRequests shots;
    ScriptRunner script;
    StopSignals signals;
    Autopilot pilot;
    BalanceReport report;
    RunConfig config;
};

}  // namespace

std::uint64_t ChooseSeed(const Options& options) {
    if (options.seed) return *options.seed;
    // Autopilot runs repeat unless asked otherwise, so a stall found once is found again.
    if (options.autoplay) return kAutopilotSeed;
    // A player's launch plays out differently each time.
    std::random_device device;
    // One 32-bit draw fills the upper half and the other the lower: 1 above and 2 below give
    // 4294967298.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

int RunProgram(const Options& options, const GameBoot& boot, std::ostream& out, std::ostream& err) {
    // Has to come before the lock and the storage clean-up below, which work on the data folder.
    if (!options.dataDir.empty()) DataFolder::SetOverride(options.dataDir);
    if (options.verbose) Log::SetEchoLevel(LogLevel::Info);
    game::DeveloperFunctionController::SetDeveloperModeRequested(options.developer);
    const std::uint64_t seed = ChooseSeed(options);
    Random::InitState(seed);
    if (!options.seed && !options.autoplay) {
        Log::Info("app", "random seed " + std::to_string(seed) + " (replay it with --seed " +
                             std::to_string(seed) + ")");
    }
    if (options.resolution) Screen::SetSize(options.resolution->width, options.resolution->height);

    // Leaves before the lock is taken, so content can be checked while a game is running on the
    // same folder.
    if (options.checkContent) return CheckContent(boot, out);

    // Two games on one folder would overwrite each other's saves; the second one stops here.
    if (std::optional<std::string> busy = DataFolder::Lock()) {
        err << "holdfire: " << *busy << '\n';
        return 1;
    }
    // Done only with the lock held, so a temporary file that another running game is still writing
    // is not removed.
    Storage::RemoveStaleTemporaries();

    // On the heap so that the web build can let the run outlive this function without its address
    // changing.
    auto run = std::make_unique<ProgramRun>(options, boot, seed, out, err);
    if (!options.scriptFile.empty()) {
        std::vector<std::string> errors;
        if (!run->script.LoadFile(options.scriptFile, errors)) {
            for (const std::string& e : errors) err << e << '\n';
            // A script that does not load ends the program before any frame, and no report is
            // written.
            return 2;
        }
    }
    if (options.headless) return run->Finish(RunHeadless(run->config, run->boot));
    WindowConfig window;
    if (options.resolution) {
        window.width = options.resolution->width;
        window.height = options.resolution->height;
    }
    window.fullscreen = options.fullscreen;
    window.mute = options.mute;
    window.low = options.low;
    window.screenshotFile = options.screenshotFile;
    window.benchFrames = options.benchFrames;
    window.benchSkip = options.benchSkip;
    window.benchPasses = options.benchPasses;
    window.shots = &run->shots;
    bool scriptShoots = false;
    // Known only after the script has loaded, so this scan must stay below LoadFile.
    for (const ScriptCommand& c : run->script.commands()) scriptShoots |= c.op == ScriptOp::Shot;
    window.unpaced = !options.screenshotFile.empty() || scriptShoots;
#ifdef __EMSCRIPTEN__
    // The browser's frame loop outlives this call, and so must the run it drives.
    ProgramRun* kept = run.release();
    // The exit code arrives through this callback instead of a return value, so the report is
    // written here once the frames end.
    window.atEnd = [kept](int code) { return kept->Finish(code); };
    // Returns only when the game could not start its frames.
    return kept->Finish(RunWindowed(kept->config, window, kept->boot));
#else
    return run->Finish(RunWindowed(run->config, window, run->boot));
#endif
}

int Main(int argc, char** argv) {
    try {
        std::vector<std::string> args;
        // Starts at 1 because argv[0] is the program's own name.
        for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
        const ParseResult parsed = ParseCommandLine(args);
        if (!parsed.run) {
            std::cout << parsed.out << std::flush;
            std::cerr << parsed.err << std::flush;
            return parsed.exitCode;
        }
        return RunProgram(parsed.options, RealGameBoot(AssetsDir()), std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "holdfire: internal error: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace hf::app
