#include "platform/storage/Storage.h"

#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill() is POSIX, not <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"

namespace hf {
namespace fs = std::filesystem;

namespace {
struct Pending {
    StorageFault step = StorageFault::None;
    int times = 0;
};
Pending& PendingFault() {
    static Pending f;
    return f;
}

// True when an injected fault is due at `step`; each one counts down.
bool FaultAt(StorageFault step) {
    Pending& f = PendingFault();
    if (f.step != step || f.times <= 0) return false;
    if (--f.times == 0) f.step = StorageFault::None;
    return true;
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

StorageResult Fail(const fs::path& path, std::string_view what, int err) {
    StorageResult r;
    r.error = path.string() + ": " + std::string(what) + ": " + ErrnoText(err);
    Log::Error("storage", r.error);
    return r;
}

// Closes the descriptor on every path out of a function.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// The temporary a write goes through: ".<file>.tmp-<pid>-<n>".
constexpr std::string_view kTempMark = ".tmp-";

std::string TimeStamp(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.Year(), t.Month(), t.Day(),
                  t.Hour(), t.Minute(), t.Second());
    return buf;
}
}  // namespace

void Storage::InjectFaultForTesting(StorageFault step, int times) {
    PendingFault() = {step, times};
}

FileReadResult Storage::Read(std::string_view name, std::size_t maxBytes) {
    FileReadResult r;
    auto path = DataFolder::Resolve(name);
    if (!path) {
        r.status = FileReadResult::Status::Error;
        r.error = std::string(name) + ": refused file name";
        return r;
    }
    auto refuse = [&](const std::string& reason) {
        r.status = FileReadResult::Status::Error;
        r.error = path->string() + ": " + reason;
        r.text.clear();
        Log::Error("storage", r.error);
        return r;
    };
    // Non-blocking, so a FIFO in the file's place cannot stop the game waiting for a writer.
    Fd f{::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) {
        if (errno == ENOENT) {
            r.status = FileReadResult::Status::Missing;
            return r;
        }
        return refuse("cannot open: " + ErrnoText(errno));
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return refuse("cannot inspect: " + ErrnoText(errno));
    if (!S_ISREG(st.st_mode)) return refuse("not a regular file (" + FileKind(st.st_mode) + ")");
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        return refuse("too large (" + std::to_string(st.st_size) + " bytes, at most " +
                      std::to_string(maxBytes) + ")");
    }
    r.text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse("cannot read: " + ErrnoText(errno));
        }
        if (n == 0) break;
        // The file may grow while it is read; the cap holds for what is read, not only the size.
        if (r.text.size() + static_cast<std::size_t>(n) > maxBytes) {
            return refuse("too large (more than " + std::to_string(maxBytes) + " bytes)");
        }
        r.text.append(buf, static_cast<std::size_t>(n));
    }
    r.status = FileReadResult::Status::Ok;
    return r;
}

std::optional<std::string> Storage::ReadText(std::string_view name) {
    FileReadResult r = Read(name);
    if (!r.ok()) return std::nullopt;
    return std::move(r.text);
}

namespace {
std::atomic<std::uint64_t> g_changes{0};
}  // namespace

std::uint64_t Storage::changeCount() {
    return g_changes.load();
}

StorageResult Storage::Write(std::string_view name, std::string_view text) {
    auto resolved = DataFolder::Resolve(name);
    if (!resolved) return StorageResult{false, std::string(name) + ": refused file name"};
    if (!DataFolder::Ensure()) {
        return StorageResult{false,
                             DataFolder::Path().string() + ": cannot create the data folder"};
    }
    const fs::path& target = *resolved;
    const fs::path folder = target.parent_path();
    // The rename below would put the file in place of whatever holds the name; a FIFO, a device
    // or a folder there is someone else's, and is left alone.
    if (struct stat st{}; ::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        StorageResult r;
        r.error =
            target.string() + ": not written: not a regular file (" + FileKind(st.st_mode) + ")";
        Log::Error("storage", r.error);
        return r;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Fail(folder, "cannot create the folder", ec.value());

    // The temporary file lives beside the target: rename is atomic only within one file system.
    static std::atomic<unsigned> counter{0};

    Fd f;
    fs::path temp;
    // A name left by a killed process with the same id is taken: draw the next one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder / ("." + target.filename().string() + std::string(kTempMark) +
                         std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
        f.fd = FaultAt(StorageFault::Open)
                   ? (errno = EACCES, -1)
                   : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (f.fd >= 0 || errno != EEXIST) break;
    }
    if (f.fd < 0) return Fail(temp, "cannot create the temporary file", errno);

    auto abandon = [&](std::string_view what, int err) {
        ::close(f.Release());
        ::unlink(temp.c_str());
        return Fail(target, what, err);
    };
    if (FaultAt(StorageFault::Write)) return abandon("cannot write", ENOSPC);
    if (!WriteAll(f.fd, text)) return abandon("cannot write", errno);
    if (FaultAt(StorageFault::Sync)) return abandon("cannot flush to disk", EIO);
    if (::fsync(f.fd) != 0) return abandon("cannot flush to disk", errno);
    if (::close(f.Release()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Fail(target, "cannot close", err);
    }
    int renameErr = 0;
    if (FaultAt(StorageFault::Rename)) {
        renameErr = EXDEV;
    } else if (::rename(temp.c_str(), target.c_str()) != 0) {
        renameErr = errno;
    }
    if (renameErr != 0) {
        ::unlink(temp.c_str());
        return Fail(target, "cannot replace the file", renameErr);
    }
    ++g_changes;
    // The rename is only durable once the folder entry is on disk too. The new file is in place
    // either way, so a failure here is a warning, not a failed write.
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0 || ::fsync(dir.fd) != 0) {
        Log::Warning("storage", folder.string() + ": cannot flush the folder: " + ErrnoText(errno));
    }
    return StorageResult{true, {}};
}

bool Storage::Exists(std::string_view name) {
    auto path = DataFolder::Resolve(name);
    if (!path) return false;
    std::error_code ec;
    return fs::is_regular_file(*path, ec);
}

StorageResult Storage::Delete(std::string_view name) {
    auto path = DataFolder::Resolve(name);
    if (!path) return StorageResult{false, std::string(name) + ": refused file name"};
    if (::unlink(path->c_str()) != 0) {
        if (errno != ENOENT) return Fail(*path, "cannot delete", errno);
        return StorageResult{true, {}};
    }
    ++g_changes;
    return StorageResult{true, {}};
}

namespace {
// "<file>.<reason>-YYYYMMDD-HHMMSS[-N]" beside `path` that is not taken yet; empty when all are.
fs::path AsideName(const fs::path& path, std::string_view reason) {
    // The reason becomes part of a file name: anything but letters, digits, '-' and '_' is
    // replaced so that it can never add a folder or climb out of this one.
    std::string tag;
    for (char c : reason) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        tag += plain ? c : '_';
    }
    if (tag.empty()) tag = "damaged";
    const std::string base = path.filename().string() + "." + tag + "-" + TimeStamp(Clock::Now());
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = path.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        // symlink_status: a dangling link still takes the name.
        if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
        return aside;
    }
    return {};
}
}  // namespace

namespace {
bool AllDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The "YYYYMMDD-HHMMSS[-N]" of a name AsideName gave for `file`, or nothing for any other name.
std::optional<std::string> AsideStamp(std::string_view name, std::string_view file) {
    if (name.size() <= file.size() + 1 || name.substr(0, file.size()) != file ||
        name[file.size()] != '.') {
        return std::nullopt;
    }
    std::string_view rest = name.substr(file.size() + 1);
    std::string number;
    for (int tries = 0; tries < 2; ++tries) {
        // "-YYYYMMDD-HHMMSS" closes the name, after a reason of at least one character.
        constexpr std::size_t kStamp = 16;
        if (rest.size() > kStamp && rest[rest.size() - kStamp] == '-' &&
            rest[rest.size() - 7] == '-' && AllDigits(rest.substr(rest.size() - 15, 8)) &&
            AllDigits(rest.substr(rest.size() - 6))) {
            std::string stamp(rest.substr(rest.size() - 15));
            // Padded so that names sort by time and then by their number.
            if (!number.empty())
                stamp +=
                    "-" + std::string(8 - std::min<std::size_t>(8, number.size()), '0') + number;
            return stamp;
        }
        const std::size_t dash = rest.rfind('-');
        if (dash == std::string_view::npos || !AllDigits(rest.substr(dash + 1))) break;
        number = std::string(rest.substr(dash + 1));
        rest = rest.substr(0, dash);
    }
    return std::nullopt;
}

struct Aside {
    fs::path path;
    std::string stamp;
};

// The copies aside of `path`, oldest first.
std::vector<Aside> AsidesOf(const fs::path& path) {
    std::vector<Aside> out;
    const std::string file = path.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        auto stamp = AsideStamp(it->path().filename().string(), file);
        if (stamp) out.push_back({it->path(), std::move(*stamp)});
    }
    std::sort(out.begin(), out.end(), [](const Aside& a, const Aside& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.path < b.path;
    });
    return out;
}

// The whole text of a regular file of at most `limit` bytes, without waiting on anything else.
std::optional<std::string> ReadSmallFile(const fs::path& path, std::size_t limit) {
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
    struct stat st {};
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) > limit) {
        return std::nullopt;
    }
    std::string text;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > limit) return std::nullopt;
    }
    return text;
}

// An earlier copy aside of `path` holding exactly `text`: keeping another would only pile up
// the same file at every launch.
std::optional<fs::path> SameCopyAside(const fs::path& path, std::string_view text) {
    for (const Aside& a : AsidesOf(path)) {
        std::error_code ec;
        const auto size = fs::file_size(a.path, ec);
        if (ec || size != text.size()) continue;
        if (ReadSmallFile(a.path, text.size()) == text) return a.path;
    }
    return std::nullopt;
}

// Drops the oldest copies aside of `path` beyond Storage::kMaxCopiesAside, each with a log line.
void DropOldestAsides(const fs::path& path) {
    std::vector<Aside> asides = AsidesOf(path);
    if (asides.size() <= Storage::kMaxCopiesAside) return;
    const std::size_t extra = asides.size() - Storage::kMaxCopiesAside;
    for (std::size_t i = 0; i < extra; ++i) {
        std::error_code ec;
        if (fs::remove(asides[i].path, ec)) {
            Log::Warning("storage", "Removed " + asides[i].path.string() + ", the oldest copy of " +
                                        path.filename().string() + " kept aside (at most " +
                                        std::to_string(Storage::kMaxCopiesAside) + " are kept)");
        } else if (ec) {
            Log::Warning("storage", asides[i].path.string() + ": cannot remove: " + ec.message());
        }
    }
}
}  // namespace

std::optional<std::string> Storage::MoveAside(std::string_view name, std::string_view reason) {
    auto path = DataFolder::Resolve(name);
    if (!path) return std::nullopt;
    std::error_code ec;
    // The entry itself counts, not what it points to: a dangling link is moved aside too.
    if (fs::symlink_status(*path, ec).type() == fs::file_type::not_found) {
        Log::Warning("storage", path->string() + ": nothing to move aside");
        return std::nullopt;
    }
    // A file the same as a copy already kept needs no second copy: the name is freed by
    // removing it, and the earlier copy is the one to look at.
    if (auto text = ReadSmallFile(*path, kMaxReadBytes)) {
        if (auto same = SameCopyAside(*path, *text)) {
            if (!FaultAt(StorageFault::MoveAside) && ::unlink(path->c_str()) == 0) {
                Log::Warning("storage", "Removed " + path->string() +
                                            ": the same file is kept as " + same->string());
                return same->lexically_relative(DataFolder::Path()).string();
            }
            Fail(*path, "cannot move aside", errno);
            return std::nullopt;
        }
    }
    const fs::path aside = AsideName(*path, reason);
    if (aside.empty()) {
        Log::Error("storage", path->string() + ": cannot move aside: every name is taken");
        return std::nullopt;
    }
    if (FaultAt(StorageFault::MoveAside)) {
        Fail(*path, "cannot move aside", EACCES);
        return std::nullopt;
    }
    if (::rename(path->c_str(), aside.c_str()) != 0) {
        Fail(*path, "cannot move aside", errno);
        return std::nullopt;
    }
    ++g_changes;
    Log::Warning("storage", "Moved " + path->string() + " aside to " + aside.string());
    DropOldestAsides(*path);
    return aside.lexically_relative(DataFolder::Path()).string();
}

std::optional<std::string> Storage::KeepCopy(std::string_view name, std::string_view text,
                                             std::string_view reason) {
    auto path = DataFolder::Resolve(name);
    if (!path) return std::nullopt;
    if (auto same = SameCopyAside(*path, text)) {
        Log::Info("storage", "A copy of " + path->string() + " as it is now is already kept as " +
                                 same->string());
        return same->lexically_relative(DataFolder::Path()).string();
    }
    const fs::path aside = AsideName(*path, reason);
    if (aside.empty()) {
        Log::Error("storage", path->string() + ": cannot keep a copy: every name is taken");
        return std::nullopt;
    }
    const std::string relative = aside.lexically_relative(DataFolder::Path()).string();
    if (FaultAt(StorageFault::KeepCopy)) {
        Fail(aside, "cannot keep a copy", ENOSPC);
        return std::nullopt;
    }
    if (StorageResult r = Write(relative, text); !r) return std::nullopt;
    Log::Warning("storage", "Kept a copy of " + path->string() + " as " + aside.string());
    DropOldestAsides(*path);
    return relative;
}

int Storage::RemoveStaleTemporaries() {
    const fs::path folder = DataFolder::Path();
    if (folder.empty()) return 0;
    const bool locked = DataFolder::Locked();
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        const std::size_t mark = file.rfind(kTempMark);
        if (file.empty() || file[0] != '.' || mark == std::string::npos) continue;
        // ".<file>.tmp-<pid>-<n>": the process id decides whether a write may still be going on.
        const std::string rest = file.substr(mark + kTempMark.size());
        const std::size_t dash = rest.find('-');
        if (dash == std::string::npos || dash == 0) continue;
        long long pid = 0;
        auto [ptr, perr] = std::from_chars(rest.data(), rest.data() + dash, pid);
        if (perr != std::errc() || ptr != rest.data() + dash || pid <= 0) continue;
        // Under the folder's lock no other game writes here, and this one writes only inside
        // Write(), so every temporary is stale whatever its process id: ids are reused (a game
        // run as pid 1 in a container finds pid 1 alive). Without the lock, a temporary whose
        // process still runs may belong to a write in progress; EPERM means the process runs.
        if (!locked) {
            if (pid == ::getpid()) continue;
            if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
        }
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
        } else {
            Log::Warning("storage", it->path().string() + ": cannot remove: " + ErrnoText(errno));
        }
    }
    if (removed > 0) {
        Log::Info("storage", "Removed " + std::to_string(removed) +
                                 " temporary files left by an interrupted save");
    }
    return removed;
}

}  // namespace hf
