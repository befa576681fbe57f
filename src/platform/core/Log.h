#pragma once
// Tagged log lines: Log::Info("economy", "Not enough gold"). Every line goes to an in-memory
// capture that tests and the script runner read; lines at or above the echo level also go to
// standard error.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace hf {

enum class LogLevel { Debug, Info, Warning, Error };
// "debug", "info", "warning", "error".
const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string text;
};

class Log {
  public:
    static void Debug(std::string_view tag, std::string_view text);
    static void Info(std::string_view tag, std::string_view text);
    static void Warning(std::string_view tag, std::string_view text);
    static void Error(std::string_view tag, std::string_view text);
    static void Write(LogLevel level, std::string_view tag, std::string_view text);

    // Lines kept in memory (the newest `Capacity()`), oldest first.
    static const std::deque<LogLine>& Lines();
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
