#pragma once
// The program's command line. Parsing is kept apart from running so tests can check every option
// in-process: the result says either "run with these options" or "stop now with this exit code and
// these texts" (help, version, or a one-line error).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/AutopilotRules.h"

namespace hf::app {

// The longest run --seconds (and --frames, in frames of 1/60 s) may ask for: about 11.5 days of
// game time. Larger values are refused rather than run for what would be forever.
inline constexpr double kMaxRunSeconds = 1e6;
inline constexpr std::int64_t kMaxRunFrames = 60'000'000;

struct Resolution {
    int width = 0;
    int height = 0;
};

struct Options {
    bool headless = false;
    std::optional<double> seconds;       // game seconds to run, then exit 0
    std::optional<std::int64_t> frames;  // or a number of frames
    std::string dataDir;                 // empty: the default data folder
    std::optional<std::uint64_t> seed;
    std::string scriptFile;
    std::optional<Resolution> resolution;
    bool checkContent = false;
    bool fullscreen = false;
    bool mute = false;
    bool verbose = false;          // echo informational log lines, not only warnings
    bool low = false;              // cheap drawing for slow machines: no shadows, lighter effects
    std::int64_t benchFrames = 0;  // windowed: measure this many frames, print, quit
    std::int64_t benchSkip = 120;  // with benchFrames: frames drawn before the measured ones
    bool benchPasses = false;      // with benchFrames: the CPU time of each drawing pass too
    std::string screenshotFile;    // written at the end of the run; needs the window
    bool autoplay = false;         // the autopilot plays
    int levels = 5;                // with autoplay: levels to win before the run ends
    std::string reportFile;        // with autoplay: the balance report (.svg or .html)
    Skill skill = Skill::Expert;   // with autoplay: who plays
    bool developer = false;        // developer switches and keyboard shortcuts
};

struct ParseResult {
    bool run = false;  // true: run with `options`; false: print the texts, exit with `exitCode`
    int exitCode = 0;
    std::string out;  // for standard output (help, version)
    std::string err;  // for standard error: one line, "holdfire: <reason>; see --help"
    Options options;
};

// `args` excludes the program name.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

// "1080x2340" -> {1080, 2340}; nothing for anything else (sizes 1..16384).
std::optional<Resolution> ParseResolution(const std::string& text);

}  // namespace hf::app
