#pragma once
// The lessons that follow the soldier: the hold lesson (tutorial 0) shows on his first arrival
// in cover and ends with his first step out to shoot; the squad lesson (tutorial 6), readied by
// a call button after a prestige, shows on the next arrival in cover outside the upgrade screen.
// The soldier only raises his moves; what the tutorials make of them lives here.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hf::game {

class PlayerController;

class SoldierTutorials : public Component {
  public:
    void Awake() override;

  private:
    void OnInCover();
    void OnPositionTransition(bool shooting);
    void StartSquadLesson();

    PlayerController* soldier_ = nullptr;
    Subscription inCover_;
    Subscription positionTransition_;
};

}  // namespace hf::game
