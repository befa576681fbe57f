#pragma once
// The game's progress events, with their names and parameters. Every event goes to the local
// analytics sink of the platform: the event-logger form (a name with at most one named integer)
// first, then the recorder form (a name with a dictionary), as two lines of the event log.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneSingleton.h"

namespace hf {
class AnalyticsSink;
}

namespace hf::game {

class AnalyticsManager : public SceneSingleton<AnalyticsManager> {
  public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize();

    void Prestige();
    void NewHighLevel();
    void NewChallengeHighLevel();
    void UnlockSoldier(std::string_view soldierName);
    void UnlockGun(std::string_view gunName);
    void JumpTwoTutorialCompleted();
    void AppRated(bool state);
    void ItemBoughtWithGem(std::string_view itemId);

    bool appEventsInitialized() const { return appEventsInitialized_; }

  private:
    void Application_onFocusChanged(bool focused);
    static AnalyticsSink& Sink();

    bool initialized_ = false;
    Subscription focusSubscription_;
    bool appEventsInitialized_ = false;
    bool waitingForCheck_ = false;
};

}  // namespace hf::game
