#pragma once
// A clickable button. Clicks reach the listeners only while the button is interactable and its
// component enabled; press and release are reported the same way.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace hf::ui {

class Button : public Selectable {
  public:
    UiEvent<> onClick;
    UiEvent<> onPress;
    UiEvent<> onRelease;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace hf::ui
