#pragma once
// The headless script language: one command per line, '#' starts a comment.
//
//   wait 2.5                          # scaled game seconds (see below)
//   hold / release / tap              # press the play area
//   click UpgradeCanvas/finishButton  # a UI button by its object path
//   until UpgradeCanvas/finishButton 60  # wait until it can be clicked, at most 60 game seconds
//   key Escape                        # press and release a key
//   focus lost / focus gained
//   clock +3600 / clock -60           # move the wall clock (away time)
//   dump                              # one JSON line of the observable state on stdout
//   log some text                     # an Info log line tagged "script"
//   shot harbour-fight.png            # a PNG of the next drawn frame (windowed runs only);
//                                     # the next command runs after that frame
//   quit
//
// The whole file is parsed before anything runs, so a bad line anywhere stops the run before it
// starts. Commands run between frames: input they queue reaches the game in the next frame.
//
// `wait S` counts scaled game time (Time::time()), the clock routines and tweens run on, so a
// script stays in step with the game when its time scale changes; while the time scale is 0 a wait
// does not end. `wait 0` does not wait at all. `until` checks after every frame, so a script
// reaches a screen when the game does, however long the way there takes; a button that does not
// become clickable in time stops the run with the reason it was last refused.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Input.h"

namespace hf::app {

// Bounds of the numbers a script may give: a wait of about 11.5 days of game time, a clock shift
// (alone or summed over the script) of 100 years. Beyond them a script line is refused.
inline constexpr double kMaxScriptWaitSeconds = 1e6;
inline constexpr double kMaxClockShiftSeconds = 100.0 * 365 * 24 * 3600;

enum class ScriptOp : std::uint8_t {
    Wait,
    Hold,
    Release,
    Tap,
    Click,
    Key,
    Focus,
    Clock,
    Dump,
    Log,
    Shot,
    Until,
    Quit
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Quit;
    int line = 0;
    double number = 0;  // wait, until: seconds; clock: signed offset in seconds
    std::string text;   // click, until: object path; log: text; shot: file name
    KeyCode key = KeyCode::None;
    bool flag = false;  // focus: gained
};

// What the script reaches beyond the engine core: the UI toolkit's pointer access and the stream
// that `dump` writes to. An empty hook means the run was given no such access (a bare runner, as
// in tests); the command then stops the run with "not available yet".
struct ScriptHost {
    using Action = std::function<bool(std::string& error)>;
    std::function<bool(std::string_view path, std::string& error)> click;
    // Whether `click` would succeed now, without pressing.
    std::function<bool(std::string_view path, std::string& error)> clickable;
    Action hold;
    Action release;
    Action tap;
    // Asks for a PNG of the next frame drawn; a run that draws nothing leaves it empty.
    std::function<bool(const std::string& file, std::string& error)> shot;
    std::ostream* out = nullptr;  // null: standard output
};

class ScriptRunner {
  public:
    enum class Status { Running, Finished, Failed, Quit };

    explicit ScriptRunner(ScriptHost host = {});

    // Parses the whole text. On bad lines returns false and `errors` holds one
    // "FILE:LINE: reason" per bad line; nothing is kept then.
    bool Load(std::string_view text, const std::string& fileName, std::vector<std::string>& errors);
    // Reads and parses a file; a file that cannot be read is one "FILE: reason" error.
    bool LoadFile(const std::string& path, std::vector<std::string>& errors);

    // Runs every command that is due now, up to a wait that has not passed or the end. A failed
    // command sets error() ("FILE:LINE: reason") and requests the engine to quit with 2; `quit`
    // requests it with 0. Once not Running, further calls change nothing.
    Status Advance();

    Status status() const { return status_; }
    const std::string& error() const { return error_; }
    const std::vector<ScriptCommand>& commands() const { return commands_; }
    // Index of the next command to run.
    std::size_t position() const { return next_; }

  private:
    bool Execute(const ScriptCommand& c);
    bool Fail(const ScriptCommand& c, std::string_view reason);

    ScriptHost host_;
    std::string fileName_;
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    bool waiting_ = false;
    double waitUntil_ = 0;
    // The `until` being waited for, if any.
    const ScriptCommand* untilCommand_ = nullptr;
    Status status_ = Status::Running;
    std::string error_;
};

// Parses one line (comment and blanks stripped by the caller are allowed too). Returns false with
// `reason` for a bad line; true with `isCommand` false for a blank or comment line.
bool ParseScriptLine(std::string_view line, ScriptCommand& command, bool& isCommand,
                     std::string& reason);

}  // namespace hf::app
