#pragma once
// Feedback: the level's outcome heard. A won level plays its fanfare and fades the music out;
// the soldier's fall plays his death cry.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hf::game {

struct LevelWon;
class LevelSounds : public Component {
  public:
    void Awake() override;

  private:
    void OnLevelWon(const LevelWon& won);
    void OnLevelLost(bool reviveOffered);

    Subscription levelWon_;
    Subscription levelLost_;
};

}  // namespace hf::game
