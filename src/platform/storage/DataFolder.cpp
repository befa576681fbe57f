#include "platform/storage/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <system_error>

#include "platform/core/Log.h"

namespace hf {
namespace fs = std::filesystem;

namespace {
fs::path& Override() {
    static fs::path p;
    return p;
}

std::uint64_t& GenerationCounter() {
    static std::uint64_t n = 0;
    return n;
}

const char* NonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// Normal form without a trailing separator, so that one folder always compares equal to itself.
fs::path Normal(const fs::path& p) {
    fs::path n = p.lexically_normal();
    if (!n.has_filename() && n.has_relative_path()) n = n.parent_path();
    return n;
}

fs::path Absolute(const fs::path& p) {
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    return Normal(ec ? p : absolute);
}

fs::path HomeFolder() {
    if (const char* home = NonEmptyEnv("HOME")) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}
}  // namespace

void DataFolder::SetOverride(const fs::path& folder) {
    ++GenerationCounter();
    if (folder.empty()) {
        Override().clear();
        return;
    }
    Override() = Absolute(folder);
}

std::uint64_t DataFolder::Generation() {
    return GenerationCounter();
}

fs::path DataFolder::Path() {
    if (!Override().empty()) return Override();
    if (const char* dir = NonEmptyEnv("HOLDFIRE_DATA_DIR")) return Absolute(dir);
    // The XDG rules say a relative XDG_DATA_HOME is invalid and is to be ignored.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return Normal(fs::path(xdg) / "holdfire");
    }
    fs::path home = HomeFolder();
    if (home.empty()) return {};
    return Normal(home / ".local" / "share" / "holdfire");
}

bool DataFolder::Ensure() {
    const fs::path folder = Path();
    if (folder.empty()) {
        Log::Error("storage", "No data folder: neither HOME nor a data folder override is set");
        return false;
    }
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        Log::Error("storage", "Cannot create the data folder " + folder.string() + ": " +
                                  (ec ? ec.message() : std::string("not a folder")));
        return false;
    }
    return true;
}

namespace {
// One descriptor per process, kept open: closing it would drop the lock. A run on another
// folder in the same process (tests, tools) trades the old lock for the new one.
// A forked child shares the parent's descriptor and so its lock; it takes its own.
struct HeldLock {
    int fd = -1;
    fs::path folder;
    pid_t by = 0;
};
HeldLock& Held() {
    static HeldLock lock;
    return lock;
}
}  // namespace

bool DataFolder::Locked() {
    const HeldLock& h = Held();
    return h.fd >= 0 && h.by == ::getpid() && h.folder == Path();
}

std::optional<std::string> DataFolder::Lock() {
    int& held = Held().fd;
    fs::path& heldFolder = Held().folder;
    pid_t& heldBy = Held().by;
    if (held >= 0 && heldBy != ::getpid()) held = -1;
    if (held >= 0 && heldFolder == Path()) return std::nullopt;
    if (!Ensure()) return "cannot create the data folder " + Path().string();
    const fs::path file = Path() / ".lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return "cannot lock the data folder " + Path().string() + ": " + std::strerror(errno);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            return "the data folder " + Path().string() +
                   " is in use by another running game; close it or choose another "
                   "folder with --data-dir";
        }
        return "cannot lock the data folder " + Path().string() + ": " + std::strerror(err);
    }
    if (held >= 0) ::close(held);
    held = fd;
    heldFolder = Path();
    heldBy = ::getpid();
    return std::nullopt;
}

std::optional<fs::path> DataFolder::Resolve(std::string_view name) {
    const fs::path folder = Path();
    if (folder.empty()) {
        Log::Error("storage", "No data folder for file '" + std::string(name) + "'");
        return std::nullopt;
    }
    auto refuse = [&](std::string_view why) -> std::optional<fs::path> {
        Log::Warning("storage",
                     "Refused file name '" + std::string(name) + "': " + std::string(why));
        return std::nullopt;
    };
    if (name.find('\0') != std::string_view::npos) return refuse("it holds a NUL character");

    fs::path given(name);
    // Checked before normalising: "/../x" normalises to "/x", which would look harmless.
    for (const fs::path& part : given) {
        if (part == "..") return refuse("it climbs out of the data folder");
    }
    fs::path relative;
    if (given.is_absolute()) {
        // The game builds its paths as the data folder + "/PlayerSave"; both that full form and the
        // bare "/PlayerSave" name a file of the folder. Any other absolute path lies elsewhere.
        fs::path normal = given.lexically_normal();
        fs::path inside = normal.lexically_relative(folder);
        if (!inside.empty() && *inside.begin() != "..") {
            relative = inside;
        } else if (std::distance(normal.begin(), normal.end()) == 2) {
            relative = normal.relative_path();
        } else {
            return refuse("an absolute path outside the data folder");
        }
    } else {
        relative = given;
    }
    relative = relative.lexically_normal();
    if (relative.empty() || relative == "." || !relative.has_filename()) {
        return refuse("it names no file");
    }
    return folder / relative;
}

}  // namespace hf
