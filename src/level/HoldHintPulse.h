#pragma once
// The hold-to-shoot hint breathes while it shows: it swells and settles in a slow loop, so the
// eye finds it on a still screen. The loop starts whenever the hint is shown and ends, back at its
// own size, when it is hidden.
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace hf::game {

class HoldHintPulse : public Component {
  public:
    float pulseScale = 1.12f;
    float pulseTime = 0.6f;  // seconds of one swell (and as many to settle)

    void OnEnable() override;
    void OnDisable() override;

    bool IsPulsing() const { return pulse_.IsActive(); }

  private:
    Tween pulse_;
};

}  // namespace hf::game
