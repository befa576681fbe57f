#include "platform/os/AnalyticsSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"

namespace hf {

namespace {
std::string IsoTime(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.Year(), t.Month(), t.Day(),
                  t.Hour(), t.Minute(), t.Second());
    return buf;
}

Json ToJson(const AnalyticsValue& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    if (const float* f = std::get_if<float>(&v)) return FloatToJson(*f);
    return std::get<std::string>(v);
}
}  // namespace

const char* AnalyticsDependencyStatusName(AnalyticsDependencyStatus status) {
    switch (status) {
        case AnalyticsDependencyStatus::Available:
            return "available";
        case AnalyticsDependencyStatus::NoDataFolder:
            return "no data folder";
        case AnalyticsDependencyStatus::NotWritable:
            return "event file not writable";
    }
    return "unknown";
}

AnalyticsSink::AnalyticsSink(AnalyticsSinkDef def) : def_(std::move(def)) {}

AnalyticsSink::~AnalyticsSink() {
    // The worker touches only its own copies of the paths; waiting here keeps it from outliving
    // the sink.
    if (check_.valid()) check_.wait();
}

AnalyticsDependencyStatus AnalyticsSink::CheckWritable(const std::filesystem::path& folder,
                                                       const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return AnalyticsDependencyStatus::NoDataFolder;
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return AnalyticsDependencyStatus::NotWritable;
    ::close(fd);
    return AnalyticsDependencyStatus::Available;
}

void AnalyticsSink::CheckDependenciesAsync() {
    if (check_.valid()) return;
    // Paths are resolved here, on the frame thread; the worker gets its own copies.
    std::filesystem::path folder = DataFolder::Path();
    auto file = DataFolder::Resolve(def_.fileName);
    if (!file) {
        std::promise<AnalyticsDependencyStatus> refused;
        refused.set_value(AnalyticsDependencyStatus::NotWritable);
        check_ = refused.get_future();
        return;
    }
    DataFolder::Ensure();
    check_ = std::async(std::launch::async, [folder = std::move(folder), path = *file] {
        return CheckWritable(folder, path);
    });
}

std::optional<AnalyticsDependencyStatus> AnalyticsSink::PollDependencies() {
    if (!check_.valid()) return std::nullopt;
    if (check_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
    return check_.get();
}

bool AnalyticsSink::LogEvent(std::string_view name) {
    return Send("log", name, Json::object());
}

bool AnalyticsSink::LogEvent(std::string_view name, std::string_view parameter, int value) {
    Json params = Json::object();
    params[std::string(parameter)] = value;
    return Send("log", name, std::move(params));
}

bool AnalyticsSink::RecordEvent(std::string_view name) {
    return Send("record", name, Json::object());
}

bool AnalyticsSink::RecordEvent(std::string_view name, const AnalyticsParams& values) {
    Json params = Json::object();
    for (const auto& [key, value] : values) params[key] = ToJson(value);
    return Send("record", name, std::move(params));
}

bool AnalyticsSink::ReportAppLaunch() {
    return Send("app", "app_launch", Json::object());
}

std::string AnalyticsSink::Line(const AnalyticsEvent& event) {
    Json j = Json::object();
    j["kind"] = event.kind;
    j["event"] = event.name;
    j["params"] = event.params;
    j["time"] = IsoTime(event.time);
    return DumpJson(j);
}

bool AnalyticsSink::Send(std::string_view kind, std::string_view name, Json params) {
    if (name.empty()) {
        Log::Info("analytics", "Refused an analytics event without a name");
        return false;
    }
    AnalyticsEvent event{std::string(kind), std::string(name), std::move(params), Clock::Now()};
    bool written = true;
    if (def_.writeFile) written = Append(Line(event) + "\n");
    if (def_.recentCapacity > 0) {
        if (recent_.size() >= def_.recentCapacity) recent_.pop_front();
        recent_.push_back(std::move(event));
    }
    return written;
}

bool AnalyticsSink::Append(const std::string& line) {
    auto fail = [&](std::string_view what, int err) {
        ++failedWrites_;
        Log::Warning("analytics",
                     def_.fileName + ": " + std::string(what) + ": " + std::strerror(err));
        return false;
    };
    auto path = DataFolder::Resolve(def_.fileName);
    if (!path) return fail("refused file name", EINVAL);
    if (!DataFolder::Ensure()) return fail("no data folder", ENOENT);
    struct stat st {};
    if (def_.maxFileBytes > 0 && ::stat(path->c_str(), &st) == 0 &&
        static_cast<std::size_t>(st.st_size) + line.size() > def_.maxFileBytes) {
        auto older = DataFolder::Resolve(def_.fileName + ".1");
        if (!older || std::rename(path->c_str(), older->c_str()) != 0) {
            return fail("cannot start a new file", errno);
        }
    }
    // O_APPEND puts each line at the end in one write, so lines never interleave or overwrite.
    const int fd = ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot open", errno);
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail("cannot append", err);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    return true;
}

}  // namespace hf
