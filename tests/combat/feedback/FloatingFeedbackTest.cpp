#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/feedback/DamageText.h"
#include "combat/feedback/FeedbackFixture.h"
#include "combat/feedback/HitMarker.h"
#include "level/LevelManager.h"
#include "platform/core/StateDump.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hf::game::testing {
namespace {

class FloatingFeedbackTest : public FeedbackFixture {};

TEST_F(FloatingFeedbackTest, NumberShowsItsDamageGrowsInItsStyleAndReturnsToThePoolReset) {
    struct Case {
        const char* name;
        float damage;
        bool crit;
        const char* text;
    };
    // The critical case runs second on purpose: it reuses the normal number's object, so the
    // closing checks prove that the critical colour and size are undone before the next use.
    const Case cases[] = {{"normal", 12, false, "-12"}, {"critical", 24, true, "-24"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        floating->SpawnDamageText(c.damage, {0, 1, 10}, c.crit);
        DamageText* number = floating->damageTextList.back();
        ui::Text* label = number->damageText;
        EXPECT_EQ(label->text(), c.text);
        Frames(2);
        EXPECT_TRUE(drawn().ShowsText(c.text));
        // A critical number shrinks from its large size; a normal one grows from nothing.
        if (c.crit) {
            EXPECT_GT(label->fontSize(), floating->damageSize);
            EXPECT_EQ(label->color(), floating->damageCritColor);
        } else {
            EXPECT_LT(label->fontSize(), floating->damageSize);
            EXPECT_EQ(label->color(), floating->damageColor);
        }
        // The margin of 0.05 s puts the clock just past the scaling, when the size has settled but
        // the number is still floating. The later wait of fontFloatTime then outlasts the float.
        Seconds(floating->fontScaleTime + 0.05);
        EXPECT_FLOAT_EQ(label->fontSize(), floating->damageSize);
        EXPECT_TRUE(number->gameObject->activeSelf());
        Seconds(floating->fontFloatTime);
        EXPECT_FALSE(number->gameObject->activeSelf()) << "back in its pool after the float";
        EXPECT_FLOAT_EQ(label->fontSize(), floating->damageSize);
        EXPECT_EQ(label->color(), floating->damageColor);
        EXPECT_FALSE(drawn().ShowsText(c.text));
    }
    EXPECT_EQ(floating->damageTextList.size(), 1u) << "the second number reused the first";
}

// Numbers made ahead of time wait unseen, then serve a burst of hits in order, each looking as a
// freshly made one would; only a burst beyond them makes another.
TEST_F(FloatingFeedbackTest, WarmedNumbersWaitUnseenAndServeABurstWithoutMakingAny) {
    floating->WarmNumbers(4, 3);
    floating->WarmNumbers(2, 1);  // a smaller second warm adds nothing
    ASSERT_EQ(floating->damageTextList.size(), 4u);
    ASSERT_EQ(floating->damagePlayerTextList.size(), 3u);
    EXPECT_EQ(floating->ActiveDamageTextCount(), 0);
    Frames(2);
    EXPECT_FALSE(drawn().ShowsText("-7"));

    const Vec3 at{0, 1, 10};
    for (std::size_t i = 0; i < 4; ++i) {
        floating->SpawnDamageText(7, at, false);
        DamageText* number = floating->damageTextList[i];
        EXPECT_TRUE(number->gameObject->activeSelf()) << i;
        EXPECT_EQ(number->damageText->text(), "-7") << i;
        EXPECT_EQ(number->damageText->color(), floating->damageColor) << i;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        floating->SpawnPlayerDamageText(9, at, false);
        DamageText* number = floating->damagePlayerTextList[i];
        EXPECT_TRUE(number->gameObject->activeSelf()) << i;
        EXPECT_EQ(number->damageText->text(), "-9") << i;
        EXPECT_EQ(number->damageText->color(), floating->damagePlayerColor) << i;
    }
    EXPECT_EQ(floating->damageTextList.size(), 4u);
    EXPECT_EQ(floating->damagePlayerTextList.size(), 3u);
    EXPECT_EQ(floating->ActiveDamageTextCount(), 7);
    Frames(2);
    EXPECT_TRUE(drawn().ShowsText("-7"));
    EXPECT_TRUE(drawn().ShowsText("-9"));
    floating->SpawnDamageText(7, {2, 1, 10}, false);  // a fifth at once
    EXPECT_EQ(floating->damageTextList.size(), 5u);
}

// Hit markers made ahead of time wait unseen and serve the next hits; only more at once than
// were made builds another.
TEST_F(FloatingFeedbackTest, WarmedHitMarkersWaitUnseenAndServeTheNextHits) {
    floating->WarmHitMarkers(3);
    floating->WarmHitMarkers(1);  // a smaller second warm adds nothing
    ASSERT_EQ(floating->hitMarkerList.size(), 3u);
    for (const HitMarker* m : floating->hitMarkerList) EXPECT_FALSE(m->gameObject->activeSelf());
    const Vec3 at{0, 1, 10};
    for (std::size_t i = 0; i < 3; ++i) {
        HitMarker* shown = floating->SpawnHitMarker(at, 0.5f);
        EXPECT_EQ(shown, floating->hitMarkerList[i]) << i;
        EXPECT_TRUE(shown->gameObject->activeSelf()) << i;
    }
    EXPECT_EQ(floating->hitMarkerList.size(), 3u);
    floating->SpawnHitMarker(at, 0.5f);  // a fourth at once
    EXPECT_EQ(floating->hitMarkerList.size(), 4u);
}

TEST_F(FloatingFeedbackTest, NumbersFloatUpAndAlternateSidesStartingLeft) {
    const Vec3 at{0, 1, 10};
    const float placedX = camera->WorldToScreenPoint(at).x;
    floating->SpawnDamageText(5, at, false);
    floating->SpawnPlayerDamageText(5, at, false);  // the soldier's numbers share the flag
    floating->SpawnDamageText(5, at, false);
    DamageText* first = floating->damageTextList[0];
    DamageText* second = floating->damagePlayerTextList[0];
    DamageText* third = floating->damageTextList[1];
    const float startY = first->transform->position().y;
    // The sideways shift is measured from the projected spawn point, and its bounds differ by
    // side: 11 to 20 to the left, 10 to 19 to the right.
    EXPECT_LE(first->transform->position().x - placedX, -11);
    EXPECT_GE(first->transform->position().x - placedX, -20);
    EXPECT_GE(second->transform->position().x - placedX, 10);
    EXPECT_LE(second->transform->position().x - placedX, 19);
    // Left, right, left: the soldier's number used up the right side. If each list kept its own
    // flag, this second enemy number would have gone right.
    EXPECT_LT(third->transform->position().x, placedX);
    Seconds(0.9);
    EXPECT_GT(first->transform->position().y, startY + floating->damageHeight * 0.8f);
}

// Shots that land together (a double shot, two bullets in one frame, a volley on the soldier)
// put their numbers one above the other: "-10" beside "-10" read as "-1010".
TEST_F(FloatingFeedbackTest, NumbersThatLandTogetherStackInsteadOfPrintingIntoEachOther) {
    const Vec3 at{0, 1, 10};
    const auto apart = [this](const std::vector<DamageText*>& pool, float size) {
        std::vector<Vec3> shown;
        for (const DamageText* d : pool) {
            if (d->gameObject->activeSelf()) shown.push_back(d->transform->position());
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                if (std::abs(shown[i].y - shown[j].y) < size) return false;
            }
        }
        return shown.size() >= 2;
    };
    for (int i = 0; i < 3; ++i) floating->SpawnPlayerDamageText(10, at, false);
    EXPECT_TRUE(apart(floating->damagePlayerTextList, floating->damagePlayerSize));
    Seconds(0.1);
    floating->SpawnPlayerDamageText(10, at, false);
    floating->SpawnPlayerDamageText(10, at, true);
    EXPECT_TRUE(apart(floating->damagePlayerTextList, floating->damagePlayerSize));
    Seconds(0.4);
    EXPECT_TRUE(apart(floating->damagePlayerTextList, floating->damagePlayerSize))
        << "and they stay apart while they float";
}

// Two enemies side by side: their numbers, a little more than a number's width apart, read as one
// ("-10-10") unless the second stacks above the first.
TEST_F(FloatingFeedbackTest, NumbersOfNeighbouringEnemiesStackInsteadOfReadingAsOne) {
    const float size = floating->damageSize;
    const Vec3 left = camera->ScreenToWorldPoint({200, 400, 10});
    const Vec3 right = camera->ScreenToWorldPoint({200 + size * 2.5f, 400, 10});
    floating->SpawnDamageText(10, left, false);
    floating->SpawnDamageText(10, right, false);
    std::vector<Vec3> shown;
    for (const DamageText* d : floating->damageTextList) {
        if (d->gameObject->activeSelf()) shown.push_back(d->transform->position());
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_GE(std::abs(shown[0].y - shown[1].y), size);
}

// The level's name and stage markers along the top stay readable: a number rising from an enemy
// high on the screen stops below them.
TEST_F(FloatingFeedbackTest, NumbersNeverFloatOverTheLevelNameAndStageMarkers) {
    auto* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    GameObject* hud = GameObject::Create("LevelHud");
    ui::RectTransform::Of(hud)->StretchToParent();
    hud->AddComponent<ui::Canvas>();
    GameObject* markers = GameObject::Create("levelIndicatorHolder", &hud->transform);
    level->levelIndicatorHolder = ui::RectTransform::Of(markers);
    level->levelIndicatorHolder->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {300, 40});
    const float ceiling = level->levelIndicatorHolder->screenRect().yMin();
    ASSERT_LT(ceiling, 960);
    // A point that the camera shows just under the markers.
    const Vec3 high = camera->ScreenToWorldPoint({270, ceiling - 60, 10});
    float top = 0;
    floating->SpawnDamageText(10, high, false);
    floating->SpawnDamageText(10, high, true);
    for (int frame = 0; frame < 90; ++frame) {
        for (const DamageText* d : floating->damageTextList) {
            if (!d->gameObject->activeSelf()) continue;
            top = std::max(top, d->transform->position().y + d->damageText->fontSize() * 0.5f);
        }
        Frames(1);
    }
    EXPECT_LE(top, ceiling + 1);
}

TEST_F(FloatingFeedbackTest, PoolsStopGrowingInSteadyPlay) {
    HitMarker* marker = floating->SpawnHitMarker({0, 1, 10}, 1);
    ASSERT_NE(marker, nullptr);
    std::size_t warm = 0;
    for (int i = 0; i < 60; ++i) {  // four numbers a second for 15 s
        floating->SpawnDamageText(3, {0, 1, 10}, i % 5 == 0);
        marker->DoFunction(0.5f);  // an enemy replays the marker of its first hit
        Seconds(0.25);
        // Sampled after 13 spawns, or 3.25 s, when the earliest numbers have long finished and the
        // pool has met its peak overlap. Growth after this point would mean finished numbers are
        // not being reused.
        if (i == 12) warm = floating->damageTextList.size();
    }
    EXPECT_LE(warm, 5u);
    EXPECT_EQ(floating->damageTextList.size(), warm);
    EXPECT_EQ(floating->hitMarkerList.size(), 1u);
    EXPECT_LE(floating->ActiveDamageTextCount(), 5);
}

// Hits that come ever faster, fight after fight (upgraded guns, squad volleys), stop each number
// pool at its bound: past it a new number takes back the floating ones in turn, starting afresh
// in its own style, and a number taken back never finishes the float it was cut from.
TEST_F(FloatingFeedbackTest, NumberPoolsStopGrowingAtTheirBoundAndTakeBackInTurn) {
    const std::size_t bound = IngameFloatUICanvas::kMostNumbersShown;
    struct Case {
        const char* name;
        bool player;
    };
    for (const Case c : {Case{"enemy", false}, Case{"soldier", true}}) {
        SCOPED_TRACE(c.name);
        std::vector<DamageText*>& pool =
            c.player ? floating->damagePlayerTextList : floating->damageTextList;
        const auto spawn = [&](float damage, float x, bool crit) {
            if (c.player) {
                floating->SpawnPlayerDamageText(damage, {x, 1, 10}, crit);
            } else {
                floating->SpawnDamageText(damage, {x, 1, 10}, crit);
            }
        };
        // Columns far enough apart that no number stacks over another or is sent back early.
        const auto column = [](auto i) { return static_cast<float>(i) * 2; };
        for (int fight = 0; fight < 6; ++fight) {
            const int hits = 8 + fight * 8;  // a higher peak every fight, all in one frame
            for (int i = 0; i < hits; ++i) spawn(5, column(i), i % 3 == 0);
            EXPECT_EQ(pool.size(), std::min(bound, static_cast<std::size_t>(hits))) << fight;
            Seconds(floating->fontFloatTime + 0.1);
            for (const DamageText* d : pool) EXPECT_FALSE(d->gameObject->activeSelf()) << fight;
        }
        // A full pool of numbers still floating: the next round hands out every one once.
        for (std::size_t i = 0; i < bound; ++i) spawn(5, column(i), true);
        Seconds(0.5);
        std::vector<const DamageText*> seen;
        for (std::size_t i = 0; i < bound; ++i) {
            spawn(static_cast<float>(100 + i), column(i), false);
            const std::string text = "-" + std::to_string(100 + i);
            const auto shown = std::find_if(pool.begin(), pool.end(), [&](const DamageText* d) {
                return d->gameObject->activeSelf() && d->damageText->text() == text;
            });
            ASSERT_NE(shown, pool.end()) << text;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), *shown), 0) << text;
            EXPECT_EQ((*shown)->damageText->color(),
                      c.player ? floating->damagePlayerColor : floating->damageColor)
                << "a taken-back critical number starts in the plain style";
            seen.push_back(*shown);
        }
        EXPECT_EQ(pool.size(), bound);
        // The old floats would have ended now; the new ones run their own whole float.
        Seconds(floating->fontFloatTime - 0.3);
        for (const DamageText* d : pool) EXPECT_TRUE(d->gameObject->activeSelf());
        Seconds(0.5);
        for (const DamageText* d : pool) EXPECT_FALSE(d->gameObject->activeSelf());
    }
}

TEST_F(FloatingFeedbackTest, HitMarkerTurnsRedAtLowHealthTicksHigherAndFadesAway) {
    struct Case {
        float health;
        bool red;
    };
    // 0.36 and 0.35 bracket the threshold: the marker is already red at exactly 0.35.
    const Case cases[] = {{1.0f, false}, {0.36f, false}, {0.35f, true}, {0.1f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        HitMarker* marker = floating->SpawnHitMarker({0, 1, 10}, c.health);
        ASSERT_NE(marker, nullptr);
        ui::Image* image = marker->hitMarkerIMG;
        EXPECT_TRUE(marker->IsShowing());
        EXPECT_EQ(image->color(), c.red ? Color(1, 0, 0, 1) : Color::White());
        ASSERT_FALSE(backend().played().empty());
        EXPECT_EQ(backend().played().back().clip, "hitMarkerSFX");
        // Pitch rises as health falls: 1 at full health, 1.65 at 0.35 and 1.9 at 0.1.
        EXPECT_FLOAT_EQ(backend().played().back().pitch, 2 - c.health);
        Seconds(0.2);
        EXPECT_GT(image->transform->localScale().x, marker->smallScale) << "pops bigger";
        Seconds(0.25 + marker->holdTime + marker->fadeTime);
        EXPECT_FALSE(marker->IsShowing());
        // A finished marker is hidden but opaque and back at its small scale, so the next showing
        // does not start from the faded state.
        EXPECT_FLOAT_EQ(image->alpha(), 1);
        EXPECT_EQ(image->transform->localScale(), Vec3(marker->smallScale));
    }
}

TEST_F(FloatingFeedbackTest, HitMarkerHidesAtOnceWhenItsEnemyDies) {
    HitMarker* marker = floating->SpawnHitMarker({0, 1, 10}, 0.2f);
    Seconds(0.5);
    // The marker must still be up here, otherwise the death below would have nothing to cut short.
    ASSERT_TRUE(marker->IsShowing());
    marker->OnEnemyDeath();
    EXPECT_FALSE(marker->IsShowing());
    EXPECT_FLOAT_EQ(marker->hitMarkerIMG->alpha(), 1);
    Seconds(1);  // the killed animation must not come back to hide or fade it later
    marker->DoFunction(0.9f);
    Frames(1);
    EXPECT_TRUE(marker->IsShowing());
    EXPECT_FLOAT_EQ(marker->hitMarkerIMG->alpha(), 1);
}

TEST_F(FloatingFeedbackTest, DumpCountsTheNumbersOnScreen) {
    floating->SpawnDamageText(1, {0, 1, 10}, false);
    floating->SpawnPlayerDamageText(1, {0, 1, 10}, true);
    auto j = StateDump::Collect();
    ASSERT_TRUE(j.contains("feedback"));
    // One number comes from each list, so the count spans enemy and soldier numbers. It falls to 0
    // once both have floated away.
    EXPECT_EQ(j["feedback"]["damageNumbers"], 2);
    Seconds(1.6);
    EXPECT_EQ(StateDump::Collect()["feedback"]["damageNumbers"], 0);
}

}  // namespace
}  // namespace hf::game::testing
