/*
 * Carries a reward request through a short wait to its payout. WatchAdToGetReward stores the
 * reward and hands WaitForAds a continuation; the WaitingForAds routine sleeps, hides the overlay
 * and runs that continuation, which reaches the reward through ShowRewardedAd. Reward and
 * continuation sit in separate members, and each is moved out before it runs.
 */
#include "services/reward/AdsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hf::game {
namespace {
// Longer than this and the wait gives up; with no ad network it never gets near it.
constexpr float kWaitLimit = 3.0f;
constexpr int kOverlayOrder = 90;
}  // namespace

AdsManager* AdsManager::Build() {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("AdsManager");
    auto* self = root->AddComponent<AdsManager>();

    GameObject* overlay = GameObject::Create("waitForAdsUI", &root->transform);
    ui::RectTransform::Of(overlay)->StretchToParent();
    auto* canvas = overlay->AddComponent<ui::Canvas>();
    canvas->sortingOrder = kOverlayOrder;
    auto* scaler = overlay->AddComponent<ui::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    auto* dim = overlay->AddComponent<ui::Image>();
    dim->SetColor({0, 0, 0, 0.6f});

    GameObject* label = GameObject::Create("waitText", &overlay->transform);
    ui::RectTransform::Of(label)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 120});
    auto* text = label->AddComponent<ui::Text>();
    text->SetFontSize(64);
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->SetText("Please wait...");
    text->raycastTarget = false;

    // Only the overlay is switched off; the root stays active, as the wait runs as a routine on
    // its component.
    overlay->SetActive(false);
    self->waitForAdsUI = overlay;
    return self;
}

void AdsManager::Awake() {
    if (!ClaimInstance()) return;
}

void AdsManager::OnDestroy() {
    ReleaseInstance();
}

void AdsManager::Initialize() {}

void AdsManager::WatchAdToGetReward(Action action, std::string_view type) {
    adType.assign(type);
    rewardAction_ = std::move(action);
    WaitForAds([this] {
        ShowRewardedAd(
            [this] {
                // Moved out first: the reward may ask for another reward.
                Action reward = std::move(rewardAction_);
                if (reward) reward();
            },
            nullptr);
    });
}

void AdsManager::WaitForAds(Action action) {
    if (waitForAdsUI) waitForAdsUI->SetActive(true);
    // The earlier wait is stopped before its action is replaced, so it cannot wake up and take the
    // new one early.
    waitingForAdsRoutine.Stop();
    afterWaitAction = std::move(action);
    waitingForAdsRoutine = StartRoutine(this, WaitingForAds());
}

Routine AdsManager::WaitingForAds() {
    waitingForAdsCountdown = 0;
    waitingForAds = true;
    // One reading serves as both sleep and count: at 60 frames a second each is about 0.017, far
    // under kWaitLimit.
    const float frame = Time::deltaTime();
    waitingForAdsCountdown += frame;
    co_await Seconds(frame);
    waitingForAds = false;
    if (waitingForAdsCountdown < kWaitLimit) {
        // Hidden before the action runs, so a request made inside the action can show the overlay
        // again.
        if (waitForAdsUI) waitForAdsUI->SetActive(false);
        // Moved to a local so that such a request can refill afterWaitAction while this one still
        // runs.
        Action next = std::move(afterWaitAction);
        if (next) next();
    }
}

void AdsManager::ShowRewardedAd(Action adWatched, Action adFailed) {
    (void)adFailed;
    if (adWatched) adWatched();
}

}  // namespace hf::game
