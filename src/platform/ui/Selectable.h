#pragma once
// Common ground of buttons and toggles: the interactable switch and the look of each state
// (colour tint or sprite swap on the target graphic). The component's enabled flag is separate:
// a disabled component ignores the pointer and shows its normal look, as an interactable-false
// one shows its disabled look.
#include "platform/core/Color.h"
#include "platform/ui/UiTypes.h"

namespace hf::ui {

class Graphic;

enum class Transition : std::uint8_t { None, ColorTint, SpriteSwap };
enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

// Sprite indices per state; -1 keeps the image's own sprite.
struct SpriteState {
    int highlightedSprite = -1;
    int pressedSprite = -1;
    int selectedSprite = -1;
    int disabledSprite = -1;
};

class Selectable : public UiBehaviour {
  public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable, enabled and active.
    bool IsInteractable() const;

    Transition transition() const { return transition_; }
    void SetTransition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c);
    const SpriteState& spriteState() const { return spriteState_; }
    void SetSpriteState(const SpriteState& s);
    // The graphic that shows the state; defaults to a graphic on the same object.
    Graphic* targetGraphic() const { return target_; }
    void SetTargetGraphic(Graphic* g);

    SelectionState currentState() const;
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    bool isSelected() const { return selected_; }

    bool handlesPointer() const override { return true; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    // Event system bookkeeping.
    void SetHovered(bool on);
    void SetSelected(bool on);

  protected:
    void ApplyState();

  private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState spriteState_;
    Graphic* target_ = nullptr;
    bool pressed_ = false;
    bool hovered_ = false;
    bool selected_ = false;
};

}  // namespace hf::ui
