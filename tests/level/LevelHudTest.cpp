// The level HUD as level flow and the soldier drive it: the stage markers, the level's name and
// the soldier's health bar with its heart.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "level/LevelFlowFixture.h"
#include "level/LevelIndicatorUI.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hf::game {
namespace {

class LevelHud : public testing::LevelFlowFixture {
  protected:
    // One letter per marker: 'd' done, 'c' current, '-' ahead, 'x' hidden.
    std::string Markers() const {
        std::string row;
        for (const LevelIndicatorUI* m : level->indicatorUI) {
            if (!m->gameObject->activeSelf()) {
                row += 'x';
            } else if (m->completedUI->activeSelf()) {
                row += m->currentUI->activeSelf() ? '?' : 'd';
            } else {
                row += m->currentUI->activeSelf() ? 'c' : '-';
            }
        }
        return row;
    }
    bool RowLaidOut() const {
        return level->indicatorLayoutGroup->enabled() && level->indicatorFitter->enabled();
    }
};

TEST_F(LevelHud, TheMarkersShowDoneCurrentAndAheadForEveryStageOfTheSet) {
    // The connector's hand-over started set 0, growing the HUD's one template marker to three.
    ASSERT_EQ(level->indicatorUI.size(), static_cast<std::size_t>(kStages));
    const struct {
        int set, stage;
        const char* want;
    } cases[] = {
        {0, 0, "c--"}, {0, 1, "dc-"}, {0, 2, "ddc"}, {1, 3, "dddc-"}, {1, 0, "c----"},
    };
    for (const auto& c : cases) {
        level->DoLevelSequence(c.set, c.stage);
        EXPECT_EQ(Markers(), c.want) << "set " << c.set << " stage " << c.stage;
    }
}

TEST_F(LevelHud, ALongerSetAddsMarkersAndRebuildsTheRowAShorterOneHidesTheSurplus) {
    level->DoLevelSequence(0, 0);
    engine.RunFor(0.1);
    ASSERT_EQ(level->indicatorUI.size(), static_cast<std::size_t>(kStages));
    const std::vector<LevelIndicatorUI*> first = level->indicatorUI;

    // Five stages after three: two markers more, made under the row, which is rebuilt 0.05 s on.
    level->DoLevelSequence(1, 0);
    ASSERT_EQ(level->indicatorUI.size(), static_cast<std::size_t>(kLongSetStages));
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(level->indicatorUI[i], first[i]);
    for (const LevelIndicatorUI* m : level->indicatorUI) {
        EXPECT_EQ(m->transform->parent(), &level->levelIndicatorHolder->gameObject->transform);
    }
    EXPECT_EQ(Markers(), "c----");
    EXPECT_FALSE(RowLaidOut());
    engine.RunFor(0.02);
    EXPECT_FALSE(RowLaidOut());
    engine.RunFor(0.06);
    EXPECT_TRUE(RowLaidOut());

    // Two stages after five: the markers stay, the surplus is hidden, nothing is rebuilt.
    level->DoLevelSequence(2, 1);
    EXPECT_EQ(level->indicatorUI.size(), static_cast<std::size_t>(kLongSetStages));
    EXPECT_EQ(Markers(), "dcxxx");
    EXPECT_TRUE(RowLaidOut());

    // And back to five: the hidden ones show again.
    level->DoLevelSequence(1, 4);
    EXPECT_EQ(Markers(), "ddddc");
}

TEST_F(LevelHud, AWonMiddleStageMovesTheCurrentMarkerOnAndTheLevelsWinLightsThemAll) {
    level->DoLevelSequence(0, 0);
    AddEnemies(1);
    KillAll();
    EXPECT_EQ(Markers(), "dc-");
    AddEnemies(1);
    KillAll();
    EXPECT_EQ(Markers(), "ddc");
    AddEnemies(1);
    KillAll();
    ASSERT_TRUE(level->lastLevelWon);
    EXPECT_EQ(Markers(), "ddd");
}

TEST_F(LevelHud, TheLevelNameIsTheRecordsAndAChallengeLevelCountsFromOne) {
    const struct {
        int endGame, level, challenge;
        const char* want;
    } cases[] = {
        {0, 0, 0, "One"},
        {0, 1, 4, "Two"},  // a regular level shows no challenge number
        {1, 0, 0, "Challenge 1"},
        {1, 1, 2, "Challenge B 3"},
    };
    for (const auto& c : cases) {
        wallet->EndGame(c.endGame);
        level->currentLevel = c.level;
        level->currentChallengeLevel = c.challenge;
        level->DoLevelSequence(0, 0);
        EXPECT_EQ(level->currentLevelText->text(), c.want);
    }
}

TEST_F(LevelHud, ALostPointShakesTheHeartAndHealingDoesNotTheTextAndBarFollowBoth) {
    wallet->playerHPUpgrade = 10;
    Transform& heart = level->playerHeartIMG->gameObject->transform;
    // Runs `seconds` of frames; true when the heart kept its size in every one of them.
    const auto heartIsStill = [&](double seconds) {
        bool still = true;
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            engine.Step(1.0f / 60.0f);
            still = still && heart.localScale() == Vec3{1, 1, 1};
        }
        return still;
    };

    soldier->Health(10);
    EXPECT_EQ(level->playerHealthText->text(), "10/10");
    EXPECT_TRUE(heartIsStill(0.6)) << "healing shakes nothing";
    EXPECT_FLOAT_EQ(level->playerHealthFill->fillAmount(), 1.0f);

    soldier->Health(4);
    EXPECT_EQ(level->playerHealthText->text(), "4/10");
    engine.Step(1.0f / 60.0f);
    EXPECT_GT(level->playerHealthFill->fillAmount(), 0.4f) << "the bar slides, it does not jump";
    EXPECT_FALSE(heartIsStill(0.6)) << "a lost point shakes the heart";
    EXPECT_EQ(heart.localScale(), (Vec3{1, 1, 1})) << "and it settles back to its size";
    EXPECT_NEAR(level->playerHealthFill->fillAmount(), 0.4f, 1e-5f);

    soldier->Health(7);
    EXPECT_EQ(level->playerHealthText->text(), "7/10");
    EXPECT_TRUE(heartIsStill(0.6));
    EXPECT_NEAR(level->playerHealthFill->fillAmount(), 0.7f, 1e-5f);
}

}  // namespace
}  // namespace hf::game
