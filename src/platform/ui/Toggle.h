#pragma once
// An on/off switch: each click flips it and raises onValueChanged with the new value.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace hf::ui {

class Toggle : public Selectable {
  public:
    UiEvent<bool> onValueChanged;
    // Shown while on (a check mark); optional.
    Graphic* graphic = nullptr;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnEnable() override;
    void OnPointerClick(PointerEventData& data) override;

  private:
    void ShowGraphic();
    bool isOn_ = true;
};

}  // namespace hf::ui
