#pragma once
// An attention bounce: while started, the bouncing version of an element shows in place of the
// still one and grows to 1.1 and back every couple of seconds.
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace hf::game {

class BounceAnimation : public Component {
  public:
    GameObject* notAnimatingGO = nullptr;
    GameObject* animatingGO = nullptr;
    Sequence seq;

    void Start() override;
    void OnDestroy() override;

    void StartAnimation();
    void StopAnimation();
};

}  // namespace hf::game
