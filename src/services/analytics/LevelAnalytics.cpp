#include "services/analytics/LevelAnalytics.h"

#include "level/LevelEvents.h"
#include "services/analytics/AnalyticsManager.h"

namespace hf::game {

// It sits beside the analytics manager on its object; alone it has nothing to report to.
void LevelAnalytics::Awake() {
    analytics_ = gameObject->GetComponent<AnalyticsManager>();
    if (!analytics_) return;
    levelWon_ = LevelEvents::Of().onLevelWon.Subscribe(this, &LevelAnalytics::OnLevelWon);
}

// The regular level's event comes first: a win that is a new best of both reports the level
// reached before the challenge reached, as the player met them.
void LevelAnalytics::OnLevelWon(const LevelWon& won) {
    if (won.newHighLevel) analytics_->NewHighLevel();
    if (won.newChallengeHighLevel) analytics_->NewChallengeHighLevel();
}

}  // namespace hf::game
