#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "economy/Player.h"
#include "level/LevelManager.h"
#include "lifecycle/GameLifecycleFixture.h"
#include "lifecycle/SaveDataFit.h"

namespace hf::game {
namespace {

namespace fs = std::filesystem;
using fixture::GameLifecycle;

// A save as the game writes it, with every field set, so a damaged copy has something to lose.
std::string GoodSave() {
    SaveData d;
    d.lastActiveTime = "5/31/2026 12:00:00";
    d.levelData = {1, 0, 0, 0, {}};
    d.playerData.playerGem = 12;
    d.playerData.playerGold = 441;
    d.playerData.hpUpgradeCount = 3;
    d.playerData.goldDropUpgradeCount = 2;
    d.playerData.weaponOwnedList = {1};
    d.playerData.weaponOwnedBeforeList = {1};
    d.playerData.weaponUpgradeCount = {4, 1};
    return SaveDataToJson(d).dump();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

enum class Kept {
    Whole,      // the file could not be used at all: moved aside, the game starts fresh
    Copy,       // some values could not be used: a copy aside, the rest of the record loads
    Untouched,  // nothing to keep: the save loads as it is
    Missing     // nothing there to read: a first launch
};

struct Variant {
    const char* what;
    // Puts the damaged thing in place of the save (data folder given).
    std::function<void(const fs::path& save)> make;
    Kept kept;
    // With Kept::Copy: the gold that must still be loaded (the field the damage did not touch).
    float gold = 441;
};

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<Variant> Variants() {
    const std::string good = GoodSave();
    auto text = [](std::string t) { return [t](const fs::path& p) { WriteText(p, t); }; };
    auto swap = [&](const std::string& from, const std::string& to) {
        return text(Replace(good, from, to));
    };
    std::vector<Variant> v = {
        {"empty file", text(""), Kept::Whole},
        {"truncated after the first brace", text(good.substr(0, 1)), Kept::Whole},
        {"truncated in the middle", text(good.substr(0, good.size() / 2)), Kept::Whole},
        {"truncated before the last brace", text(good.substr(0, good.size() - 1)), Kept::Whole},
        {"invalid UTF-8 in a string", swap("5/31/2026", "5/31/\xff\xfe"), Kept::Whole},
        {"a list, not an object", text("[1,2,3]"), Kept::Whole},
        {"10 MB of garbage", text(std::string(10u << 20, '\x7f')), Kept::Whole},
        {"gold as a string", swap("\"playerGold\":441.0", "\"playerGold\":\"441\""), Kept::Copy, 0},
        {"gems as a bool", swap("\"playerGem\":12", "\"playerGem\":true"), Kept::Copy},
        {"level as an object", swap("\"currentLevel\":1", "\"currentLevel\":{}"), Kept::Copy},
        {"owned weapons as a number", swap("\"weaponOwnedList\":[1]", "\"weaponOwnedList\":7"),
         Kept::Copy},
        {"player record as a string", swap("\"audioData\":{", "\"audioData\":\"x\",\"a\":{"),
         Kept::Copy},
        {"NaN", swap("\"playerGold\":441.0", "\"playerGold\":NaN"), Kept::Whole},
        {"Infinity", swap("\"playerGold\":441.0", "\"playerGold\":Infinity"), Kept::Whole},
        {"1e400 gold", swap("\"playerGold\":441.0", "\"playerGold\":1e400"), Kept::Copy, 0},
        {"1e400 gems", swap("\"playerGem\":12", "\"playerGem\":1e400"), Kept::Copy},
        {"negative gems", swap("\"playerGem\":12", "\"playerGem\":-50"), Kept::Copy},
        {"negative gold", swap("\"playerGold\":441.0", "\"playerGold\":-441"), Kept::Copy, 0},
        {"huge gold", swap("\"playerGold\":441.0", "\"playerGold\":3.4e38"), Kept::Copy,
         SaveLimits::kMaxGold},
        {"health upgrades -100", swap("\"hpUpgradeCount\":3", "\"hpUpgradeCount\":-100"),
         Kept::Copy},
        {"health upgrades INT_MAX", swap("\"hpUpgradeCount\":3", "\"hpUpgradeCount\":2147483647"),
         Kept::Copy},
        {"gold-drop upgrades past 32 bits",
         swap("\"goldDropUpgradeCount\":2", "\"goldDropUpgradeCount\":99999999999"), Kept::Copy},
        {"challenge level INT_MAX",
         swap("\"currentChallengeLevel\":0", "\"currentChallengeLevel\":2147483647"), Kept::Copy},
        {"equipped weapon 2000000",
         swap("\"equippedWeaponIndex\":0", "\"equippedWeaponIndex\":2000000"), Kept::Copy},
        {"character 40 unlocked",
         swap("\"characterUpgradeUnlockedList\":[]", "\"characterUpgradeUnlockedList\":[40]"),
         Kept::Copy},
        {"extra keys only", swap("\"audioData\":{", "\"extra\":[1],\"audioData\":{"),
         Kept::Untouched},
        {"equipped character -7",
         swap("\"equippedCharacterIndex\":0", "\"equippedCharacterIndex\":-7"), Kept::Copy},
        {"owned weapon -1", swap("\"weaponOwnedList\":[1]", "\"weaponOwnedList\":[-1,1]"),
         Kept::Copy},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, Kept::Whole},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, Kept::Whole},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         Kept::Whole},
        // The save replaces the link itself; the place it points to, outside, stays empty.
        {"a link to nothing outside",
         [](const fs::path& p) { fs::create_symlink(p.parent_path().parent_path() / "gone", p); },
         Kept::Missing},
    };
    return v;
}

// Every entry of `folder` and below, as paths relative to it.
std::vector<std::string> Tree(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto it = fs::recursive_directory_iterator(folder);
         it != fs::recursive_directory_iterator(); ++it) {
        names.push_back(it->path().lexically_relative(folder).string());
    }
    return names;
}

TEST_F(GameLifecycle, EveryDamagedSaveStartsTheGameAndKeepsWhatItCouldNotUse) {
    const std::vector<Variant> variants = Variants();
    ASSERT_GE(variants.size(), 20u);
    // The folder the data folder lives in: nothing may appear there beside it.
    const fs::path outside = dir_ / "outside";
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        fs::remove_all(dir_);
        const fs::path data = outside / "data";
        fs::create_directories(data);
        DataFolder::SetOverride(data);
        const fs::path save = data / "PlayerSave";
        v.make(save);

        Launch();
        Run(1.5);
        ASSERT_NE(GameManager::instance, nullptr);
        EXPECT_TRUE(GameManager::instance->gameStarted);
        ASSERT_NE(Player::instance, nullptr);
        EXPECT_GE(Player::instance->gem, 0);
        EXPECT_GE(Player::instance->gold, 0);
        EXPECT_LE(LevelManager::instance->currentChallengeLevel, SaveLimits::kMaxCount);

        std::vector<std::string> aside;
        for (const std::string& name : Tree(data)) {
            if (name.rfind("PlayerSave.", 0) == 0 && name.find('/') == std::string::npos) {
                aside.push_back(name);
            }
        }
        switch (v.kept) {
            case Kept::Whole:
                EXPECT_FALSE(DataManager::instance->currentSaveData.has_value());
                ASSERT_EQ(aside.size(), 1u);
                EXPECT_EQ(aside[0].rfind("PlayerSave.damaged-", 0), 0u) << aside[0];
                break;
            case Kept::Copy:
                ASSERT_TRUE(DataManager::instance->currentSaveData.has_value());
                EXPECT_EQ(DataManager::instance->currentSaveData->playerData.playerGold, v.gold);
                ASSERT_EQ(aside.size(), 1u);
                EXPECT_EQ(aside[0].rfind("PlayerSave.unusable-", 0), 0u) << aside[0];
                break;
            case Kept::Untouched:
                ASSERT_TRUE(DataManager::instance->currentSaveData.has_value());
                EXPECT_TRUE(aside.empty());
                break;
            case Kept::Missing:
                EXPECT_FALSE(DataManager::instance->currentSaveData.has_value());
                EXPECT_TRUE(aside.empty());
                break;
        }
        // What was kept is the damaged thing itself, byte for byte where it was a file.
        if (v.kept == Kept::Copy) {
            Variant again = v;
            const fs::path expected = dir_ / "expected";
            again.make(expected);
            std::ifstream a(expected, std::ios::binary), b(data / aside[0], std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
                      std::string(std::istreambuf_iterator<char>(b), {}));
            fs::remove(expected);
        }

        // The next save writes a good file in the data folder, and nothing lands outside it.
        Application::SetFocus(false);
        Application::SetFocus(true);
        EXPECT_TRUE(ReadSave().has_value());
        EXPECT_EQ(Tree(outside).front(), "data");
        for (const fs::path& p : fs::directory_iterator(outside)) EXPECT_EQ(p.filename(), "data");
        engine_.reset();
    }
}

TEST_F(GameLifecycle, AFileWhoseCopyAsideFailedIsNeverSavedOver) {
    // On a nearly full disk the copy of a save with values the game cannot use failed, and the
    // first loss of focus wrote the fitted record over the only copy of the player's file.
    const std::string original =
        Replace(GoodSave(), "\"hpUpgradeCount\":3", "\"hpUpgradeCount\":-100");
    WriteText(dir_ / "PlayerSave", original);
    // The copy fails at start-up, at the next two saves and at the reads on regaining focus
    // between them, then works.
    Storage::InjectFaultForTesting(StorageFault::KeepCopy, 5);
    Launch();
    Run(0.5);
    ASSERT_TRUE(DataManager::instance->currentSaveData.has_value());
    const std::string refused = "PlayerSave not saved: the file as it was could not be kept";
    for (int save = 0; save < 2; ++save) {
        Application::SetFocus(false);
        Application::SetFocus(true);
        std::ifstream in(dir_ / "PlayerSave", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original) << save;
        EXPECT_EQ(DataFiles(), (std::vector<std::string>{"PlayerSave"})) << save;
    }
    std::size_t warnings = 0;
    for (const LogLine& l : Log::Lines()) warnings += l.text.rfind(refused, 0) == 0 ? 1 : 0;
    EXPECT_EQ(warnings, 1u) << "warned once, not at every save";

    // Once the copy can be written, it is, and then the save.
    Application::SetFocus(false);
    std::vector<std::string> files = DataFiles();
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1].rfind("PlayerSave.unusable-", 0), 0u) << files[1];
    std::ifstream copy(dir_ / files[1], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), original);
    auto saved = ReadSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["playerData"]["hpUpgradeCount"], 0);
}

}  // namespace
}  // namespace hf::game
