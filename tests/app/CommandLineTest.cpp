/*
 * Checks how a list of arguments becomes options, through ParseCommandLine, and how a size text
 * becomes a width and a height, through ParseResolution. A parse result says whether to run; if so
 * its options count, and if not it carries an exit code and a text to print. Help and version end
 * with code 0 and their text in out, while a table of bad lists must end with code 2 and a single
 * line in err. The limits are tried from both sides, with the largest value accepted and the next
 * one refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParamName.h"
#include "app/CommandLine.h"
#include "platform/core/Application.h"

namespace hf::app {
namespace {

using Args = std::vector<std::string>;

// Options that were not given must stay unset, so frames is checked to be empty next to a given
// seconds. The optional values are asserted before they are dereferenced, because reading an empty
// one is undefined.
TEST(CommandLineTest, GoodOptionsAreRead) {
    const ParseResult r =
        ParseCommandLine({"--headless", "--seconds", "2.5", "--data-dir", "/tmp/hf-data", "--seed",
                          "42", "--script", "run.txt", "--resolution", "1080x2340"});
    ASSERT_TRUE(r.run) << r.err;
    EXPECT_TRUE(r.err.empty());
    EXPECT_TRUE(r.options.headless);
    ASSERT_TRUE(r.options.seconds);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_FALSE(r.options.frames);
    EXPECT_EQ(r.options.dataDir, "/tmp/hf-data");
    ASSERT_TRUE(r.options.seed);
    EXPECT_EQ(*r.options.seed, 42u);
    EXPECT_EQ(r.options.scriptFile, "run.txt");
    ASSERT_TRUE(r.options.resolution);
    EXPECT_EQ(r.options.resolution->width, 1080);
    EXPECT_EQ(r.options.resolution->height, 2340);
    EXPECT_FALSE(r.options.checkContent);
    EXPECT_FALSE(r.options.low);
    EXPECT_TRUE(ParseCommandLine({"--low"}).options.low);
}

// Without seconds or frames nothing limits the run, and an absent seed or resolution stays empty
// rather than turning into zero.
TEST(CommandLineTest, NoOptionsRunsWithoutBounds) {
    const ParseResult r = ParseCommandLine({});
    ASSERT_TRUE(r.run);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.seconds);
    EXPECT_FALSE(r.options.frames);
    EXPECT_FALSE(r.options.seed);
    EXPECT_FALSE(r.options.resolution);
}

// Covers the form with an equals sign next to the form with a separate value. The seed is 2^64 -
// 1, the largest that 64 bits hold; a parser going through a signed or floating type would lose
// it.
TEST(CommandLineTest, FramesSeedExtremesAndCheckContent) {
    const ParseResult r =
        ParseCommandLine({"--frames=120", "--seed", "18446744073709551615", "--check-content"});
    ASSERT_TRUE(r.run) << r.err;
    ASSERT_TRUE(r.options.frames);
    EXPECT_EQ(*r.options.frames, 120);
    EXPECT_EQ(*r.options.seed, 18446744073709551615ull);
    EXPECT_TRUE(r.options.checkContent);
}

// Neither option starts the game, yet both are successes: the text goes to out, err stays empty
// for help, and the code is 0.
TEST(CommandLineTest, HelpAndVersionPrintAndExitZero) {
    const ParseResult help = ParseCommandLine({"--help"});
    EXPECT_FALSE(help.run);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.err.empty());
    for (const char* option : {"--headless", "--seconds", "--frames", "--data-dir", "--seed",
                               "--script", "--resolution", "--check-content", "--version"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }

    const ParseResult version = ParseCommandLine({"--version"});
    EXPECT_FALSE(version.run);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "holdfire " + Application::version() + "\n");
}

struct BadCase {
    Args args;
    const char* mentions;  // the reason names the option or the value
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

// The shape of the message is fixed so that scripts and people can rely on it: a prefix with the
// program's name, the reason, and a pointer to the help.
TEST_P(BadCommandLine, IsOneLineOnStderrAndExitTwo) {
    const BadCase& c = GetParam();
    const ParseResult r = ParseCommandLine(c.args);
    EXPECT_FALSE(r.run);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.empty());
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.rfind("holdfire: ", 0), 0u) << r.err;
    const std::string tail = "; see --help\n";
    ASSERT_GE(r.err.size(), tail.size());
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail) << r.err;
    // The first line break has to be the last character, which rules out a second line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "more than one line: " << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
}

// Numbers must be used up to their last character, so "5s" and "1.5" frames fail, and "nan" and
// "inf" are no durations. The seed 18446744073709551616 is 2^64, one more than fits. "0x100" is a
// width of zero by 100, not a hexadecimal number. Where options depend on each other, the message
// names the missing or clashing one: --bench-skip alone must mention --bench-frames.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    ::testing::Values(
        BadCase{{"--bogus"}, "--bogus"}, BadCase{{"stray"}, "stray"},
        BadCase{{"--seconds"}, "--seconds"}, BadCase{{"--seconds", "abc"}, "abc"},
        BadCase{{"--seconds", "-1"}, "-1"}, BadCase{{"--seconds", "nan"}, "nan"},
        BadCase{{"--seconds", "inf"}, "inf"}, BadCase{{"--seconds", "5s"}, "5s"},
        BadCase{{"--seconds", "1", "--frames", "2"}, "--frames"},
        BadCase{{"--frames", "1.5"}, "1.5"}, BadCase{{"--frames", "-3"}, "-3"},
        BadCase{{"--seed", "-1"}, "-1"}, BadCase{{"--seed", "x"}, "--seed"},
        BadCase{{"--seed", "18446744073709551616"}, "18446744073709551616"},
        BadCase{{"--resolution", "1080"}, "1080"}, BadCase{{"--resolution", "1080x"}, "1080x"},
        BadCase{{"--resolution", "0x100"}, "0x100"}, BadCase{{"--resolution", "-5x100"}, "-5x100"},
        BadCase{{"--resolution", "1080x2340x1"}, "1080x2340x1"},
        BadCase{{"--resolution", "99999x100"}, "99999x100"},
        BadCase{{"--resolution", "axb"}, "axb"}, BadCase{{"--data-dir", ""}, "--data-dir"},
        BadCase{{"--script", ""}, "--script"}, BadCase{{"--bench-frames", "0"}, "0"},
        BadCase{{"--bench-frames", "ten"}, "ten"},
        BadCase{{"--headless", "--bench-frames", "10"}, "headless"},
        BadCase{{"--bench-frames", "10", "--bench-skip", "-1"}, "-1"},
        BadCase{{"--bench-frames", "10", "--bench-skip", "5.5"}, "5.5"},
        BadCase{{"--bench-frames", "10", "--bench-skip", "60000001"}, "60000001"},
        BadCase{{"--bench-skip", "10"}, "--bench-frames"},
        BadCase{{"--bench-passes"}, "--bench-frames"},
        BadCase{{"--screenshot", "a.png"}, "--seconds"},
        BadCase{{"--headless", "--seconds", "1", "--screenshot", "a.png"}, "headless"},
        // Past the longest run, a value would mean "forever" (or overflow the frame count).
        BadCase{{"--seconds", "1e300"}, "1e300 is more than the longest run, 1000000 seconds"},
        BadCase{{"--seconds", "2e17"}, "longest run"},
        BadCase{{"--seconds", "1000000.5"}, "longest run"},
        BadCase{{"--frames", "60000001"}, "60000001 is more than the longest run, 60000000"}),
    [](const auto& info) {
        // GoogleTest wants unique names without punctuation for the rows, so the arguments are
        // joined and passed through ParamName. Two rows with the same arguments would clash.
        std::string line;
        for (const std::string& arg : info.param.args) line += arg + " ";
        return test::ParamName(line);
    });

// A skip of 120 frames is the default. The explicit "0" makes sure that zero is kept as a choice
// and not mistaken for an option left out.
TEST(CommandLineTest, BenchFramesSkipTheWarmUpOrAsManyAsAsked) {
    const ParseResult plain = ParseCommandLine({"--bench-frames", "600"});
    ASSERT_TRUE(plain.run) << plain.err;
    EXPECT_EQ(plain.options.benchFrames, 600);
    EXPECT_EQ(plain.options.benchSkip, 120);
    EXPECT_FALSE(plain.options.benchPasses);
    EXPECT_TRUE(ParseCommandLine({"--bench-frames", "6", "--bench-passes"}).options.benchPasses);
    for (const char* skip : {"0", "300"}) {
        const ParseResult r = ParseCommandLine({"--bench-frames", "600", "--bench-skip", skip});
        ASSERT_TRUE(r.run) << r.err;
        EXPECT_EQ(r.options.benchSkip, std::stoll(skip));
    }
}

// The limits include their own value; the table above refuses 1000000.5 seconds and 60000001
// frames. The two agree at 60 frames a second: 1000000 * 60 = 60000000.
TEST(CommandLineTest, TheLongestRunItselfIsAllowed) {
    const ParseResult s = ParseCommandLine({"--seconds", "1000000"});
    ASSERT_TRUE(s.run) << s.err;
    EXPECT_EQ(*s.options.seconds, kMaxRunSeconds);
    const ParseResult f = ParseCommandLine({"--frames", "60000000"});
    ASSERT_TRUE(f.run) << f.err;
    EXPECT_EQ(*f.options.frames, kMaxRunFrames);
}

TEST(CommandLineTest, ResolutionParse) {
    struct Case {
        const char* text;
        int width;  // 0: rejected
        int height;
    };
    // Each side may go from 1 to 16384, so 16385 is refused. The separator is a small x with no
    // spaces around or before the numbers.
    const Case cases[] = {{"1080x2340", 1080, 2340},
                          {"1536x2048", 1536, 2048},
                          {"1x1", 1, 1},
                          {"16384x16384", 16384, 16384},
                          {"16385x10", 0, 0},
                          {"1080X2340", 0, 0},
                          {" 1080x2340", 0, 0},
                          {"1080 x 2340", 0, 0},
                          {"", 0, 0},
                          {"x", 0, 0}};
    for (const Case& c : cases) {
        const auto r = ParseResolution(c.text);
        // Zero can stand for "rejected" because no accepted size has a zero width.
        if (c.width == 0) {
            EXPECT_FALSE(r) << c.text;
        } else {
            ASSERT_TRUE(r) << c.text;
            EXPECT_EQ(r->width, c.width) << c.text;
            EXPECT_EQ(r->height, c.height) << c.text;
        }
    }
}

}  // namespace
}  // namespace hf::app
