#pragma once
// The sign above an enemy's head while it prepares to shoot: a world-space canvas whose animator
// plays a named state to show or hide it, so the warning eases in and out rather than popping.
#include <string>

#include "platform/core/Component.h"

namespace hf {
class Animator;
}

namespace hf::game {

class ShootAlertUI : public Component {
  public:
    Animator* alertUIAnim = nullptr;
    std::string toggleOnAnimName = "AlertOn";
    std::string toggleOffAnimName = "AlertOff";
    std::string defaultAnimName = "Hidden";
    bool isActive = false;

    void ToggleAlertUI(bool state);
};

}  // namespace hf::game
