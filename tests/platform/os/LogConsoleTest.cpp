/*
 * Checks the console as a bounded list of log lines, filled either directly through Append or from
 * the captured log through Refresh, and its visibility flag.
 */
#include "platform/os/LogConsole.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"

namespace hf {
namespace {

TEST(LogConsole, KeepsTheNewestLinesInOrderAcrossWrapAround) {
    LogConsole console(3);
    for (int i = 0; i < 7; ++i) {
        console.Append(LogLine{LogLevel::Info, "t", "line " + std::to_string(i)});
        ASSERT_EQ(console.size(), std::min(i + 1, 3));
        EXPECT_EQ(console.line(console.size() - 1).text, "line " + std::to_string(i));
    }
    EXPECT_EQ(console.line(0).text, "line 4");
    EXPECT_EQ(console.Text(), "[info] t: line 4\n[info] t: line 5\n[info] t: line 6");
}

TEST(LogConsole, RefreshTakesTheNewestCapturedLinesAtOrAboveItsLevel) {
    Log::ClearCapture();
    Log::Info("economy", "one");
    Log::Warning("storage", "two");
    Log::Debug("x", "noise");
    Log::Error("level", "three");
    LogConsole console(2);
    // The level filter comes before the size limit: Debug "noise" takes no slot, so of one, two
    // and three the last two remain.
    console.SetMinimumLevel(LogLevel::Info);
    console.Refresh();
    EXPECT_EQ(console.Text(), "[warning] storage: two\n[error] level: three");
    console.Refresh();
    EXPECT_EQ(console.size(), 2u) << "refreshing twice does not duplicate";
}

TEST(LogConsole, VisibilityFlag) {
    LogConsole console;
    EXPECT_FALSE(console.visible());
    console.Toggle();
    EXPECT_TRUE(console.visible());
    console.SetVisible(false);
    EXPECT_FALSE(console.visible());
}

}  // namespace
}  // namespace hf
