#pragma once
// Rides on every GameObject that tweens write to or are linked to, so that destroying the object
// kills its tweens before any pointer to it can dangle. Added by the tween engine on first use.
#include <cstdint>

#include "platform/core/Component.h"

namespace hf {

class TweenManager;

class TweenLink final : public Component {
  public:
    ~TweenLink() override;
    // Runs while the whole object still exists, so OnKill callbacks may touch it.
    void OnDestroy() override;

    // The link of `object`, added when missing; nullptr once the object is being destroyed.
    // The manager's cache answers most calls without a walk over the components.
    static TweenLink* Of(GameObject& object, TweenManager& manager);

    TweenManager* manager = nullptr;
    std::uint32_t id = 0;  // names this link's count of live tweens in the manager
};

}  // namespace hf
