/*
 * Drives the upgrade screen the way a player would and reads back what it shows: positions, tabs,
 * labels, sprites, button states and the state dump. Each test first raises the start-up
 * broadcasts through Launch, with a save record if it needs one, then opens the screen with
 * ShowUpgrades and steps 1/60 s frames until the slide is over. Wallet changes go through the
 * Player, and the screen is expected to follow them by itself. The finish button tests add a
 * LevelManager, because that button hands control back to the level flow once the screen has slid
 * out.
 */
#include <gtest/gtest.h>

#include <string>

#include "UpgradeScreenFixture.h"
#include "content/sprites/SpriteArt.h"
#include "economy/weapons/WeaponUI.h"
#include "level/LevelManager.h"
#include "platform/core/StateDump.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScripting.h"
#include "services/settings/SettingsPanel.h"
#include "services/store/StorePanel.h"

namespace hf::game {
namespace {

class UpgradeScreenTest : public testing::UpgradeScreenFixture {
  protected:
    // The position helpers read the rect transforms afresh on each call, so the same expression
    // can be compared before and after a run of frames.
    Vec2 ContainerPos() const { return screen->container->anchoredPosition(); }
    Vec2 FinishPos() const { return screen->finishButtonRectTransform->anchoredPosition(); }
    Vec2 BottomPos() const { return screen->bottomUpgradeRectTransform->anchoredPosition(); }
    UpgradeTabController* tabs() { return screen->upgradeTabController; }
};

TEST_F(UpgradeScreenTest, SlidesInFromParkedPlacesAndOutAgain) {
    Launch();
    // Parked: the top above the screen, the finish button left of it, the panel below it.
    EXPECT_EQ(ContainerPos(), Vec2(0, 250));
    // The fixture sets a screen 540 wide, so the button is parked one whole screen width to the
    // left.
    EXPECT_EQ(FinishPos(), Vec2(-540, 0));
    EXPECT_EQ(BottomPos(), Vec2(0, -210));
    EXPECT_FALSE(screen->IsShown());

    screen->ShowUpgrades(false);
    // The screen counts as shown from the call itself, before a single frame of the slide has run.
    EXPECT_TRUE(screen->IsShown());
    EXPECT_TRUE(screen->weaponUpgradeScrollRect->enabled());
    Frames(10);
    // Ten frames are about 0.17 s and the forty reached below about 0.67 s, so the slide must end
    // somewhere between the two. A much faster or slower slide breaks one of the checks.
    EXPECT_NE(ContainerPos(), Vec2(0, 0));  // still on its way
    Frames(30);
    // The comparison is exact: the slide has to land on its goal and not merely come close to it.
    EXPECT_EQ(ContainerPos(), Vec2(0, 0));
    EXPECT_EQ(FinishPos(), Vec2(0, 0));
    EXPECT_EQ(BottomPos(), Vec2(0, 0));

    screen->finishButton->onClick.Invoke();
    // Checked before any frame runs: the button must go dead inside the click itself, so that it
    // is not pressable during the slide-out.
    EXPECT_FALSE(screen->finishButton->interactable());
    Frames(40);
    EXPECT_EQ(ContainerPos(), Vec2(0, 250));
    EXPECT_EQ(BottomPos(), Vec2(0, -210));
    // Out to the right, then parked on the left for the next slide-in.
    EXPECT_EQ(FinishPos(), Vec2(-540, 0));
    EXPECT_FALSE(screen->IsShown());
    EXPECT_FALSE(screen->weaponUpgradeScrollRect->enabled());
}

TEST_F(UpgradeScreenTest, TabsSwitchCardsBottomPageAndButtons) {
    Launch();
    screen->ShowUpgrades(false);
    // ShowUpgrades(false) opens the guns tab, so the first step is a real change. The last step
    // ends on the characters tab, which the prestige check after the loop depends on.
    const struct {
        void (UpgradeTabController::*change)();
        bool characters;
    } steps[] = {{&UpgradeTabController::ChangeToCharacterTab, true},
                 {&UpgradeTabController::ChangeToGunTab, false},
                 {&UpgradeTabController::ChangeToCharacterTab, true}};
    for (const auto& s : steps) {
        (tabs()->*s.change)();
        EXPECT_EQ(screen->IsCharacterTabShowing(), s.characters);
        EXPECT_EQ(tabs()->gunsTabGO->activeSelf(), !s.characters);
        // The open tab's own button is the dead one, and only the other tab can be pressed.
        EXPECT_EQ(tabs()->gunsTabButton->interactable(), s.characters);
        EXPECT_EQ(tabs()->characterTabButton->interactable(), !s.characters);
        EXPECT_EQ(screen->bottomUpgrade->squadTab->activeSelf(), s.characters);
        EXPECT_EQ(screen->bottomUpgrade->gunTab->activeSelf(), !s.characters);
    }
    // After a prestige the open tab stays; after a level the guns tab opens.
    screen->ShowUpgrades(true);
    // This has to come before the ShowUpgrades(false) call, which puts the guns tab back and would
    // leave nothing to tell the two cases apart.
    EXPECT_TRUE(screen->IsCharacterTabShowing());
    screen->ShowUpgrades(false);
    EXPECT_FALSE(screen->IsCharacterTabShowing());
}

TEST_F(UpgradeScreenTest, TabAndCounterButtonsOpenTheirPanels) {
    Launch();
    screen->ShowUpgrades(false);
    // Forty frames finish the slide-in, so the clicks below meet a screen at rest.
    Frames(40);
    std::string error;
    ASSERT_TRUE(
        ui::UiScripting::Click("UpgradeCanvas/container/upgradeTabController/"
                               "characterTabButton",
                               error))
        << error;
    EXPECT_TRUE(screen->IsCharacterTabShowing());
    EXPECT_FALSE(tabs()->prestigeAlert->activeSelf());
    // The store tab and both counters open the store; its close button shuts it again.
    for (const char* path :
         {"UpgradeCanvas/container/upgradeTabController/storeTabButton",
          "UpgradeCanvas/container/coinButton", "UpgradeCanvas/container/gemButton"}) {
        // From the second pass on, this also proves that the close button pressed in the pass
        // before really shut the panel.
        ASSERT_FALSE(screen->storePanel->IsOpen()) << path;
        ASSERT_TRUE(ui::UiScripting::Click(path, error)) << path << ": " << error;
        EXPECT_TRUE(screen->storePanel->IsOpen()) << path;
        EXPECT_TRUE(screen->storePanel->storeScrollRect->enabled()) << path;
        ASSERT_TRUE(ui::UiScripting::Click(
            "UpgradeCanvas/storePanel/storeUI/storeBody/closeStoreButton", error))
            << error;
        EXPECT_FALSE(screen->storePanel->storeScrollRect->enabled());
    }
    ASSERT_TRUE(ui::UiScripting::Click("UpgradeCanvas/container/settingsButton", error)) << error;
    EXPECT_TRUE(screen->settingsPanel->IsOpen());
}

TEST_F(UpgradeScreenTest, WalletLabelsFollowTheWallet) {
    PlayerData record;
    record.playerGold = 1234;
    record.playerGem = 7;
    Launch(&record);
    EXPECT_EQ(screen->goldText->text(), "1,234 <sprite=1>");
    EXPECT_EQ(screen->gemText->text(), "7 <sprite=0>");
    // No frame runs between the purchase of gems and the check, so the label must be rewritten
    // within the wallet's own change: 7 + 3 = 10.
    player->AddGem(3);
    EXPECT_EQ(screen->gemText->text(), "10 <sprite=0>");
}

TEST_F(UpgradeScreenTest, ResetScrollBringsTheEquippedCardIntoView) {
    // The fixture sizes the wallet for two weapons, so the weapon list and the upgrade counts must
    // grow to eight together, and before Launch brings the cards up.
    game->gameData.fullWeaponList.resize(8, game->gameData.fullWeaponList[0]);
    player->weaponUpgradeCountList.resize(8, 0);
    PlayerData record;
    record.weaponOwnedList = {7};
    // One count for each weapon. The parentheses matter: braces would make a list of the two
    // numbers 8 and 0.
    record.weaponUpgradeCount = std::vector<std::int32_t>(8, 0);
    // The last of the eight cards lies furthest from the top of the list, so it comes into view
    // only if the list really scrolls.
    record.equippedWeaponIndex = 7;
    Launch(&record);
    // The first opening after launch: the cards have never been laid out yet.
    screen->ShowUpgrades(false);
    Frames(1);
    const ui::Rect view = screen->weaponUpgradeScrollRect->viewport->screenRect();
    const ui::Rect card = screen->choosenGunRect->screenRect();
    // Only the card's centre has to lie within the viewport; its edges may be cut off.
    EXPECT_GE(card.center().y, view.yMin());
    EXPECT_LE(card.center().y, view.yMax());
}

// The finish button sits between the card list and the bottom panel on phones short and tall,
// on tablets and on a desktop window: it never hides a card's price or the panel's buttons.
TEST_F(UpgradeScreenTest, TheFinishButtonCoversNeitherTheCardListNorTheBottomPanel) {
    Launch();
    for (const Vec2 size :
         {Vec2{540, 960}, Vec2{1080, 2340}, Vec2{1536, 2048}, Vec2{1920, 1080}, Vec2{768, 1024}}) {
        // The same screen is resized after start-up and opened again, so the layout has to follow
        // a change of size and not just the size it was built at.
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        screen->ShowUpgrades(false);
        Frames(40);
        const ui::Rect finish = screen->finishButtonRectTransform->screenRect();
        const ui::Rect list = screen->weaponUpgradeScrollRect->viewport->screenRect();
        const ui::Rect panel = screen->bottomUpgradeRectTransform->screenRect();
        // The shared area in square pixels; rects that merely touch along an edge share none.
        const auto overlap = [](const ui::Rect& a, const ui::Rect& b) {
            const ui::Rect both = a.Intersect(b);
            return both.width * both.height;
        };
        EXPECT_EQ(overlap(finish, panel), 0) << size.x << "x" << size.y;
        EXPECT_EQ(overlap(finish, list), 0) << size.x << "x" << size.y;
        // A list squeezed to no height would overlap nothing and pass the check above, so it must
        // keep some height.
        EXPECT_GT(list.height, 0) << size.x << "x" << size.y;
    }
}

// A desktop window is wide and short: in one column the guns list had room for one card and a
// half. Laid out in two columns it shows at least two whole cards, and the screen's parts stay
// inside the window.
TEST_F(UpgradeScreenTest, OnAWideWindowTheListShowsMoreThanOneCard) {
    auto* scaler = screen->gameObject->AddComponent<ui::CanvasScaler>();
    scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {540, 960};
    // With the height alone deciding, the scale is 1080 / 960 = 1.125.
    scaler->matchWidthOrHeight = 1;  // what the game does on wide screens
    Screen::SetSize(1920, 1080);
    Launch();
    screen->ShowUpgrades(false);
    Frames(40);
    const float scale = screen->canvas->scaleFactor();
    const ui::Rect list = screen->weaponUpgradeScrollRect->viewport->screenRect();
    // Dividing by the scale turns screen pixels into canvas units. The floor is 376 units, which
    // is 423 pixels at a scale of 1.125.
    EXPECT_GE(list.height / scale, 2 * 180 + 16);
    for (const ui::RectTransform* part :
         {screen->container, screen->finishButtonRectTransform, screen->bottomUpgradeRectTransform,
          screen->weaponUpgradeScrollRect->viewport}) {
        const ui::Rect r = part->screenRect();
        // Each side is allowed one pixel beyond the 1920 by 1080 window.
        EXPECT_GE(r.xMin(), -1) << part->gameObject->name;
        EXPECT_LE(r.xMax(), 1921) << part->gameObject->name;
        EXPECT_GE(r.yMin(), -1) << part->gameObject->name;
        EXPECT_LE(r.yMax(), 1081) << part->gameObject->name;
    }
}

// The labels of a card read on its background: dark on the light panel (an owned gun's card),
// white on the dark and the blue ones (locked cards, owned characters, the equipped ones).
// White on the light panel was invisible.
TEST_F(UpgradeScreenTest, CardLabelsAreDarkOnLightCardsAndWhiteOnDarkOnes) {
    // The record covers both looks: gun 0 is equipped while gun 1 is only owned, and likewise
    // character 0 is equipped while character 1 is only unlocked.
    PlayerData record;
    record.weaponOwnedList = {0, 1};
    record.weaponUpgradeCount = {0, 0};
    record.equippedWeaponIndex = 0;
    record.characterUpgradeUnlockedList = {0, 1};
    record.characterUpgradeCountList = {1, 1, 0, 0, 0};
    record.equippedCharacterIndex = 0;
    Launch(&record);
    screen->ShowUpgrades(false);
    Frames(40);
    // The weights add up to 1, so black gives 0 and white gives 1; the limits of 0.2 and 0.8 below
    // leave a wide gap between dark and light text.
    const auto luminance = [](const Color& c) {
        return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    };
    WeaponUI* equipped = screen->listOfWeaponUI[0];
    WeaponUI* owned = screen->listOfWeaponUI[1];
    const struct {
        const char* what;
        const ui::Text* label;
        const ui::Image* card;
    } labels[] = {
        {"equipped gun's name", equipped->weaponText, equipped->weaponBackground},
        {"equipped gun's damage", equipped->damageText, equipped->weaponBackground},
        {"owned gun's name", owned->weaponText, owned->weaponBackground},
        {"owned gun's damage", owned->damageText, owned->weaponBackground},
        {"selected character's name", character(0)->upgradeText, character(0)->bGIMG},
        {"unlocked character's name", character(1)->upgradeText, character(1)->bGIMG},
        {"unlocked character's level", character(1)->levelText, character(1)->bGIMG},
        {"unlocked character's bonus", character(1)->upgradeDescText, character(1)->bGIMG},
    };
    // The table holds pointers, so each run reads the sprites and colours of that moment and the
    // same check serves again after the swap. A failed ASSERT leaves only this lambda, not the
    // whole test.
    const auto check = [&] {
        int light = 0;
        for (const auto& l : labels) {
            ASSERT_NE(l.label, nullptr) << l.what;
            // The expected colour follows from the background the card wears now, not from the
            // state its row is named after, since equipping changes that background.
            if (l.card->sprite() == kSpritePanel) {
                ++light;
                EXPECT_LT(luminance(l.label->color()), 0.2f) << l.what << " on the light card";
            } else {
                EXPECT_GT(luminance(l.label->color()), 0.8f) << l.what << " on a dark card";
            }
        }
        // Without this count the test would still pass if no card used the light panel.
        EXPECT_GT(light, 0) << "the light card is among them";
    };
    check();
    // Equipping the other gun swaps the two guns' looks.
    owned->EquipWeapon();
    // Proves that the swap took place, so the second check looks at gun 1 as the equipped card and
    // gun 0 as the owned one.
    EXPECT_EQ(owned->weaponBackground->sprite(), owned->weaponEquippedSprite);
    check();
}

// Every button that sells something follows one rule, whatever it sells and for which currency:
// grey and dead while the wallet cannot pay, in its own colour once it can.
TEST_F(UpgradeScreenTest, EveryPriceButtonIsGreyWhileItCannotBePaidFor) {
    // No record is given, so the wallet starts empty and even the cheapest price here, 5 for
    // health, is out of reach.
    Launch();
    screen->ShowUpgrades(false);
    Frames(40);
    const struct {
        const char* what;
        ui::Button* button;
    } buttons[] = {
        {"gun to buy", screen->listOfWeaponUI[1]->buyButton},
        {"gun upgrade", screen->listOfWeaponUI[0]->upgradeButton},
        {"character to buy", character(1)->buyButton},
        {"character upgrade", character(0)->upgradeButton},
        {"gold bonus", bottom()->goldBonusDropButton},
        {"offline income", bottom()->offlineIncomeBonusButton},
        {"health", bottom()->hpBonusButton},
    };
    // Reads the override and not the base sprite: an override of -1 means none is set, so the
    // button shows its own face.
    const auto face = [](const ui::Button* b) {
        return b->gameObject->GetComponent<ui::Image>()->overrideSprite();
    };
    for (const auto& b : buttons) {
        ASSERT_NE(b.button, nullptr) << b.what;
        EXPECT_FALSE(b.button->interactable()) << b.what;
        EXPECT_EQ(face(b.button), kSpriteButtonDisabled) << b.what << " at an empty wallet";
    }
    // Both currencies are filled because the buttons do not all sell for the same one. No frames
    // follow, so the buttons must refresh as the wallet changes.
    player->AddGold(100000);
    player->AddGem(1000);
    for (const auto& b : buttons) {
        EXPECT_TRUE(b.button->interactable()) << b.what;
        EXPECT_EQ(face(b.button), -1) << b.what << " once it can be paid for";
    }
}

// Adds a LevelManager with two levels before the start-up broadcasts are raised. Level 0 uses set
// 0 and level 1 uses set 3, so the current set reveals which level was loaded. SetUp already calls
// Launch, so the tests must not call it again.
class FinishButtonTest : public UpgradeScreenTest {
  protected:
    void SetUp() override {
        UpgradeScreenTest::SetUp();
        level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        LevelManager::LevelProgress first, second;
        first.setIndex = 0;
        second.setIndex = 3;
        level->levelProgress = {first, second};
        Launch();
    }
    LevelManager* level = nullptr;
};

TEST_F(FinishButtonTest, AfterAWinTheSlideOutStartsTheNextLevel) {
    // The state level flow leaves after winning level 0.
    level->lastLevelWon = true;
    level->confirmedNextLevel = true;
    // The level number has moved on before the screen opens. The slide-out must therefore load
    // level 1 without counting up again; what changes is the set, from 0 to 3, and the gathered
    // gold, from 40 to 0.
    level->currentLevel = 1;
    level->currentAccumulatedGold = 40;
    screen->ShowUpgrades(false);
    Frames(40);
    std::string error;
    ASSERT_TRUE(ui::UiScripting::Click("UpgradeCanvas/finishButton", error)) << error;
    EXPECT_EQ(level->currentSet, 0);  // nothing moves before the screen is gone
    Frames(40);
    EXPECT_EQ(level->currentLevel, 1);
    EXPECT_EQ(level->currentSet, 3);
    EXPECT_EQ(level->currentAccumulatedGold, 0);
    EXPECT_FALSE(screen->IsShown());
    // Once the screen is gone its button can no longer be clicked, so a late press cannot start
    // the level a second time.
    EXPECT_FALSE(ui::UiScripting::Click("UpgradeCanvas/finishButton", error));
}

TEST_F(FinishButtonTest, AfterADefeatTheLevelIsReplayedFromItsFirstStage) {
    level->lastLevelWon = false;
    level->confirmedNextLevel = false;
    level->currentLevel = 0;
    // A stage other than the first, so that the return to 0 can be seen.
    level->currentSequence = 2;
    screen->ShowUpgrades(false);
    Frames(40);
    screen->finishButton->onClick.Invoke();
    Frames(40);
    EXPECT_EQ(level->currentLevel, 0);
    EXPECT_EQ(level->currentSequence, 0);
    EXPECT_FALSE(screen->IsShown());
}

TEST_F(UpgradeScreenTest, DumpNamesScreenTabCardsAndPrices) {
    Launch();
    screen->ShowUpgrades(false);
    screen->upgradeTabController->ChangeToCharacterTab();
    // Looking up with at() throws on a missing key, so a renamed or dropped field fails the test
    // instead of going unnoticed.
    const nlohmann::ordered_json dump = StateDump::Collect().at("upgrade");
    EXPECT_EQ(dump.at("open"), true);
    EXPECT_EQ(dump.at("tab"), "characters");
    // An ASSERT, because indexing past the end of the array below would be undefined behaviour.
    ASSERT_EQ(dump.at("weapons").size(), 2u);
    EXPECT_EQ(dump.at("weapons")[1].at("locked"), true);
    EXPECT_EQ(dump.at("weapons")[1].at("price"), 500);
    ASSERT_EQ(dump.at("characters").size(), 5u);
    EXPECT_EQ(dump.at("characters")[0].at("selected"), true);
    // The gold rule's costs start 0, 10, and the 0 is the free unlock this character already has,
    // so its next price is 10. Character 1 is still locked and asks the first cost of the damage
    // rule, 30.
    EXPECT_EQ(dump.at("characters")[0].at("price"), 10);
    EXPECT_EQ(dump.at("characters")[1].at("price"), 30);
    // With no bonus bought yet the price is the plain base cost the fixture set, and health
    // likewise asks the first entry of its list, 5.
    EXPECT_EQ(dump.at("bottom").at("goldDropPrice"), 100);
    EXPECT_EQ(dump.at("bottom").at("hpPrice"), 5);
}

}  // namespace
}  // namespace hf::game
