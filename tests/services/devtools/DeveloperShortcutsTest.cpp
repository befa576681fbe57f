// The developers' keyboard shortcuts in the running game: each does what it says in developer
// mode, and without it no key changes anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempPath.h"
#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "level/LevelManager.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/GameBoot.h"
#include "lifecycle/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Storage.h"
#include "services/devtools/DeveloperFunctionController.h"

namespace hf::game {
namespace {

namespace fs = std::filesystem;

// What the shortcuts can change, read in one go.
struct Observed {
    float gold, goldDrop, offline, timeScale;
    int gem, goldDropCount, offlineCount, health;
    bool upgradesShown, saveKept;
    bool operator==(const Observed&) const = default;
};

// Each test boots the whole game on a data folder of its own and plays it to the first level,
// because the shortcuts act on live singletons. The template list, the folder override, the time
// scale and the input state outlive the engine, so TearDown puts each of them back.
class DeveloperShortcutsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = hf::test::TempPath("hf-dev");
        // A run that broke off before TearDown may have left a save here, and the game would load
        // it instead of starting fresh.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        DataFolder::SetOverride(dir_);
        engine_ = std::make_unique<Engine>();
        std::vector<std::string> problems;
        ASSERT_TRUE(RegisterGame({}, problems));
        StartGame();
        // At most 600 steps of 1/60 s, so ten seconds of game time. If the level never comes up
        // the loop just ends, and the assertions on the instances below report it.
        for (int i = 0; i < 600 && !(LevelManager::instance && LevelManager::instance->connector);
             ++i) {
            engine_->Step(1.0f / 60.0f);
        }
        engine_->RunFor(3.0);
        ASSERT_NE(DeveloperFunctionController::instance, nullptr);
        ASSERT_NE(PlayerController::instance, nullptr);
        // Without a save on disk, saveKept would be false from the start and the L row would pass
        // even if L deleted nothing.
        DataManager::instance->SaveData();
        Player::instance->AddGold(5000);
        Player::instance->AddGem(10);
        Input::Reset();
        // Cleared last, so that a log line found later comes from a key press and not from the
        // boot.
        Log::ClearCapture();
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        Input::Reset();
        // The engine goes while the folder override still stands, so the game never runs on
        // without its temporary folder.
        engine_.reset();
        // RegisterGame filled the process-wide template list; the next test starts from none.
        Templates::Clear();
        DataFolder::ClearOverride();
        fs::remove_all(dir_);
    }

    // The values fill Observed by position, so their order must follow its declaration. Two
    // swapped floats would still compile.
    static Observed Observe() {
        const Player* p = Player::instance;
        return {p->Gold(),
                p->goldDropMulplier,
                p->offlineIncomeMultiplier,
                Time::timeScale(),
                p->Gem(),
                p->goldDropUpgradeCount,
                p->offlineIncomeUpgradeCount,
                PlayerController::instance->Health(),
                UpgradeCanvas::instance->IsShown(),
                Storage::Exists("/PlayerSave")};
    }
    // A key pressed for one frame and let go on the next.
    void Tap(KeyCode key) {
        // A queued key is seen by the next Step. The release needs a Step of its own, or A and S
        // would go on changing the time scale during the following rows.
        Input::QueueKey(key, true);
        engine_->Step(1.0f / 60.0f);
        Input::QueueKey(key, false);
        engine_->Step(1.0f / 60.0f);
    }

    fs::path dir_;
    std::unique_ptr<Engine> engine_;
};

// The expect function gets the state before the press and a copy of it, and writes only what its
// key changes. Everything it leaves alone is thereby expected to stay the same.
struct ShortcutCase {
    KeyCode key;
    void (*expect)(const Observed& before, Observed& want);
};

// The rows run in this order in a single game, each measured from the state the one before it
// left. O, L and P have no row that undoes them, and P, which takes the soldier's health, is last.
const ShortcutCase kShortcuts[] = {
    {KeyCode::Z, [](const Observed& b, Observed& w) { w.gold = b.gold + 200000000; }},
    {KeyCode::X, [](const Observed& b, Observed& w) { w.gold = b.gold - 1001; }},
    // A and S also step the time scale while held (one frame here).
    {KeyCode::A,
     [](const Observed& b, Observed& w) {
         // From a time scale of 1, A's single frame gives 0.99 and S's brings it back to 1.
         w.gem = b.gem + 1000;
         w.timeScale = b.timeScale - 0.01f;
     }},
    {KeyCode::S,
     [](const Observed& b, Observed& w) {
         w.gem = b.gem - 1;
         w.timeScale = b.timeScale + 0.01f;
     }},
    {KeyCode::Q,
     [](const Observed& b, Observed& w) {
         w.goldDrop = b.goldDrop + 0.2f;
         w.goldDropCount = b.goldDropCount + 1;
     }},
    {KeyCode::W,
     [](const Observed& b, Observed& w) {
         w.goldDrop = b.goldDrop - 0.2f;
         w.goldDropCount = b.goldDropCount - 1;
     }},
    {KeyCode::E,
     [](const Observed& b, Observed& w) {
         w.offline = b.offline + 0.2f;
         w.offlineCount = b.offlineCount + 1;
     }},
    {KeyCode::R,
     [](const Observed& b, Observed& w) {
         w.offline = b.offline - 0.2f;
         w.offlineCount = b.offlineCount - 1;
     }},
    {KeyCode::O, [](const Observed&, Observed& w) { w.upgradesShown = true; }},
    {KeyCode::L, [](const Observed&, Observed& w) { w.saveKept = false; }},
    {KeyCode::P, [](const Observed&, Observed& w) { w.health = 0; }},
};

// Gold gets a relative comparison: after Z it is near 200 million, where neighbouring floats lie
// 16 apart. The other floats move by 0.01 or 0.2, far more than the 1e-5 allowed, so a missed
// change still fails.
void ExpectNear(const Observed& got, const Observed& want, const char* key) {
    EXPECT_FLOAT_EQ(got.gold, want.gold) << key;
    EXPECT_NEAR(got.goldDrop, want.goldDrop, 1e-5f) << key;
    EXPECT_NEAR(got.offline, want.offline, 1e-5f) << key;
    EXPECT_NEAR(got.timeScale, want.timeScale, 1e-5f) << key;
    EXPECT_EQ(got.gem, want.gem) << key;
    EXPECT_EQ(got.goldDropCount, want.goldDropCount) << key;
    EXPECT_EQ(got.offlineCount, want.offlineCount) << key;
    EXPECT_EQ(got.health, want.health) << key;
    EXPECT_EQ(got.upgradesShown, want.upgradesShown) << key;
    EXPECT_EQ(got.saveKept, want.saveKept) << key;
}

TEST_F(DeveloperShortcutsTest, WithoutDeveloperModeNoKeyChangesAnything) {
    ASSERT_FALSE(DeveloperFunctionController::DeveloperMode());
    const Observed before = Observe();
    for (const ShortcutCase& c : kShortcuts) Tap(c.key);
    // D has no row in the table. It stays held here, and TearDown's Input::Reset lets it go.
    Input::QueueKey(KeyCode::D, true);
    engine_->Step(1.0f / 60.0f);
    ExpectNear(Observe(), before, "all keys");
    EXPECT_FALSE(GameManager::instance->isReset);
}

TEST_F(DeveloperShortcutsTest, InDeveloperModeEachShortcutDoesWhatItSays) {
    DeveloperFunctionController::instance->developerMode = true;
    for (const ShortcutCase& c : kShortcuts) {
        const Observed before = Observe();
        // Starting from a copy makes each row check for side effects on every observed value too.
        Observed want = before;
        c.expect(before, want);
        Tap(c.key);
        ExpectNear(Observe(), want, KeyCodeName(c.key));
    }
    EXPECT_TRUE(Log::Contains("Gold 1.2"));
    EXPECT_TRUE(GameManager::instance->isReset) << "L deletes the save for this run";
    // D puts the time scale back to 1.
    Time::SetTimeScale(0.4f);
    // A and S cancel out in the loop, so the scale is moved to 0.4 first; otherwise a D that did
    // nothing would pass.
    Tap(KeyCode::D);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace hf::game
