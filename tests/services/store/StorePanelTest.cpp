/*
 * Checks the store screen against a launched game whose gem and gold balances the test chooses.
 * OpenWith puts the balances into a save record, launches with it and opens the store; the tests
 * then click the first pack by its UI path and compare the player's balances with what the screen
 * shows. The two can differ for a while, since a purchase changes the player at once but the gold
 * counter waits for the coin animation.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/upgrade/UpgradeScreenFixture.h"
#include "platform/core/Input.h"
#include "platform/core/StateDump.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScripting.h"
#include "services/store/StorePanel.h"

namespace hf::game {
namespace {

constexpr const char* kFirstPack =
    "UpgradeCanvas/storePanel/storeUI/storeBody/storeScrollRect/viewport/coinContainerRect/"
    "storeItem_0";

class StorePanelTest : public testing::UpgradeScreenFixture {
  protected:
    StorePanel* Store() { return screen->storePanel; }
    // The record is filled before Launch, so the game starts with these balances instead of having
    // them changed under an open screen.
    void OpenWith(int gems, float gold = 0) {
        PlayerData record;
        record.playerGem = gems;
        record.playerGold = gold;
        Launch(&record);
        screen->ShowUpgrades(false);
        Frames(40);
        Store()->OpenStore();
        Frames(2);
    }
    // A failed ASSERT returns only from this helper, so the calling test carries on and its later
    // checks may fail as well.
    static void Click(const char* path) {
        std::string error;
        ASSERT_TRUE(ui::UiScripting::Click(path, error)) << path << ": " << error;
    }
};

TEST_F(StorePanelTest, FourPacksInOrderWithTheirPricesAndPictures) {
    OpenWith(0);
    const struct {
        float gold, gems;
        const char* quantity;
        const char* price;
    } packs[] = {{20000, 5, "20,000", "5 <sprite=0>"},
                 {120000, 15, "120,000", "15 <sprite=0>"},
                 {540000, 45, "540,000", "45 <sprite=0>"},
                 {6000000, 150, "6.00M", "150 <sprite=0>"}};
    ASSERT_EQ(Store()->storeItems.size(), 4u);
    // The state dump is compared with the same table as the cards, so both must list the packs in
    // the same order.
    const nlohmann::ordered_json dump = StateDump::Collect()["store"];
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const StoreItem* card = Store()->storeItems[i];
        EXPECT_EQ(card->detail.quantity, packs[i].gold);
        EXPECT_EQ(card->detail.price, packs[i].gems);
        EXPECT_EQ(card->detail.tier, static_cast<int>(i));
        EXPECT_EQ(card->storeItemPriceText->text(), packs[i].price);
        EXPECT_EQ(card->storeItemIMG->sprite(), card->goldTierSprites[i]);
        EXPECT_EQ(dump["packs"][i]["gold"].get<float>(), packs[i].gold);
    }
    EXPECT_EQ(Store()->storeItems[0]->storeItemQuantityText->text(), packs[0].quantity);
}

TEST_F(StorePanelTest, FiveGemsBuyTheFirstPackAndTheGoldCounterWaitsForTheCoins) {
    OpenWith(5, 100);
    Click(kFirstPack);
    EXPECT_EQ(player->Gem(), 0);
    // 100 gold plus the pack's 20,000 is credited during the click, with no frame run in between.
    EXPECT_EQ(player->Gold(), 20100);
    EXPECT_EQ(Store()->storeGemText->text(), "0 <sprite=0>");
    EXPECT_EQ(Store()->storeCoinText->text(), "100 <sprite=1>") << "the coins are on their way";
    EXPECT_TRUE(Store()->coinDelay);
    EXPECT_FALSE(Store()->IsNoticeShown());
    // Turns the animation time into frames at 60 a second and adds 30 as a margin; 1.5 seconds
    // would give 120 frames.
    Frames(static_cast<int>(Store()->totalAnimationTime * 60) + 30);
    EXPECT_FALSE(Store()->coinDelay);
    EXPECT_EQ(Store()->storeCoinText->text(), "20,100 <sprite=1>");
    // The coins stay in the list after the animation, so its size still tells how many were
    // spawned.
    EXPECT_EQ(Store()->spawnedCoinList.size(),
              static_cast<std::size_t>(Store()->coinAnimationAmount));
}

TEST_F(StorePanelTest, FourGemsAreRefusedWithTheNoticeAndNothingChanges) {
    OpenWith(4, 100);
    Click(kFirstPack);
    EXPECT_EQ(player->Gem(), 4);
    EXPECT_EQ(player->Gold(), 100);
    EXPECT_TRUE(Store()->IsNoticeShown());
    EXPECT_TRUE(Store()->spawnedCoinList.empty());
    Frames(60);
    // A second refusal restarts the notice at full strength.
    Click(kFirstPack);
    EXPECT_EQ(Store()->getMoreGemText->color().a, 1.0f);
    // Counted from the second refusal, which restarted the notice 60 frames after the first.
    Frames(150);
    EXPECT_FALSE(Store()->IsNoticeShown());
}

TEST_F(StorePanelTest, TheBackKeyClosesTheStore) {
    OpenWith(0);
    ASSERT_TRUE(Store()->IsOpen());
    Input::QueueKey(KeyCode::Escape, true);
    Frames(1);
    Input::QueueKey(KeyCode::Escape, false);
    Frames(1);
    EXPECT_FALSE(Store()->IsOpen());
    EXPECT_FALSE(Store()->storeScrollRect->enabled());
}

}  // namespace
}  // namespace hf::game
