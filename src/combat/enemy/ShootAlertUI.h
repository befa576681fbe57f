#pragma once
// The sign above an enemy's head while it prepares to shoot: a world-space canvas whose animator
// plays a named state to show or hide it, so the warning eases in and out rather than popping.
// It is the one cue for the game's one decision (let go and take cover now), so while shown it
// pulses and never gets smaller on screen than a fixed share of the screen's height, however far
// away the shooter stands; a shooter that small also lights the screen's edge cue.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

namespace hf {
class Animator;
class Camera;
}  // namespace hf

namespace hf::game {

class ShootAlertUI : public Component {
  public:
    Animator* alertUIAnim = nullptr;
    std::string toggleOnAnimName = "AlertOn";
    std::string toggleOffAnimName = "AlertOff";
    std::string defaultAnimName = "Hidden";
    bool isActive = false;

    // The smallest the sign is drawn, as a share of the screen's height.
    static constexpr float kMinScreenShare = 0.07f;
    // Pulses per second and how much bigger the sign gets at the top of each.
    static constexpr float kPulseRate = 2.5f;
    static constexpr float kPulseAmount = 0.15f;

    void ToggleAlertUI(bool state);
    void LateUpdate() override;

    // While shown: its shooter is so far away that the sign had to be enlarged to be seen.
    bool smallOnScreen() const { return smallOnScreen_; }
    // The sign's height on the screen now, in pixels (0 when hidden or without a camera).
    float ScreenHeight(const Camera* cam) const;
    // The rectangle the shown sign covers on the screen now, in pixels from the bottom-left, at
    // the top of its pulse; false when it is hidden or behind the camera.
    bool ScreenRect(const Camera* cam, ui::Rect& out) const;

  private:
    void Resize();

    float builtScale_ = 0;  // the local scale it was built with, taken on first use
    float pulseTime_ = 0;
    bool smallOnScreen_ = false;
};

}  // namespace hf::game
