#pragma once
// A breakable piece of scenery. Nothing in combat lowers its health yet; writing it to 0 or less
// takes its collider out so bullets pass where it stood.
#include "platform/core/Component.h"

namespace hf {
class Collider;
}

namespace hf::game {

class Props : public Component {
  public:
    Collider* myCollider = nullptr;
    float health = 1;

    float Health() const { return health; }
    void SetHealth(float value);

    void OnEnable() override;
};

}  // namespace hf::game
