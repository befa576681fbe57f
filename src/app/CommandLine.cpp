/*
 * Turns the argument list into a ParseResult without printing or exiting. CLI11 matches the
 * options first: flags and file names land straight in the Options, while numbers, the resolution
 * and the skill arrive as text. The checks after it convert that text with the helpers here and
 * refuse options that contradict or need one another, so the order in which the user typed them
 * does not matter. The first check that fails ends the parse through Fail, so one problem is
 * reported at a time, and the options are handed over only after the last check has passed.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

#include "platform/core/Application.h"

namespace hf::app {
namespace {

// The --resolution error message spells this bound out as plain text, so the two must change
// together.
constexpr int kMaxScreenSide = 16384;

// Whole-text number parses: "5x", " 5" or "" are bad values, not 5 or 0.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
    // from_chars skips no leading blank and takes no '+', and for an unsigned type no '-' either:
    // "+5" fails for every option read here, and "-1" fails for --seed.
    const char* first = text.data();
    const char* last = first + text.size();
    if (first == last) return false;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Both halves are needed: ec catches a value too large for T, such as 2147483648 for a 32-bit
    // int, and ptr catches text left over, such as the "x" of "5x".
    return ec == std::errc() && ptr == last;
}

bool ParseSeconds(const std::string& text, double& value) {
    // from_chars accepts "inf" and "nan"; a run length must be a finite, non-negative number.
    return ParseWhole(text, value) && std::isfinite(value) && value >= 0;
}

// Turns line breaks into blanks and drops the blanks at the end, so "a\nb\n" becomes "a b" and a
// message with breaks still fits the single line that err promises.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The result stops the program with code 2 and leaves out and options at their defaults, so a
// caller must not run with them.
ParseResult Fail(const std::string& reason) {
    ParseResult r;
    r.run = false;
    r.exitCode = 2;
    r.err = "holdfire: " + OneLine(reason) + "; see --help\n";
    return r;
}

}  // namespace

// Splits at the first 'x', and each side must then be a whole number: "1080x2340" gives 1080 and
// 2340, while "x2340" has an empty side and "1080x2340x1" leaves "2340x1", which does not parse.
std::optional<Resolution> ParseResolution(const std::string& text) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    Resolution r;
    if (!ParseWhole(text.substr(0, x), r.width) || !ParseWhole(text.substr(x + 1), r.height)) {
        return std::nullopt;
    }
    // The parse lets "0" and "-5" through as numbers, so the range needs its own test.
    if (r.width < 1 || r.height < 1 || r.width > kMaxScreenSide || r.height > kMaxScreenSide) {
        return std::nullopt;
    }
    return r;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    CLI::App cli{"Holdfire: a portrait-mode cover shooter with an idle upgrade economy.",
                 "holdfire"};
    Options o;
    bool version = false;
    // Kept as text so that the strict parses above decide what a number is, and so that an error
    // can quote what the user typed.
    std::string seconds, frames, seed, resolution, levels, skill;

    cli.add_flag("--headless", o.headless, "Run without a window or sound device");
    auto* secondsOpt =
        cli.add_option("--seconds", seconds, "Game seconds to run, then exit 0")->type_name("S");
    auto* framesOpt = cli.add_option("--frames", frames, "Frames (of 1/60 s) to run, then exit 0")
                          ->type_name("N");
    // Giving both makes the parse throw, so at most one of o.seconds and o.frames gets a value
    // below.
    secondsOpt->excludes(framesOpt);
    framesOpt->excludes(secondsOpt);
    cli.add_option("--data-dir", o.dataDir, "Folder for the save file and preferences")
        ->type_name("DIR");
    cli.add_option("--seed", seed, "Seed of the game's random source")->type_name("N");
    cli.add_option("--script", o.scriptFile, "Run the commands of FILE, then exit")
        ->type_name("FILE");
    cli.add_option("--resolution", resolution, "Screen size in pixels, e.g. 1080x2340")
        ->type_name("WxH");
    cli.add_flag("--check-content", o.checkContent,
                 "Validate the authored content, print every problem, exit 1 when any");
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    cli.add_flag("--mute", o.mute, "Play without sound");
    cli.add_flag("--verbose", o.verbose, "Print informational log lines too");
    cli.add_flag("--dev", o.developer,
                 "Developer mode: switches and keyboard shortcuts (they change the wallet and "
                 "can delete the save)");
    cli.add_flag("--low", o.low, "Draw cheaply for slow machines: no shadows, lighter effects");
    std::string benchFrames;
    cli.add_option("--bench-frames", benchFrames,
                   "Measure N frames in the window, print their times and the frame rate, exit")
        ->type_name("N");
    std::string benchSkip;
    cli.add_option("--bench-skip", benchSkip,
                   "With --bench-frames: frames drawn before the measured ones (default 120)")
        ->type_name("N");
    cli.add_flag("--bench-passes", o.benchPasses,
                 "With --bench-frames: also print the CPU time of each drawing pass (the driver "
                 "is waited for after each, so the frames take longer)");
    cli.add_option("--screenshot", o.screenshotFile,
                   "Write a PNG of the frame at the end of the run (with --seconds or --frames)")
        ->type_name("FILE");
    cli.add_flag(
        "--autoplay", o.autoplay,
        "Let the autopilot play; exits 0 after --levels wins, 3 when the game stalls, 4 when "
        "stopped by a signal before the wins");
    cli.add_option("--levels", levels, "With --autoplay: levels to win (default 5)")
        ->type_name("N");
    cli.add_option("--skill", skill,
                   "With --autoplay: who plays, expert (default: a practised player) or casual "
                   "(a first-time player)")
        ->type_name("NAME");
    cli.add_option("--report", o.reportFile,
                   "With --autoplay: draw the run's progression into FILE (.svg or .html)")
        ->type_name("FILE");
    cli.add_flag("--version", version, "Print the version and exit");

    // CLI11 wants argv-style input; the program name comes first.
    std::vector<const char*> argv;
    // The pointers borrow the strings in args, which stay alive and unchanged until the parse is
    // done.
    argv.reserve(args.size() + 1);
    argv.push_back("holdfire");
    for (const std::string& a : args) argv.push_back(a.c_str());

    try {
        cli.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first, or --help would end
        // as an error with code 2. The default result already means "do not run, exit 0".
        ParseResult r;
        r.out = cli.help();
        return r;
    } catch (const CLI::ParseError& e) {
        return Fail(e.what());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    // Asked after the parse but before the values are checked: an unknown option beside --version
    // is still an error, while "--version --seconds abc" prints the version.
    if (version) {
        ParseResult r;
        r.out = "holdfire " + Application::version() + "\n";
        return r;
    }
    if (!secondsOpt->empty()) {
        double s = 0;
        if (!ParseSeconds(seconds, s)) {
            return Fail("--seconds: '" + seconds + "' is not a number of seconds (0 or more)");
        }
        if (s > kMaxRunSeconds) {
            // The cast makes the message say 1000000; to_string on the double would add six
            // decimals.
            return Fail("--seconds: " + seconds + " is more than the longest run, " +
                        std::to_string(static_cast<std::int64_t>(kMaxRunSeconds)) + " seconds");
        }
        o.seconds = s;
    }
    if (!framesOpt->empty()) {
        std::int64_t n = 0;
        if (!ParseWhole(frames, n) || n < 0) {
            return Fail("--frames: '" + frames + "' is not a whole number of frames (0 or more)");
        }
        // The limit itself is allowed: 60000000 frames pass and 60000001 are refused.
        if (n > kMaxRunFrames) {
            return Fail("--frames: " + frames + " is more than the longest run, " +
                        std::to_string(kMaxRunFrames) + " frames");
        }
        o.frames = n;
    }
    // Counting the option as well as testing its text means an empty seed that was given is
    // refused by ParseWhole rather than taken for no seed.
    if (!seed.empty() || cli.count("--seed") > 0) {
        std::uint64_t n = 0;
        if (!ParseWhole(seed, n)) {
            return Fail("--seed: '" + seed + "' is not a whole number from 0 to " +
                        std::to_string(std::numeric_limits<std::uint64_t>::max()));
        }
        o.seed = n;
    }
    if (cli.count("--resolution") > 0) {
        o.resolution = ParseResolution(resolution);
        if (!o.resolution) {
            return Fail("--resolution: '" + resolution +
                        "' is not WIDTHxHEIGHT in pixels (1 to 16384), e.g. 1080x2340");
        }
    }
    if (cli.count("--levels") > 0) {
        // Without this a count given with no autopilot would be ignored silently; the same reason
        // stands behind the tests for --skill and --report.
        if (!o.autoplay) return Fail("--levels: only the autopilot counts levels; add --autoplay");
        int n = 0;
        if (!ParseWhole(levels, n) || n < 1) {
            return Fail("--levels: '" + levels + "' is not a whole number of levels (1 or more)");
        }
        o.levels = n;
    }
    if (cli.count("--skill") > 0) {
        if (!o.autoplay) return Fail("--skill: only the autopilot has a skill; add --autoplay");
        const std::optional<Skill> parsed = ParseSkill(skill);
        if (!parsed) return Fail("--skill: '" + skill + "' is not expert or casual");
        o.skill = *parsed;
    }
    if (cli.count("--report") > 0) {
        if (!o.autoplay)
            return Fail("--report: only an autopilot run has a report; add --autoplay");
        const std::string& f = o.reportFile;
        // The name must be longer than the suffix, so "a.svg" passes and a bare ".svg" does not.
        // Case counts: "a.SVG" is refused.
        const auto ends = [&f](std::string_view suffix) {
            return f.size() > suffix.size() &&
                   f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        if (!ends(".svg") && !ends(".html") && !ends(".htm")) {
            return Fail("--report: '" + f + "' must end in .svg or .html");
        }
    }
    if (o.autoplay && !o.scriptFile.empty()) {
        return Fail("--autoplay: the autopilot and a script would both give input; choose one");
    }
    // An empty dataDir means the default folder, so an empty name given on purpose must stop here
    // or the run would use the player's usual data.
    if (cli.count("--data-dir") > 0 && o.dataDir.empty()) {
        return Fail("--data-dir: the folder name is empty");
    }
    if (cli.count("--script") > 0 && o.scriptFile.empty()) {
        return Fail("--script: the file name is empty");
    }
    if (cli.count("--bench-frames") > 0) {
        std::int64_t n = 0;
        if (!ParseWhole(benchFrames, n) || n < 1) {
            return Fail("--bench-frames: '" + benchFrames +
                        "' is not a whole number of frames (1 or more)");
        }
        if (o.headless) return Fail("--bench-frames: a headless run draws no frames to time");
        o.benchFrames = n;
    }
    if (cli.count("--bench-skip") > 0) {
        std::int64_t n = 0;
        if (!ParseWhole(benchSkip, n) || n < 0 || n > kMaxRunFrames) {
            return Fail("--bench-skip: '" + benchSkip + "' is not a whole number of frames (0 to " +
                        std::to_string(kMaxRunFrames) + ")");
        }
        // Zero stands for "no benchmark", since an accepted --bench-frames is at least 1. This
        // test and the one for --bench-passes must therefore stay after the block that fills
        // benchFrames.
        if (o.benchFrames == 0)
            return Fail("--bench-skip: it only means something with --bench-frames");
        o.benchSkip = n;
    }
    if (o.benchPasses && o.benchFrames == 0) {
        return Fail("--bench-passes: it only means something with --bench-frames");
    }
    if (cli.count("--screenshot") > 0) {
        if (o.screenshotFile.empty()) return Fail("--screenshot: the file name is empty");
        if (o.headless) return Fail("--screenshot: a headless run draws nothing to take");
        // Reads the converted values, so it has to follow the --seconds and --frames blocks. A
        // picture is taken at the end of the run, and only these two options set that end in
        // advance.
        if (!o.seconds && !o.frames) {
            return Fail("--screenshot: say when to take it with --seconds or --frames");
        }
    }

    ParseResult r;
    r.run = true;
    // The parser still refers to fields of o, so nothing may use cli after this move.
    r.options = std::move(o);
    return r;
}

}  // namespace hf::app
