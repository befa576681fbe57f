#pragma once
// One stage marker of the level HUD: shows whether its stage is done, being played or ahead.
#include "platform/core/Component.h"

namespace hf {
class GameObject;
class Transform;
}  // namespace hf

namespace hf::game {

class LevelIndicatorUI : public Component {
  public:
    GameObject* currentUI = nullptr;    // shown while its stage is being played
    GameObject* completedUI = nullptr;  // shown once its stage is done

    void SetIndicatorComplete();
    void SetIndicatorCurrent();
    void SetIndicatorNotReached();

    // A marker with its two state images under `parent` (the HUD's row), both hidden.
    static LevelIndicatorUI* Build(Transform* parent);
};

}  // namespace hf::game
