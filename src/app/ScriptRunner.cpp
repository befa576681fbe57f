/*
 * Parses a script of one command per line and plays it against the running game. Load turns the
 * whole text into a command list, so a mistake on the last line is reported before the first
 * command has run. Advance, called once before each frame, then executes commands in order until
 * one has to wait for game time, for an object to become clickable or for a picture to be drawn,
 * and picks up from there at the next call. Whatever touches the screen goes through the actions
 * of the ScriptHost; keys, focus, clock, log and dump go to the platform directly. A failure or a
 * quit ends the script for good and asks the engine to stop.
 */
#include "app/ScriptRunner.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"

namespace hf::app {
namespace {

// Frames step time in floats, so 60 frames of 1/60 s may land a hair either side of 1 s; a wait
// that ends within this of its target ends in that frame rather than the next.
constexpr double kWaitSlack = 1e-6;

// The carriage return counts as a blank, so a file with Windows line ends reads the same. The line
// feed is left out because Load has already split on it.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the same text, so it lives no longer than its argument; a text of
// blanks alone gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// '#' starts a comment at the start of a line or after a blank, so object paths and log texts may
// still hold a '#' inside a word.
std::string_view StripComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // "wait 2 # settle" is cut to "wait 2 ", while "click Canvas/item#2" stays whole.
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

// from_chars reads "inf" and "nan" as numbers, so the finite test is what keeps them out of waits
// and clock shifts. The sign is left to the caller, as a negative number passes here.
bool ParseNumber(std::string_view s, double& value) {
    if (s.empty()) return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(value);
}

// For messages: 60 prints as "60" and 0.5 as "0.5", without the trailing zeros of std::to_string.
std::string FormatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// Lets the key and shot commands refuse a second word instead of taking it as part of the name.
bool HasBlank(std::string_view s) {
    for (char c : s) {
        if (IsSpace(c)) return true;
    }
    return false;
}

struct Verb {
    const char* name;
    ScriptOp op;
};
// A new command needs a row here, a case in both switches below and its name in the "unknown
// command" message, which repeats this list by hand.
constexpr Verb kVerbs[] = {
    {"wait", ScriptOp::Wait},   {"hold", ScriptOp::Hold},   {"release", ScriptOp::Release},
    {"tap", ScriptOp::Tap},     {"click", ScriptOp::Click}, {"key", ScriptOp::Key},
    {"focus", ScriptOp::Focus}, {"clock", ScriptOp::Clock}, {"dump", ScriptOp::Dump},
    {"log", ScriptOp::Log},     {"shot", ScriptOp::Shot},   {"until", ScriptOp::Until},
    {"quit", ScriptOp::Quit},
};

}  // namespace

// Three outcomes: false with a reason for a bad line, true with isCommand false for a blank or
// comment line, and true with isCommand true for a command. Only in the last case may the caller
// use c, since a bad argument can leave it half filled.
bool ParseScriptLine(std::string_view raw, ScriptCommand& c, bool& isCommand, std::string& reason) {
    isCommand = false;
    const std::string_view line = Trim(StripComment(raw));
    if (line.empty()) return true;

    // Cuts at the first blank: "until Canvas/ok 60" gives the word "until" and the argument
    // "Canvas/ok 60". Without an argument, arg is empty.
    std::size_t split = 0;
    while (split < line.size() && !IsSpace(line[split])) ++split;
    const std::string_view word = line.substr(0, split);
    const std::string_view arg = Trim(line.substr(split));

    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs) {
        if (word == v.name) verb = &v;
    }
    if (!verb) {
        reason = "unknown command '" + std::string(word) +
                 "' (commands: wait, hold, release, tap, click, until, key, focus, clock, dump, "
                 "log, shot, quit)";
        return false;
    }
    // Starts from defaults so that nothing of an earlier command stays in the fields this one does
    // not set.
    c = ScriptCommand{};
    c.op = verb->op;
    const std::string name = verb->name;

    switch (c.op) {
        case ScriptOp::Hold:
        case ScriptOp::Release:
        case ScriptOp::Tap:
        case ScriptOp::Dump:
        case ScriptOp::Quit:
            if (!arg.empty()) {
                reason = name + " takes no argument, got '" + std::string(arg) + "'";
                return false;
            }
            break;
        case ScriptOp::Wait:
            if (!ParseNumber(arg, c.number) || c.number < 0) {
                reason = "wait needs a number of game seconds (0 or more), got '" +
                         std::string(arg) + "'";
                return false;
            }
            if (c.number > kMaxScriptWaitSeconds) {
                reason = "wait " + std::string(arg) + " is longer than the longest wait, " +
                         std::to_string(static_cast<std::int64_t>(kMaxScriptWaitSeconds)) +
                         " seconds";
                return false;
            }
            break;
        case ScriptOp::Click:
            if (arg.empty()) {
                reason = "click needs an object path, e.g. UpgradeCanvas/finishButton";
                return false;
            }
            // The whole rest of the line is the path, so a clicked object's path may hold blanks.
            // In until the path ends at the first blank, because a number follows it.
            c.text = std::string(arg);
            break;
        case ScriptOp::Until: {
            std::size_t gap = 0;
            while (gap < arg.size() && !IsSpace(arg[gap])) ++gap;
            const std::string_view path = arg.substr(0, gap);
            const std::string_view seconds = Trim(arg.substr(gap));
            // Zero is refused here, unlike in wait: the limit has to leave some time for the
            // object to appear.
            if (path.empty() || !ParseNumber(seconds, c.number) || c.number <= 0 ||
                c.number > kMaxScriptWaitSeconds) {
                reason =
                    "until needs an object path and the most game seconds to wait, e.g. "
                    "until UpgradeCanvas/finishButton 60, got '" +
                    std::string(arg) + "'";
                return false;
            }
            c.text = std::string(path);
            break;
        }
        case ScriptOp::Key: {
            const std::string key(arg);
            if (key.empty() || HasBlank(key)) {
                reason = "key needs one key name, e.g. Escape, got '" + key + "'";
                return false;
            }
            // Looking the name up while parsing reports a misspelt key with its line before the
            // game plays, not in the middle of a run.
            c.key = KeyCodeFromName(key.c_str());
            if (c.key == KeyCode::None) {
                reason = "unknown key '" + key + "'";
                return false;
            }
            break;
        }
        case ScriptOp::Focus:
            if (arg == "lost" || arg == "gained") {
                c.flag = arg == "gained";
            } else {
                reason = "focus needs 'lost' or 'gained', got '" + std::string(arg) + "'";
                return false;
            }
            break;
        case ScriptOp::Clock: {
            // The sign is required: "clock 3600" could as well mean "set the clock to 3600".
            const bool signedArg = !arg.empty() && (arg[0] == '+' || arg[0] == '-');
            double magnitude = 0;
            // The sign is cut off before the number is read, and ParseNumber would accept a second
            // minus, so the last test turns away "+-5". A lone "+" leaves an empty number and
            // fails too.
            if (!signedArg || !ParseNumber(arg.substr(1), magnitude) ||
                (arg.size() > 1 && (arg[1] == '+' || arg[1] == '-'))) {
                reason =
                    "clock needs signed seconds, e.g. +3600 or -60, got '" + std::string(arg) + "'";
                return false;
            }
            if (magnitude > kMaxClockShiftSeconds) {
                reason = "clock " + std::string(arg) + " moves the clock more than " +
                         std::to_string(static_cast<std::int64_t>(kMaxClockShiftSeconds)) +
                         " seconds (100 years)";
                return false;
            }
            // Puts the sign back: "-60" was read as 60 and becomes -60.
            c.number = arg[0] == '-' ? -magnitude : magnitude;
            break;
        }
        case ScriptOp::Log:
            if (arg.empty()) {
                reason = "log needs a text";
                return false;
            }
            c.text = std::string(arg);
            break;
        case ScriptOp::Shot:
            if (arg.empty() || HasBlank(arg)) {
                reason =
                    "shot needs one file name, e.g. harbour.png, got '" + std::string(arg) + "'";
                return false;
            }
            c.text = std::string(arg);
            break;
    }
    // Set only now, when the argument has passed its checks.
    isCommand = true;
    return true;
}

ScriptRunner::ScriptRunner(ScriptHost host) : host_(std::move(host)) {}

// Goes on after a bad line so that the author sees all the mistakes at once; the messages are
// appended to errors. A script that fails leaves the commands loaded before as they were.
bool ScriptRunner::Load(std::string_view text, const std::string& fileName,
                        std::vector<std::string>& errors) {
    std::vector<ScriptCommand> parsed;
    bool ok = true;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line needs no line feed, and an empty text counts as one blank line, which
        // gives a valid script without commands.
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        const std::string_view line = text.substr(start, end - start);
        // Looked for before parsing, as a NUL would otherwise end up inside a path or a message.
        if (line.find('\0') != std::string_view::npos) {
            errors.push_back(fileName + ":" + std::to_string(lineNumber) +
                             ": the line holds a NUL byte (not a text file?)");
            ok = false;
        } else {
            ScriptCommand c;
            bool isCommand = false;
            std::string reason;
            if (!ParseScriptLine(line, c, isCommand, reason)) {
                errors.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + reason);
                ok = false;
            } else if (isCommand) {
                // Blank and comment lines are counted but not stored, so a command's place in the
                // list differs from its line in the file; error messages need the latter.
                c.line = lineNumber;
                parsed.push_back(std::move(c));
            }
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    if (!ok) return false;
    fileName_ = fileName;
    commands_ = std::move(parsed);
    next_ = 0;
    waiting_ = false;
    status_ = Status::Running;
    error_.clear();
    return true;
}

bool ScriptRunner::LoadFile(const std::string& path, std::vector<std::string>& errors) {
    std::error_code ec;
    // The forms with an error code do not throw. Folders and pipes are refused here, before an
    // attempt to read them.
    if (!std::filesystem::is_regular_file(path, ec)) {
        errors.push_back(
            path + ": cannot read the script: " +
            (std::filesystem::exists(path, ec) ? "not a regular file" : "no such file"));
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // Tests the input stream and not the text stream: copying an empty file sets the fail bit on
    // the text stream, yet an empty script is valid.
    if (!in || in.bad()) {
        errors.push_back(path + ": cannot read the script: " + std::strerror(errno));
        return false;
    }
    return Load(text.str(), path, errors);
}

// Returns Running while something is pending. Once the status is anything else the loop is not
// entered again, so later calls just repeat that status.
ScriptRunner::Status ScriptRunner::Advance() {
    while (status_ == Status::Running) {
        // At most one wait is pending at a time, as no further command is fetched until it is
        // over; that is why until and wait can share waitUntil_.
        if (untilCommand_) {
            std::string why;
            // The object is asked for before the time is looked at, so one that becomes clickable
            // in the very last frame still counts.
            if (!host_.clickable(untilCommand_->text, why)) {
                if (Time::time() + kWaitSlack < waitUntil_) return status_;
                const ScriptCommand& c = *untilCommand_;
                untilCommand_ = nullptr;
                Fail(c, c.text + " did not become clickable within " + FormatSeconds(c.number) +
                            " s (" + why + ")");
                break;
            }
            untilCommand_ = nullptr;
        }
        if (waiting_) {
            // With a target of 4 s, a clock at 3.9999995 s ends the wait, because the slack lifts
            // it just past 4. A "wait 0" is over within the same call.
            if (Time::time() + kWaitSlack < waitUntil_) return status_;
            waiting_ = false;
        }
        if (next_ >= commands_.size()) {
            status_ = Status::Finished;
            break;
        }
        // The index moves on before the command runs, so after a shot or a wait the next call
        // continues with the command that follows.
        const ScriptCommand& c = commands_[next_++];
        // False means the script failed or quit, and the status already says which.
        if (!Execute(c)) break;
        // The picture is of the frame drawn next: the commands after it wait for that frame, so
        // a click right after a shot is not in the picture.
        if (c.op == ScriptOp::Shot) return status_;
    }
    return status_;
}

// Keeps the message, with file and line, for the caller to print. It returns false so that Execute
// can end with "return Fail(...)". Without an engine the script still fails, but no quit is
// requested.
bool ScriptRunner::Fail(const ScriptCommand& c, std::string_view reason) {
    error_ = fileName_ + ":" + std::to_string(c.line) + ": " + std::string(reason);
    status_ = Status::Failed;
    if (Engine::exists()) Engine::current().RequestQuit(2);
    return false;
}

bool ScriptRunner::Execute(const ScriptCommand& c) {
    // Hold, release and tap share this: an action the host has not set fails the script with a
    // message instead of being called, and an action that fails without a text gets a default one.
    auto ui = [&](const ScriptHost::Action& action, const char* name) {
        if (!action) return Fail(c, std::string(name) + " is not available yet");
        std::string error;
        if (!action(error)) return Fail(c, error.empty() ? std::string(name) + " failed" : error);
        return true;
    };
    switch (c.op) {
        case ScriptOp::Wait:
            waiting_ = true;
            waitUntil_ = Time::time() + c.number;
            return true;
        case ScriptOp::Hold:
            return ui(host_.hold, "hold");
        case ScriptOp::Release:
            return ui(host_.release, "release");
        case ScriptOp::Tap:
            return ui(host_.tap, "tap");
        case ScriptOp::Click: {
            if (!host_.click) return Fail(c, "click is not available yet");
            std::string error;
            if (!host_.click(c.text, error)) {
                return Fail(c, error.empty() ? "click " + c.text + " failed" : error);
            }
            return true;
        }
        case ScriptOp::Until:
            // Checked here once, which lets Advance call clickable without testing it.
            if (!host_.clickable) return Fail(c, "until is not available yet");
            // c is an element of commands_, not a temporary, so the pointer stays good after this
            // call returns.
            untilCommand_ = &c;
            waitUntil_ = Time::time() + c.number;
            return true;
        case ScriptOp::Key:
            // Queued together, the press counts in the next frame and the release in the one
            // after, as a real key stroke would.
            Input::QueueKey(c.key, true);
            Input::QueueKey(c.key, false);
            return true;
        case ScriptOp::Focus:
            Application::SetFocus(c.flag);
            return true;
        case ScriptOp::Clock:
            // Several shifts add up; the sum keeps the same bound, so dates stay real dates.
            if (std::fabs(Clock::Offset() + c.number) > kMaxClockShiftSeconds) {
                return Fail(c,
                            "the clock would be more than " +
                                std::to_string(static_cast<std::int64_t>(kMaxClockShiftSeconds)) +
                                " seconds (100 years) away from now");
            }
            Clock::AddOffset(c.number);
            return true;
        case ScriptOp::Dump: {
            std::string line;
            try {
                // Replace rather than throw on text that is not UTF-8 (a name from a damaged file).
                line = StateDump::Collect().dump(-1, ' ', false,
                                                 nlohmann::json::error_handler_t::replace);
            } catch (const std::exception& e) {
                return Fail(c, std::string("dump failed: ") + e.what());
            }
            // One line per dump, flushed at once, so a program reading the output through a pipe
            // gets each dump while the game is still running.
            std::ostream& out = host_.out ? *host_.out : std::cout;
            out << line << '\n' << std::flush;
            return true;
        }
        case ScriptOp::Log:
            Log::Info("script", c.text);
            return true;
        case ScriptOp::Shot: {
            // A missing shot action is how a run without a window shows itself here. When the
            // action succeeds, Advance returns, so that the frame gets drawn.
            if (!host_.shot) return Fail(c, "shot needs a window: a headless run draws nothing");
            std::string error;
            if (!host_.shot(c.text, error)) {
                return Fail(c, error.empty() ? "shot " + c.text + " failed" : error);
            }
            return true;
        }
        case ScriptOp::Quit:
            status_ = Status::Quit;
            if (Engine::exists()) Engine::current().RequestQuit(0);
            // False stops the loop in Advance although nothing failed; the status set above tells
            // the two cases apart.
            return false;
    }
    // Each command returns inside the switch, so this is reached only by an op value outside the
    // enum's cases above.
    return Fail(c, "unknown command");
}

}  // namespace hf::app
