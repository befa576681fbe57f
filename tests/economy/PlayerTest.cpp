/*
 * Exercises the player's wallet: gold and gems, upgrade multipliers, progress, and the way its
 * state is restored and saved. The fixture listens to both currency events and stores their
 * values, so a test can check the balance, the event and the log line of one operation together.
 * Accepted changes raise one event with the new total; refused ones leave the balance alone, raise
 * nothing and log the reason. Restoring expects Initialize to have run first, and recomputes the
 * multipliers from saved counts and the step sizes passed in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/Player.h"
#include "lifecycle/SaveData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StateDump.h"

namespace hf::game {
namespace {

// A new engine and player for each test. The listeners are added before the test body runs, so
// events from the first operation on are recorded.
class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Log lines are captured globally, so lines left by an earlier test could otherwise
        // satisfy a Contains check.
        Log::ClearCapture();
        player->onGoldChanged.Add([this](float g) { goldEvents.push_back(g); });
        player->onGemChanged.Add([this](std::int32_t g) { gemEvents.push_back(g); });
    }
    // Must stay above player: members are initialised in declaration order, and the game object is
    // created while the engine exists.
    Engine engine;
    Player* player = GameObject::Create("Player")->AddComponent<Player>();
    std::vector<float> goldEvents;
    std::vector<std::int32_t> gemEvents;
};

// One wallet operation and its expected outcome. The refusal text also selects the checks: with a
// text, the log line and no event; with nullptr, exactly one event.
struct GoldCase {
    float start;
    bool add;  // AddGold, else UseGold
    float amount;
    float end;
    const char* refusal;  // nullptr when accepted
};

// Both directions round against the player. Adding 12.7 gives 12, and 0.9 rounds down to 0 and is
// refused. Spending 9.2 costs 10, so it empties a wallet of 10, while 10.2 costs 11 and is
// refused.
TEST_F(PlayerTest, GoldAdditionsRoundDownAndSpendingsRoundUp) {
    const GoldCase cases[] = {
        {0, true, 0.9f, 0, "Gold amt trying to be added is 0 or less"},
        {0, true, 12.7f, 12, nullptr},
        {5, true, -3, 5, "Gold amt trying to be added is 0 or less"},
        {10, false, 9.2f, 0, nullptr},
        {10, false, 10.2f, 10, "gold amt trying to be used is more than player gold"},
        {10, false, 10, 0, nullptr},
        {10, false, -0.5f, 10, nullptr},  // rounds up to -0: spends nothing, still a spend
    };
    for (const GoldCase& c : cases) {
        // Sets the field directly because the setter would raise an event and write a log line of
        // its own.
        player->gold = c.start;
        goldEvents.clear();
        Log::ClearCapture();
        if (c.add) {
            player->AddGold(c.amount);
        } else {
            player->UseGold(c.amount);
        }
        SCOPED_TRACE(std::string(c.add ? "AddGold " : "UseGold ") + std::to_string(c.amount));
        EXPECT_EQ(player->Gold(), c.end);
        if (c.refusal) {
            EXPECT_TRUE(Log::Contains(c.refusal, "economy"));
            EXPECT_TRUE(goldEvents.empty());
        } else {
            // Ends the test before goldEvents[0] is read from an empty vector.
            ASSERT_EQ(goldEvents.size(), 1u);
            EXPECT_EQ(goldEvents[0], c.end);
        }
    }
}

// Comparisons with NaN are false, so a plain "amount <= 0" or "amount > gold" check would let it
// through, and the balance would then become NaN for good.
TEST_F(PlayerTest, NotANumberIsRefusedBothWays) {
    player->gold = 10;
    player->AddGold(std::nanf(""));
    player->UseGold(std::nanf(""));
    EXPECT_EQ(player->gold, 10);
    EXPECT_TRUE(goldEvents.empty());
}

// Gems are whole numbers, so nothing is rounded. Adding 5 to INT32_MAX - 1 stops at INT32_MAX
// instead of overflowing, and the event carries that capped total.
TEST_F(PlayerTest, GemAddsAndSpendsExactly) {
    const struct {
        int start;
        bool add;
        int amount, end;
        const char* refusal;
    } cases[] = {
        {0, true, 0, 0, "Gem amt trying to be added is 0 or less"},
        {0, true, -2, 0, "Gem amt trying to be added is 0 or less"},
        {3, true, 4, 7, nullptr},
        {5, false, 5, 0, nullptr},
        {4, false, 5, 4, "Gem amt trying to be used is more than player gem"},
        {INT32_MAX - 1, true, 5, INT32_MAX, nullptr},
    };
    for (const auto& c : cases) {
        player->gem = c.start;
        gemEvents.clear();
        Log::ClearCapture();
        c.add ? player->AddGem(c.amount) : player->UseGem(c.amount);
        EXPECT_EQ(player->Gem(), c.end) << c.start << (c.add ? " + " : " - ") << c.amount;
        if (c.refusal) {
            EXPECT_TRUE(Log::Contains(c.refusal, "economy"));
            EXPECT_TRUE(gemEvents.empty());
        } else {
            EXPECT_EQ(gemEvents, std::vector<std::int32_t>{c.end});
        }
    }
}

// Setting the same value twice still raises twice, so listeners may rely on a set to refresh them.
// The third 250 comes from RaiseGoldEvent, which repeats the current balance without changing it.
TEST_F(PlayerTest, SettersLogAndRaiseEvenWhenUnchanged) {
    player->Gold(250);
    player->Gold(250);
    player->Gem(7);
    player->RaiseGoldEvent();
    EXPECT_EQ(goldEvents, (std::vector<float>{250, 250, 250}));
    EXPECT_EQ(gemEvents, std::vector<std::int32_t>{7});
    EXPECT_EQ(Log::Count("Player has 250 gold"), 2u);
    EXPECT_TRUE(Log::Contains("Player has 7gem"));
    // Eight digits are more than the log's number text keeps, so the amount appears in exponent
    // form.
    player->Gold(12345678);
    EXPECT_TRUE(Log::Contains("Player has 1.234568E+07 gold"));
    player->ResetGold();
    EXPECT_EQ(goldEvents.back(), 0.0f);
}

// Each increase moves the multiplier by the given step and the count by one; a decrease undoes
// both. Two gold steps of 0.1 therefore give 1.2 and a count of 2.
TEST_F(PlayerTest, MultiplierOperations) {
    player->IncreaseGoldDropMultiplier(0.1f);
    player->IncreaseGoldDropMultiplier(0.1f);
    EXPECT_EQ(player->goldDropUpgradeCount, 2);
    EXPECT_FLOAT_EQ(player->GoldDropMultiplier(), 1.2f);
    EXPECT_TRUE(Log::Contains("Gold 1.2"));
    player->DecreaseGoldDropMultiplier(0.1f);
    EXPECT_EQ(player->goldDropUpgradeCount, 1);
    player->IncreaseOfflineIncomeMultiplier(0.25f);
    player->DereaseOfflineIncomeMultiplier(0.25f);
    player->IncreaseOfflineIncomeMultiplier(0.5f);
    // Up, down and up again leaves one upgrade, and the multiplier is 1 + 0.25 - 0.25 + 0.5 = 1.5.
    EXPECT_EQ(player->offlineIncomeUpgradeCount, 1);
    EXPECT_FLOAT_EQ(player->OfflineIncomeMultiplier(), 1.5f);
    // A negative amount leaves the value at 0, not below it.
    player->IncreaseDoubleShootBuff(-2);
    EXPECT_EQ(player->DoubleShotUpgrade(), 0);
    // The discount is kept as the factor a price is multiplied by: 1 - 0.2 = 0.8.
    player->IncreaseWeaponDiscountMultiplier(0.2f);
    EXPECT_FLOAT_EQ(player->WeaponDiscountMultiplierUpgrade(), 0.8f);

    // endGame is a number in the player and a yes or no to callers; any count above zero, such as
    // 3, reads as true.
    player->endGame = 3;
    EXPECT_TRUE(player->EndGame());
    // Prestige clears the end-game mark, takes both upgrade counts to zero and both multipliers
    // back to 1, and adds one to the prestige count.
    player->OnPlayerPrestige();
    EXPECT_FALSE(player->EndGame());
    EXPECT_EQ(player->PrestigeCount(), 1);
    EXPECT_EQ(player->goldDropUpgradeCount, 0);
    EXPECT_EQ(player->offlineIncomeUpgradeCount, 0);
    EXPECT_EQ(player->GoldDropMultiplier(), 1.0f);
    EXPECT_EQ(player->OfflineIncomeMultiplier(), 1.0f);
}

// The steps run on one player, so order matters: level 1 comes after level 2 and must leave the
// highest at 2. The stage has no influence on the result.
TEST_F(PlayerTest, HighestLevelOnlyGrows) {
    const struct {
        int level, stage, highest;
    } steps[] = {{0, 0, 0}, {2, 0, 2}, {2, 1, 2}, {1, 0, 2}, {5, 3, 5}};
    for (const auto& s : steps) {
        player->OnPlayerProgressLevel(s.level, s.stage);
        EXPECT_EQ(player->PlayerHighestLevel(), s.highest) << s.level;
    }
}

// A null record means there is no save. Both currencies start at zero and still raise one event
// each, which lets listeners draw their first state.
TEST_F(PlayerTest, FirstLaunchStateAfterInitialize) {
    HpUpgradeClass hp;
    hp.upgradeCost = {5, 8, 12};
    // The last two arguments give the number of weapons and characters, and the count lists are
    // filled with that many zeros.
    player->Initialize(hp, 9, 5);
    player->RestoreFrom(nullptr, 0.1f, 0.1f);
    EXPECT_EQ(player->Gold(), 0);
    EXPECT_EQ(player->Gem(), 0);
    EXPECT_EQ(gemEvents, std::vector<std::int32_t>{0});
    EXPECT_EQ(goldEvents, std::vector<float>{0});
    EXPECT_EQ(player->doubleShotUpgrade, 11);
    EXPECT_EQ(player->weaponUpgradeCountList, std::vector<std::int32_t>(9, 0));
    EXPECT_EQ(player->characterUpgradesCountList, std::vector<std::int32_t>(5, 0));
    EXPECT_EQ(player->hpClass.upgradeCost, hp.upgradeCost);
}

// Restores a filled record, then writes it out again and compares field by field. A new saved
// field needs a distinctive value here and a matching check below, or its loss would go unnoticed.
TEST_F(PlayerTest, RestoreAndWriteRoundTrip) {
    HpUpgradeClass hp;
    hp.multiplierValue = 15;
    player->Initialize(hp, 9, 5);
    PlayerData saved;
    saved.endGame = true;
    saved.playerGem = 42;
    saved.playerGold = 1234;
    saved.playerPrestigeCount = 2;
    saved.playerHighestLevel = 17;
    saved.goldDropUpgradeCount = 3;
    saved.offlineIncomeUpgradeCount = 4;
    saved.hpUpgradeCount = 4;
    saved.equippedWeaponIndex = 3;
    saved.equippedCharacterIndex = 1;
    saved.shownPlayerPrestigeReminder = true;
    saved.weaponOwnedList = {1, 3};
    saved.weaponOwnedBeforeList = {1, 2, 3};
    saved.weaponUpgradeCount = {4, 2};  // shorter than the weapon list: kept as saved
    saved.characterUpgradeUnlockedList = {0, 1};
    saved.characterUpgradeCountList = {3, 1, 0, 0, 0};

    std::vector<std::string> order;
    // Both listeners append to one list, which makes the order between the two events visible:
    // gems are announced before gold.
    player->onGemChanged.Add([&](std::int32_t) { order.push_back("gem"); });
    player->onGoldChanged.Add([&](float) { order.push_back("gold"); });
    player->RestoreFrom(&saved, 0.1f, 0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"gem", "gold"}));
    // 4 upgrades of 15 health each.
    EXPECT_EQ(player->playerHPUpgrade, 60);
    EXPECT_EQ(player->endGame, 1);
    // Rebuilt from counts and the steps passed to RestoreFrom: 1 + 3 * 0.1 = 1.3 for gold, and 1 +
    // 4 * 0.25 = 2 for offline income.
    EXPECT_FLOAT_EQ(player->goldDropMulplier, 1.3f);
    EXPECT_FLOAT_EQ(player->offlineIncomeMultiplier, 2.0f);
    EXPECT_EQ(player->weaponUpgradeCountList, (std::vector<std::int32_t>{4, 2}));

    // Starts from a default record, so a field that WriteTo skipped would keep its default and
    // differ from the saved value.
    PlayerData written;
    player->WriteTo(written);
    EXPECT_EQ(written.endGame, saved.endGame);
    EXPECT_EQ(written.playerGem, saved.playerGem);
    EXPECT_EQ(written.playerGold, saved.playerGold);
    EXPECT_EQ(written.playerPrestigeCount, saved.playerPrestigeCount);
    EXPECT_EQ(written.playerHighestLevel, saved.playerHighestLevel);
    EXPECT_EQ(written.goldDropUpgradeCount, saved.goldDropUpgradeCount);
    EXPECT_EQ(written.offlineIncomeUpgradeCount, saved.offlineIncomeUpgradeCount);
    EXPECT_EQ(written.hpUpgradeCount, saved.hpUpgradeCount);
    EXPECT_EQ(written.equippedWeaponIndex, saved.equippedWeaponIndex);
    EXPECT_EQ(written.equippedCharacterIndex, saved.equippedCharacterIndex);
    EXPECT_EQ(written.shownPlayerPrestigeReminder, saved.shownPlayerPrestigeReminder);
    EXPECT_EQ(written.weaponOwnedList, saved.weaponOwnedList);
    EXPECT_EQ(written.weaponOwnedBeforeList, saved.weaponOwnedBeforeList);
    EXPECT_EQ(written.weaponUpgradeCount, saved.weaponUpgradeCount);
    EXPECT_EQ(written.characterUpgradeUnlockedList, saved.characterUpgradeUnlockedList);
    EXPECT_EQ(written.characterUpgradeCountList, saved.characterUpgradeCountList);
}

// Makes a second wallet during a frame, as a scene that carries its own copy would.
class SecondPlayerSpawner : public Component {
  public:
    void Update() override {
        // Update runs every frame, and without this guard each step would add another player.
        if (done) return;
        done = true;
        GameObject::Create("Player2")->AddComponent<Player>();
    }
    bool done = false;
};

TEST_F(PlayerTest, SecondInstanceDestroysItselfAndDumpShowsTheWallet) {
    GameObject::Create("spawner")->AddComponent<SecondPlayerSpawner>();
    // The spawner acts inside the first step; the second leaves a full frame for the extra object
    // to be removed before it is looked up.
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    EXPECT_EQ(Player::instance, player);
    EXPECT_EQ(GameObject::Find("Player2"), nullptr);

    player->Gold(99);
    player->weaponOwned = {2};
    const auto dump = StateDump::Collect();
    // dump is const, and indexing a const json object with a missing key is undefined, so the test
    // must stop here if the section is absent.
    ASSERT_TRUE(dump.contains("wallet"));
    EXPECT_EQ(dump["wallet"]["gold"], 99);
    EXPECT_EQ(dump["wallet"]["doubleShotUpgrade"], 11);
    EXPECT_EQ(dump["wallet"]["weaponOwned"], nlohmann::ordered_json::array({2}));
}

}  // namespace
}  // namespace hf::game
