#pragma once
// A shine strip that sweeps over an element again and again while the element shows (an
// affordable card's button): a pause of `interval`, then a linear sweep to the end marker in
// `speed` seconds. Hiding the element kills the loop, which puts the strip back at its start.
#include "platform/core/Component.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace hf::ui {
class RectTransform;
}

namespace hf::game {

class ShineAnimation : public Component {
  public:
    ui::RectTransform* shineOBJ = nullptr;
    ui::RectTransform* endPos = nullptr;
    float interval = 1;
    float speed = 0.75f;
    Sequence seq;

    void OnEnable() override;
    void OnDisable() override;

  private:
    Routine StartNextFrame();
    RoutineHandle start_;
};

}  // namespace hf::game
