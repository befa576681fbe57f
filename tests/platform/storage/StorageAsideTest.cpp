#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Storage.h"
#include "platform/storage/TempDataFolder.h"

namespace hf {
namespace {

namespace fs = std::filesystem;
using hf::testing::TempDataFolder;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Asides(const TempDataFolder& folder, const std::string& file) {
    std::vector<std::string> out;
    for (const std::string& name : folder.Files()) {
        if (name.rfind(file + ".", 0) == 0) out.push_back(name);
    }
    return out;
}

class StorageAside : public ::testing::Test {
  protected:
    void SetUp() override { Log::ClearCapture(); }
    void TearDown() override { Clock::Unfreeze(); }
    // Each copy a second later than the one before, as launches would be.
    void At(int second) { Clock::Freeze(DateTime::FromCivil(2026, 6, 1, 12, 0, second)); }
    TempDataFolder folder_;
};

TEST_F(StorageAside, TheSameContentIsKeptOnceWhetherCopiedOrMoved) {
    // Five launches with the same unusable save used to leave five identical copies.
    for (int launch = 0; launch < 5; ++launch) {
        At(launch);
        ASSERT_TRUE(Storage::KeepCopy("/PlayerSave", "{\"playerGem\":-1}", "unusable"));
    }
    EXPECT_EQ(Asides(folder_, "PlayerSave"),
              (std::vector<std::string>{"PlayerSave.unusable-20260601-120000"}));

    // A damaged file the same as a copy kept before is removed, and the copy named.
    At(30);
    std::ofstream(folder_.path() / "PlayerSave") << "{\"playerGem\":-1}";
    auto moved = Storage::MoveAside("/PlayerSave", "damaged");
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, "PlayerSave.unusable-20260601-120000");
    EXPECT_FALSE(fs::exists(folder_.path() / "PlayerSave"));
    EXPECT_EQ(Asides(folder_, "PlayerSave").size(), 1u);

    // Different content is a new copy.
    std::ofstream(folder_.path() / "PlayerSave") << "{";
    EXPECT_TRUE(Storage::MoveAside("/PlayerSave", "damaged"));
    EXPECT_EQ(Asides(folder_, "PlayerSave").size(), 2u);
}

TEST_F(StorageAside, AtMostAHandfulAreKeptAndTheOldestGoFirstWithALogLine) {
    // Copies of another file and names that only look alike are not counted or touched.
    std::ofstream(folder_.path() / "prefs.json.damaged-20200101-000000") << "other file";
    std::ofstream(folder_.path() / "PlayerSave.notes") << "not a copy";
    // Two copies within one second share the time stamp and are told apart by a number.
    for (int i = 0; i < 8; ++i) {
        At(i < 2 ? 0 : i);
        ASSERT_TRUE(Storage::KeepCopy("/PlayerSave", "copy " + std::to_string(i), "unusable"));
    }
    const std::vector<std::string> kept = Asides(folder_, "PlayerSave");
    ASSERT_EQ(kept.size(), Storage::kMaxCopiesAside + 1) << "the five copies and the notes";
    std::vector<std::string> contents;
    for (const std::string& name : kept) {
        if (name != "PlayerSave.notes") contents.push_back(ReadAll(folder_.path() / name));
    }
    EXPECT_EQ(contents,
              (std::vector<std::string>{"copy 3", "copy 4", "copy 5", "copy 6", "copy 7"}));
    std::size_t dropped = 0;
    for (const LogLine& l : Log::Lines()) {
        dropped += l.text.find(", the oldest copy of PlayerSave kept aside (at most 5 are kept)") !=
                   std::string::npos;
    }
    EXPECT_EQ(dropped, 3u);
    EXPECT_TRUE(fs::exists(folder_.path() / "prefs.json.damaged-20200101-000000"));
}

TEST_F(StorageAside, AWriteLeavesAFifoOrAFolderInItsPlaceAlone) {
    ASSERT_EQ(::mkfifo((folder_.path() / "notifications.json").c_str(), 0600), 0);
    fs::create_directory(folder_.path() / "preferences.json");
    for (const char* name : {"notifications.json", "preferences.json"}) {
        SCOPED_TRACE(name);
        const StorageResult r = Storage::Write(name, "{}");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
    }
    EXPECT_TRUE(fs::is_fifo(folder_.path() / "notifications.json"));
    EXPECT_TRUE(fs::is_directory(folder_.path() / "preferences.json"));
    // A link to a regular file is replaced by the new file, as before.
    std::ofstream(folder_.path() / "target") << "old";
    fs::create_symlink(folder_.path() / "target", folder_.path() / "PlayerSave");
    EXPECT_TRUE(Storage::Write("/PlayerSave", "new"));
    EXPECT_EQ(ReadAll(folder_.path() / "PlayerSave"), "new");
}

TEST_F(StorageAside, UnderTheFolderLockEveryStaleTemporaryGoesWhateverItsProcessId) {
    // Process ids are reused: a game run as pid 1 in a container finds pid 1 alive, and this
    // process's own id can be the one a killed run had.
    const std::vector<std::string> temps = {
        ".PlayerSave.tmp-1-4", ".PlayerSave.tmp-" + std::to_string(::getpid()) + "-9",
        ".preferences.json.tmp-" + std::to_string(::getppid()) + "-0"};
    for (const std::string& t : temps) std::ofstream(folder_.path() / t) << "half";
    std::ofstream(folder_.path() / "PlayerSave") << "{}";

    EXPECT_EQ(Storage::RemoveStaleTemporaries(), 0) << "without the lock a live id may write";
    ASSERT_FALSE(DataFolder::Lock().has_value());
    EXPECT_EQ(Storage::RemoveStaleTemporaries(), 3);
    EXPECT_EQ(folder_.Files(), (std::vector<std::string>{".lock", "PlayerSave"}));
}

}  // namespace
}  // namespace hf
