#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Autopilot.h"
#include "app/HeadlessRunner.h"
#include "app/ScriptRunner.h"
#include "app/StopSignals.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/DataFolder.h"

namespace hf::app {
namespace {

// Stands in for the game: counts frames and quits, and can stop or quit the run from inside a
// frame the way a signal or the game's own quit button would.
struct FakeGame {
    int registered = 0;
    int started = 0;
    int updates = 0;
    int quits = 0;
    // Read from Time inside the quit handler, so it tells in which frame the quit came; -1 means
    // that no quit handler ran.
    std::int64_t quitFrame = -1;
    // What registerGame reports; a run may start only while this is empty.
    std::vector<std::string> problems;
    // The triggers are compared with updates after it was raised, so 1 means the first frame and
    // the default -1 never matches.
    int raiseStopAtUpdate = -1;
    int gameQuitAtUpdate = -1;
    int gameQuitCode = 0;
    int signalAtUpdate = -1;
    int signal = SIGTERM;
    std::atomic<bool> stop{false};

    struct Ticker : Component {
        FakeGame* game = nullptr;
        void Update() override {
            // Counted before the comparisons, so the frame that stops or quits the run is itself
            // included in updates.
            ++game->updates;
            if (game->updates == game->raiseStopAtUpdate) game->stop = true;
            if (game->updates == game->gameQuitAtUpdate) Application::Quit(game->gameQuitCode);
            // raise() returns only after the handler has run, so the stop is known within this
            // very frame. A StopSignals must be alive by then, or the signal's default action ends
            // the test process.
            if (game->updates == game->signalAtUpdate) std::raise(game->signal);
        }
    };

    GameBoot Boot() {
        GameBoot b;
        b.registerGame = [this](std::vector<std::string>& out) {
            ++registered;
            // Added when the run calls back, not when Boot() is called, so the handler lands on
            // the engine that is current at that moment.
            Engine::current().onQuit.Add([this] {
                ++quits;
                quitFrame = Time::frameCount();
            });
            out = problems;
            return problems.empty();
        };
        b.startGame = [this] {
            ++started;
            // Update() uses the game pointer without a check, so it is set in the same statement
            // that adds the component, before a frame can run.
            GameObject::Create("FakeGame")->AddComponent<Ticker>()->game = this;
        };
        return b;
    }
};

// GoogleTest builds a new fixture for each test, so the counters, the error text and the stop flag
// start afresh.
class HeadlessRunnerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Focus is reached through static calls and outlives a run: the script test with "focus
        // lost" would otherwise hand its state to the next test.
        Application::SetFocus(true);
        std::filesystem::remove_all(dir);
    }
    std::string WriteScript(const std::string& text) {
        std::filesystem::create_directories(dir);
        const std::string path = (dir / "script.txt").string();
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    // Overwrites err and stopFlag in its copy of the config; a test with its own game or stop flag
    // calls RunHeadless directly.
    int Run(RunConfig config) {
        config.err = &err;
        config.stopFlag = &game.stop;
        return RunHeadless(config, game.Boot());
    }

    FakeGame game;
    std::ostringstream err;
    // The process id keeps test processes that run at the same time out of each other's folders.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("holdfire-app-test-" + std::to_string(::getpid()));
};

TEST_F(HeadlessRunnerTest, RunLengthsEndWithOneQuit) {
    struct Case {
        std::optional<double> seconds;
        std::optional<std::int64_t> frames;
        int updates;
    };
    // A second is 60 frames: 5.0 gives 300 updates and 0.5 gives 30. One sixtieth must come out as
    // exactly 1, not be rounded away, and a length of zero still starts the game and quits it once
    // without an update.
    const Case cases[] = {{5.0, std::nullopt, 300}, {0.5, std::nullopt, 30},
                          {0.0, std::nullopt, 0},   {std::nullopt, 10, 10},
                          {std::nullopt, 0, 0},     {1.0 / 60.0, std::nullopt, 1}};
    for (const Case& c : cases) {
        FakeGame fresh;
        std::atomic<bool> stop{false};
        RunConfig config;
        config.seconds = c.seconds;
        config.frames = c.frames;
        config.err = &err;
        config.stopFlag = &stop;
        EXPECT_EQ(RunHeadless(config, fresh.Boot()), 0);
        EXPECT_EQ(fresh.updates, c.updates);
        EXPECT_EQ(fresh.quits, 1);
        EXPECT_EQ(fresh.started, 1);
    }
}

TEST_F(HeadlessRunnerTest, StopSignalEndsTheRunAfterThatFrameWithOneQuit) {
    game.raiseStopAtUpdate = 3;
    // No length, script or autopilot is set, so the flag raised in the third update is what ends
    // this run.
    EXPECT_EQ(Run({}), 128 + SIGTERM) << "a stopped run is no success";
    EXPECT_EQ(game.updates, 3);
    EXPECT_EQ(game.quits, 1);
    EXPECT_EQ(game.quitFrame, 3);
}

TEST_F(HeadlessRunnerTest, GamesOwnQuitGivesItsExitCode) {
    game.gameQuitAtUpdate = 4;
    game.gameQuitCode = 3;
    RunConfig config;
    // Only an upper bound: if the quit in frame 4 were missed, the run would end with 100 updates
    // instead of going on forever.
    config.frames = 100;
    EXPECT_EQ(Run(config), 3);
    EXPECT_EQ(game.updates, 4);
    EXPECT_EQ(game.quits, 1);
}

TEST_F(HeadlessRunnerTest, BadContentRefusesToStartWithItsProblems) {
    game.problems = {"levels.json: /levels/0/reward: must be a number",
                     "templates.json: /1/kind: unknown kind 'Tank'"};
    RunConfig config;
    config.frames = 10;
    EXPECT_EQ(Run(config), 1);
    EXPECT_EQ(game.started, 0);
    EXPECT_EQ(game.updates, 0);
    const std::string text = err.str();
    EXPECT_NE(text.find(game.problems[0] + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find(game.problems[1] + "\n"), std::string::npos) << text;
}

TEST_F(HeadlessRunnerTest, ScriptQuitEndsTheRunWhenItRuns) {
    ScriptRunner script;
    std::vector<std::string> errors;
    // 0.1 s is 6 frames. The wait after quit must not count: with it the run would reach 306
    // updates.
    ASSERT_TRUE(script.Load("wait 0.1\nquit\nwait 5", "q.txt", errors));
    RunConfig config;
    config.script = &script;
    config.seconds = 10;
    EXPECT_EQ(Run(config), 0);
    EXPECT_EQ(game.updates, 6);
    EXPECT_EQ(game.quits, 1);
}

TEST_F(HeadlessRunnerTest, ScriptEndRunsOneMoreFrameThenQuits) {
    ScriptRunner script;
    std::vector<std::string> errors;
    ASSERT_TRUE(script.Load("wait 0.25\nlog end", "e.txt", errors));
    // Neither seconds nor frames are given, so the end of the script has to finish the run by
    // itself.
    RunConfig config;
    config.script = &script;
    EXPECT_EQ(Run(config), 0);
    EXPECT_EQ(game.updates, 16);  // 15 frames of waiting, then the frame after the last command
    EXPECT_EQ(game.quits, 1);
}

TEST_F(HeadlessRunnerTest, TimeLimitStillBoundsALongScript) {
    ScriptRunner script;
    std::vector<std::string> errors;
    // The script alone would last 6000 frames; the limit of 20 wins, and cutting a script short
    // this way still exits 0.
    ASSERT_TRUE(script.Load("wait 100", "long.txt", errors));
    RunConfig config;
    config.script = &script;
    config.frames = 20;
    EXPECT_EQ(Run(config), 0);
    EXPECT_EQ(game.updates, 20);
    EXPECT_EQ(game.quits, 1);
}

TEST_F(HeadlessRunnerTest, FailingScriptCommandExitsTwoNamingItsLine) {
    ScriptRunner script;  // no UI hooks: hold is not available
    std::vector<std::string> errors;
    ASSERT_TRUE(script.Load("wait 0.05\n\nhold", "f.txt", errors));
    RunConfig config;
    config.script = &script;
    EXPECT_EQ(Run(config), 2);
    EXPECT_EQ(err.str(), "f.txt:3: hold is not available yet\n");
    EXPECT_EQ(game.quits, 1);
    EXPECT_EQ(game.updates, 3);
}

TEST_F(HeadlessRunnerTest, ProgramWithABadScriptLineStopsBeforeTheGameBoots) {
    Options options;
    options.headless = true;
    options.scriptFile = WriteScript("wait 1\nfocus sideways\n");
    std::ostringstream out;
    EXPECT_EQ(RunProgram(options, game.Boot(), out, err), 2);
    EXPECT_EQ(err.str(),
              options.scriptFile + ":2: focus needs 'lost' or 'gained', got 'sideways'\n");
    // Zero registrations show that the whole script is checked first: the bad line is the second,
    // yet not even the content was loaded.
    EXPECT_EQ(game.registered, 0);
}

TEST_F(HeadlessRunnerTest, ProgramRunsAScriptWithDumpAndFocusToItsEnd) {
    Options options;
    options.headless = true;
    options.dataDir = (dir / "data").string();
    options.scriptFile = WriteScript("wait 0.5\nfocus lost\ndump\nquit\n");
    std::ostringstream out;
    EXPECT_EQ(RunProgram(options, game.Boot(), out, err), 0) << err.str();
    EXPECT_TRUE(err.str().empty()) << err.str();
    // The script's command reached Application, and quitting did not put the focus back; TearDown
    // does that.
    EXPECT_FALSE(Application::isFocused());
    // Parses the whole output, so a stray line beside the dump fails the test. With exceptions
    // off, bad text gives a discarded value to assert on. Frame 30 is the wait of 0.5 s.
    const auto j = nlohmann::json::parse(out.str(), nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << out.str();
    EXPECT_EQ(j["time"]["frame"], 30);
    EXPECT_EQ(game.quits, 1);
}

TEST_F(HeadlessRunnerTest, ProgramWithoutADisplayFallsBackToHeadlessAndSaysSo) {
    // No video driver to open a window with: the run goes on headless instead of failing.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    Options options;
    options.frames = 2;
    options.mute = true;
    options.dataDir = (dir / "data").string();
    std::ostringstream out;
    EXPECT_EQ(RunProgram(options, game.Boot(), out, err), 0);
    // The environment belongs to the whole process, so the variable goes before the checks and
    // later tests do not inherit it.
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(err.str().find("running headless"), std::string::npos) << err.str();
    EXPECT_EQ(game.updates, 2);
}

TEST_F(HeadlessRunnerTest, CheckContentPrintsProblemsAndExitsOneOrSaysOk) {
    Options options;
    options.checkContent = true;
    std::ostringstream ok;
    EXPECT_EQ(RunProgram(options, game.Boot(), ok, err), 0);
    EXPECT_EQ(ok.str(), "holdfire: content OK\n");
    EXPECT_EQ(game.started, 0) << "checking content does not start the game";

    FakeGame bad;
    bad.problems = {"level_1.json: /sets/0/stages/2/enemies/0/point: unknown point 'P9'"};
    std::ostringstream report;
    EXPECT_EQ(RunProgram(options, bad.Boot(), report, err), 1);
    // rfind from position 0 can match only at the start, so the report must open with the problem.
    EXPECT_EQ(report.str().rfind(bad.problems[0] + "\n", 0), 0u) << report.str();
    EXPECT_EQ(bad.started, 0);
}

TEST_F(HeadlessRunnerTest, ARealStopSignalEndsTheRunLikeAQuitButNotAsASuccess) {
    // SIGQUIT used to dump core and lose the run unsaved; a stopped run used to exit 0.
    for (int sig : {SIGTERM, SIGQUIT}) {
        SCOPED_TRACE(sig);
        FakeGame g;
        g.signal = sig;
        g.signalAtUpdate = 5;
        // Built anew for each signal and before the run, because the flag is static and the pass
        // before left it raised.
        StopSignals signals;
        RunConfig config;
        config.err = &err;
        config.stopFlag = &StopSignals::flag();
        config.stopSignal = &StopSignals::signal();
        // The exit code follows the signal that came: 128 + 15 = 143 for SIGTERM and 128 + 3 = 131
        // for SIGQUIT.
        EXPECT_EQ(RunHeadless(config, g.Boot()), 128 + sig);
        EXPECT_EQ(g.updates, 5);
        EXPECT_EQ(g.quits, 1) << "the game's quit handlers, which save, ran";
    }
}

TEST(StopSignalsTest, SignalsOnlyRaiseTheFlag) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        StopSignals signals;
        // From the second pass on this also shows that a new StopSignals lowers the flag which the
        // previous signal raised.
        EXPECT_FALSE(StopSignals::flag().load());
        std::raise(sig);
        EXPECT_TRUE(StopSignals::flag().load()) << sig;
        EXPECT_EQ(StopSignals::signal().load(), sig);
    }
}

}  // namespace
}  // namespace hf::app

namespace hf::app {
namespace {

TEST(SeedTest, AGivenSeedIsKeptTheAutopilotHasItsOwnAndAPlayerGetsAFreshOne) {
    Options given;
    given.seed = 42;
    given.autoplay = true;
    // The given seed wins even though autoplay is on; autoplay picks its own only when none is
    // named.
    EXPECT_EQ(ChooseSeed(given), 42u);
    Options pilot;
    pilot.autoplay = true;
    EXPECT_EQ(ChooseSeed(pilot), ChooseSeed(pilot));
    // Two launches of a player: the chance that 64-bit draws repeat is nil.
    const Options player;
    EXPECT_NE(ChooseSeed(player), ChooseSeed(player));
}

bool LoggedWith(std::string_view part) {
    for (const LogLine& l : Log::Lines()) {
        if (l.tag == "app" && l.text.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST_F(HeadlessRunnerTest, ALaunchWithoutASeedLogsTheOneItDrew) {
    Options options;
    options.headless = true;
    options.frames = 1;
    options.dataDir = (dir / "data").string();
    std::ostringstream out;
    // The capture is shared by the process, so it is emptied before each run; otherwise lines of
    // an earlier run could answer for this one.
    Log::ClearCapture();
    ASSERT_EQ(RunProgram(options, game.Boot(), out, err), 0) << err.str();
    EXPECT_TRUE(LoggedWith("(replay it with --seed "));
    Log::ClearCapture();
    options.seed = 7;
    ASSERT_EQ(RunProgram(options, game.Boot(), out, err), 0) << err.str();
    EXPECT_FALSE(LoggedWith("random seed")) << "a named seed is not news";
}

TEST_F(HeadlessRunnerTest, ASecondGameOnTheSameDataFolderIsRefusedNamingIt) {
    Options options;
    options.headless = true;
    options.frames = 1;
    options.dataDir = (dir / "held-data").string();
    // The child reports through this pipe once it has tried the lock, so the parent cannot start
    // too early and find the folder free.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The other game: holds the folder while the parent tries to start.
        DataFolder::SetOverride(options.dataDir);
        // Lock() returning something counts as a failure here; 'y' means that the child holds the
        // folder.
        const char held = DataFolder::Lock() ? 'n' : 'y';
        (void)!::write(ready[1], &held, 1);
        ::sleep(30);
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    std::ostringstream out, e;
    EXPECT_EQ(RunProgram(options, game.Boot(), out, e), 1);
    EXPECT_EQ(e.str(), "holdfire: the data folder " +
                           std::filesystem::absolute(options.dataDir).string() +
                           " is in use by another running game; close it or choose another "
                           "folder with --data-dir\n");
    EXPECT_EQ(game.started, 0) << "the refused game never starts";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace hf::app

namespace hf::app {
namespace {

TEST_F(HeadlessRunnerTest, AnAutopilotRunStoppedShortPrintsItsSummaryAndFails) {
    FakeGame fake;
    fake.raiseStopAtUpdate = 5;
    std::ostringstream out;
    Autopilot pilot(1, out, PilotHands{});
    RunConfig config;
    config.err = &err;
    config.stopFlag = &fake.stop;
    config.autopilot = &pilot;
    EXPECT_EQ(RunHeadless(config, fake.Boot()), kAutopilotStoppedExitCode);
    EXPECT_EQ(fake.quits, 1);
    EXPECT_NE(out.str().find("autopilot (expert): 0 levels played, 0 won, 0 lost, 0 deaths"),
              std::string::npos)
        << out.str();
    EXPECT_FALSE(pilot.Interrupt()) << "the target stays unreached";
    EXPECT_EQ(out.str().find("autopilot:"), out.str().rfind("autopilot:"))
        << "the summary is written once";
}

TEST(AutopilotText, AmountsBeyondSixtyFourBitsAreWrittenShort) {
    // Amounts are rounded to whole numbers, halves away from zero: -2.5 becomes -3. Beyond the
    // range of long long, about 9.2e18, the short form takes over, as for -1e19. The smallest long
    // long has no positive counterpart, so grouping must not depend on negating it.
    EXPECT_EQ(GroupAmount(1234567.4), "1,234,567");
    EXPECT_EQ(GroupAmount(-2.5), "-3");
    EXPECT_EQ(GroupAmount(3.4e38), "3.4e+38");
    EXPECT_EQ(GroupAmount(-1e19), "-1e+19");
    EXPECT_EQ(GroupAmount(std::nan("")), "NaN");
    EXPECT_EQ(GroupThousands(std::numeric_limits<long long>::min()), "-9,223,372,036,854,775,808");
}

}  // namespace
}  // namespace hf::app
