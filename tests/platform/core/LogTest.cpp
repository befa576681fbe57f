// The in-memory log capture: the newest lines, oldest first, through wrap-around and resizing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace hf {
namespace {

// Keeps just the text of each captured line, in the order Lines() gives, so a test can compare
// against a plain list.
std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const LogLine& l : Log::Lines()) out.push_back(l.text);
    return out;
}

class LogCaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Capacity and echo level belong to the static Log, not to a fixture, so they are saved
        // here and put back in TearDown. Otherwise a test that sets a tiny capacity would change
        // what later tests capture.
        capacity_ = Log::Capacity();
        echo_ = Log::EchoLevel();
        // The echo threshold does not decide what is captured: the tests below still find their
        // Info and Warning lines.
        Log::SetEchoLevel(LogLevel::Error);
        Log::ClearCapture();
    }
    void TearDown() override {
        Log::SetCapacity(capacity_);
        Log::SetEchoLevel(echo_);
        Log::ClearCapture();
    }
    std::size_t capacity_ = 0;
    LogLevel echo_ = LogLevel::Warning;
};

TEST_F(LogCaptureTest, KeepsTheNewestLinesOldestFirstAcrossWrapAndResize) {
    Log::SetCapacity(3);
    struct Case {
        std::vector<std::string> written;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{"a"}, {"a"}},
        {{"a", "b", "c"}, {"a", "b", "c"}},
        {{"a", "b", "c", "d", "e"}, {"c", "d", "e"}},
        {{"a", "b", "c", "d", "e", "f", "g"}, {"e", "f", "g"}},
    };
    for (const Case& c : cases) {
        Log::ClearCapture();
        // With room for 3, the seven lines a to g wrap the store twice and leave e, f, g.
        for (const std::string& t : c.written) Log::Info("test", t);
        EXPECT_EQ(Texts(), c.kept) << c.written.size() << " written";
        EXPECT_EQ(Log::Lines().size(), c.kept.size());
    }
    // Shrinking keeps the newest; growing keeps them all and makes room for more.
    Log::SetCapacity(2);
    // The last case left e, f, g, so shrinking to 2 drops e.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"f", "g"}));
    Log::SetCapacity(4);
    Log::Warning("test", "h");
    Log::Info("test", "i");
    // The two kept lines and the two new ones fill the capacity of 4 exactly, so index 2 below is
    // h, the Warning.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"f", "g", "h", "i"}));
    EXPECT_EQ(Log::Lines().back().level, LogLevel::Info);
    EXPECT_EQ(Log::Lines().at(2).level, LogLevel::Warning);
    EXPECT_TRUE(Log::Contains("h", "test"));
    EXPECT_FALSE(Log::Contains("e"));
    Log::Info("other", "i");
    // Without a tag the count spans tags: one "i" came from "test", one from "other".
    EXPECT_EQ(Log::Count("i"), 2u);
}

TEST_F(LogCaptureTest, ALongLineIsKeptWhole) {
    Log::SetCapacity(2);
    const std::string longLine(500, 'x');
    Log::Info("test", "short");
    Log::Info("test", longLine);
    Log::Info("test", "after");
    EXPECT_EQ(Texts(), (std::vector<std::string>{longLine, "after"}));
}

TEST_F(LogCaptureTest, AFormattedLineIsCapturedWithItsLevelAndCutAtItsRoom) {
    Log::SetCapacity(4);
    Log::Format(LogLevel::Warning, "analytics", "%s: %s: %d", "analytics.jsonl", "cannot append",
                28);
    EXPECT_TRUE(Log::Contains("analytics.jsonl: cannot append: 28", "analytics"));
    EXPECT_EQ(Log::Lines().back().level, LogLevel::Warning);
    // Ten characters over the room: the captured text stops at kFormatRoom - 1.
    const std::string longer(Log::kFormatRoom + 10, 'y');
    Log::Format(LogLevel::Info, "test", "%s", longer.c_str());
    EXPECT_EQ(Log::Lines().back().text, std::string(Log::kFormatRoom - 1, 'y'));
}

TEST_F(LogCaptureTest, ZeroCapacityKeepsNothing) {
    Log::SetCapacity(0);
    Log::Info("test", "gone");
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_FALSE(Log::Contains("gone"));
}

}  // namespace
}  // namespace hf
