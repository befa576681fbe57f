/*
 * Two ways of putting bytes on disk share one way of reporting failure. OpenRegularForWriting
 * hands the caller a descriptor on the target itself, which the caller must close.
 * WriteFileReplacing fills a temporary beside the target and renames it only once all the bytes
 * are written, so a failed write leaves the old contents alone.
 */
#include "platform/core/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace hf {

namespace {
// Returns false so that a caller can report and fail in one statement; `error` may be null when no
// text is wanted.
bool Fail(std::string* error, const std::filesystem::path& path, const std::string& reason) {
    if (error) *error = path.string() + ": " + reason;
    return false;
}
}  // namespace

std::string SpecialFileKind(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

int OpenRegularForWriting(const std::filesystem::path& path, WriteMode mode, std::string* error) {
    // Non-blocking only for the open: a FIFO without a reader fails at once (ENXIO) instead of
    // waiting for one, and one with a reader is refused below. O_TRUNC waits until the file is
    // known to be regular, so that nothing else is ever cut.
    const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                      (mode == WriteMode::Append ? O_APPEND : 0);
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) {
        const int err = errno;
        if (err == ENXIO)
            Fail(error, path, "not a regular file (a FIFO)");
        else
            Fail(error, path, std::string("cannot open: ") + std::strerror(err));
        return -1;
    }
    // The descriptor is asked, not the path, so the file judged is the one that was opened even if
    // the name has since passed to another.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno;
        ::close(fd);
        Fail(error, path,
             S_ISREG(st.st_mode) ? std::string("cannot inspect: ") + std::strerror(err)
                                 : "not a regular file (" + SpecialFileKind(st.st_mode) + ")");
        return -1;
    }
    if ((mode == WriteMode::Truncate && ::ftruncate(fd, 0) != 0) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        // Kept before close(), which may overwrite errno.
        const int err = errno;
        ::close(fd);
        Fail(error, path, std::string("cannot open: ") + std::strerror(err));
        return -1;
    }
    return fd;
}

bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes,
                        std::string* error) {
    // A failed stat, as for a name that does not exist yet, lets the write go on.
    if (struct stat st{}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return Fail(error, path,
                    "not written: not a regular file (" + SpecialFileKind(st.st_mode) + ")");
    }
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp;
    int fd = -1;
    // A fresh name of this process's own, created here: nothing else can be in its place.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // For "a.json" in process 4321 the first name is "a.json.tmp-4321-0"; if that exists, the
        // next attempt takes "-1". The counter is atomic, so threads never share a number.
        temp = path;
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a taken name is worth another try; other errors would repeat, and errno stays set
        // for the message below.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0)
        return Fail(error, path, std::string("cannot open for writing: ") + std::strerror(errno));
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write() may take fewer bytes than asked: if 4 of 10 go out, `p` moves on by 4 and 6 are
    // left. Empty input skips the loop and yields an empty file.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return Fail(error, path, std::string("write failed: ") + std::strerror(err));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Closing comes first because it can still report a write error, and then the rename is not
    // tried.
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, path, std::string("cannot move into place: ") + std::strerror(err));
    }
    return true;
}

}  // namespace hf
