#pragma once
// Feedback: the result screen opens when the level is won or lost, or offers the revive when the
// soldier falls for the first time in the level. Level flow only raises the outcome.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hf::game {

struct LevelWon;
class ResultCanvas;

class ResultScreenOpener : public Component {
  public:
    ResultCanvas* screen = nullptr;

    void Awake() override;

  private:
    void OnLevelWon(const LevelWon& won);
    void OnLevelLost(bool reviveOffered);

    Subscription levelWon_;
    Subscription levelLost_;
};

}  // namespace hf::game
