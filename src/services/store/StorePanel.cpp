/*
 * Sells the packs of a fixed table for gems and keeps the panel's wallet labels in step with the
 * player. Initialize() subscribes to the wallet and makes a card for each pack; a card's button
 * leads to StoreItem::Buy(), which either pays and launches coins through the panel or asks the
 * panel for its notice. The coinDelay flag ties purchase and counter together: while it is set,
 * gold changes wait for the coins' flight and are then counted up by a routine, which clears the
 * flag at its end. Gem changes are shown at once.
 */
#include "services/store/StorePanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/Player.h"
#include "economy/Util.h"
#include "lifecycle/Const.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"
#include "platform/storage/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/audio/AudioManager.h"
#include "services/effects/CoinBurst.h"

namespace hf::game {
namespace {

constexpr std::string_view kDumpSection = "store";

AudioManager* Audio() {
    return AudioManager::instance;
}
// The wallet labels follow every coin picked up and count up frame by frame, so they are joined
// in place rather than built as strings.
void SetGoldText(ui::Text* label, float gold) {
    if (label) label->SetTextParts({Util::ChangeBigNumberToString(gold), Const::GOLD_SPRITE});
}
void SetGemText(ui::Text* label, std::int32_t gems) {
    if (label) label->SetTextParts({std::to_string(gems), Const::GEM_SPRITE});
}

// The four packs, cheapest first: gold received, gems paid.
constexpr StoreItemDetail kPacks[] = {
    {StoreItemType::COIN, 20000, 5, 0},
    {StoreItemType::COIN, 120000, 15, 1},
    {StoreItemType::COIN, 540000, 45, 2},
    {StoreItemType::COIN, 6000000, 150, 3},
};

}  // namespace

void StoreItem::PopulateData(const StoreItemDetail& itemDetail, StorePanel* store) {
    detail = itemDetail;
    storeRef = store;
    // The button is looked up and subscribed to only while the field is empty, so filling the same
    // card again with another pack does not make one click buy twice.
    if (!buyStoreItemButton) {
        buyStoreItemButton = gameObject->GetComponent<ui::Button>();
        buyButtonRectTransformRef = ui::RectTransform::Of(gameObject);
        if (buyStoreItemButton) {
            buyClick_ = buyStoreItemButton->onClick.AddListener(this, &StoreItem::Buy);
        }
    }
    if (!storeItemIMG) storeItemIMG = gameObject->GetComponent<ui::Image>();
    if (storeItemQuantityText) {
        storeItemQuantityText->SetText(Util::ChangeBigNumberToString(detail.quantity));
    }
    // A negative tier becomes 0 before the cast, which would otherwise turn it into a huge index.
    // A tier past the end of the sprite list leaves the picture as it is.
    const std::size_t tier = static_cast<std::size_t>(std::max(detail.tier, 0));
    if (storeItemIMG && tier < goldTierSprites.size())
        storeItemIMG->SetSprite(goldTierSprites[tier]);
    if (storeItemPriceText) {
        storeItemPriceText->SetText(Util::FloatText(detail.price) + std::string(Const::GEM_SPRITE));
    }
}

void StoreItem::Buy() {
    Player* wallet = Player::instance;
    // Without a player the balance counts as 0 and the click ends in the notice. A price equal to
    // the balance is accepted: 5 gems buy the 5-gem pack.
    const float gems = wallet ? static_cast<float>(wallet->Gem()) : 0.0f;
    if (wallet && detail.price <= gems) {
        if (Audio()) Audio()->PlayButtonTwoSFX();
        if (storeRef) {
            const Vec3 at = buyButtonRectTransformRef
                                ? buyButtonRectTransformRef->transform->position()
                                : transform->position();
            // The coins start before the wallet changes because DoCoinAnimation() sets coinDelay;
            // a gold change reported ahead of it would write the new total to the counter before
            // any coin had flown.
            storeRef->DoCoinAnimation(at.x, at.y);
        }
        wallet->UseGem(static_cast<std::int32_t>(detail.price));
        wallet->AddGold(std::floor(detail.quantity));
        Log::Info("store", "Bought " + Util::FloatText(detail.quantity) + " gold for " +
                               Util::FloatText(detail.price) + " gems");
        return;
    }
    if (Audio()) Audio()->PlayNoTouchSFX();
    if (storeRef) storeRef->ShowGetMoreGem();
}

void StorePanel::Awake() {
    // The first panel to wake keeps the instance and the dump section; another one leaves both
    // alone, here and in OnDestroy().
    if (instance) return;
    instance = this;
    StateDump::Register(std::string(kDumpSection), [](nlohmann::ordered_json& j) {
        if (StorePanel::instance) StorePanel::instance->DumpTo(j);
    });
}

void StorePanel::OnDestroy() {
    subscriptions_.clear();
    if (instance == this) {
        StateDump::Unregister(kDumpSection);
        instance = nullptr;
    }
}

// Works once. The player has to exist by the first call, since a later call returns before it
// reaches the wallet subscriptions.
void StorePanel::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    storeItemDetails.assign(std::begin(kPacks), std::end(kPacks));
    // The length of a whole burst, read once from the tuning values; Instance_onGoldChanged()
    // waits this long before the counter moves.
    totalAnimationTime = coinBurst.spreadSpeed + coinBurst.flySpeed + coinBurst.flyDelay;
    if (Player::instance) {
        subscriptions_.push_back(
            Player::instance->onGemChanged.Subscribe(this, &StorePanel::Instance_onGemChanged));
        subscriptions_.push_back(
            Player::instance->onGoldChanged.Subscribe(this, &StorePanel::Instance_onGoldChanged));
        // The handlers are called by hand with the current balance, so the labels are filled
        // before the first change is reported.
        Instance_onGemChanged(Player::instance->Gem());
        Instance_onGoldChanged(Player::instance->Gold());
    }
    if (closeStoreButton) {
        closeClick_ = closeStoreButton->onClick.AddListener(this, &StorePanel::CloseStore);
    }
    Transform* parent = coinContainerRect ? coinContainerRect->transform : transform;
    for (const StoreItemDetail& pack : storeItemDetails) {
        if (pack.storeItemType != StoreItemType::COIN || !storeItemPrefab) continue;
        GameObject* go = Instantiate(storeItemPrefab, parent);
        StoreItem* card = go ? go->GetComponent<StoreItem>() : nullptr;
        if (!card) continue;
        go->name = "storeItem_" + std::to_string(storeItems.size());
        card->PopulateData(pack, this);
        storeItems.push_back(card);
    }
}

void StorePanel::OpenStore() {
    if (storeUI) storeUI->SetActive(true);
    OnOpenStore();
}

void StorePanel::OnOpenStore() {
    if (storeScrollRect) storeScrollRect->SetEnabled(true);
}

void StorePanel::CloseStore() {
    if (storeUI) storeUI->SetActive(false);
    OnCloseStore();
    if (Audio()) Audio()->PlayButtonOneSFX();
}

void StorePanel::OnCloseStore() {
    if (storeScrollRect) storeScrollRect->SetEnabled(false);
}

void StorePanel::Update() {
    // IsOpen() turns false with the first close, so a key held down does not close the panel and
    // play its sound again on every frame.
    if (IsOpen() && Input::GetKey(KeyCode::Escape)) CloseStore();
}

// During a burst each new amount restarts the wait and replaces the one before it, so several
// quick purchases end in a single count to the latest balance.
void StorePanel::Instance_onGoldChanged(float goldAmt) {
    if (coinDelay) {
        delayRoutine_.Stop();
        delayRoutine_ = Util::QuickDelayedTask(
            this, nullptr,
            [this, goldAmt] {
                // A count still running from an earlier purchase is stopped first, or two routines
                // would write to the same label in turn.
                countRoutine_.Stop();
                countRoutine_ = StartRoutine(this, CoinCountDown(goldAmt));
            },
            totalAnimationTime);
        return;
    }
    oldGoldNumber = goldAmt;
    SetGoldText(storeCoinText, goldAmt);
}

void StorePanel::Instance_onGemChanged(std::int32_t gemAmt) {
    oldGemNumber = static_cast<float>(gemAmt);
    SetGemText(storeGemText, gemAmt);
}

// Counts upwards in spite of its name, showing a growing share of the goal: for a goal of 20000,
// 0.125 s out of 0.25 s shows 10000. The exact goal is written after the loop, because frame times
// seldom add up to the full duration.
Routine StorePanel::CoinCountDown(float goal) {
    float t = 0;
    while (true) {
        t += Time::deltaTime();
        if (t >= kCountUpSeconds) break;
        oldGoldNumber = t / kCountUpSeconds * goal;
        SetGoldText(storeCoinText, oldGoldNumber);
        co_await NextFrame();
    }
    // From here on gold changes go straight to the label again.
    coinDelay = false;
    oldGoldNumber = goal;
    SetGoldText(storeCoinText, goal);
}

void StorePanel::ShowGetMoreGem() {
    // An earlier notice is ended before its handles are reused; its completion step would
    // otherwise hide the notice in the middle of the new fade.
    noticeImageTween_.Kill(true);
    noticeTextTween_.Kill(true);
    auto fade = [](ui::Graphic* graphic, Tween& handle) {
        if (!graphic) return;
        graphic->gameObject->SetActive(true);
        graphic->SetAlpha(1);
        // The notice stays opaque for 0.2 s, fades for 1.8 s and is hidden after 2 s in all.
        handle = ui::DOFade(*graphic, 0, kNoticeFade).SetDelay(kNoticeDelay).OnComplete([graphic] {
            graphic->gameObject->SetActive(false);
            graphic->SetAlpha(1);
        });
    };
    fade(getMoreGemIMG, noticeImageTween_);
    fade(getMoreGemText, noticeTextTween_);
}

void StorePanel::DoCoinAnimation(float originPos_x, float originPos_y) {
    coinDelay = true;
    if (Audio()) Audio()->PlayGoldCoinSFX();
    const Vec3 origin{originPos_x, originPos_y, 0};
    Transform* parent = coinHolder ? coinHolder->transform : transform;
    const std::size_t wanted = static_cast<std::size_t>(std::max(coinAnimationAmount, 0));
    // Adds one coin to the list, or returns false when none can be made; the loops below rely on
    // that to stop, as the list would never reach the wanted size.
    auto make = [&] {
        GameObject* go = coinPrefab ? Instantiate(coinPrefab, parent) : nullptr;
        if (!go) return false;
        go->transform.SetPosition(origin);
        go->SetActive(true);
        spawnedCoinList.push_back(ui::RectTransform::Of(go));
        return true;
    };
    if (spawnedCoinList.size() < wanted) {
        for (ui::RectTransform* coin : spawnedCoinList) {
            coin->transform->SetPosition(origin);
            coin->gameObject->SetActive(true);
        }
        while (spawnedCoinList.size() < wanted && make()) {
        }
    } else {
        // Coins still flying from the last burst are launched again, and as many new ones join.
        std::size_t stillFlying = 0;
        // With 16 coins listed and 5 of them in flight, 11 go back to the origin, the 5 keep their
        // present places, and 5 new ones bring the list to 21.
        for (std::size_t i = 0; i < wanted; ++i) {
            ui::RectTransform* coin = spawnedCoinList[i];
            if (coin->gameObject->activeSelf()) {
                ++stillFlying;
            } else {
                coin->transform->SetPosition(origin);
                coin->gameObject->SetActive(true);
            }
        }
        for (std::size_t i = 0; i < stillFlying && make(); ++i) {
        }
    }
    const Vec3 target = storeCoinText ? storeCoinText->transform->position() : origin;
    FlyCoinBurst(spawnedCoinList, target, coinBurst);
}

bool StorePanel::IsOpen() const {
    return storeUI && storeUI->activeInHierarchy();
}

bool StorePanel::IsNoticeShown() const {
    return getMoreGemText && getMoreGemText->gameObject->activeSelf();
}

void StorePanel::DumpTo(nlohmann::ordered_json& j) const {
    j["open"] = IsOpen();
    j["notice"] = IsNoticeShown();
    nlohmann::ordered_json packs = nlohmann::ordered_json::array();
    // The packs come from the list filled by Initialize(), so the array is empty before that.
    for (const StoreItemDetail& pack : storeItemDetails) {
        nlohmann::ordered_json p;
        p["tier"] = pack.tier;
        p["gold"] = FloatToJson(pack.quantity);
        p["gems"] = FloatToJson(pack.price);
        packs.push_back(std::move(p));
    }
    j["packs"] = std::move(packs);
}

}  // namespace hf::game
