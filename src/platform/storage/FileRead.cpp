#include "platform/storage/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hf {

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::string* reason,
                                           std::size_t maxBytes) {
    const auto refuse = [&](std::string why) -> std::optional<std::string> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    // Non-blocking, so a FIFO in the file's place is seen for what it is instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return refuse("it is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
    const auto tooLarge = [&] {
        return refuse("too large (" + std::to_string(st.st_size) + " bytes, at most " +
                      std::to_string(maxBytes) + ")");
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(std::strerror(errno));
        }
        if (n == 0) break;
        // The file may grow while it is read; the cap holds for what is read.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace hf
