/*
 * Prices, sells and displays three permanent upgrades: gold per level and offline income, both
 * paid in gold, and maximum health, paid in gems. Initilize connects the panel to the wallet's
 * events, the game start and the button clicks. CalculatePrices turns the wallet's purchase counts
 * into cached prices, and UpdateButton draws labels, affordability and shine from that cache, so
 * after a count changes the prices must be refreshed before the redraw. A purchase works out its
 * price afresh, asks the wallet to pay, raises the count, reprices and then plays its effects. The
 * game manager supplies the base costs and the bonus per purchase.
 */
#include "economy/bottom/BottomUpgrade.h"

#include <cmath>
#include <string>

#include "economy/CardWidgets.h"
#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "economy/Util.h"
#include "level/LevelManager.h"
#include "lifecycle/Const.h"
#include "lifecycle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/audio/AudioManager.h"

namespace hf::game {
namespace {

constexpr std::string_view kTag = "upgrades";

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
using cards::SetAffordable;
float Gold() {
    return Player::instance ? Player::instance->Gold() : 0.0f;
}
std::int32_t Gem() {
    return Player::instance ? Player::instance->Gem() : 0;
}
// The price is rounded up before the comparison, so 10 gold does not cover a price of 10.2, which
// counts as 11.
bool CanAfford(float gold, float price) {
    return gold >= std::ceil(price);
}
// The labels are refreshed with every change of gold, in the middle of fights, so they are
// formatted in place rather than built as strings.
// "+30 %": the bonus of `count` purchases of `step`, in whole percent.
void SetBonusText(ui::Text* label, float step, std::int32_t count) {
    if (label) {
        // The doubled percent sign prints as one. With a step of 0.1 and a count of 3 the number
        // passed on is about 30.
        label->SetTextFormat("+%s %%",
                             Util::FixedText(step * static_cast<float>(count) * 100.0f).c_str());
    }
}
void SetGoldPriceText(ui::Text* label, float price) {
    if (label) {
        // The sprite tag is passed as a length and a pointer, so it needs no terminating zero; the
        // length is cast because printf-style precision must be an int.
        label->SetTextFormat("%s%.*s", Util::ChangeBigNumberToString(price).c_str(),
                             static_cast<int>(Const::GOLD_SPRITE.size()),
                             Const::GOLD_SPRITE.data());
    }
}
std::int32_t Truncate(float v) {
    // Converting a float outside the 32-bit range is undefined in C++, so such values become 0.
    // The test is written as a negation because comparisons with NaN are false, which sends NaN to
    // 0 as well. 15.9 becomes 15.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
    return static_cast<std::int32_t>(v);
}
float HpStep() {
    // The balance data's step wins over the one in the wallet's rule; the wallet is the fallback
    // while there is no game manager.
    if (GameManager::instance) return GameManager::instance->gameData.HPUpgrade.multiplierValue;
    return Player::instance ? Player::instance->hpClass.multiplierValue : 0.0f;
}

}  // namespace

float BottomUpgrade::PriceAt(float baseCost, std::int32_t count) {
    // Count 0 leaves the base cost as it is. A base of 100 gives 100, 170 and 289 for the first
    // three purchases.
    return Util::RoundHalfEven(baseCost * Util::GrowthPow(PRICE_GROWTH, static_cast<float>(count)));
}

void BottomUpgrade::Initilize() {
    // A second call would add the listeners again and make one tap buy twice. The wallet and the
    // game manager should exist before the first call, because later calls return here and do not
    // make up for a skipped subscription.
    if (initialized_) return;
    initialized_ = true;
    if (Player::instance) {
        subscriptions_.push_back(Player::instance->onGoldChanged.Subscribe(
            this, &BottomUpgrade::Instance_onGoldChanged));
        subscriptions_.push_back(
            Player::instance->onGemChanged.Subscribe(this, &BottomUpgrade::Instance_onGemChanged));
    }
    if (GameManager::instance) {
        subscriptions_.push_back(GameManager::instance->onGameStartEvent.Subscribe(
            this, &BottomUpgrade::Instance_onGameStartEvent));
    }
    if (goldBonusDropButton) {
        goldBonusDropClick_ =
            goldBonusDropButton->onClick.AddListener(this, &BottomUpgrade::BuyGoldDropUpgrade);
    }
    if (offlineIncomeBonusButton) {
        offlineIncomeBonusClick_ = offlineIncomeBonusButton->onClick.AddListener(
            this, &BottomUpgrade::BuyOfflineIncomeUpgrade);
    }
    if (hpBonusButton) {
        hpBonusClick_ = hpBonusButton->onClick.AddListener(this, &BottomUpgrade::BuyHPUpgrade);
    }
}

void BottomUpgrade::OnDestroy() {
    if (!initialized_) return;
    // The flag is cleared together with the subscriptions, so a later Initilize can connect the
    // panel again.
    subscriptions_.clear();
    initialized_ = false;
}

void BottomUpgrade::Instance_onGoldChanged(float) {
    // The amount in the event is not used; UpdateButton reads the wallet itself. Prices depend on
    // counts and not on gold, so they are not recalculated here.
    UpdateButton();
}
void BottomUpgrade::Instance_onGemChanged(std::int32_t) {
    UpdateButton();
}
void BottomUpgrade::Instance_onGameStartEvent() {
    // Prices come first, because UpdateButton displays the cached values and would otherwise show
    // the initial zeros.
    CalculatePrices();
    UpdateButton();
}

bool BottomUpgrade::HpMaxedOut() const {
    // Without a wallet the rule counts as maxed out, which keeps the health button and its shine
    // off.
    return !Player::instance || Player::instance->hpClass.isMaxedOut();
}

void BottomUpgrade::CalculatePrices() {
    const Player* player = Player::instance;
    const GameManager* game = GameManager::instance;
    // Without a wallet or a game manager the cached prices stay as they were.
    if (!player || !game) return;
    currentGoldUpgradeCost = PriceAt(game->goldBonusUpgradeBaseCost, player->goldDropUpgradeCount);
    currentOfflineUpgradeCost =
        PriceAt(game->offlineGoldUpgradeBaseCost, player->offlineIncomeUpgradeCount);
    currentHPUpgradeCost = player->hpClass.GetUpgradePrice();
}

void BottomUpgrade::UpdateButton() {
    const Player* player = Player::instance;
    const GameManager* game = GameManager::instance;
    if (!player || !game) return;
    const float gold = player->Gold();

    // These tests use the cached price, so they are right only if the price was refreshed after
    // the last change of count.
    SetAffordable(goldBonusDropButton, currentGoldUpgradeCost <= gold);
    SetBonusText(goldBonusDropDesc, game->goldBonusPerUpgrade, player->goldDropUpgradeCount);
    SetGoldPriceText(goldBonusDropButtonDesc, currentGoldUpgradeCost);

    SetAffordable(offlineIncomeBonusButton, currentOfflineUpgradeCost <= gold);
    SetBonusText(offlineIncomeBonusDesc, game->offlineBonusPerUpgrade,
                 player->offlineIncomeUpgradeCount);
    SetGoldPriceText(offlineIncomeBonusButtonDesc, currentOfflineUpgradeCost);

    // The total comes from the level manager rather than from this upgrade's own step and count.
    if (hpContainer) {
        hpContainer->SetTextFormat("%.*s%d", static_cast<int>(Const::HEART_SPRITE.size()),
                                   Const::HEART_SPRITE.data(),
                                   static_cast<int>(LevelManager::PlayerMaxHealth()));
    }

    // A maxed-out rule prices at 0, which any gem balance would cover, so the level limit has to
    // be tested separately.
    SetAffordable(hpBonusButton, player->Gem() >= currentHPUpgradeCost && !HpMaxedOut());
    if (hpBonusDesc) {
        hpBonusDesc->SetTextFormat("+%d<color=white> Health </color>",
                                   static_cast<int>(Truncate(HpStep())));
    }

    RefreshShineAnimation();

    // The limit is tested before the price is printed; otherwise a finished upgrade would offer
    // itself for 0 gems.
    if (hpBonusButtonDesc && HpMaxedOut()) {
        hpBonusButtonDesc->SetText("MAX");
    } else if (hpBonusButtonDesc) {
        hpBonusButtonDesc->SetTextFormat(
            "%s%.*s",
            Util::ChangeBigNumberToString(static_cast<float>(currentHPUpgradeCost)).c_str(),
            static_cast<int>(Const::GEM_SPRITE.size()), Const::GEM_SPRITE.data());
    }
}

void BottomUpgrade::OnPlayerPrestige() {
    // Prestige resets the gold-priced counts, so their prices must be worked out again before the
    // buttons are redrawn.
    CalculatePrices();
    UpdateButton();
}

void BottomUpgrade::SwitchToGuns() {
    Show(upgradeHPParticle, false);
    UpgradeCanvas* screen = UpgradeCanvas::instance;
    // The flag is used up only when the canvas is enabled and the panel is active. A switch made
    // while the screen is hidden leaves it set, so the re-show still happens on the first visible
    // switch.
    if (firstTime && screen && screen->canvas && screen->canvas->enabled() &&
        gameObject->activeInHierarchy()) {
        // The gold buttons were laid out while the screen was hidden; showing the page again a
        // frame later and re-raising the gold makes every gold-dependent button re-evaluate.
        firstShowRoutine.Stop();
        firstShowRoutine = Util::QuickDelayedTask(
            this, [this] { Show(gunTab, false); },
            [this] {
                Show(gunTab, true);
                // Raising the event without a change of gold leads back through
                // Instance_onGoldChanged to UpdateButton.
                if (Player::instance) Player::instance->RaiseGoldEvent();
            },
            Time::deltaTime());
        firstTime = false;
    }
    Show(gunTab, true);
    Show(squadTab, false);
}

void BottomUpgrade::SwitchToSquad() {
    // The effects of the gold upgrades belong to the page being left, so they are switched off;
    // SwitchToGuns does the same for the health effect.
    Show(upgradeIncomeParticle, false);
    Show(upgradeOfflineParticle, false);
    Show(gunTab, false);
    Show(squadTab, true);
}

void BottomUpgrade::Flash(ui::Image* image) {
    if (!image) return;
    // A fade still running from an earlier tap is finished first, so two tweens do not write the
    // same colour. The image then starts at full white and fades to the transparent `alpha` in
    // half a second.
    tween::CompleteTarget(image);
    image->SetColor(Color::White());
    ui::DOColor(*image, alpha, 0.5f);
}
void BottomUpgrade::FlashHPBG() {
    Flash(flashHPIMG);
}
void BottomUpgrade::FlashOfflineBG() {
    Flash(flashAwayIMG);
}
void BottomUpgrade::FlashGoldDropBG() {
    Flash(flashIncomeIMG);
}

void BottomUpgrade::ToggleParticle(RoutineHandle& handle, GameObject* particle, bool state) {
    // Each effect passes its own routine handle, so restarting one does not disturb the others.
    cards::ToggleParticle(*this, handle, particle, state, upgradeParticleTime);
}

void BottomUpgrade::ToggleHPUpgradeParticle(bool state) {
    ToggleParticle(hpParticleRoutine, upgradeHPParticle, state);
}
void BottomUpgrade::ToggleIncomeUpgradeParticle(bool state) {
    ToggleParticle(incomeParticleRoutine, upgradeIncomeParticle, state);
}
void BottomUpgrade::ToggleOfflineUpgradeParticle(bool state) {
    ToggleParticle(offlineParticleRoutine, upgradeOfflineParticle, state);
}

void BottomUpgrade::RefreshShineAnimation() {
    if (!gameObject->activeInHierarchy()) return;
    // Refreshes can follow each other quickly. Stopping the pending routine leaves one switch-off
    // and switch-on in progress instead of several that overlap.
    StopRoutine(shineRoutine);
    shineRoutine = Util::QuickDelayedTask(
        this,
        [this] {
            Show(awayGoldShineController, false);
            Show(bonusGoldShineController, false);
            Show(hpShineController, false);
        },
        [this] {
            // Gold, gems and prices are read when this step runs, not when it was scheduled, so a
            // purchase made in between is taken into account.
            Show(awayGoldShineController, CanAfford(Gold(), currentOfflineUpgradeCost));
            Show(bonusGoldShineController, CanAfford(Gold(), currentGoldUpgradeCost));
            Show(hpShineController, Gem() >= currentHPUpgradeCost && !HpMaxedOut());
        },
        Time::deltaTime());
}

void BottomUpgrade::BuyGoldDropUpgrade() {
    Player* player = Player::instance;
    const GameManager* game = GameManager::instance;
    if (!player || !game) return;
    // Priced from the count itself, so a purchase before the first price refresh is not free.
    currentGoldUpgradeCost = PriceAt(game->goldBonusUpgradeBaseCost, player->goldDropUpgradeCount);
    // The balance is tested before paying, and the refused path returns before the bonus is
    // raised.
    if (!CanAfford(player->Gold(), currentGoldUpgradeCost)) {
        // The wallet writes the refusal; the bonus must not be handed out for free.
        player->UseGold(currentGoldUpgradeCost);
        return;
    }
    player->UseGold(currentGoldUpgradeCost);
    player->IncreaseGoldDropMultiplier(game->goldBonusPerUpgrade);
    // The count has moved on, so the button needs the next price. With a base of 100, going from 2
    // to 3 purchases lifts it from 289 to 491.
    currentGoldUpgradeCost = PriceAt(game->goldBonusUpgradeBaseCost, player->goldDropUpgradeCount);
    FlashGoldDropBG();
    ToggleIncomeUpgradeParticle(true);
    UpdateButton();
    if (AudioManager::instance) AudioManager::instance->PlayButtonUpgradeSFX();
}

// Follows the same order as BuyGoldDropUpgrade, with its own base cost, count and bonus: price
// from the count, test, pay, raise, reprice, redraw.
void BottomUpgrade::BuyOfflineIncomeUpgrade() {
    Player* player = Player::instance;
    const GameManager* game = GameManager::instance;
    if (!player || !game) return;
    currentOfflineUpgradeCost =
        PriceAt(game->offlineGoldUpgradeBaseCost, player->offlineIncomeUpgradeCount);
    if (!CanAfford(player->Gold(), currentOfflineUpgradeCost)) {
        player->UseGold(currentOfflineUpgradeCost);
        return;
    }
    player->UseGold(currentOfflineUpgradeCost);
    player->IncreaseOfflineIncomeMultiplier(game->offlineBonusPerUpgrade);
    currentOfflineUpgradeCost =
        PriceAt(game->offlineGoldUpgradeBaseCost, player->offlineIncomeUpgradeCount);
    FlashOfflineBG();
    ToggleOfflineUpgradeParticle(true);
    UpdateButton();
    if (AudioManager::instance) AudioManager::instance->PlayButtonUpgradeSFX();
}

void BottomUpgrade::BuyHPUpgrade() {
    Player* player = Player::instance;
    if (!player) return;
    // A reference to the wallet's own rule, not a copy, so raising the count below changes what
    // the player owns.
    HpUpgradeClass& rule = player->hpClass;
    if (rule.isMaxedOut()) {
        // A maxed-out rule prices at 0; without this check the next tap would be a free level
        // past the end of the price list.
        Log::Info(kTag, "health upgrade is at its highest level");
        return;
    }
    currentHPUpgradeCost = rule.GetUpgradePrice();
    // When gems are short the wallet is still asked, so that it reports the refusal, and the level
    // stays unchanged.
    if (player->Gem() < currentHPUpgradeCost) {
        player->UseGem(currentHPUpgradeCost);
        return;
    }
    player->UseGem(currentHPUpgradeCost);
    rule.upgradeCount += 1;
    // The rule computes from its count, so the count must rise first. With a step of 15, the third
    // purchase sets the extra health to 45.
    rule.DoFunction();
    ToggleHPUpgradeParticle(true);
    FlashHPBG();
    // After the last level the old price stays cached; UpdateButton shows MAX by asking the rule,
    // not by looking at the price.
    if (!rule.isMaxedOut()) currentHPUpgradeCost = rule.GetUpgradePrice();
    UpdateButton();
    if (AudioManager::instance) AudioManager::instance->PlayButtonUpgradeSFX();
}

}  // namespace hf::game
