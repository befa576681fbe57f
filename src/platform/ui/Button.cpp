/*
 * Turns pointer events into button and toggle notifications, leaving the pressed state to
 * Selectable. Toggles route clicks through SetIsOn, which notifies listeners only on a real
 * change.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"

namespace hf::ui {

void Button::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (isPressed()) onPress.Invoke();
}
void Button::OnPointerUp(PointerEventData& data) {
    // Read before the base class handles the release, which may clear it; a release without a
    // press is not reported.
    const bool wasPressed = isPressed();
    Selectable::OnPointerUp(data);
    if (wasPressed && IsInteractable()) onRelease.Invoke();
}
void Button::OnPointerClick(PointerEventData& /*data*/) {
    if (IsInteractable()) onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
    MarkChanged();
}
void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn_);
}
void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}
void Toggle::OnPointerClick(PointerEventData& /*data*/) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace hf::ui
