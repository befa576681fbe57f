#pragma once
// Spins its object without end while it shows (rays behind a chest, a loading wheel).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace hf::game {

class ObjectRotater : public Component {
  public:
    Vec3 rotateTargetVal{0, 0, -360};  // degrees per repetition
    float rotateSpeed = 90;            // degrees per second
    Tween myTween;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hf::game
