#pragma once
// Reports a new highest level and a new highest challenge level when a won level brings one.
// Level flow only says so in its `onLevelWon`; what the event log makes of it lives here.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hf::game {

class AnalyticsManager;
struct LevelWon;

class LevelAnalytics : public Component {
  public:
    void Awake() override;

  private:
    void OnLevelWon(const LevelWon& won);

    AnalyticsManager* analytics_ = nullptr;
    Subscription levelWon_;
};

}  // namespace hf::game
