#include "platform/os/AnalyticsSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/core/FileWrite.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"

namespace hf {

namespace {
constexpr std::string_view kTag = "analytics";
// Room kept for the text of an event up front, so that events of the game's sizes never grow it.
constexpr std::size_t kNameRoom = 64;
constexpr std::size_t kParamsRoom = 128;
constexpr std::size_t kLineRoom = 512;

// Sending reuses these strings with assign and clear, which keep the room; a longer text still
// grows its string.
void ReserveEvent(AnalyticsEvent& e) {
    e.kind.reserve(8);
    e.name.reserve(kNameRoom);
    e.paramsText.reserve(kParamsRoom);
}

void AppendIsoTime(std::string& out, const DateTime& t) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.Year(),
                                t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second());
    out.push_back('"');
    // snprintf returns a negative number on failure, which would turn into a huge length without
    // the max.
    out.append(buf, static_cast<std::size_t>(std::max(n, 0)));
    out.push_back('"');
}

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t Utf8Length(std::string_view s) {
    // Bytes are compared as unsigned, since a plain char may be negative from 0x80 up. The text
    // must not be empty.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    // C0 and C1 could only start overlong forms, and 80 to BF are continuation bytes, so none of
    // them may lead.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // Below A0 after E0 the code point would fit in two bytes; ED A0 would begin the
        // surrogates at U+D800.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        // Below 90 after F0 the code point would fit in three bytes; F4 8F is the last prefix up
        // to U+10FFFF.
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // The size is tested first, so that a sequence cut off at the end of the text is not read past
    // it.
    if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i) {
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    }
    return n;
}

void AppendValue(std::string& out, const AnalyticsValue& v) {
    char buf[32];
    if (const int* i = std::get_if<int>(&v)) {
        // An int takes at most 11 characters, so the buffer always suffices.
        const auto r = std::to_chars(buf, buf + sizeof buf, *i);
        out.append(buf, r.ptr);
    } else if (const float* f = std::get_if<float>(&v)) {
        // The shortest text that reads back as the same float; JSON has no infinities.
        const auto r = std::to_chars(buf, buf + sizeof buf, *f);
        if (!std::isfinite(*f) || r.ec != std::errc{}) {
            out.append("null");
            return;
        }
        // 3.0f comes out as "3" and gains ".0", while "0.5" and "1e+20" already read as floating
        // values and stay.
        const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
        out.append(text);
        // A whole number still reads back as a floating value ("3.0"), as the file has always had.
        if (text.find_first_of(".e") == std::string_view::npos) out.append(".0");
    } else {
        AnalyticsSink::AppendJsonString(out, std::get<std::string_view>(v));
    }
}
}  // namespace

Json AnalyticsEvent::params() const {
    // Text that does not parse gives an empty object instead of an error.
    return ParseJson(paramsText, "analytics event").value_or(Json::object());
}

namespace {
std::vector<AnalyticsEvent> NewSlots(std::size_t capacity) {
    std::vector<AnalyticsEvent> slots(capacity);
    // Reserved in place once the slots exist, as a copied string need not keep its source's room.
    for (AnalyticsEvent& e : slots) ReserveEvent(e);
    return slots;
}
}  // namespace

AnalyticsRecent::AnalyticsRecent(std::size_t capacity) : SlotRing(NewSlots(capacity)) {}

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

// The capacity is read from def_, as def has been moved from by then; def_ must therefore stay
// declared before recent_.
AnalyticsSink::AnalyticsSink(AnalyticsSinkDef def)
    : def_(std::move(def)), recent_(def_.recentCapacity) {
    ReserveEvent(scratch_);
    line_.reserve(kLineRoom);
}

AnalyticsSink::~AnalyticsSink() {
    // The worker owns its copies of the paths and its promise, so the sink may go before it
    // answers; it is waited for only briefly. The check cannot block on a special file (it opens
    // without waiting), but a stuck file system must never keep the game from exiting.
    if (check_.valid()) check_.wait_for(std::chrono::milliseconds(200));
    Close();
}

AnalyticsDependencyStatus AnalyticsSink::CheckWritable(const std::filesystem::path& folder,
                                                       const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return AnalyticsDependencyStatus::NoDataFolder;
    }
    const int fd = OpenRegularForWriting(file, WriteMode::Append, nullptr);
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
#ifdef __EMSCRIPTEN__
    // The browser build has no threads; the check is one stat and one open of an in-memory file.
    std::promise<AnalyticsDependencyStatus> done;
    done.set_value(CheckWritable(folder, *file));
    check_ = done.get_future();
#else
    // A detached worker rather than std::async, whose future would make the sink's destructor
    // wait for the answer however long it takes.
    std::promise<AnalyticsDependencyStatus> answer;
    check_ = answer.get_future();
    std::thread([answer = std::move(answer), folder = std::move(folder), path = *file]() mutable {
        answer.set_value(CheckWritable(folder, path));
    }).detach();
#endif
}

std::optional<AnalyticsDependencyStatus> AnalyticsSink::PollDependencies() {
    if (!check_.valid()) return std::nullopt;
    if (check_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
    // get() leaves the future invalid, which ends checkingDependencies() and lets a new check
    // start.
    return check_.get();
}

bool AnalyticsSink::LogEvent(std::string_view name) {
    return Send("log", name, {});
}

bool AnalyticsSink::LogEvent(std::string_view name, std::string_view parameter, int value) {
    // The span points at this local, which is enough because Send turns the values into text
    // before it returns.
    const AnalyticsParam param{parameter, value};
    return Send("log", name, AnalyticsParams(&param, 1));
}

bool AnalyticsSink::RecordEvent(std::string_view name) {
    return Send("record", name, {});
}

bool AnalyticsSink::RecordEvent(std::string_view name, AnalyticsParams values) {
    return Send("record", name, values);
}

bool AnalyticsSink::ReportAppLaunch() {
    return Send("app", "app_launch", {});
}

void AnalyticsSink::AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                if (c < 0x20) {
                    const char esc[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                    out.append(esc, sizeof esc);
                } else if (c >= 0x80) {
                    const std::size_t n = Utf8Length(text.substr(i));
                    // Only the offending byte is replaced and the scan resumes right after it, so
                    // C3 followed by "(" gives U+FFFD and then "(".
                    if (n == 0) {
                        out.append("\xEF\xBF\xBD");  // U+FFFD, the replacement character
                        ++i;
                    } else {
                        out.append(text.substr(i, n));
                        i += n;
                    }
                    // Both branches have moved i already, so the step at the end of the loop must
                    // be skipped.
                    continue;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
        ++i;
    }
    out.push_back('"');
}

// Compares the keys pairwise, which needs no extra memory and suits short lists. a=1, b=2, a=3
// gives {"a":3,"b":2}: the first a takes the place, the scan ahead finds its last value, and the
// second a is skipped.
void AnalyticsSink::AppendParams(std::string& out, AnalyticsParams values) {
    out.push_back('{');
    bool first = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
        bool seenBefore = false;
        for (std::size_t j = 0; j < i && !seenBefore; ++j) {
            seenBefore = values[j].key == values[i].key;
        }
        if (seenBefore) continue;
        const AnalyticsValue* value = &values[i].value;
        for (std::size_t j = i + 1; j < values.size(); ++j) {
            if (values[j].key == values[i].key) value = &values[j].value;
        }
        if (!first) out.push_back(',');
        first = false;
        AppendJsonString(out, values[i].key);
        out.push_back(':');
        AppendValue(out, *value);
    }
    out.push_back('}');
}

void AnalyticsSink::AppendLine(std::string& out, const AnalyticsEvent& event) {
    out.append("{\"kind\":");
    AppendJsonString(out, event.kind);
    out.append(",\"event\":");
    AppendJsonString(out, event.name);
    out.append(",\"params\":");
    // Inserted as it stands, without escaping, so paramsText must already be valid JSON.
    out.append(event.paramsText.empty() ? std::string_view("{}") : event.paramsText);
    out.append(",\"time\":");
    AppendIsoTime(out, event.time);
    out.push_back('}');
}

// The event is stored before it is written, so recent() shows it even when the write fails and
// this returns false. With writeFile off, storing it counts as success.
bool AnalyticsSink::Send(std::string_view kind, std::string_view name, AnalyticsParams params) {
    if (name.empty()) {
        Log::Info(kTag, "Refused an analytics event without a name");
        return false;
    }
    AnalyticsEvent& event = def_.recentCapacity > 0 ? recent_.Next() : scratch_;
    event.kind.assign(kind);
    event.name.assign(name);
    // The slot may still hold an older event, and AppendParams only adds to the text, so it is
    // emptied first.
    event.paramsText.clear();
    AppendParams(event.paramsText, params);
    event.time = Clock::Now();
    if (!def_.writeFile) return true;
    line_.clear();
    AppendLine(line_, event);
    // The line break goes into the same buffer, so that it is written together with its line.
    line_.push_back('\n');
    return Append(line_);
}

// Takes the error as an argument because a Close before the call may change errno. Returns false
// so that callers can return its result directly.
bool AnalyticsSink::Fail(const char* what, int err) {
    ++failedWrites_;
    Log::Format(LogLevel::Warning, kTag, "%s: %s: %s", def_.fileName.c_str(), what,
                std::strerror(err));
    return false;
}

bool AnalyticsSink::FailText(const std::string& what) {
    ++failedWrites_;
    Log::Warning(kTag, what);
    return false;
}

void AnalyticsSink::Close() {
    if (fd_ >= 0) ::close(fd_);
    // Marks the descriptor as closed, so repeated calls do nothing and the next Open opens the
    // file again.
    fd_ = -1;
}

bool AnalyticsSink::Open() {
    const std::uint64_t generation = DataFolder::Generation();
    if (fd_ >= 0 && pathGeneration_ == generation) return true;
    Close();
    if (!pathResolved_ || pathGeneration_ != generation) {
        auto path = DataFolder::Resolve(def_.fileName);
        if (!path) return Fail("refused file name", EINVAL);
        path_ = path->string();
        olderPath_ = path_ + ".1";
        pathGeneration_ = generation;
        pathResolved_ = true;
    }
    if (!DataFolder::Ensure()) return Fail("no data folder", ENOENT);
    // O_APPEND puts each line at the end in one write, so lines never interleave or overwrite,
    // even with another writer on the same file. A FIFO or a device in the file's place is
    // refused without waiting on it.
    std::string error;
    fd_ = OpenRegularForWriting(path_, WriteMode::Append, &error);
    if (fd_ < 0) return FailText(error);
    return true;
}

bool AnalyticsSink::Append(std::string_view line) {
    if (!Open()) return false;
    struct stat open {};
    struct stat named {};
    // The name may point elsewhere since the file was opened (another sink turned it over, or
    // someone removed it): the line belongs in the file the name points to now.
    if (::stat(path_.c_str(), &named) != 0 || ::fstat(fd_, &open) != 0 ||
        named.st_ino != open.st_ino || named.st_dev != open.st_dev) {
        Close();
        if (!Open()) return false;
        if (::fstat(fd_, &open) != 0) {
            const int err = errno;
            Close();
            return Fail("cannot read the size", err);
        }
    }
    if (def_.maxFileBytes > 0 && open.st_size > 0 &&
        static_cast<std::size_t>(open.st_size) + line.size() > def_.maxFileBytes) {
        Close();
        // The older file is replaced only by a file: a FIFO or a folder there is left alone.
        if (struct stat older{};
            ::lstat(olderPath_.c_str(), &older) == 0 && !S_ISREG(older.st_mode)) {
            return FailText(olderPath_ + ": cannot start a new file: not a regular file (" +
                            SpecialFileKind(older.st_mode) + ")");
        }
        if (std::rename(path_.c_str(), olderPath_.c_str()) != 0) {
            return Fail("cannot start a new file", errno);
        }
        if (!Open()) return false;
    }
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            // Opened afresh for the next line, in case the trouble was with this descriptor.
            Close();
            return Fail("cannot append", err);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace hf
