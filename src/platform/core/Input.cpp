/*
 * Turns queued key, pointer and scroll events into a steady picture of input for one frame. The
 * Queue calls only append; BeginFrame clears the last frame's edges, then applies events in order
 * until one would contradict an edge already set, and leaves the rest for the next frame. The
 * getters read the result, so their answers stay the same between two BeginFrame calls unless
 * Reset intervenes. All of it lives in the single state returned by S().
 */
#include "platform/core/Input.h"

#include <cstring>
#include <string>

namespace hf {
namespace {
constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct QueuedEvent {
    enum Kind : std::uint8_t { Key, Pointer, Scroll } kind;
    KeyCode key = KeyCode::None;
    bool down = false;
    PointerEvent pointer{};
    float scroll = 0;
};

// The held flags and pointer position carry over from frame to frame; the edges, scroll and
// frameEvents are rebuilt by each BeginFrame.
struct InputState {
    bool held[kKeys] = {};
    bool downEdge[kKeys] = {};
    bool upEdge[kKeys] = {};
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
    Vec2 pointerPos{0, 0};
    float scroll = 0;
    std::vector<QueuedEvent> queue;
    std::vector<PointerEvent> frameEvents;
};
InputState& S() {
    static InputState s = [] {
        InputState st;
        // Room reserved up front, so ordinary frames queue events without allocating.
        st.queue.reserve(64);
        st.frameEvents.reserve(64);
        return st;
    }();
    return s;
}

// Indexed by KeyCode, so the order must match the enum. A name left out would leave a null entry
// at the end, which the strcmp in KeyCodeFromName cannot take.
const char* const kNames[kKeys] = {
    "None",        "Space",   "Escape",    "Return",    "Backspace",  "Tab",     "LeftShift",
    "LeftControl", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "F1",      "F2",
    "F3",          "F4",      "F5",        "F6",        "F7",         "F8",      "F9",
    "F10",         "F11",     "F12",       "Alpha0",    "Alpha1",     "Alpha2",  "Alpha3",
    "Alpha4",      "Alpha5",  "Alpha6",    "Alpha7",    "Alpha8",     "Alpha9",  "A",
    "B",           "C",       "D",         "E",         "F",          "G",       "H",
    "I",           "J",       "K",         "L",         "M",          "N",       "O",
    "P",           "Q",       "R",         "S",         "T",          "U",       "V",
    "W",           "X",       "Y",         "Z",         "GamepadA",   "GamepadB"};
}  // namespace

KeyCode KeyCodeFromName(const char* name) {
    if (!name) return KeyCode::None;
    for (int i = 1; i < kKeys; ++i) {
        if (std::strcmp(kNames[i], name) == 0) return static_cast<KeyCode>(i);
    }
    // Common spellings.
    const std::string n = name;
    if (n == "Esc") return KeyCode::Escape;
    if (n == "Enter") return KeyCode::Return;
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
        // Relies on the digits being consecutive in KeyCode: "7" gives Alpha0 + 7, which is
        // Alpha7.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    }
    // Capital letters were already matched by the table; "c" becomes A + 2, which is C.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
    }
    return KeyCode::None;
}

const char* KeyCodeName(KeyCode key) {
    const int i = static_cast<int>(key);
    // Count and anything above it have no table entry and read as "None".
    return i >= 0 && i < kKeys ? kNames[i] : "None";
}

// The code indexes the array directly, so it must be below KeyCode::Count.
bool Input::GetKey(KeyCode k) {
    return S().held[static_cast<int>(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return S().downEdge[static_cast<int>(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return S().upEdge[static_cast<int>(k)];
}
bool Input::GetMouseButton(int b) {
    return b == 0 && S().pointerHeld;
}
bool Input::GetMouseButtonDown(int b) {
    return b == 0 && S().pointerDown;
}
bool Input::GetMouseButtonUp(int b) {
    return b == 0 && S().pointerUp;
}
Vec2 Input::mousePosition() {
    return S().pointerPos;
}
float Input::mouseScrollDelta() {
    return S().scroll;
}
int Input::touchCount() {
    return S().pointerHeld ? 1 : 0;
}
// Refers to the live list, which the next BeginFrame clears and refills; copy it to keep events
// longer.
const std::vector<PointerEvent>& Input::pointerEvents() {
    return S().frameEvents;
}

void Input::QueueKey(KeyCode k, bool down) {
    QueuedEvent e{QueuedEvent::Key};
    e.key = k;
    e.down = down;
    S().queue.push_back(e);
}
void Input::QueuePointer(PointerEventType type, const Vec2& position, int pointerId) {
    QueuedEvent e{QueuedEvent::Pointer};
    e.pointer = PointerEvent{type, position, pointerId};
    S().queue.push_back(e);
}
void Input::QueueScroll(float delta) {
    QueuedEvent e{QueuedEvent::Scroll};
    e.scroll = delta;
    S().queue.push_back(e);
}

void Input::BeginFrame() {
    InputState& s = S();
    std::memset(s.downEdge, 0, sizeof(s.downEdge));
    std::memset(s.upEdge, 0, sizeof(s.upEdge));
    s.pointerDown = s.pointerUp = false;
    s.scroll = 0;
    s.frameEvents.clear();
    // Apply queued events in order; a key that goes down and up within one frame's queue still
    // shows as held this frame and is released at the start of the next.
    std::size_t i = 0;
    // Stopping needs an edge set during this call, so the first queued event is always applied and
    // the queue cannot stall.
    for (; i < s.queue.size(); ++i) {
        const QueuedEvent& e = s.queue[i];
        if (e.kind == QueuedEvent::Key) {
            const int k = static_cast<int>(e.key);
            if (e.down) {
                // Stopping, rather than skipping, holds back later events of other keys too and so
                // keeps their order. Space queued as down, up, down takes three frames, one event
                // in each.
                if (s.upEdge[k]) break;  // released this frame already: defer to next frame
                // A repeated down for a key already held gives no new press.
                if (!s.held[k]) s.downEdge[k] = true;
                s.held[k] = true;
            } else {
                if (s.downEdge[k]) break;  // pressed this frame: release next frame
                if (s.held[k]) s.upEdge[k] = true;
                s.held[k] = false;
            }
        } else if (e.kind == QueuedEvent::Pointer) {
            const PointerEvent& p = e.pointer;
            if (p.type == PointerEventType::Down) {
                // Leaves before the position is stored, so a deferred press keeps its place until
                // the frame that applies it.
                if (s.pointerUp) break;
                if (!s.pointerHeld) s.pointerDown = true;
                s.pointerHeld = true;
            } else if (p.type == PointerEventType::Up) {
                if (s.pointerDown) break;
                if (s.pointerHeld) s.pointerUp = true;
                s.pointerHeld = false;
            }
            s.pointerPos = p.position;
            // Repeated downs and stray ups are listed here as well, though they set no edge.
            s.frameEvents.push_back(p);
        } else {
            // Several scrolls in one frame add up: 1 and 2 read as 3.
            s.scroll += e.scroll;
        }
    }
    // Drops only the applied events; the one that stopped the loop comes first next frame.
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(i));
}

// Held keys are dropped without an up edge, waiting events are lost, and the pointer position
// stays as it was.
void Input::Reset() {
    InputState& s = S();
    std::memset(s.held, 0, sizeof(s.held));
    std::memset(s.downEdge, 0, sizeof(s.downEdge));
    std::memset(s.upEdge, 0, sizeof(s.upEdge));
    s.pointerHeld = s.pointerDown = s.pointerUp = false;
    s.scroll = 0;
    s.queue.clear();
    s.frameEvents.clear();
}

}  // namespace hf
