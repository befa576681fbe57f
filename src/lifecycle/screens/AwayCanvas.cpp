/*
 * Pays out the gold earned during an absence, either as it is or tenfold through the ad reward
 * gate. DoAwayMoney stores the reward and callback, binds both buttons and pauses a running revive
 * countdown. Take pays and calls back at once, then closes. Tenfold pays once its grant runs,
 * sends the coins off, waits out their flight, counts the label up and calls back from Close. Both
 * ways end in ResumeRevive, which restarts a paused countdown. Initialize has to run before the
 * tenfold path, which uses the delay and button transform it sets.
 */
#include "lifecycle/screens/AwayCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "economy/Player.h"
#include "economy/Util.h"
#include "level/result/ResultCanvas.h"
#include "lifecycle/Const.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"
#include "platform/storage/Json.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/audio/AudioManager.h"
#include "services/effects/CoinBurst.h"
#include "services/reward/AdsManager.h"

namespace hf::game {
namespace {

constexpr std::string_view kDumpSection = "away";

AudioManager* Audio() {
    return AudioManager::instance;
}
ResultCanvas* Result() {
    return UIManager::instance ? UIManager::instance->resultCanvas : nullptr;
}
// Ten times a reward near the float limit would be infinity; the most that fits is paid instead.
float Times(float gold, float factor) {
    // With gold 1e38 and factor 10 the product overflows to infinity, which compares greater than
    // the limit, so about 3.4e38 is returned.
    const float product = gold * factor;
    return product > std::numeric_limits<float>::max() ? std::numeric_limits<float>::max()
                                                       : product;
}

}  // namespace

void AwayCanvas::Awake() {
    if (!ClaimInstance(Persist::AsBuilt)) return;
    if (!gameObject->transform.parent()) SceneManager::DontDestroyOnLoad(gameObject);
    // The lambda looks the instance up at each dump instead of capturing `this`, so it writes
    // nothing once no instance is left.
    StateDump::Register(std::string(kDumpSection), [](nlohmann::ordered_json& j) {
        if (AwayCanvas::instance) AwayCanvas::instance->DumpTo(j);
    });
}

void AwayCanvas::OnDestroy() {
    // An object that did not hold the claim stops here, so it cannot unregister the section of the
    // one that does.
    if (!ReleaseInstance()) return;
    StateDump::Unregister(kDumpSection);
}

void AwayCanvas::Initialize() {
    awayDoubleButtonRectTransform =
        awayDoubleButton ? ui::RectTransform::Of(awayDoubleButton->gameObject) : nullptr;
    totalAnimationTime = coinBurst.flySpeed + coinBurst.spreadSpeed + coinBurst.flyDelay;
}

std::string AwayCanvas::GoldText(float gold) {
    return Util::ChangeBigNumberToString(gold) + std::string(Const::GOLD_SPRITE);
}

void AwayCanvas::DoAwayMoney(float timePassed, float goldEarned, Action callBack) {
    // The flag is cleared to hold the countdown while the panel is open, and resetRevive remembers
    // to restore it. resetRevive is not cleared here, so a second opening before the first has
    // closed still resumes the countdown.
    if (ResultCanvas* result = Result(); result && result->reviving) {
        result->reviving = false;
        resetRevive = true;
    }
    if (awayAssetHolder) awayAssetHolder->SetActive(true);
    if (canvas) canvas->SetEnabled(true);
    Util::DoOpenPanelAnimation(awayUI);

    // NaN needs its own test because `NaN < 0` is false; NaN and a reward of -5 both become 0.
    goldEarned_ = std::isnan(goldEarned) || goldEarned < 0 ? 0.0f : goldEarned;
    shownSeconds_ = timePassed;
    callBack_ = std::move(callBack);
    // Listeners left from an earlier opening go first, or one click would run its handler twice.
    UnbindButtons();
    if (awayDoubleButton) {
        tenfoldClick_ = awayDoubleButton->onClick.AddListener(this, &AwayCanvas::Tenfold);
    }
    if (awayOkButton) takeClick_ = awayOkButton->onClick.AddListener(this, &AwayCanvas::Take);

    if (awayTimeText) {
        awayTimeText->SetText("YOU HAVE BEEN AWAY FOR " + Util::FloatText(timePassed) + " seconds");
    }
    if (awayDoubleText) awayDoubleText->SetText(GoldText(Times(goldEarned_, kTenfold)));
    if (awayGoldText) awayGoldText->SetText(GoldText(goldEarned_));
    Log::Info("away", "Away for " + Util::FloatText(timePassed) + " s, earned " +
                          Util::FloatText(goldEarned_) + " gold");
}

void AwayCanvas::UnbindButtons() {
    if (awayDoubleButton) awayDoubleButton->onClick.RemoveAllListeners();
    if (awayOkButton) awayOkButton->onClick.RemoveAllListeners();
}

void AwayCanvas::Take() {
    if (Audio()) Audio()->PlayButtonOneSFX();
    const float gold = goldEarned_;
    // Zeroed before anything else runs, so a repeated click adds 0.
    goldEarned_ = 0;
    if (Player::instance) Player::instance->AddGold(gold);
    Action done = std::move(callBack_);
    if (done) done();
    Util::DOClosePanelAnimation(awayUI, [this] {
        if (canvas) canvas->SetEnabled(false);
        ResumeRevive();
    });
    UnbindButtons();
}

void AwayCanvas::Tenfold() {
    if (Audio()) Audio()->PlayButtonTwoSFX();
    const float gold = Times(goldEarned_, kTenfold);
    goldEarned_ = 0;
    // Both buttons go dead before the ad is requested, so the reward cannot also be taken plain
    // while the ad is pending. The grant works from its own copy of the amount, as goldEarned_ is
    // already 0.
    UnbindButtons();
    auto grant = [this, gold] {
        // The full amount is paid at once; the coins and the count-up that follow are only
        // display.
        if (Player::instance) Player::instance->AddGold(gold);
        delayRoutine_.Stop();
        delayRoutine_ = Util::QuickDelayedTask(
            this, nullptr,
            [this, gold] {
                countRoutine_.Stop();
                countRoutine_ = StartRoutine(this, CoinCountDown(gold, [this] { Close(true); }));
            },
            totalAnimationTime);
        const Vec3 from = awayDoubleButtonRectTransform
                              ? awayDoubleButtonRectTransform->transform->position()
                              : Vec3{0, 0, 0};
        DoAwayCoinAnimation({from.x, from.y});
    };
    if (AdsManager::instance) {
        AdsManager::instance->WatchAdToGetReward(grant, AdsManager::kDoubleAwayReward);
    } else {
        grant();
    }
}

void AwayCanvas::Close(bool runCallBack) {
    Util::DOClosePanelAnimation(awayUI, [this, runCallBack] {
        if (runCallBack) {
            // On this path the callback waits for the closing animation, whereas Take runs it
            // before that animation starts.
            Action done = std::move(callBack_);
            if (done) done();
        }
        if (canvas) canvas->SetEnabled(false);
        ResumeRevive();
    });
}

void AwayCanvas::ResumeRevive() {
    if (!resetRevive) return;
    resetRevive = false;
    if (ResultCanvas* result = Result()) {
        result->reviving = true;
        result->StartRevivingCountdown();
    }
}

void AwayCanvas::DoAwayCoinAnimation(Vec2 originPos) {
    if (Audio()) Audio()->PlayDoubleChestRewardSFX();
    const Vec3 origin{originPos.x, originPos.y, 0};
    Transform* parent = coinHolder ? coinHolder->transform : transform;
    // A negative amount is raised to 0 first, since -1 cast to size_t would be a huge count.
    const std::size_t wanted = static_cast<std::size_t>(std::max(coinAnimationAmount, 0));
    for (ui::RectTransform* coin : spawnedCoinList) {
        coin->transform->SetPosition(origin);
        coin->gameObject->SetActive(true);
    }
    // Coins are kept between bursts and only the shortfall is created: with 16 wanted, the first
    // burst makes 16 and the next makes none.
    while (spawnedCoinList.size() < wanted && coinPrefab) {
        GameObject* go = Instantiate(coinPrefab, parent);
        if (!go) break;
        go->transform.SetPosition(origin);
        go->SetActive(true);
        spawnedCoinList.push_back(ui::RectTransform::Of(go));
    }
    const Vec3 target = awayGoldText ? awayGoldText->transform->position() : origin;
    FlyCoinBurst(spawnedCoinList, target, coinBurst);
}

Routine AwayCanvas::CoinCountDown(float goal, Action callBack) {
    float elapsed = 0;
    while (true) {
        elapsed += Time::deltaTime();
        // Tested before the label is written, so the text never overshoots: at 0.26 s a goal of
        // 2500 would otherwise show 2600.
        if (elapsed >= kCountUpSeconds) {
            if (callBack) callBack();
            oldGoldNumber = goal;
            if (awayGoldText) awayGoldText->SetText(GoldText(goal));
            co_return;
        }
        // A linear share of the goal: 0.1 s into the 0.25 s, a goal of 2500 shows 1000.
        oldGoldNumber = elapsed / kCountUpSeconds * goal;
        if (awayGoldText) awayGoldText->SetText(GoldText(oldGoldNumber));
        co_await NextFrame();
    }
}

bool AwayCanvas::IsOpen() const {
    // Stays true during the closing animation, because the canvas is disabled in the callback
    // handed to it.
    return canvas && canvas->enabled();
}

void AwayCanvas::DumpTo(nlohmann::ordered_json& j) const {
    j["open"] = IsOpen();
    j["seconds"] = FloatToJson(shownSeconds_);
    j["gold"] = FloatToJson(goldEarned_);
    j["revivePaused"] = resetRevive;
}

}  // namespace hf::game
