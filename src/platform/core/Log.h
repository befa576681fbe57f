#pragma once
// Tagged log lines: Log::Info("economy", "Not enough gold"). Every line goes to an in-memory
// capture that tests and the script runner read; lines at or above the echo level also go to
// standard error.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SlotRing.h"

namespace hf {

enum class LogLevel { Debug, Info, Warning, Error };
// "debug", "info", "warning", "error".
const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string text;
};

// The captured lines, oldest first. They live in a ring whose slots keep their strings' room, so
// a steady stream of lines allocates nothing once the ring is warm.
class LogLines : public SlotRing<LogLine> {
  private:
    friend class Log;
};

class Log {
  public:
    static void Debug(std::string_view tag, std::string_view text);
    static void Info(std::string_view tag, std::string_view text);
    static void Warning(std::string_view tag, std::string_view text);
    static void Error(std::string_view tag, std::string_view text);
    static void Write(LogLevel level, std::string_view tag, std::string_view text);
    // A line formatted printf-style into a fixed buffer, so that a line made of numbers and
    // names allocates nothing; text past kFormatRoom - 1 bytes is cut.
    static void Format(LogLevel level, std::string_view tag, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static constexpr std::size_t kFormatRoom = 512;

    // Lines kept in memory (the newest `Capacity()`), oldest first.
    static const LogLines& Lines();
    static std::size_t Capacity();
    static void SetCapacity(std::size_t lines);
    static void ClearCapture();
    // True when a captured line's text equals `text` exactly (and its tag is `tag`, when given).
    static bool Contains(std::string_view text, std::string_view tag = {});
    static std::size_t Count(std::string_view text);

    // Lines at or above this level are echoed to standard error (default: Warning).
    static void SetEchoLevel(LogLevel level);
    static LogLevel EchoLevel();
};

}  // namespace hf
