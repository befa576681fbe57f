#pragma once
// One analytics back end standing in for the three kinds of service a game reports to: an event
// logger (a name with at most one named integer parameter), an event recorder (a name with a
// dictionary of values) and an app-events reporter (launches). Each event is appended as one JSON
// line to a file of the data folder; the file is never rewritten, so a crash loses at most the
// line being written. When the next line would take the file past its size bound, the file is
// renamed to "<name>.1" (replacing the older one) and a new file begins, so the log stays bounded.
// Nothing is sent anywhere.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/storage/Json.h"

namespace hf {

using AnalyticsValue = std::variant<int, float, std::string>;
// Kept in the order given, as it is written.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    std::string kind;  // "log", "record" or "app"
    std::string name;
    Json params;  // an object, empty when the event has none
    DateTime time;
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

    // Event logger.
    bool LogEvent(std::string_view name);
    bool LogEvent(std::string_view name, std::string_view parameter, int value);
    // Event recorder.
    bool RecordEvent(std::string_view name);
    bool RecordEvent(std::string_view name, const AnalyticsParams& values);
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
    const std::deque<AnalyticsEvent>& recent() const { return recent_; }
    void ClearRecent() { recent_.clear(); }
    // How many lines could not be written (the reason is logged).
    std::size_t failedWrites() const { return failedWrites_; }
    const AnalyticsSinkDef& def() const { return def_; }

    // {"kind":..., "event":..., "params":{...}, "time":"2024-05-01T12:00:00"}
    static std::string Line(const AnalyticsEvent& event);

    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    // Checks, from any thread, that a file at `path` can be opened for appending.
    static AnalyticsDependencyStatus CheckWritable(const std::filesystem::path& folder,
                                                   const std::filesystem::path& file);

  private:
    bool Send(std::string_view kind, std::string_view name, Json params);
    bool Append(const std::string& line);

    AnalyticsSinkDef def_;
    std::deque<AnalyticsEvent> recent_;
    std::size_t failedWrites_ = 0;
    std::future<AnalyticsDependencyStatus> check_;
};

}  // namespace hf
