#pragma once
// The small animator of a tutorial's bubble or finger: each named state is a short tween on the
// object's scale. A state played again starts from its beginning, so a bounce answers every touch.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace hf::game {

class TutorialAnimator : public Component {
  public:
    // The bubble comes in, leaves, or shakes; the finger presses in a loop or comes in with its
    // cross.
    static constexpr std::string_view kBubbleIn = "UI_Tut_Bubble_In";
    static constexpr std::string_view kBubbleOut = "UI_Tut_Bubble_Out";
    static constexpr std::string_view kBubbleBounce = "UI_Tut_Bubble_Bounce";
    static constexpr std::string_view kFingerPulse = "UI_Tut_Finger_Pulse";
    static constexpr std::string_view kFingerWithCrossIn = "UI_Tut_FingerWithCross_In";

    // Played each time the object is shown.
    std::string defaultState{kBubbleIn};

    void OnEnable() override;
    void OnDisable() override;

    // Unknown names are logged and change nothing.
    void Play(std::string_view state);
    const std::string& currentState() const { return current_; }
    // How many times a state was started (tests and the state dump read it).
    int plays() const { return plays_; }

  private:
    std::string current_;
    int plays_ = 0;
    Tween tween_;
};

}  // namespace hf::game
