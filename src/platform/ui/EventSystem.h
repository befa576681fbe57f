#pragma once
// Routes pointer events to UI objects. A press, release or click goes to the top-most raycast
// target under the pointer: canvases by order (higher sortingOrder first), then within a canvas
// later siblings before earlier ones and children before parents, as they are drawn. From the
// hit graphic the event bubbles up to the nearest object that handles pointers (a button, a
// toggle, a scroll view, or any object with a component of the game) and reaches every
// component of that object. A click is a release over the object that took the press, without
// a drag in between.
#include <cstdint>

#include "platform/ui/PointerEventData.h"
#include "platform/ui/UiTypes.h"

namespace hf {
class GameObject;
}

namespace hf::ui {

class ScrollRect;
class Selectable;
class UiSystem;

class EventSystem {
  public:
    explicit EventSystem(UiSystem& ui) : ui_(ui) {}

    // The event system of the running engine's UI, nullptr when there is none.
    static EventSystem* current();

    // Consumes this frame's hf::Input pointer events and wheel movement.
    void Process();

    // The top-most raycast target under a screen point, nullptr when none.
    GameObject* RaycastTarget(const Vec2& screen) const;
    // The object that handles pointers for a hit: the hit itself or its nearest such parent.
    static GameObject* HandlerFor(GameObject* hit);

    // Pointer delivery without a raycast (scripts press objects by path). `pointerId` keeps
    // presses apart; scripts use their own id so they never disturb a real pointer.
    void PressObject(GameObject* target, const Vec2& screen, int pointerId);
    // Releases what `pointerId` holds; a click follows when `click` and the release is on the
    // pressed object. False when the pointer held nothing.
    bool ReleasePointer(const Vec2& screen, int pointerId, bool click);
    bool IsPointerDown(int pointerId) const;
    GameObject* pressedObject(int pointerId) const;

    GameObject* currentSelectedGameObject() const { return selected_; }
    void SetSelectedGameObject(GameObject* object);
    // Pixels a press must move before it becomes a drag (and no longer a click).
    float dragThreshold = 10;

    // An object is going away: drop every reference to it.
    void Forget(GameObject* object);

    static constexpr int kMaxPointers = 8;
    static constexpr int kScriptPointer = kMaxPointers - 1;

  private:
    struct PointerState {
        bool down = false;
        bool eligibleForClick = false;
        PointerEventData data;
        ScrollRect* dragTarget = nullptr;
        GameObject* hovered = nullptr;
    };
    PointerState* State(int pointerId);
    const PointerState* State(int pointerId) const;
    void Down(PointerState& p, GameObject* hit, const Vec2& screen);
    void Move(PointerState& p, const Vec2& screen);
    void Up(PointerState& p, const Vec2& screen, GameObject* releasedOver);
    void SetHovered(PointerState& p, GameObject* hit);

    UiSystem& ui_;
    PointerState pointers_[kMaxPointers];
    GameObject* selected_ = nullptr;
};

// Calls a pointer hook on every enabled component of `target` (active objects only).
enum class PointerHook : std::uint8_t { Down, Up, Click };
void SendPointer(GameObject* target, PointerHook hook, PointerEventData& data);

}  // namespace hf::ui
