#pragma once
// What a pointer press, release or click carries to the components that receive it
// (Component::OnPointerDown / OnPointerUp / OnPointerClick).
#include "platform/core/Math.h"

namespace hf {

class GameObject;

struct PointerEventData {
    // Where the pointer is now, in screen pixels (origin bottom-left, y up).
    Vec2 position{0, 0};
    // Where the pointer went down.
    Vec2 pressPosition{0, 0};
    // Movement since the previous event of this pointer.
    Vec2 delta{0, 0};
    // 0 primary button or finger.
    int button = 0;
    int pointerId = 0;
    // The object that received the press (the nearest handler above what was hit).
    GameObject* pointerPress = nullptr;
    // The raycast target that was under the pointer (may be a child of pointerPress).
    GameObject* pointerCurrentRaycast = nullptr;
    bool dragging = false;
    // A receiver may mark the event as handled; later receivers can read it.
    bool used = false;
    void Use() { used = true; }
};

}  // namespace hf
