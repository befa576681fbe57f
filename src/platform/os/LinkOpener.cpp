/*
 * Vets a web address and, when it passes, starts the desktop's opener program with it. Open runs
 * Check first and logs a refusal; an accepted address becomes a two-element argument vector that
 * goes to the test launcher when one is set, otherwise to Launch. Launch forks twice and learns
 * through a pipe whether the exec worked, so Open can report the outcome without waiting for the
 * opener to finish.
 */
#include "platform/os/LinkOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace hf {

namespace {
LinkOpener::Launcher& TestLauncher() {
    static LinkOpener::Launcher launcher;
    return launcher;
}

constexpr std::size_t kMaxLength = 2048;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Starts argv[0] detached: the child forks the program and exits at once, so no zombie is left
// for the game to reap. A close-on-exec pipe tells whether the program really started.
bool Launch(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // These pointers refer to the strings in args, which must stay alive and unchanged until the
    // exec.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            const int devNull = ::open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                ::dup2(devNull, STDIN_FILENO);
                ::dup2(devNull, STDOUT_FILENO);
            }
            ::execvp(argv[0], argv.data());
            // Reached only when execvp failed. The errno travels through the pipe because the
            // parent waits for the child, not for this process.
            const int err = errno;
            [[maybe_unused]] ssize_t n = ::write(pipeFds[1], &err, sizeof err);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(pipeFds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The parent's own write end must be closed by now, or this read would never see the end of
    // the pipe. A successful exec closes the last write end, giving n == 0; a failed one delivers
    // its errno.
    int err = 0;
    ssize_t n;
    do {
        n = ::read(pipeFds[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    // Status 1 means the second fork failed. The pipe is then as empty as after a good start, so
    // only the status tells the two apart.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    if (n == static_cast<ssize_t>(sizeof err)) {
        Log::Warning("links", std::string("Cannot start ") + argv[0] + ": " + std::strerror(err));
        return false;
    }
    return true;
}
}  // namespace

std::string LinkOpener::Check(std::string_view url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > kMaxLength) return "the address is too long";
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return "the address holds a space or a control character";
    }
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return "only http:// and https:// addresses are opened";
    }
    const std::string_view rest = url.substr(schemeLength);
    if (rest.empty() || rest.front() == '/') return "the address names no host";
    return {};
}

bool LinkOpener::Open(std::string_view url) {
    const std::string why = Check(url);
    if (!why.empty()) {
        // The refused text may hold control characters; the log shows its length only.
        Log::Info("links", "Refused to open an address of " + std::to_string(url.size()) +
                               " characters: " + why);
        return false;
    }
    const std::vector<std::string> argv{kOpener, std::string(url)};
    if (TestLauncher()) return TestLauncher()(argv);
    const bool started = Launch(argv);
    if (started) {
        Log::Info("links", "Opened " + std::string(url));
    } else {
        Log::Warning("links", "Could not open " + std::string(url));
    }
    return started;
}

void LinkOpener::SetLauncherForTesting(Launcher launcher) {
    TestLauncher() = std::move(launcher);
}

}  // namespace hf
