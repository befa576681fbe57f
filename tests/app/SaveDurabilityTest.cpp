// The game killed with SIGKILL at random moments while it saves over and over: after every kill the
// save parses and holds at least the last save the game had finished. HOLDFIRE_KILLS sets how many
// kills (50 here; scripts/kill-soak runs 1000) and HOLDFIRE_KILL_SEED the random moments.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lifecycle/SaveDataJson.h"
#include "platform/storage/Json.h"

namespace hf::app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// The save's time, or nothing when the file is missing; `corrupt` when it is there but unusable.
std::optional<DateTime> SaveTime(const fs::path& file, bool& corrupt) {
    corrupt = false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    auto json = ParseJson(text.str(), "PlayerSave", &errors);
    JsonErrors fieldErrors("PlayerSave");
    std::optional<game::SaveData> data;
    if (json) data = game::SaveDataFromJson(*json, fieldErrors);
    std::optional<DateTime> time;
    if (data) time = game::TryParseSaveTime(data->lastActiveTime);
    if (!time || !fieldErrors.empty()) {
        corrupt = true;
        return std::nullopt;
    }
    return time;
}

struct Child {
    pid_t pid = -1;
    int out = -1;  // the game's standard output
};

Child Start(const fs::path& data, const fs::path& script) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        const std::string dataArg = data.string(), scriptArg = script.string();
        ::execl(HOLDFIRE_GAME_BINARY, HOLDFIRE_GAME_BINARY, "--headless", "--seed", "17",
                "--data-dir", dataArg.c_str(), "--script", scriptArg.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    return {pid, fds[0]};
}

TEST(SaveDurability, KillsAtRandomMomentsNeverCorruptOrLoseACompletedSave) {
    const int kills = EnvInt("HOLDFIRE_KILLS", 50);
    std::mt19937 random(static_cast<unsigned>(EnvInt("HOLDFIRE_KILL_SEED", 1)));
    const fs::path dir = fs::temp_directory_path() / ("hf-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path save = dir / "data" / "PlayerSave";

    // Every loss of focus saves; the dump after it is printed once that save is complete. The
    // clock moves a minute between saves, and each run starts past all saves of the run before,
    // so every save carries a later time than any earlier one.
    constexpr int kSavesPerRun = 400;
    const fs::path script = dir / "saves.txt";
    auto writeScript = [&](int run) {
        std::ofstream s(script);
        s << "clock +" << run * (kSavesPerRun + 1) * 60 << "\nwait 0.3\n";
        for (int i = 0; i < kSavesPerRun; ++i) {
            s << "clock +60\nfocus lost\nwait 0.02\ndump\nfocus gained\n";
        }
    };

    int corrupted = 0, lost = 0, completedSaves = 0;
    // How long the game takes from launch to its first completed save on this machine, learnt by
    // the first run, which is killed only after that save. A loaded machine (or a sanitizer build)
    // can take longer than the kill window to start; the window then starts later, so kills still
    // land both before the first save and deep into the saves.
    std::chrono::milliseconds startUp{0};
    auto windowStart = [&] {
        return std::max(std::chrono::milliseconds(0), startUp - std::chrono::milliseconds(1000));
    };
    for (int k = 0; k < kills; ++k) {
        writeScript(k);
        const Child child = Start(dir / "data", script);
        ASSERT_GT(child.pid, 0);
        const auto launched = Clock::now();
        // A moment anywhere from start-up (before the first save) to deep into the saves.
        auto deadline =
            k == 0 ? launched + std::chrono::seconds(60)
                   : launched + windowStart() +
                         std::chrono::milliseconds(std::uniform_int_distribution(0, 1500)(random));
        std::optional<DateTime> lastCompleted;
        std::string pending;
        while (Clock::now() < deadline) {
            pollfd p{child.out, POLLIN, 0};
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            ::poll(&p, 1, static_cast<int>(std::max<long>(0, left.count())));
            char buf[4096];
            ssize_t n = ::read(child.out, buf, sizeof buf);
            if (n == 0) break;  // the script ran out: nothing more will be saved
            if (n < 0) continue;
            pending.append(buf, static_cast<std::size_t>(n));
            for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                pending.erase(0, nl + 1);
                // A save completed: what is on disk now is at least that save.
                bool corrupt = false;
                if (auto t = SaveTime(save, corrupt);
                    t && (!lastCompleted || *t > *lastCompleted)) {
                    lastCompleted = t;
                }
                corrupted += corrupt;
                ++completedSaves;
                if (k == 0 && startUp.count() == 0) {
                    startUp = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                                                    launched);
                    deadline = Clock::now() + std::chrono::milliseconds(
                                                  std::uniform_int_distribution(0, 1500)(random));
                }
            }
        }
        ::kill(child.pid, SIGKILL);
        ::waitpid(child.pid, nullptr, 0);
        ::close(child.out);

        bool corrupt = false;
        const std::optional<DateTime> after = SaveTime(save, corrupt);
        corrupted += corrupt;
        if (lastCompleted && (!after || *after < *lastCompleted)) ++lost;
    }
    int temporaries = 0, aside = 0;
    for (const auto& e : fs::directory_iterator(dir / "data")) {
        const std::string name = e.path().filename().string();
        temporaries += name.find(".tmp-") != std::string::npos;
        aside += name.rfind("PlayerSave.", 0) == 0;
    }
    std::cout << "kills " << kills << ", saves completed " << completedSaves << ", corrupted "
              << corrupted << ", lost " << lost << ", damaged files kept aside " << aside
              << ", temporaries left " << temporaries << '\n';
    EXPECT_EQ(corrupted, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(aside, 0);
    // Each start removes what killed runs left; only the last kill's may remain.
    EXPECT_LE(temporaries, 1);
    EXPECT_GT(completedSaves, 0) << "no save ever completed: the kills proved nothing";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hf::app
