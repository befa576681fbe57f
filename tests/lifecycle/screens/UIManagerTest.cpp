/*
 * Exercises the screen manager's overlays, its rating rule and its buttons on an engine with a
 * Player but, at first, no GameManager or LevelManager; tests that need those add them. Toggles
 * start animations, so a test calls one, runs 0.6 s to let it finish and then looks at the state
 * or the callback count. Buttons are pressed by their object path, as a user would reach them.
 * Preferences live in a folder of each test's own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempPath.h"
#include "economy/Player.h"
#include "level/LevelManager.h"
#include "level/result/ResultCanvas.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/screens/ScreenCanvases.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/core/Transform.h"
#include "platform/os/LinkOpener.h"
#include "platform/os/NotificationService.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiScripting.h"
#include "services/reward/AdsManager.h"

namespace hf::game {
namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

// The screens as the game's first scene builds them, in a private data folder.
class UIManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder carries the test's name, so tests running side by side don't share
        // preferences.
        dir_ = hf::test::TempPath(
            "hf-screens-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The override must come before the reload, or the preferences would be read from the
        // usual folder.
        DataFolder::SetOverride(dir_);
        Preferences::Reload();
        Screen::SetSize(1080, 1920);
        engine_ = std::make_unique<Engine>();
        player = GameObject::Create("Player")->AddComponent<Player>();
        ui = BuildScreenCanvases();
        engine_->Step(kFrame);
        ui->Initialize();
    }
    void TearDown() override {
        // The launchers in these tests capture local variables by reference, and those are gone by
        // now.
        LinkOpener::SetLauncherForTesting(nullptr);
        // The engine goes while the override still holds, so anything written on shutdown lands in
        // the test's folder. Only then are the usual preferences read back and the folder deleted.
        engine_.reset();
        DataFolder::ClearOverride();
        Preferences::Reload();
        fs::remove_all(dir_);
    }
    void Run(double seconds) { engine_->RunFor(seconds); }
    // Returns whether the press worked and keeps the reason in lastError, which each press
    // overwrites, for the assertion's message.
    bool Click(const std::string& path) {
        std::string error;
        const bool ok = ui::UiScripting::Click(path, error);
        lastError = error;
        return ok;
    }

    fs::path dir_;
    std::unique_ptr<Engine> engine_;
    Player* player = nullptr;
    UIManager* ui = nullptr;
    std::string lastError;
};

TEST_F(UIManagerTest, BuiltScreensStartHiddenAndTheResultScreenIsLinked) {
    ASSERT_EQ(UIManager::instance, ui);
    ASSERT_NE(ui->resultCanvas, nullptr);
    ASSERT_NE(AdsManager::instance, nullptr);
    EXPECT_FALSE(ui->IsLoadingShown());
    EXPECT_FALSE(ui->IsCircleShown());
    EXPECT_FALSE(ui->IsWhiteFadeShown());
    EXPECT_FALSE(ui->IsRateAppShown());
    EXPECT_FALSE(ui->IsChallengeInfoShown());
    EXPECT_FALSE(ui->IsMainMenuShown());
    EXPECT_FALSE(ui->resultCanvas->IsOpen());
    // The reward gate's buttons show their sprites from the start.
    auto sprite = [](ui::Button* b) { return b->gameObject->GetComponent<ui::Image>()->sprite(); };
    EXPECT_EQ(sprite(ui->resultCanvas->doubleAccumulatedGoldButton), ui->rewardButtonSprite);
    EXPECT_EQ(sprite(ui->resultCanvas->confirmReviveButton), ui->reviveButtonSprite);

    const auto dump = StateDump::Collect();
    // Asserted first, so a missing section stops the test here and not at the lookup below.
    ASSERT_TRUE(dump.contains("screens"));
    EXPECT_EQ(dump["screens"]["loading"], false);
    ui->ToggleLoadingUI(true);
    // A second Collect shows that the dump reads the live state and not what was true at start-up.
    EXPECT_EQ(StateDump::Collect()["screens"]["loading"], true);
}

TEST_F(UIManagerTest, CircleWipeCoversTheScreenAndStaysUntilClosed) {
    int opened = 0;
    int closed = 0;
    ui->ToggleCircleTransitionUI(true, [&opened] { ++opened; });
    EXPECT_TRUE(ui->IsCircleShown());
    Run(0.6);
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(ui->circleTransitionUI->transform->localScale().x, UIManager::kCircleFullScale);
    // Long past the end of the opening, to show that no timer takes the wipe down.
    Run(5.0);
    EXPECT_TRUE(ui->IsCircleShown());  // nobody closed it

    ui->ToggleCircleTransitionUI(false, [&closed] { ++closed; });
    Run(0.6);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ui->IsCircleShown());
    // Closing brings the circle back to scale 1, not just out of sight at its full size.
    EXPECT_FLOAT_EQ(ui->circleTransitionUI->transform->localScale().x, 1.0f);
}

TEST_F(UIManagerTest, NewWipeRequestStopsTheOneUnderWay) {
    int opened = 0;
    ui->ToggleCircleTransitionUI(true, [&opened] { ++opened; });
    // Short enough to catch the opening halfway, since its callback must not have run yet.
    Run(0.2);
    ui->ToggleCircleTransitionUI(false, nullptr);
    Run(0.6);
    EXPECT_EQ(opened, 0);  // the abandoned opening never reports
    EXPECT_FALSE(ui->IsCircleShown());
}

TEST_F(UIManagerTest, WhiteFadeGoesOpaqueThenToTheTransparentColour) {
    int done = 0;
    ui->ToggleWhiteFadeTransitionUI(true, [&done] { ++done; });
    Run(0.6);
    // One counter serves both directions: 1 here and 2 after closing mean each callback ran
    // exactly once.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(ui->IsWhiteFadeShown());
    EXPECT_FLOAT_EQ(ui->whiteFadeTransitionUI->color().a, 1.0f);
    ui->ToggleWhiteFadeTransitionUI(false, [&done] { ++done; });
    Run(0.6);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(ui->IsWhiteFadeShown());
    // Compared with the configured colour, so the test holds even if that colour isn't fully
    // clear.
    EXPECT_FLOAT_EQ(ui->whiteFadeTransitionUI->color().a, ui->transparentColor.a);
}

TEST_F(UIManagerTest, RateRuleFollowsLevelWinsRatingEndgameAndPrestiges) {
    LevelManager* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    engine_->Step(kFrame);
    // Level 3 is the only listed level, and the prestige count that opens the rule is 1. Rows with
    // 5 prestiges show that the count must match: level 4 with 5 is refused even with the
    // override, while level 4 with 1 passes.
    ui->rateAppCurrentLevelReq = {3};
    ui->rateAppPrestigeCountReq = 1;
    // The last two fields are the expected answers of ShowRateApp(false) and ShowRateApp(true).
    const struct {
        int level;
        bool won;
        int rated;
        int endGame;
        int prestiges;
        bool plain;
        bool withOverride;
    } cases[] = {
        {3, true, 0, 0, 5, true, true},     // a listed level won
        {3, false, 0, 0, 5, false, false},  // lost: no
        {4, true, 0, 0, 5, false, false},   // not listed
        {4, true, 0, 0, 1, false, true},    // first prestige opens it through the override
        {3, true, 1, 0, 0, false, false},   // rated already
        {3, true, 0, 1, 0, false, false},   // endgame
    };
    for (const auto& c : cases) {
        // Every input is set for every row, so the rating of 1 in the fifth row doesn't leak into
        // the sixth.
        level->currentLevel = c.level;
        level->lastLevelWon = c.won;
        player->AppRated(c.rated);
        player->EndGame(c.endGame);
        player->PrestigeCount(c.prestiges);
        EXPECT_EQ(ui->ShowRateApp(false), c.plain) << "level " << c.level;
        EXPECT_EQ(ui->ShowRateApp(true), c.withOverride) << "level " << c.level;
    }
}

TEST_F(UIManagerTest, RateNowOpensOnlyAWebAddressFromTheSettingAsOneArgument) {
    std::vector<std::vector<std::string>> launched;
    // Records the arguments and reports success, so no program is started.
    LinkOpener::SetLauncherForTesting([&launched](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    // The third address contains a web link but doesn't begin with one, so it must be refused as a
    // whole.
    const struct {
        const char* setting;
        bool opens;
    } cases[] = {
        {"https://store.example.org/holdfire", true},
        {"file:///etc/passwd", false},
        {"xdg-open https://x", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        launched.clear();
        // The previous round's press left this at 1.
        player->AppRated(0);
        Preferences::SetString("playstoreLink", c.setting);
        ui->ToggleRateAppUI(true);
        Run(0.6);
        ASSERT_TRUE(ui->IsRateAppShown());
        ASSERT_TRUE(Click("UIManager/rateAppUI/rateAppBG/rateNowButton")) << lastError;
        // The press counts as rated even when the address is refused.
        EXPECT_EQ(player->AppRated(), 1) << c.setting;
        // An assertion that stops the test, because launched[0] is read below.
        ASSERT_EQ(launched.size(), c.opens ? 1u : 0u) << c.setting;
        if (c.opens) {
            // The address stays one whole argument after the opener, never split or joined into a
            // command line.
            EXPECT_EQ(launched[0], (std::vector<std::string>{LinkOpener::kOpener, c.setting}));
        }
        Run(0.6);
        EXPECT_FALSE(ui->IsRateAppShown()) << c.setting;
    }
}

TEST_F(UIManagerTest, RateLaterClosesWithoutRatingSoTheRuleMayOpenItAgain) {
    bool launched = false;
    LinkOpener::SetLauncherForTesting([&launched](const std::vector<std::string>&) {
        launched = true;
        return true;
    });
    ui->ToggleRateAppUI(true);
    Run(0.6);
    ASSERT_TRUE(Click("UIManager/rateAppUI/rateAppBG/rateLaterButton")) << lastError;
    Run(0.6);
    EXPECT_FALSE(ui->IsRateAppShown());
    // A 1 here would make ShowRateApp refuse from then on, as the rated row of the rule test
    // shows.
    EXPECT_EQ(player->AppRated(), 0);
    EXPECT_FALSE(launched);
}

TEST_F(UIManagerTest, ChallengeInfoOpensAndItsCloseButtonHidesIt) {
    ui->ShowChallengeInfo();
    Run(0.6);
    EXPECT_TRUE(ui->IsChallengeInfoShown());
    ASSERT_TRUE(Click("UIManager/challengeInfoBG/challengeInfoUI/closeChallengeInfoUIButton"))
        << lastError;
    Run(0.6);
    EXPECT_FALSE(ui->IsChallengeInfoShown());
}

TEST_F(UIManagerTest, PlayButtonHidesTheMenuAndLoadsTheCurrentLevelsScene) {
    // Set up before the GameManager exists, so its start-up finds notifications already kept off
    // the desktop.
    NotificationServiceDef quiet;
    quiet.desktopDelivery = false;
    quiet.dumpSection.clear();
    engine_->Service<NotificationService>().Initialize(quiet);
    // The builder leaves a named object behind, which proves that the scene was built and not
    // merely marked active.
    SceneManager::Register(7, "MenuTarget", [](Scene&) { GameObject::Create("MenuTargetMark"); });
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine_->Step(kFrame);  // the game's start-up, with no level flow yet
    LevelManager* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    // Two entries make 0 and 1 the valid levels. Level 1 points to map 7, so the play button must
    // load scene 7.
    level->levelProgress.resize(2);
    level->levelProgress[1].mapIndex = 7;
    level->currentLevel = 1;
    engine_->Step(kFrame);

    ui->ToggleMainMenu(true);
    ASSERT_TRUE(ui->IsMainMenuShown());
    ASSERT_TRUE(Click("UIManager/mainMenuCanvas/playButton")) << lastError;
    // The menu goes at once, before any frame has run.
    EXPECT_FALSE(ui->IsMainMenuShown());
    Run(1.5);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 7);
    EXPECT_NE(GameObject::Find("MenuTargetMark"), nullptr);
    EXPECT_EQ(UIManager::instance, ui);  // the screens survived the load

    level->currentLevel = 9;  // no such level: refused, nothing loads
    ui->ToggleMainMenu(true);
    // Drops earlier messages, so the one found below comes from this press.
    Log::ClearCapture();
    ASSERT_TRUE(Click("UIManager/mainMenuCanvas/playButton")) << lastError;
    EXPECT_TRUE(Log::Contains("Play refused: no level 9"));
}

}  // namespace
}  // namespace hf::game
