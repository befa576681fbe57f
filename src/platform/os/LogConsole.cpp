/*
 * Keeps the newest log lines in a ring: Append() overwrites the oldest once it is full, and line()
 * and Text() read from the oldest on.
 */
#include "platform/os/LogConsole.h"

#include <algorithm>

namespace hf {

// At least one slot, because slots are computed modulo the ring's size.
LogConsole::LogConsole(std::size_t capacity) : ring_(std::max<std::size_t>(capacity, 1)) {}

void LogConsole::Append(const LogLine& line) {
    if (line.level < minimum_) return;
    // With 3 slots, head 1 and count 3, this gives slot 1, the oldest line; it is overwritten and
    // head moves to 2.
    const std::size_t slot = (head_ + count_) % ring_.size();
    // Assigning into the existing slot reuses its strings' storage once the ring is full.
    ring_[slot].level = line.level;
    ring_[slot].tag.assign(line.tag);
    ring_[slot].text.assign(line.text);
    if (count_ < ring_.size()) {
        ++count_;
    } else {
        head_ = (head_ + 1) % ring_.size();
    }
}

void LogConsole::Refresh() {
    Clear();
    for (const LogLine& l : Log::Lines()) Append(l);
}

void LogConsole::Clear() {
    head_ = 0;
    count_ = 0;
}

const LogLine& LogConsole::line(std::size_t i) const {
    return ring_[(head_ + i) % ring_.size()];
}

std::string LogConsole::Text() const {
    std::string out;
    for (std::size_t i = 0; i < count_; ++i) {
        const LogLine& l = line(i);
        if (i > 0) out += '\n';
        out += '[';
        out += LogLevelName(l.level);
        out += "] ";
        out += l.tag;
        out += ": ";
        out += l.text;
    }
    return out;
}

}  // namespace hf
