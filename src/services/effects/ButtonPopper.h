#pragma once
// Makes a button give way while pressed and pop when clicked. The owner card sets outsideForce
// while the button is not interactable, which holds back the press and the pop (a release always
// brings the button back to rest).
#include <string>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace hf::game {

class ButtonPopper : public Component {
  public:
    bool outsideForce = false;
    std::string defaultAnimName = "ButtonPopper_Default";
    std::string popAnimName = "ButtonPopper_Pop";
    std::string pressAnimName = "ButtonPopper_Press";

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnDisable() override;

    // The state now playing (the rest state once a pop has ended).
    const std::string& currentState() const { return current_; }

  private:
    void Play(const std::string& state);

    std::string current_ = defaultAnimName;
    TweenHandle tween_;
};

}  // namespace hf::game
