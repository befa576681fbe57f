#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "app/TimeDump.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"

namespace hf::app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Records what the script asked of the UI; `failClick` makes clicks fail as a missing path does.
// A button counts as clickable once the game time reaches `clickableAt`.
struct FakeUi {
    // Clicks, shots and the hold, release and tap commands in the order they came. A refused click
    // is listed too, because it is recorded before the failure is decided; questions about
    // clickability are not listed.
    std::vector<std::string> calls;
    bool failClick = false;
    double clickableAt = 0;

    // The callbacks capture this object's address and the host keeps the stream pointer, so both
    // the fake and the stream must outlive any runner built from the result, and the fake must not
    // be moved.
    ScriptHost Host(std::ostream* out) {
        ScriptHost h;
        h.out = out;
        h.click = [this](std::string_view path, std::string& error) {
            calls.push_back("click " + std::string(path));
            if (failClick) error = "no active object at '" + std::string(path) + "'";
            return !failClick;
        };
        h.clickable = [this](std::string_view path, std::string& error) {
            if (Time::time() >= clickableAt) return true;
            // The runner quotes this text when an `until` runs out of time, so the timeout test
            // expects it word for word.
            error = std::string(path) + " is hidden";
            return false;
        };
        h.shot = [this](const std::string& file, std::string&) {
            calls.push_back("shot " + file);
            return true;
        };
        h.hold = [this](std::string&) { return Record("hold"); };
        h.release = [this](std::string&) { return Record("release"); };
        h.tap = [this](std::string&) { return Record("tap"); };
        return h;
    }
    // Returns true so that a callback can record its call and report success in one expression.
    bool Record(const char* what) {
        calls.emplace_back(what);
        return true;
    }
};

class ScriptRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        Log::ClearCapture();
        Application::SetFocus(true);
        Clock::SetOffset(0);
        quitToken = engine.onQuit.Add([this] { ++quits; });
    }
    // GoogleTest calls this even after a failed ASSERT has ended the test body, so a test may
    // leave focus, clock or time scale changed at any point.
    void TearDown() override {
        Application::SetFocus(true);
        Clock::SetOffset(0);
        Time::SetTimeScale(1);
    }

    // Each call replaces the runner, so a test can load several scripts in turn on the same engine
    // and fake. EXPECT is used because ASSERT cannot return from a function that gives back a
    // value.
    ScriptRunner& Load(const std::string& text) {
        runner = std::make_unique<ScriptRunner>(ui.Host(&out));
        std::vector<std::string> errors;
        EXPECT_TRUE(runner->Load(text, "s.txt", errors)) << (errors.empty() ? "" : errors[0]);
        return *runner;
    }

    // Frames stepped until the script gets past its first command (a wait).
    int FramesUntilPastFirstWait(int limit = 1000) {
        // This first call starts the wait before any frame has passed. A "wait 0" is over within
        // it, which gives a count of 0.
        runner->Advance();
        int frames = 0;
        // Also leaves when the script finishes or fails, and after `limit` frames, so a wait that
        // never ends shows up as a wrong count instead of a hang.
        while (runner->position() < 2 && runner->status() == ScriptRunner::Status::Running &&
               frames < limit) {
            engine.Step(kFrame);
            ++frames;
            runner->Advance();
        }
        return frames;
    }

    // Members are destroyed in reverse order: the runner goes first, while the fake UI, the stream
    // and the engine it works with still exist. Keep `runner` last.
    Engine engine;
    Event<>::Token quitToken = 0;
    int quits = 0;
    FakeUi ui;
    std::ostringstream out;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunTest, WaitCountsScaledGameTimeInFrames) {
    struct Case {
        const char* wait;
        float timeScale;
        int frames;
    };
    // At scale 1 a frame adds 1/60 s, so 0.5 s takes 30 frames; at scale 0.5 it adds 1/120 s and
    // takes 60. 0.01 s is shorter than a frame and still costs one. The counts are compared
    // exactly, so rounding in the summed frame times must not add a frame.
    const Case cases[] = {{"1", 1.0f, 60},    {"0.5", 1.0f, 30}, {"0.5", 0.5f, 60},
                          {"2.5", 1.0f, 150}, {"0.01", 1.0f, 1}, {"0", 1.0f, 0}};
    for (const Case& c : cases) {
        Time::SetTimeScale(c.timeScale);
        // The long second wait keeps the script running, so the count ends because the position
        // moved on and not because the script finished.
        Load(std::string("wait ") + c.wait + "\nlog done\nwait 100\n");
        EXPECT_EQ(FramesUntilPastFirstWait(), c.frames)
            << "wait " << c.wait << " at scale " << c.timeScale;
        EXPECT_TRUE(Log::Contains("done", "script"));
        // Without this the "done" of one case would satisfy the check of the next.
        Log::ClearCapture();
    }
}

TEST_F(ScriptRunTest, WaitDoesNotEndWhileTheGameIsPaused) {
    Load("wait 0.1\nlog done\n");
    runner->Advance();
    Time::SetTimeScale(0);
    // Half a second of frames, five times the wait, but at scale 0 they add no game time.
    for (int i = 0; i < 30; ++i) {
        engine.Step(kFrame);
        EXPECT_EQ(runner->Advance(), ScriptRunner::Status::Running);
    }
    EXPECT_FALSE(Log::Contains("done", "script"));
    Time::SetTimeScale(1);
    // Six frames of 1/60 s make up the 0.1 s. Advance is not called between them: the wait goes by
    // the game time that has passed, not by the number of calls.
    for (int i = 0; i < 6; ++i) engine.Step(kFrame);
    EXPECT_EQ(runner->Advance(), ScriptRunner::Status::Finished);
    EXPECT_TRUE(Log::Contains("done", "script"));
}

TEST_F(ScriptRunTest, FocusClockLogAndUiCommandsRunInOrder) {
    std::vector<bool> focusChanges;
    const auto token =
        Application::onFocusChanged().Add([&](bool f) { focusChanges.push_back(f); });
    const double offsetBefore = Clock::Offset();

    Load(
        "hold\nfocus lost\nclock +3600\nclock -60\nrelease\ntap\nclick A/b\nfocus gained\n"
        "log the end");
    // None of these commands needs a frame, so one call runs all nine.
    EXPECT_EQ(runner->Advance(), ScriptRunner::Status::Finished);
    // The handler refers to the local vector while the event outlives this test, so it must be
    // removed before the vector goes away.
    Application::onFocusChanged().Remove(token);

    EXPECT_EQ(focusChanges, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Application::isFocused());
    // 3600 - 60 = 3540: shifts add up, they do not replace each other.
    EXPECT_DOUBLE_EQ(Clock::Offset() - offsetBefore, 3540.0);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"hold", "release", "tap", "click A/b"}));
    EXPECT_TRUE(Log::Contains("the end", "script"));
    EXPECT_EQ(quits, 0) << "a script that ends is not a quit by itself";
}

TEST_F(ScriptRunTest, ClockShiftsThatAddUpPastTheBoundStopTheRunAtThatLine) {
    const double offsetBefore = Clock::Offset();
    // Each shift is within the bound on its own, so the load accepts it. The first two add up to
    // 2999999900; the third would make 5999999900, over 3153600000, and is refused while running.
    // The offset then stays at the sum of the first two.
    Load("clock +3000000000\nclock -100\nclock +3000000000\nlog never");
    EXPECT_EQ(runner->Advance(), ScriptRunner::Status::Failed);
    EXPECT_NE(runner->error().find(":3: the clock would be more than 3153600000 seconds"),
              std::string::npos)
        << runner->error();
    EXPECT_DOUBLE_EQ(Clock::Offset() - offsetBefore, 2999999900.0);
    EXPECT_FALSE(Log::Contains("never", "script"));
    Clock::SetOffset(offsetBefore);
}

TEST_F(ScriptRunTest, KeyPressesInTheNextFrameAndReleasesInTheOneAfter) {
    Load("key Escape");
    // The only Advance in this test: both the press and the release follow from it, spread over
    // the next two engine steps.
    runner->Advance();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "input reaches the game with a frame";
    engine.Step(kFrame);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    engine.Step(kFrame);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(ScriptRunTest, DumpWritesOneJsonLineWithTheTimeSection) {
    RegisterTimeDump();
    Load("wait 0.5\ndump\ndump");
    FramesUntilPastFirstWait();
    runner->Advance();
    const std::string text = out.str();
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    const std::string first = text.substr(0, text.find('\n'));
    // With exceptions switched off, bad JSON gives a discarded value, so the ASSERT can print the
    // text instead of the test ending in a throw.
    const auto j = nlohmann::json::parse(first, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << first;
    ASSERT_TRUE(j.contains("time")) << first;
    // 0.5 s at 60 frames a second is 30 frames, and no step was made before the wait began. The
    // time is a sum of float steps, hence the tolerance on the next line.
    EXPECT_EQ(j["time"]["frame"].get<long long>(), 30);
    EXPECT_NEAR(j["time"]["time"].get<double>(), 0.5, 1e-5);
    EXPECT_DOUBLE_EQ(j["time"]["timeScale"].get<double>(), 1.0);
    EXPECT_EQ(j["time"]["scene"]["name"], engine.activeScene().name);
    EXPECT_EQ(j["time"]["scene"]["buildIndex"], engine.activeScene().buildIndex);
}

TEST_F(ScriptRunTest, DumpOfTextThatIsNotUtf8IsStillOneValidJsonLine) {
    // The bytes 0xff and 0xfe never occur in UTF-8, and nlohmann's dump throws on such text by
    // default, so the writer needs an error handler that replaces or drops them. The final check
    // looks only at "bad", which either way leaves intact.
    StateDump::Register("damaged",
                        [](nlohmann::ordered_json& j) { j["name"] = "bad\xff\xfename"; });
    Load("dump");
    EXPECT_EQ(runner->Advance(), ScriptRunner::Status::Finished);
    // Done before the ASSERTs, which may leave the test early and would otherwise leave this
    // section in the dumps of later tests.
    StateDump::Unregister("damaged");
    const std::string text = out.str();
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    const auto j = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << text;
    EXPECT_EQ(j["damaged"]["name"].get<std::string>().rfind("bad", 0), 0u);
}

TEST_F(ScriptRunTest, QuitRequestsExitZeroOnceAndStopsTheScript) {
    Load("log before\nquit\nlog after");
    EXPECT_EQ(runner->Advance(), ScriptRunner::Status::Quit);
    // Calling again after the quit must give the same status without a second request; the count
    // of 1 below proves it.
    EXPECT_EQ(runner->Advance(), ScriptRunner::Status::Quit);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.exitCode(), 0);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Log::Contains("before", "script"));
    EXPECT_FALSE(Log::Contains("after", "script"));
}

TEST_F(ScriptRunTest, RefusedClickStopsTheRunWithItsLineAndExitTwo) {
    ui.failClick = true;
    Load("hold\n\nclick Missing/button\nlog after");
    EXPECT_EQ(runner->Advance(), ScriptRunner::Status::Failed);
    EXPECT_EQ(runner->error(), "s.txt:3: no active object at 'Missing/button'");
    EXPECT_EQ(engine.exitCode(), 2);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(Log::Contains("after", "script"));
}

TEST_F(ScriptRunTest, CommandWithoutItsSystemIsNotAvailableYet) {
    const char* commands[] = {"hold", "release", "tap", "click A/b", "until A/b 5"};
    for (const char* command : commands) {
        ScriptRunner bare{ScriptHost{}};
        std::vector<std::string> errors;
        ASSERT_TRUE(bare.Load(std::string("log x\n") + command, "bare.txt", errors));
        EXPECT_EQ(bare.Advance(), ScriptRunner::Status::Failed);
        // The first word of the command. For "hold" there is no space, find returns npos, and
        // substr then keeps the whole string.
        const std::string verb = std::string(command).substr(0, std::string(command).find(' '));
        EXPECT_EQ(bare.error(), "bare.txt:2: " + verb + " is not available yet");
    }
}

// `until` lets the script go on in the first frame the button can be pressed, however long the
// game took to get there, and not a frame earlier.
TEST_F(ScriptRunTest, UntilGoesOnOnceTheButtonCanBeClicked) {
    ui.clickableAt = Time::time() + 1.5;
    Load("until A/b 10\nlog reached\nclick A/b");
    runner->Advance();
    int frames = 0;
    while (!Log::Contains("reached", "script") && frames < 1000) {
        EXPECT_LT(Time::time(), ui.clickableAt) << "went on before the button could be pressed";
        engine.Step(kFrame);
        ++frames;
        runner->Advance();
    }
    // 1.5 s at 60 frames a second is 90 frames; one frame either way is allowed because the time
    // is a sum of rounded steps.
    EXPECT_NEAR(frames, 90, 1);
    EXPECT_EQ(runner->status(), ScriptRunner::Status::Finished);
    // The click follows in the same Advance that ends the wait, and the repeated checks before it
    // pressed nothing.
    EXPECT_EQ(ui.calls, std::vector<std::string>{"click A/b"});
}

TEST_F(ScriptRunTest, UntilThatRunsOutOfTimeStopsTheRunWithTheLastRefusal) {
    // Far beyond the game time the loop can reach, so the 2 s limit decides: about 120 frames. The
    // fake's last refusal ends up in brackets in the error.
    ui.clickableAt = 1e9;
    Load("log before\nuntil Result/claim 2\nlog after");
    runner->Advance();
    int frames = 0;
    while (runner->status() == ScriptRunner::Status::Running && frames < 1000) {
        engine.Step(kFrame);
        ++frames;
        runner->Advance();
    }
    EXPECT_EQ(runner->status(), ScriptRunner::Status::Failed);
    EXPECT_NEAR(frames, 120, 1);
    EXPECT_EQ(runner->error(),
              "s.txt:2: Result/claim did not become clickable within 2 s (Result/claim is hidden)");
    EXPECT_EQ(engine.exitCode(), 2);
    EXPECT_FALSE(Log::Contains("after", "script"));
}

// A picture shows the screen as the line before it left it: what comes after the shot waits for
// the frame the picture is taken of.
TEST_F(ScriptRunTest, ShotLetsItsFrameBeDrawnBeforeTheNextCommand) {
    Load("click A/tab\nshot tab.png\nclick A/other\nshot other.png\nshot again.png\nlog end");
    runner->Advance();
    // The first Advance stops right after the shot, so the click on the next tab has not been made
    // yet.
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"click A/tab", "shot tab.png"}));
    engine.Step(kFrame);
    runner->Advance();
    // After one frame the second click and the second shot follow together. The shot after that
    // waits for a frame of its own, although no command stands between the two.
    EXPECT_EQ(ui.calls.size(), 4u);
    EXPECT_EQ(ui.calls.back(), "shot other.png");
    engine.Step(kFrame);
    runner->Advance();
    EXPECT_EQ(ui.calls.back(), "shot again.png");
    EXPECT_FALSE(Log::Contains("end", "script"));
    engine.Step(kFrame);
    EXPECT_EQ(runner->Advance(), ScriptRunner::Status::Finished);
    EXPECT_TRUE(Log::Contains("end", "script"));
}

// A headless run draws no frames, so a picture asked for there cannot be taken: the run stops at
// that line instead of finishing without the file.
TEST_F(ScriptRunTest, ShotWithoutAWindowStopsTheRun) {
    ScriptRunner bare{ScriptHost{}};
    std::vector<std::string> errors;
    ASSERT_TRUE(bare.Load("log x\nshot a.png\nlog after", "bare.txt", errors));
    EXPECT_EQ(bare.Advance(), ScriptRunner::Status::Failed);
    // A missing shot callback has its own message, unlike the other commands, which say they are
    // not available yet.
    EXPECT_EQ(bare.error(), "bare.txt:2: shot needs a window: a headless run draws nothing");
}

}  // namespace
}  // namespace hf::app
