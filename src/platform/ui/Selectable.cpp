/*
 * Works out one visual state from five flags and shows it on the target graphic as a tint or an
 * override sprite. The setters and pointer handlers change a field and then call ApplyState, which
 * derives the state afresh, so no caller has to know what was shown before. The target is a plain
 * pointer that is never deleted here.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace hf::ui {

void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // A press under way ends here; otherwise switching back on before the release would show
    // Pressed again.
    if (!on) pressed_ = false;
    ApplyState();
    MarkChanged();
}

bool Selectable::IsInteractable() const {
    return interactable_ && enabled() && gameObject->activeInHierarchy();
}

void Selectable::SetTransition(Transition t) {
    if (t == transition_) return;
    // Leave no trace of the old transition on the graphic.
    if (target_) {
        target_->SetStateTint(Color::White());
        if (auto* img = dynamic_cast<Image*>(target_)) img->SetOverrideSprite(-1);
    }
    transition_ = t;
    ApplyState();
}
void Selectable::SetColors(const ColorBlock& c) {
    colors_ = c;
    ApplyState();
}
void Selectable::SetSpriteState(const SpriteState& s) {
    spriteState_ = s;
    ApplyState();
}
void Selectable::SetTargetGraphic(Graphic* g) {
    // The old graphic gets its plain look back before the pointer is replaced, because ApplyState
    // reaches only the current target.
    if (target_ && target_ != g) {
        target_->SetStateTint(Color::White());
        if (auto* img = dynamic_cast<Image*>(target_)) img->SetOverrideSprite(-1);
    }
    target_ = g;
    ApplyState();
}

// The first match wins: a control that is pressed, hovered and selected shows Pressed, then
// Highlighted after the release, and Selected once the pointer leaves. Unlike IsInteractable, this
// does not ask whether the object is active.
SelectionState Selectable::currentState() const {
    if (!enabled()) return SelectionState::Normal;
    if (!interactable_) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    if (selected_) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::ApplyState() {
    // Without a target the flags are still kept, and the next ApplyState after one is set shows
    // them.
    if (!target_) return;
    const SelectionState s = currentState();
    if (transition_ == Transition::ColorTint) {
        Color c = colors_.normalColor;
        switch (s) {
            case SelectionState::Highlighted:
                c = colors_.highlightedColor;
                break;
            case SelectionState::Pressed:
                c = colors_.pressedColor;
                break;
            case SelectionState::Selected:
                c = colors_.selectedColor;
                break;
            case SelectionState::Disabled:
                c = colors_.disabledColor;
                break;
            case SelectionState::Normal:
                break;
        }
        target_->SetStateTint(c * colors_.colorMultiplier);
    } else if (transition_ == Transition::SpriteSwap) {
        auto* img = dynamic_cast<Image*>(target_);
        if (!img) return;
        // Normal leaves this at -1, which brings the image's own sprite back.
        int sprite = -1;
        switch (s) {
            case SelectionState::Highlighted:
                sprite = spriteState_.highlightedSprite;
                break;
            case SelectionState::Pressed:
                sprite = spriteState_.pressedSprite;
                break;
            case SelectionState::Selected:
                sprite = spriteState_.selectedSprite;
                break;
            case SelectionState::Disabled:
                sprite = spriteState_.disabledSprite;
                break;
            case SelectionState::Normal:
                break;
        }
        img->SetOverrideSprite(sprite);
    }
}

void Selectable::Awake() {
    if (!target_) target_ = gameObject->GetComponent<Graphic>();
}
void Selectable::OnEnable() {
    // Looks again because the object may have gained its graphic since Awake.
    if (!target_) target_ = gameObject->GetComponent<Graphic>();
    ApplyState();
}
void Selectable::OnDisable() {
    // selected_ is left alone, so a selected control still counts as selected when it is enabled
    // again.
    pressed_ = hovered_ = false;
    ApplyState();
}

void Selectable::OnPointerDown(PointerEventData& /*data*/) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyState();
}
void Selectable::OnPointerUp(PointerEventData& /*data*/) {
    // Tests pressed_ and not IsInteractable, so a release still clears the press if the object has
    // become inactive meanwhile.
    if (!pressed_) return;
    pressed_ = false;
    ApplyState();
}
void Selectable::SetHovered(bool on) {
    if (on == hovered_) return;
    hovered_ = on;
    ApplyState();
}
void Selectable::SetSelected(bool on) {
    if (on == selected_) return;
    selected_ = on;
    ApplyState();
}

}  // namespace hf::ui
