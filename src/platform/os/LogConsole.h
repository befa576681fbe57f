#pragma once
// What the in-game log console shows: the newest log lines, a shown/hidden flag and the text of
// the panel. The lines come from the log's in-memory capture (Refresh) or are handed in one by one
// (Append), and are kept in a ring of fixed size so a chatty run never grows it.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace hf {

class LogConsole {
  public:
    explicit LogConsole(std::size_t capacity = 100);

    void Append(const LogLine& line);
    // Replaces the ring with the newest lines of the log's capture.
    void Refresh();
    void Clear();

    std::size_t capacity() const { return ring_.size(); }
    std::size_t size() const { return count_; }
    // The i-th kept line, oldest first (i < size()).
    const LogLine& line(std::size_t i) const;

    bool visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void Toggle() { visible_ = !visible_; }

    // One row per line, oldest first: "[warning] storage: text".
    std::string Text() const;
    // Only lines at or above this level are kept (default: every line).
    void SetMinimumLevel(LogLevel level) { minimum_ = level; }

  private:
    std::vector<LogLine> ring_;
    std::size_t head_ = 0;  // slot of the oldest line
    std::size_t count_ = 0;
    bool visible_ = false;
    LogLevel minimum_ = LogLevel::Debug;
};

}  // namespace hf
