#pragma once
// One analytics back end standing in for the three kinds of service a game reports to: an event
// logger (a name with at most one named integer parameter), an event recorder (a name with a
// dictionary of values) and an app-events reporter (launches). Each event is appended as one JSON
// line to a file of the data folder; the file is never rewritten, and each line reaches the file
// in one write as it is sent, so a crash loses at most the line being written. When the next line
// would take the file past its size bound, the file is renamed to "<name>.1" (replacing the older
// one) and a new file begins, so the log stays bounded. Nothing is sent anywhere.
//
// Events are raised in the middle of play (a level won), so sending one allocates nothing once
// the sink is warm: the file stays open, lines are formatted into a buffer that keeps its room,
// and the events kept in memory live in a ring whose slots keep theirs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/SlotRing.h"
#include "platform/storage/Json.h"

namespace hf {

using AnalyticsValue = std::variant<int, float, std::string_view>;
// A named value of an event; the parameters are written in the order given.
struct AnalyticsParam {
    std::string_view key;
    AnalyticsValue value;
};
using AnalyticsParams = std::span<const AnalyticsParam>;

struct AnalyticsEvent {
    std::string kind;  // "log", "record" or "app"
    std::string name;
    std::string paramsText;  // the parameters as a JSON object, "{}" when the event has none
    DateTime time;
    // The parameters as JSON (for tests and tools; parsing allocates).
    Json params() const;
};

// The newest events, oldest first, in a ring of fixed slots.
class AnalyticsRecent : public SlotRing<AnalyticsEvent> {
  private:
    friend class AnalyticsSink;
    explicit AnalyticsRecent(std::size_t capacity);
};

struct AnalyticsSinkDef {
    std::string fileName = "analytics.jsonl";
    // Events kept in memory for tests and the state dump.
    std::size_t recentCapacity = 64;
    bool writeFile = true;
    // Bound of the file; the one before it is kept as "<fileName>.1".
    std::size_t maxFileBytes = 1 << 20;
};

// What the start-up dependency check found.
enum class AnalyticsDependencyStatus { Available, NoDataFolder, NotWritable };
const char* AnalyticsDependencyStatusName(AnalyticsDependencyStatus status);

class AnalyticsSink {
  public:
    explicit AnalyticsSink(AnalyticsSinkDef def = {});

    // Event logger. Each returns false when the event was refused or its line could not be
    // written (the reason is logged and counted in failedWrites()).
    bool LogEvent(std::string_view name);
    bool LogEvent(std::string_view name, std::string_view parameter, int value);
    // Event recorder.
    bool RecordEvent(std::string_view name);
    bool RecordEvent(std::string_view name, AnalyticsParams values);
    bool RecordEvent(std::string_view name, std::initializer_list<AnalyticsParam> values) {
        return RecordEvent(name, AnalyticsParams(values.begin(), values.size()));
    }
    // App-events reporter.
    bool ReportAppLaunch();

    // Checks on a worker thread that the event file can be written. The answer is collected on
    // the frame thread with PollDependencies, as the log and the rest of the game are not shared
    // with other threads.
    void CheckDependenciesAsync();
    // The answer once the worker has finished (once; later calls return nothing).
    std::optional<AnalyticsDependencyStatus> PollDependencies();
    bool checkingDependencies() const { return check_.valid(); }

    // Newest last.
    const AnalyticsRecent& recent() const { return recent_; }
    void ClearRecent() { recent_.Clear(); }
    // How many lines could not be written (the reason is logged).
    std::size_t failedWrites() const { return failedWrites_; }
    const AnalyticsSinkDef& def() const { return def_; }

    // Appends the line of `event` to `out`, without its line break:
    // {"kind":..., "event":..., "params":{...}, "time":"2024-05-01T12:00:00"}
    static void AppendLine(std::string& out, const AnalyticsEvent& event);
    // Appends `values` to `out` as a JSON object. A name given twice keeps its first place and
    // its last value, as a JSON object would.
    static void AppendParams(std::string& out, AnalyticsParams values);
    // Appends `text` to `out` as a quoted JSON string; bytes that are not UTF-8 become U+FFFD.
    static void AppendJsonString(std::string& out, std::string_view text);

    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    // Checks, from any thread, that a file at `path` can be opened for appending.
    static AnalyticsDependencyStatus CheckWritable(const std::filesystem::path& folder,
                                                   const std::filesystem::path& file);

  private:
    bool Send(std::string_view kind, std::string_view name, AnalyticsParams params);
    bool Append(std::string_view line);
    // Opens the file, resolving its path when the data folder changed. False (counted, logged)
    // when it cannot.
    bool Open();
    void Close();
    bool Fail(const char* what, int err);
    bool FailText(const std::string& what);

    AnalyticsSinkDef def_;
    AnalyticsRecent recent_;
    AnalyticsEvent scratch_;  // the event being sent when none are kept in memory
    std::string line_;
    std::size_t failedWrites_ = 0;
    std::future<AnalyticsDependencyStatus> check_;

    int fd_ = -1;
    std::string path_;       // resolved once per data folder
    std::string olderPath_;  // path_ + ".1"
    std::uint64_t pathGeneration_ = 0;
    bool pathResolved_ = false;
};

}  // namespace hf
