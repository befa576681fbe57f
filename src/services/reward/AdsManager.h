#pragma once
// The gate that optional rewards pass through (doubling a level's gold, a revive, doubling the
// away earnings). The caller hands over the action that grants the reward; the gate shows a short
// waiting overlay and then runs it. A desktop build shows no advertisements, so the gate never
// refuses: every request ends with its reward, about one frame later.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/InlineFunction.h"
#include "platform/core/SceneSingleton.h"
#include "platform/routine/Routine.h"

namespace hf {
class GameObject;
}  // namespace hf

namespace hf::game {

class AdsManager : public SceneSingleton<AdsManager> {
  public:
    GameObject* waitForAdsUI = nullptr;
    bool waitingForAds = false;
    float waitingForAdsCountdown = 0;
    RoutineHandle waitingForAdsRoutine;
    Action afterWaitAction;
    std::string adType;

    // The object "AdsManager" with its overlay "AdsManager/waitForAdsUI" (hidden).
    static AdsManager* Build();

    // Singleton rule: the first one becomes `instance` and survives scene loads; a second
    // destroys itself.
    void Awake() override;
    void OnDestroy() override;

    // The start-up hook of the service; there is nothing to prepare without an ad network.
    void Initialize();

    // Kinds passed by the callers.
    static constexpr std::string_view kDoubleEndGameReward = "DOUBLE_END_GAME_REWARD";
    static constexpr std::string_view kRevive = "REVIVE";
    static constexpr std::string_view kDoubleAwayReward = "DOUBLE_AWAY_REWARD";

    // Shows the waiting overlay, then runs `action`. A second request before the first one is
    // granted replaces it: only the latest reward is granted.
    void WatchAdToGetReward(Action action, std::string_view type);
    void WaitForAds(Action action);
    // Runs `adWatched` when given; `adFailed` is never run, as nothing can fail here.
    void ShowRewardedAd(Action adWatched, Action adFailed);

  private:
    Routine WaitingForAds();

    // The reward of the latest request, kept apart from the continuation so that both fit the
    // inline callables.
    Action rewardAction_;
};

}  // namespace hf::game
