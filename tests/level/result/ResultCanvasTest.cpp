/*
 * Drives the result screen through simulated time and clicks, checking when its parts appear and
 * that the gold of a level end is paid once. A test marks the level as ended, opens the result or
 * the revive offer, then runs the engine to points just before and after a delay. Clicks go by
 * object path and fail on a choice that can no longer be taken. A revive that is refused or runs
 * out leads into the defeat result, while an accepted one lets the level go on.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/enemy/EnemyManager.h"
#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "economy/upgrade/UpgradeTabController.h"
#include "level/LevelManager.h"
#include "level/result/ResultCanvas.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScripting.h"
#include "services/reward/AdsManager.h"

namespace hf::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The result screen with the wallet, level flow and the reward gate, and nothing else.
class ResultCanvasTest : public ::testing::Test {
  protected:
    // The wallet, level and reward gate exist before the result screen is built and initialized;
    // one frame then passes before the test's own steps.
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        player = GameObject::Create("Player")->AddComponent<Player>();
        level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        AdsManager::Build();
        result = ResultCanvas::Build();
        result->Initialize();
        engine.Step(kFrame);
    }

    // Sets the state a finished level would leave, without playing one. It opens nothing: the test
    // calls ToggleResultUI or ToggleReviveUI after it.
    void EndLevel(bool won, float gold) {
        level->lastLevelWon = won;
        level->gameOver = true;
        level->SetCurrentAccumulatedGold(gold);
    }
    void Run(double seconds) { engine.RunFor(seconds); }
    bool Click(const std::string& path) {
        std::string error;
        const bool ok = ui::UiScripting::Click(path, error);
        last_error = error;
        return ok;
    }
    // A null pointer counts as not shown, and so does an object under a hidden parent. Expecting
    // false therefore does not prove that the widget exists; expecting true does.
    static bool Shown(const Component* c) { return c && c->gameObject->activeInHierarchy(); }
    static bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

    // A member, so it exists before SetUp creates the first GameObject. The pointers below only
    // refer to objects; the fixture deletes none of them.
    Engine engine;
    Player* player = nullptr;
    LevelManager* level = nullptr;
    ResultCanvas* result = nullptr;
    std::string last_error;
};

// The run times add up, and the comments give the total since the result was opened. Checks sit on
// both sides of a delay, as with 1.95 s and 2.05 s around the moment when the background and the
// chest appear.
TEST_F(ResultCanvasTest, WinSequenceRunsOnItsTimingsAndCountsUpToTheReward) {
    EndLevel(true, 1250);
    result->ToggleResultUI(true, 0);
    EXPECT_TRUE(Shown(result->winResultUI));
    // The doubled amount, 2 x 1250, is written at once, long before its button can be seen.
    EXPECT_EQ(result->resultDoubleGoldAmountText->text(), "2,500 <sprite=1>");
    EXPECT_FALSE(Shown(result->doubleAccumulatedGoldButton));
    EXPECT_FALSE(Shown(result->winClaimAccumulatedGoldButton));

    Run(1.95);
    EXPECT_FALSE(Shown(result->resultUIBg));
    EXPECT_FALSE(Shown(result->chestGO));
    Run(0.1);  // 2.05 s
    EXPECT_TRUE(Shown(result->resultUIBg));
    EXPECT_TRUE(Shown(result->chestGO));
    EXPECT_FALSE(Shown(result->rewardChestParticle));
    Run(0.25);  // 2.3 s: the count-up has begun
    EXPECT_TRUE(Shown(result->rewardChestParticle));
    EXPECT_TRUE(Shown(result->winResultAccumulatedGoldBG));
    Run(0.4);  // 2.7 s: part-way
    const std::string partial = result->winResultAccumulatedGoldAmountText->text();
    EXPECT_NE(partial, "1,250 <sprite=1>");
    EXPECT_NE(partial, "0 <sprite=1>");
    Run(0.65);  // 3.35 s: counted up, double button not yet
    EXPECT_EQ(result->winResultAccumulatedGoldAmountText->text(), "1,250 <sprite=1>");
    EXPECT_EQ(result->loseResultAccumulatedGoldAmountText->text(), "1,250 <sprite=1>");
    EXPECT_FALSE(Shown(result->doubleAccumulatedGoldButton));
    Run(0.15);  // 3.5 s
    EXPECT_TRUE(Shown(result->doubleAccumulatedGoldButton));
    EXPECT_FALSE(Shown(result->winClaimAccumulatedGoldButton));
    Run(1.0);  // 4.5 s
    EXPECT_TRUE(Shown(result->winClaimAccumulatedGoldButton));
    EXPECT_EQ(player->Gold(), 0);  // nothing is paid until a choice is made
}

TEST_F(ResultCanvasTest, ClaimPaysExactlyOnceAndCloses) {
    EndLevel(true, 1250);
    result->ToggleResultUI(true, 0);
    Run(4.6);
    ASSERT_TRUE(Click("ResultCanvas/winResultUI/winClaimAccumulatedGoldButton")) << last_error;
    EXPECT_FALSE(Click("ResultCanvas/winResultUI/winClaimAccumulatedGoldButton"));
    result->WinClaim();  // even called directly, a second claim is refused
    EXPECT_EQ(player->Gold(), 1250);
    EXPECT_EQ(level->CurrentAccumulatedGold(), 0);
    Run(0.6);
    EXPECT_FALSE(result->IsOpen());
    EXPECT_FALSE(Shown(result->resultUIBg));
    EXPECT_FALSE(Shown(result->chestGO));
    Run(2.0);
    EXPECT_EQ(player->Gold(), 1250);
}

TEST_F(ResultCanvasTest, DoublePaysTwiceTheRewardOnceAndNotTheSingleClaimAsWell) {
    EndLevel(true, 1250);
    result->ToggleResultUI(true, 0);
    Run(4.6);
    ASSERT_TRUE(Click("ResultCanvas/winResultUI/doubleAccumulatedGoldButton")) << last_error;
    // While the gate works neither choice can be taken again.
    EXPECT_FALSE(Click("ResultCanvas/winResultUI/winClaimAccumulatedGoldButton"));
    EXPECT_FALSE(Click("ResultCanvas/winResultUI/doubleAccumulatedGoldButton"));
    Run(0.1);
    EXPECT_EQ(player->Gold(), 2500);
    EXPECT_TRUE(result->doubledReward);
    EXPECT_TRUE(Shown(result->doubleRewardParticle));
    EXPECT_TRUE(result->IsOpen());  // closes after 1 s
    // This makes 1.7 s since the click: the 1 s wait and then the closing, for which the single
    // claim needs at most 0.6 s.
    Run(1.6);
    EXPECT_FALSE(result->IsOpen());
    EXPECT_EQ(level->CurrentAccumulatedGold(), 0);
    Run(2.0);
    EXPECT_EQ(player->Gold(), 2500);
}

TEST_F(ResultCanvasTest, DefeatClaimPaysTheConsolationAndRestartsFromStageZero) {
    EndLevel(false, 40);
    level->currentSequence = 2;
    result->ToggleResultUI(true, 0);
    // The defeat panel comes up between 0.7 s and 0.8 s, much sooner than the win's background at
    // about 2 s.
    Run(0.7);
    EXPECT_FALSE(Shown(result->loseResultUI));
    Run(0.1);
    EXPECT_TRUE(Shown(result->loseResultUI));
    EXPECT_TRUE(Shown(result->resultUIBg));
    EXPECT_EQ(result->loseResultAccumulatedGoldAmountText->text(), "40 <sprite=1>");
    EXPECT_FALSE(Shown(result->doubleAccumulatedGoldButton));
    Run(0.6);
    ASSERT_TRUE(Click("ResultCanvas/loseResultUI/loseClaimAccumulatedGoldButton")) << last_error;
    EXPECT_FALSE(Click("ResultCanvas/loseResultUI/loseClaimAccumulatedGoldButton"));
    EXPECT_EQ(player->Gold(), 40);
    EXPECT_EQ(player->currentLevelDeathCount, 1);
    EXPECT_EQ(level->currentSequence, 0);
    Run(0.6);
    EXPECT_FALSE(result->IsOpen());
    EXPECT_FALSE(result->IsPrestigeReminderShown());  // one defeat is not enough
}

TEST_F(ResultCanvasTest, SecondDefeatShowsThePrestigeReminderOnlyOnce) {
    // Its OK leads to the squad tab, where the gems of a prestige are spent.
    UpgradeCanvas* screen = UpgradeCanvas::Build();
    screen->Initialize();
    ASSERT_FALSE(screen->upgradeTabController->IsCharacterTabShowing());
    // The first defeat is too few, the second shows the reminder and finds the player's flag set,
    // and the third proves that it stays away although the count is now higher.
    for (int defeat = 1; defeat <= 3; ++defeat) {
        EndLevel(false, 10);
        result->ToggleResultUI(true, 0);
        Run(1.4);
        result->DefeatClaim();
        Run(0.6);
        EXPECT_EQ(player->currentLevelDeathCount, defeat);
        EXPECT_EQ(result->IsPrestigeReminderShown(), defeat == 2) << "defeat " << defeat;
        if (result->IsPrestigeReminderShown()) {
            EXPECT_TRUE(player->shownPlayerPrestigeReminder);
            ASSERT_TRUE(
                Click("ResultCanvas/encouragePrestigePanelBG/encouragePrestigePanel/"
                      "closeEncouragePrestigePanel"))
                << last_error;
            Run(0.6);
            EXPECT_FALSE(result->IsPrestigeReminderShown());
            EXPECT_TRUE(screen->upgradeTabController->IsCharacterTabShowing());
        }
    }
}

// The revive offer: slides in after 0.75 s, its countdown starts when the 0.5 s slide ends.
class ReviveTest : public ResultCanvasTest {
  protected:
    void OfferRevive() {
        EndLevel(false, 30);
        level->currentSequence = 1;
        result->ToggleReviveUI(true);
        EXPECT_TRUE(result->reviving);
        // 0.75 s of delay, 0.5 s of slide and two frames of slack, about 1.28 s, so the countdown
        // has only just begun when the helper returns.
        Run(0.75 + 0.5 + 2 * kFrame);
        ASSERT_TRUE(result->IsReviveShown());
        ASSERT_TRUE(result->revivingCheckRoutine.IsRunning());
    }
};

TEST_F(ReviveTest, CountdownShowsRejectAfterOneSecondAndExpiresIntoDefeatAfterAboutThree) {
    OfferRevive();
    EXPECT_FALSE(Shown(result->rejectReviveButton));
    Run(0.9);
    EXPECT_FALSE(Shown(result->rejectReviveButton));
    Run(0.15);
    EXPECT_TRUE(Shown(result->rejectReviveButton));
    Run(1.8);  // ~2.85 s of countdown
    EXPECT_TRUE(result->reviving);
    EXPECT_GT(result->reviveTimer->fillAmount(), 0.0f);
    Run(0.3);  // ~3.15 s: the ring ran out
    EXPECT_FALSE(result->reviving);
    // Running out counts as a refusal: the stage is back at 0 already, while the defeat panel
    // still needs its delay.
    EXPECT_EQ(level->currentSequence, 0);
    Run(0.8);
    EXPECT_FALSE(result->IsReviveShown());
    EXPECT_TRUE(Shown(result->loseResultUI));
    EXPECT_EQ(result->loseResultAccumulatedGoldAmountText->text(), "30 <sprite=1>");
}

TEST_F(ReviveTest, AcceptedReviveResumesTheLevelAndNeverOpensTheDefeat) {
    OfferRevive();
    // About 2 s of the 3 s ring are used up here, so the 2 s after the click reach past its end.
    Run(2.0);
    ASSERT_TRUE(Click("ResultCanvas/reviveUI/confirmReviveButton")) << last_error;
    Run(2.0);  // well past where the ring would have run out
    EXPECT_FALSE(result->reviving);
    EXPECT_TRUE(level->revived);
    EXPECT_FALSE(level->gameOver);
    // An accepted offer keeps the stage at 1; a refused one would have put it back to 0.
    EXPECT_EQ(level->currentSequence, 1);
    EXPECT_FALSE(result->IsReviveShown());
    EXPECT_FALSE(result->IsOpen());
}

// A quick player takes the offer while the panel is still sliding in: the slide's end must not
// start a countdown that would later run out into a defeat over the revived soldier.
TEST_F(ReviveTest, ReviveTakenDuringTheSlideInNeverStartsTheCountdown) {
    // OfferRevive is not used here because it waits until the slide is over.
    EndLevel(false, 30);
    level->currentSequence = 2;
    result->ToggleReviveUI(true);
    Run(0.75 + 0.1);  // the panel is moving in; its countdown starts when the slide ends
    ASSERT_TRUE(result->IsReviveShown());
    ASSERT_FALSE(result->revivingCheckRoutine.IsRunning());
    ASSERT_TRUE(Click("ResultCanvas/reviveUI/confirmReviveButton")) << last_error;
    Run(6.0);  // twice the ring's length
    EXPECT_FALSE(result->revivingCheckRoutine.IsRunning());
    EXPECT_FALSE(result->reviving);
    EXPECT_TRUE(level->revived);
    EXPECT_FALSE(level->gameOver);
    EXPECT_EQ(level->currentSequence, 2);
    EXPECT_FALSE(result->IsReviveShown());
    EXPECT_FALSE(result->IsOpen());
}

TEST_F(ReviveTest, RejectOpensTheDefeatAtOnce) {
    OfferRevive();
    Run(1.1);
    ASSERT_TRUE(Click("ResultCanvas/reviveUI/rejectReviveButton")) << last_error;
    EXPECT_FALSE(result->reviving);
    EXPECT_EQ(level->currentSequence, 0);
    Run(0.8);
    EXPECT_TRUE(Shown(result->loseResultUI));
    // Revived with the game not over is the state an accepted offer leaves; a rejected one must
    // not reach it.
    EXPECT_FALSE(level->revived && !level->gameOver);
}

TEST_F(ReviveTest, NoEnemyLeftRefusesOnTheCountdownsFirstFrame) {
    // The fixture makes no enemy manager, and in the tests without one the countdown runs. With
    // one present whose list is empty, there is nobody left to fight and the offer is refused.
    GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    engine.Step(kFrame);
    ASSERT_NE(EnemyManager::instance, nullptr);
    ASSERT_TRUE(EnemyManager::instance->activeEnemies.empty());
    EndLevel(false, 30);
    result->ToggleReviveUI(true);
    // The same wait as in OfferRevive, which cannot be called here because it asserts that the
    // countdown is still running.
    Run(0.75 + 0.5 + 2 * kFrame);
    EXPECT_FALSE(result->reviving);
    // On a ring of about 3 s, a fill above 0.95 leaves room for only about 0.15 s of countdown.
    EXPECT_GT(result->reviveTimer->fillAmount(), 0.95f);  // refused, not run out
    Run(0.8);
    EXPECT_TRUE(Shown(result->loseResultUI));
}

}  // namespace
}  // namespace hf::game
