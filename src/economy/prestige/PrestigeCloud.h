#pragma once
// A cloud of the prestige scene drifts sideways at its own speed and comes back in from the far
// edge when it has left the sky, so a slow scene still moves and nearer clouds pass faster.
#include "platform/core/Component.h"

namespace hf::game {

class PrestigeCloud : public Component {
  public:
    // Canvas units per second; positive drifts left, against the aircraft's flight.
    float speed = 12;
    // Where the cloud starts across the sky each time the scene shows, as a share of its width.
    float startShare = 0.5f;

    void OnEnable() override;
    void Update() override;
};

}  // namespace hf::game
