/*
 * Drives the upgrade screen through the two lifecycle broadcasts and checks the cards that result,
 * then checks the save repair on its own with a table. The fixture puts six weapons into the game
 * data and initializes the wallet and the screen. A test may then write a save record before it
 * raises load-essentials, which builds the cards, and game-start, which restores owned weapons,
 * levels and the equipped one. The last test skips the screen and runs the repair directly on a
 * wallet.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WeaponCardFixture.h"
#include "economy/weapons/WeaponSaveFit.h"
#include "economy/weapons/WeaponUI.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/GameManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hf::game {
namespace {

using testing::MakeWeapon;

// Weapon i has damage 10 + i and unlock price 100 * i, so weapon 5 deals 15 and costs 500. The
// distinct damages let a test tell which entry a card was given.
std::vector<WeaponData> SixWeapons() {
    std::vector<WeaponData> list;
    for (int i = 0; i < 6; ++i) list.push_back(MakeWeapon(10.0f + i, 2, 100.0f * i, 50));
    return list;
}

// The broadcasts of the game lifecycle reach the screen, with or without a save record.
class UpgradeCanvasWeaponsTest : public testing::WeaponCardFixture {
  protected:
    // The weapon list has to be in place before load-essentials is raised, because the cards are
    // built from it. The wallet is sized for six weapons here since these tests don't go through
    // BuildCards, which would do it.
    void SetUp() override {
        WeaponCardFixture::SetUp();
        game->gameData.fullWeaponList = SixWeapons();
        player->Initialize(HpUpgradeClass{}, 6, 0);
        screen->Initialize();
    }
    void WithSave(std::vector<std::int32_t> owned, std::vector<std::int32_t> levels,
                  std::int32_t equipped) {
        // The wallet restores these from the record on the load broadcast.
        PlayerData& record = data->currentSaveData.emplace().playerData;
        record.weaponOwnedList = std::move(owned);
        record.weaponUpgradeCount = std::move(levels);
        record.equippedWeaponIndex = equipped;
    }

    // Member initialisers run after the base class's, so the engine already exists when these
    // objects are created.
    GameManager* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    DataManager* data = GameObject::Create("DataManager")->AddComponent<DataManager>();
};

TEST_F(UpgradeCanvasWeaponsTest, LoadBuildsOneCardPerWeaponOnce) {
    game->RaiseLoadEssentialsEvent();
    game->RaiseLoadEssentialsEvent();
    ASSERT_EQ(screen->listOfWeaponUI.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(card(i)->weaponIndex, static_cast<std::int32_t>(i));
        EXPECT_EQ(card(i)->weaponData.damage, 10.0f + static_cast<float>(i));
        EXPECT_EQ(card(i)->gameObject->transform.parent(),
                  screen->upgradeScrollRectContent->transform);
        // With no save record, weapon 0 is unlocked and equipped by the build itself, before any
        // game-start broadcast.
        EXPECT_EQ(card(i)->GetUnlocked(), i == 0);
    }
    EXPECT_TRUE(card(0)->equippedIMG->gameObject->activeSelf());
}

TEST_F(UpgradeCanvasWeaponsTest, GameStartRestoresOwnedLevelsAndEquipped) {
    WithSave({2, 5}, {0, 0, 3, 0, 0, 7}, 5);
    game->RaiseLoadEssentialsEvent();
    // With a save, nothing is equipped until the restore.
    EXPECT_FALSE(card(0)->equippedIMG->gameObject->activeSelf());
    game->RaiseOnGameStartEvent();
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(card(i)->GetUnlocked(), i == 0 || i == 2 || i == 5) << i;
        EXPECT_EQ(card(i)->equippedIMG->gameObject->activeSelf(), i == 5) << i;
    }
    EXPECT_EQ(card(2)->upgradeCount, 3);
    EXPECT_EQ(card(5)->upgradeCount, 7);
    EXPECT_EQ(screen->GetEquippedWeaponUI(), card(5));
    // Base damage 15 plus multiplier 2 times level 7 gives 29.
    EXPECT_FLOAT_EQ(screen->GetEquippedWeaponUI()->DamageCalculation(7), 15 + 2 * 7);
    // Going down from 5, weapons 4 and 3 are not owned, so the search ends at 2.
    EXPECT_EQ(screen->GetPreviousWeaponUI(), card(2));
}

TEST_F(UpgradeCanvasWeaponsTest, PreviousCardIsTheNearestOwnedBelowElseCardZero) {
    WithSave({1, 3, 4}, {0, 0, 0, 0, 0, 0}, 0);
    game->RaiseLoadEssentialsEvent();
    game->RaiseOnGameStartEvent();
    // Weapon 2 is the gap in the owned list, so the card before 3 is 1. Below 1 there is just card
    // 0, which also counts as its own previous card.
    const struct {
        std::int32_t equipped;
        std::size_t previous;
    } cases[] = {{0, 0}, {1, 0}, {3, 1}, {4, 3}};
    for (const auto& k : cases) {
        card(static_cast<std::size_t>(k.equipped))->EquipWeapon();
        EXPECT_EQ(screen->GetPreviousWeaponUI(), card(k.previous)) << k.equipped;
    }
}

TEST_F(UpgradeCanvasWeaponsTest, SaveThatDoesNotFitTheWeaponsIsRepaired) {
    // Of the owned entries, 9 and -1 lie outside the six weapons and the second 2 is a repeat, so
    // a single 2 remains. The eight levels are cut to six, which drops both 8s and keeps level 4
    // for weapon 2.
    WithSave({2, 9, -1, 2}, {0, 0, 4, 0, 0, 0, 8, 8}, 9);
    game->RaiseLoadEssentialsEvent();
    game->RaiseOnGameStartEvent();
    EXPECT_EQ(player->weaponOwned, std::vector<std::int32_t>{2});
    EXPECT_EQ(player->weaponUpgradeCountList.size(), 6u);
    EXPECT_EQ(player->equippedWeaponIndex, 0);
    EXPECT_TRUE(card(2)->GetUnlocked());
    EXPECT_EQ(card(2)->upgradeCount, 4);
    EXPECT_TRUE(card(0)->equippedIMG->gameObject->activeSelf());
    EXPECT_TRUE(Log::Contains("equipped weapon 9 does not exist: weapon 0 equipped", "weapons"));
}

TEST(WeaponSaveFitTest, TableOfSavesAgainstThreeWeapons) {
    Engine engine;
    Player* player = GameObject::Create("Player")->AddComponent<Player>();
    const struct {
        std::vector<std::int32_t> owned, levels;
        std::int32_t equipped;
        std::vector<std::int32_t> wantOwned, wantLevels;
        // Weapon 0 is the fallback even when the owned list leaves it out: with just weapon 1
        // owned, an equipped index of 2 or -1 ends at 0.
        std::int32_t wantEquipped;
        bool changed;
    } cases[] = {
        {{1, 2}, {0, 1, 2}, 2, {1, 2}, {0, 1, 2}, 2, false},  // fits: untouched
        {{1, 7}, {0, 1, 2}, 1, {1}, {0, 1, 2}, 1, true},      // owned past the list
        {{1, 1}, {0, 1, 2}, 1, {1}, {0, 1, 2}, 1, true},      // repeated
        {{}, {5}, 0, {}, {5, 0, 0}, 0, true},                 // short level list
        {{2}, {0, 1, 2, 3, 4}, 2, {2}, {0, 1, 2}, 2, true},   // long level list
        {{2}, {0, -3, 2}, 2, {2}, {0, 0, 2}, 2, true},        // negative level
        {{1}, {0, 0, 0}, 2, {1}, {0, 0, 0}, 0, true},         // equipped not owned
        {{1}, {0, 0, 0}, -1, {1}, {0, 0, 0}, 0, true},        // equipped negative
    };
    for (const auto& k : cases) {
        // One wallet serves all rows, so the three fields are overwritten before each call and
        // nothing carries over from the row before.
        player->weaponOwned = k.owned;
        player->weaponUpgradeCountList = k.levels;
        player->equippedWeaponIndex = k.equipped;
        EXPECT_EQ(FitWeaponSaveToContent(*player, 3), k.changed);
        EXPECT_EQ(player->weaponOwned, k.wantOwned);
        EXPECT_EQ(player->weaponUpgradeCountList, k.wantLevels);
        EXPECT_EQ(player->equippedWeaponIndex, k.wantEquipped);
    }
}

}  // namespace
}  // namespace hf::game
