/*
 * Keeps the captured lines, the ring size and the echo level in one function-local static that all
 * the static methods share. The level shortcuts and Format end in Write, which first stores the
 * line in the ring and then decides on its own whether to print it. Contains and Count scan that
 * same ring, so they see only lines that have not yet been overwritten or cleared.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/core/FormatInto.h"

namespace hf {
namespace {
// Room given to every slot's text up front, so that lines up to this long never allocate.
constexpr std::size_t kTypicalLine = 96;

struct LogState {
    LogLines lines;
    std::size_t capacity = 4096;
    LogLevel echo = LogLevel::Warning;
};

// Reserves each slot's text before the ring is in use, since assign reuses a string's room and a
// slot is refilled many times.
std::vector<LogLine> NewRing(std::size_t capacity) {
    std::vector<LogLine> ring(capacity);
    for (LogLine& l : ring) l.text.reserve(kTypicalLine);
    return ring;
}
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

const char* LogLevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "info";
}

void Log::Debug(std::string_view tag, std::string_view text) {
    Write(LogLevel::Debug, tag, text);
}
void Log::Info(std::string_view tag, std::string_view text) {
    Write(LogLevel::Info, tag, text);
}
void Log::Warning(std::string_view tag, std::string_view text) {
    Write(LogLevel::Warning, tag, text);
}
void Log::Error(std::string_view tag, std::string_view text) {
    Write(LogLevel::Error, tag, text);
}

void Log::Write(LogLevel level, std::string_view tag, std::string_view text) {
    LogState& s = State();
    if (s.capacity > 0) {
        LogLines& r = s.lines;
        // The ring starts with no slots while the setting says 4096, so the first captured line
        // builds it here. Afterwards the two sizes agree, because SetCapacity changes both.
        if (r.capacity() != s.capacity) r.Replace(NewRing(s.capacity));
        LogLine& line = r.Next();
        line.level = level;
        line.tag.assign(tag);
        line.text.assign(text);
    }
    // Not tied to the capture: with a capacity of 0 nothing is stored, yet lines still reach
    // standard error.
    if (level >= s.echo) {
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", LogLevelName(level), static_cast<int>(tag.size()),
                     tag.data(), static_cast<int>(text.size()), text.data());
    }
}

void Log::Format(LogLevel level, std::string_view tag, const char* format, ...) {
    char buf[kFormatRoom];
    va_list args;
    va_start(args, format);
    const std::optional<std::string_view> text = FormatInto(buf, format, args);
    va_end(args);
    // When FormatInto yields no text, the line is neither captured nor echoed.
    if (text) Write(level, tag, *text);
}

const LogLines& Log::Lines() {
    return State().lines;
}
std::size_t Log::Capacity() {
    return State().capacity;
}
void Log::SetCapacity(std::size_t lines) {
    LogState& s = State();
    // Replace carries over the newest lines that fit: going from 10 held lines to 4 keeps the last
    // 4, and 0 drops them all.
    s.lines.Replace(NewRing(lines));
    s.capacity = lines;
}
void Log::ClearCapture() {
    State().lines.Clear();
}
bool Log::Contains(std::string_view text, std::string_view tag) {
    for (const LogLine& l : State().lines) {
        if (l.text == text && (tag.empty() || l.tag == tag)) return true;
    }
    return false;
}
std::size_t Log::Count(std::string_view text) {
    std::size_t n = 0;
    for (const LogLine& l : State().lines) n += l.text == text ? 1 : 0;
    return n;
}
void Log::SetEchoLevel(LogLevel level) {
    State().echo = level;
}
LogLevel Log::EchoLevel() {
    return State().echo;
}

}  // namespace hf
