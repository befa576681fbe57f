#include "platform/core/Log.h"

#include <cstdio>

namespace hf {
namespace {
struct LogState {
    std::deque<LogLine> lines;
    std::size_t capacity = 4096;
    LogLevel echo = LogLevel::Warning;
};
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
        if (s.lines.size() >= s.capacity) s.lines.pop_front();
        s.lines.push_back(LogLine{level, std::string(tag), std::string(text)});
    }
    if (level >= s.echo) {
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", LogLevelName(level), static_cast<int>(tag.size()),
                     tag.data(), static_cast<int>(text.size()), text.data());
    }
}

const std::deque<LogLine>& Log::Lines() {
    return State().lines;
}
std::size_t Log::Capacity() {
    return State().capacity;
}
void Log::SetCapacity(std::size_t lines) {
    LogState& s = State();
    s.capacity = lines;
    while (s.lines.size() > lines) s.lines.pop_front();
}
void Log::ClearCapture() {
    State().lines.clear();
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
