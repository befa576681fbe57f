/*
 * Pins down the script text format: what one line parses to, which lines are refused and with what
 * words, and how a whole text or file is loaded. The tables feed single lines to ParseScriptLine,
 * which reports through its return value, a flag saying whether the line holds a command, and a
 * reason. The later tests go through ScriptRunner::Load and LoadFile, which put a source name and,
 * for bad lines, a line number before that reason. No command is run here, so neither an engine
 * nor a UI is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParamName.h"
#include "app/ScriptRunner.h"

namespace hf::app {
namespace {

// One accepted line and the whole command it must give. The loop compares every field, so a field
// the command has no use for is still expected at its neutral value: 0, empty, None or false.
struct GoodLine {
    const char* line;
    ScriptOp op;
    double number;
    const char* text;
    KeyCode key;
    bool flag;
};

TEST(ScriptParseTest, EveryCommandParses) {
    const GoodLine cases[] = {
        {"wait 2.5", ScriptOp::Wait, 2.5, "", KeyCode::None, false},
        {"  wait 0   # settle", ScriptOp::Wait, 0, "", KeyCode::None, false},
        {"hold", ScriptOp::Hold, 0, "", KeyCode::None, false},
        {"release\r", ScriptOp::Release, 0, "", KeyCode::None, false},
        {"tap", ScriptOp::Tap, 0, "", KeyCode::None, false},
        {"click UpgradeCanvas/finishButton", ScriptOp::Click, 0, "UpgradeCanvas/finishButton",
         KeyCode::None, false},
        {"click Canvas/Item#2 # a '#' inside a name stays", ScriptOp::Click, 0, "Canvas/Item#2",
         KeyCode::None, false},
        {"key Escape", ScriptOp::Key, 0, "", KeyCode::Escape, false},
        {"key F12", ScriptOp::Key, 0, "", KeyCode::F12, false},
        {"focus lost", ScriptOp::Focus, 0, "", KeyCode::None, false},
        {"focus gained", ScriptOp::Focus, 0, "", KeyCode::None, true},
        {"clock +3600", ScriptOp::Clock, 3600, "", KeyCode::None, false},
        {"clock -60.5", ScriptOp::Clock, -60.5, "", KeyCode::None, false},
        {"dump", ScriptOp::Dump, 0, "", KeyCode::None, false},
        {"log level 3 reached", ScriptOp::Log, 0, "level 3 reached", KeyCode::None, false},
        {"shot gallery/harbour-540x960.png", ScriptOp::Shot, 0, "gallery/harbour-540x960.png",
         KeyCode::None, false},
        {"until UpgradeCanvas/finishButton 60", ScriptOp::Until, 60, "UpgradeCanvas/finishButton",
         KeyCode::None, false},
        {"until  A/b   2.5  # settle", ScriptOp::Until, 2.5, "A/b", KeyCode::None, false},
        {"quit", ScriptOp::Quit, 0, "", KeyCode::None, false},
    };
    for (const GoodLine& c : cases) {
        // A new command for each line, so a value left over from the previous case cannot make
        // this one pass.
        ScriptCommand cmd;
        bool isCommand = false;
        std::string reason;
        // The ASSERT ends the whole test at the first refused line, since comparing the fields of
        // a command that was not parsed would only add noise.
        ASSERT_TRUE(ParseScriptLine(c.line, cmd, isCommand, reason)) << c.line << ": " << reason;
        ASSERT_TRUE(isCommand) << c.line;
        EXPECT_EQ(cmd.op, c.op) << c.line;
        EXPECT_DOUBLE_EQ(cmd.number, c.number) << c.line;
        EXPECT_EQ(cmd.text, c.text) << c.line;
        EXPECT_EQ(cmd.key, c.key) << c.line;
        EXPECT_EQ(cmd.flag, c.flag) << c.line;
    }
}

// A line without a command is a success, not an error. The flag starts as true here, the opposite
// of what is expected, so the parser has to clear it itself.
TEST(ScriptParseTest, BlankAndCommentLinesAreNoCommands) {
    for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented comment"}) {
        ScriptCommand cmd;
        bool isCommand = true;
        std::string reason;
        EXPECT_TRUE(ParseScriptLine(line, cmd, isCommand, reason)) << line;
        EXPECT_FALSE(isCommand) << '"' << line << '"';
    }
}

struct BadLine {
    const char* line;
    const char* reason;  // part of the reason
};

class BadScriptLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScriptLine, IsRefusedWithItsReason) {
    ScriptCommand cmd;
    bool isCommand = false;
    std::string reason;
    EXPECT_FALSE(ParseScriptLine(GetParam().line, cmd, isCommand, reason));
    // Searches for a part of the message, so a row can name just the piece that matters, such as
    // the argument quoted back, and the rest of the wording may change.
    EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
}

// Each row becomes a test named after its line; GoogleTest needs those names to be unique, so two
// rows must not map to the same one. The number rows mark the limits: "wait 1e9" is over 1000000
// seconds, and "clock -3153600001" is one second past the bound of 100 * 365 * 86400 = 3153600000.
// "until A/b 0" is refused although "wait 0" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScriptLine,
    ::testing::Values(
        BadLine{"jump", "unknown command 'jump'"}, BadLine{"Wait 1", "unknown command 'Wait'"},
        BadLine{"wait", "wait needs a number"}, BadLine{"wait soon", "got 'soon'"},
        BadLine{"wait -1", "got '-1'"}, BadLine{"wait 1 2", "got '1 2'"},
        BadLine{"wait nan", "got 'nan'"}, BadLine{"wait inf", "got 'inf'"},
        BadLine{"hold now", "hold takes no argument"}, BadLine{"dump all", "dump takes no"},
        BadLine{"quit 3", "quit takes no argument"}, BadLine{"click", "click needs an object"},
        BadLine{"click   # only a comment", "click needs an object"},
        BadLine{"key", "key needs one key name"}, BadLine{"key Left Shift", "key needs one"},
        BadLine{"key Hyper", "unknown key 'Hyper'"}, BadLine{"focus", "focus needs 'lost'"},
        BadLine{"focus away", "got 'away'"}, BadLine{"clock 3600", "clock needs signed seconds"},
        BadLine{"clock +", "got '+'"}, BadLine{"clock +-5", "got '+-5'"},
        BadLine{"clock +1h", "got '+1h'"}, BadLine{"log", "log needs a text"},
        BadLine{"shot", "shot needs one file name"},
        BadLine{"shot a.png b.png", "got 'a.png b.png'"},
        BadLine{"wait 1e9", "wait 1e9 is longer than the longest wait, 1000000 seconds"},
        BadLine{"clock +1e308", "clock +1e308 moves the clock more than 3153600000 seconds"},
        BadLine{"clock -3153600001", "more than 3153600000 seconds (100 years)"},
        BadLine{"until", "until needs an object path and the most game seconds"},
        BadLine{"until A/b", "got 'A/b'"}, BadLine{"until 5", "got '5'"},
        BadLine{"until A/b 0", "got 'A/b 0'"}, BadLine{"until A/b soon", "got 'A/b soon'"},
        BadLine{"until A/b 1 2", "got 'A/b 1 2'"}, BadLine{"until A/b 1e9", "got 'A/b 1e9'"}),
    [](const auto& info) { return test::ParamName(info.param.line); });

TEST(ScriptParseTest, LoadReportsEveryBadLineWithFileAndLineAndKeepsNothing) {
    ScriptRunner runner;
    std::vector<std::string> errors;
    ASSERT_TRUE(runner.Load("wait 1\nquit\n", "first.txt", errors));
    ASSERT_EQ(runner.commands().size(), 2u);

    const char* text =
        "# opening\n"
        "wait 1\n"
        "\n"
        "wiat 2\n"
        "key Nope\n"
        "dump";
    EXPECT_FALSE(runner.Load(text, "run.txt", errors));
    ASSERT_EQ(errors.size(), 2u);
    // rfind with position 0 matches only at the start, so this is a prefix test and more text may
    // follow. The second message is compared whole.
    EXPECT_EQ(errors[0].rfind("run.txt:4: unknown command 'wiat'", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], "run.txt:5: unknown key 'Nope'");
    // The earlier good script stays as it was: a refused load changes nothing.
    EXPECT_EQ(runner.commands().size(), 2u);
}

TEST(ScriptParseTest, CommandsKeepTheirLineNumbers) {
    ScriptRunner runner;
    std::vector<std::string> errors;
    ASSERT_TRUE(runner.Load("\n# c\nhold\r\n\r\nwait 0.5\nrelease", "s", errors));
    ASSERT_EQ(runner.commands().size(), 3u);
    EXPECT_EQ(runner.commands()[0].line, 3);
    EXPECT_EQ(runner.commands()[1].line, 5);
    EXPECT_EQ(runner.commands()[2].line, 6);
}

TEST(ScriptParseTest, BinaryContentIsABadLine) {
    ScriptRunner runner;
    std::vector<std::string> errors;
    // The length is given because the text holds a zero byte: 5 bytes for the first line and 8 for
    // the second. Built from the bare literal, the string would end after "wa" and the zero byte
    // would never reach the parser.
    const std::string text("dump\nwa\0it 1\n", 13);
    EXPECT_FALSE(runner.Load(text, "bin", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("bin:2: ", 0), 0u) << errors[0];
}

TEST(ScriptParseTest, UnreadableFileNamesTheFile) {
    ScriptRunner runner;
    std::vector<std::string> errors;
    EXPECT_FALSE(runner.LoadFile("/nonexistent/holdfire/script.txt", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("/nonexistent/holdfire/script.txt: cannot read", 0), 0u) << errors[0];

    // The next check counts the errors of its own call, so the one from the missing file has to go
    // first.
    errors.clear();
    // A directory exists and can even be opened on Linux, so it needs a refusal of its own, apart
    // from that of a missing file.
    EXPECT_FALSE(runner.LoadFile("/tmp", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not a regular file"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace hf::app
