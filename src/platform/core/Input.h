#pragma once
// Keyboard, pointer (mouse or finger) and gamepad state for the current frame. Backends and the
// script runner queue events between frames; the engine applies them at the start of the next
// frame (the Input phase), so a press and its release queued together still count as a press in
// one frame and a release in the next. Screen positions are pixels, origin bottom-left, y up.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace hf {

enum class KeyCode : std::uint16_t {
    None,
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    LeftShift,
    LeftControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    GamepadA,
    GamepadB,
    Count
};

// Parses "Space", "Escape", "F12", "A", "Alpha1", ...; KeyCode::None when unknown.
KeyCode KeyCodeFromName(const char* name);
const char* KeyCodeName(KeyCode key);

enum class PointerEventType : std::uint8_t { Down, Up, Move };

struct PointerEvent {
    PointerEventType type;
    Vec2 position;
    int pointerId = 0;  // 0 mouse / first finger
};

class Input {
  public:
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    // Button 0 is the primary button (or a finger).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static float mouseScrollDelta();
    static int touchCount();
    // Pointer events applied this frame, in order (the UI event system consumes them).
    static const std::vector<PointerEvent>& pointerEvents();

    // Queue events for the next frame.
    static void QueueKey(KeyCode k, bool down);
    static void QueuePointer(PointerEventType type, const Vec2& position, int pointerId = 0);
    static void QueueScroll(float delta);

    // Called by the engine at the start of a frame.
    static void BeginFrame();
    static void Reset();
};

}  // namespace hf
