/*
 * Turns pointer events and wheel movement into hook calls on UI components. Process refreshes the
 * UI, then passes each event to Down, Move or Up, with raycasts finding the hit and HandlerFor
 * climbing to the object that takes it. What Down stores in the pointer's slot decides later
 * whether a drag starts or a release clicks. PressObject and ReleasePointer share Down and Up but
 * name the target without a raycast. The slots and the selection hold raw pointers, so Forget has
 * to run while a departing object still exists.
 */
#include "platform/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace hf::ui {

namespace {
// Children are searched last to first and before the node itself, so the first match is the one on
// top. An inactive object or disabled canvas cuts off its whole subtree.
GameObject* Hit(Transform* node, const Vec2& p) {
    GameObject* go = node->gameObject;
    if (!go->activeInHierarchy()) return nullptr;
    if (auto* c = go->GetComponent<Canvas>(); c && !c->enabled()) return nullptr;
    auto* rt = go->GetComponent<RectTransform>();
    // Tested before the children, so parts clipped away by a mask cannot be hit. Without a mask, a
    // child that sticks out of its parent still can.
    if (auto* mask = go->GetComponent<RectMask2D>();
        mask && mask->enabled() && rt && !rt->ContainsScreenPoint(p)) {
        return nullptr;
    }
    const auto& kids = node->children();
    for (std::size_t i = kids.size(); i-- > 0;) {
        if (GameObject* h = Hit(kids[i], p)) return h;
    }
    auto* g = go->GetComponent<Graphic>();
    if (g && rt && g->enabled() && g->raycastTarget && rt->ContainsScreenPoint(p)) return go;
    return nullptr;
}

// The climb starts at the hit itself and skips disabled scroll views, so with nested views the
// innermost enabled one wins.
ScrollRect* ScrollTargetFor(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform : nullptr; t; t = t->parent()) {
        if (auto* s = t->gameObject->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled())
            return s;
    }
    return nullptr;
}
}  // namespace

EventSystem* EventSystem::current() {
    UiSystem* ui = UiSystem::Find();
    return ui ? &ui->eventSystem() : nullptr;
}

GameObject* EventSystem::RaycastTarget(const Vec2& screen) const {
    for (Canvas* c : ui_.canvasesTopFirst()) {
        if (GameObject* h = Hit(&c->gameObject->transform, screen)) return h;
    }
    return nullptr;
}

// A component that is not a UiBehaviour makes its object a handler by being enabled; a UiBehaviour
// counts only if handlesPointer() says so.
GameObject* EventSystem::HandlerFor(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform : nullptr; t; t = t->parent()) {
        for (const auto& comp : t->gameObject->components()) {
            if (!comp->isActiveAndEnabled()) continue;
            const auto* ui = ComponentCast<UiBehaviour>(comp.get());
            if (!ui || ui->handlesPointer()) return t->gameObject;
        }
    }
    return nullptr;
}

void SendPointer(GameObject* target, PointerHook hook, PointerEventData& data) {
    if (!target || !target->activeInHierarchy()) return;
    const auto& comps = target->components();
    // By index: a handler may add components while we deliver.
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        // Checked before each call, so a component disabled by an earlier component's handler is
        // skipped.
        if (!c->isActiveAndEnabled()) continue;
        switch (hook) {
            case PointerHook::Down:
                c->OnPointerDown(data);
                break;
            case PointerHook::Up:
                c->OnPointerUp(data);
                break;
            case PointerHook::Click:
                c->OnPointerClick(data);
                break;
        }
    }
}

// Ids outside 0 to 7 give nullptr, which turns the public calls that take an id into no-ops
// instead of reading past the array.
EventSystem::PointerState* EventSystem::State(int id) {
    return id >= 0 && id < kMaxPointers ? &pointers_[id] : nullptr;
}
const EventSystem::PointerState* EventSystem::State(int id) const {
    return id >= 0 && id < kMaxPointers ? &pointers_[id] : nullptr;
}

void EventSystem::Process() {
    const auto& events = Input::pointerEvents();
    const float wheel = Input::mouseScrollDelta();
    if (events.empty() && wheel == 0) return;
    ui_.Refresh();
    for (const PointerEvent& e : events) {
        // Real pointers never use the scripts' slot.
        const int id = e.pointerId >= 0 && e.pointerId < kScriptPointer ? e.pointerId : 0;
        PointerState& p = pointers_[id];
        p.data.pointerId = id;
        switch (e.type) {
            case PointerEventType::Down:
                // A second press without a release ends the first one: its object gets Up, but the
                // null release target rules out a click. The raycast follows, so it sees what
                // those handlers changed.
                if (p.down) Up(p, e.position, nullptr);
                Down(p, RaycastTarget(e.position), e.position);
                break;
            case PointerEventType::Move:
                Move(p, e.position);
                break;
            case PointerEventType::Up:
                if (p.down) Up(p, e.position, HandlerFor(RaycastTarget(e.position)));
                break;
        }
    }
    if (wheel != 0) {
        if (ScrollRect* s = ScrollTargetFor(RaycastTarget(Input::mousePosition())))
            s->OnScroll(wheel);
    }
}

void EventSystem::Down(PointerState& p, GameObject* hit, const Vec2& screen) {
    const int id = p.data.pointerId;
    p.data = PointerEventData{};
    p.data.pointerId = id;
    p.data.position = p.data.pressPosition = screen;
    p.data.pointerCurrentRaycast = hit;
    p.data.pointerPress = HandlerFor(hit);
    p.down = true;
    p.eligibleForClick = true;
    // Searched from the hit, not from the press handler, so a press on a button inside a scroll
    // view can still drag the view.
    p.dragTarget = ScrollTargetFor(hit);
    GameObject* press = p.data.pointerPress;
    auto* sel = press ? press->GetComponent<Selectable>() : nullptr;
    // Selection changes before the Down hook, so handlers see the new one. Pressing anything
    // without a Selectable clears it.
    SetSelectedGameObject(sel ? press : nullptr);
    SendPointer(press, PointerHook::Down, p.data);
}

void EventSystem::Move(PointerState& p, const Vec2& screen) {
    p.data.delta = screen - p.data.position;
    p.data.position = screen;
    if (&p != &pointers_[kScriptPointer]) SetHovered(p, RaycastTarget(screen));
    // Without a scroll view there is no drag, so the press stays eligible for a click however far
    // the pointer wanders.
    if (!p.down || !p.dragTarget) return;
    // With a threshold of 10, a press at (100, 100) moved to (100, 106) does nothing yet; moving
    // on to (100, 112) starts the drag with a delta of (0, 12), not (0, 6). Eligibility is not
    // restored if the pointer returns.
    if (!p.data.dragging && glm::distance(screen, p.data.pressPosition) >= dragThreshold) {
        p.data.dragging = true;
        p.eligibleForClick = false;
        // The drag starts from the press, so the content follows the finger exactly.
        p.data.delta = screen - p.data.pressPosition;
    }
    if (p.data.dragging) p.dragTarget->OnDrag(p.data.delta);
}

void EventSystem::Up(PointerState& p, const Vec2& screen, GameObject* releasedOver) {
    p.data.delta = screen - p.data.position;
    p.data.position = screen;
    GameObject* press = p.data.pointerPress;
    SendPointer(press, PointerHook::Up, p.data);
    if (press && p.eligibleForClick && releasedOver == press) {
        SendPointer(press, PointerHook::Click, p.data);
    }
    // Cleared after the hooks, so Up and Click handlers still find the pointer down and the
    // pressed object in the data. The hovered object stays.
    p.down = false;
    p.eligibleForClick = false;
    p.data.dragging = false;
    p.data.pointerPress = nullptr;
    p.dragTarget = nullptr;
}

// Compares handlers, not hits, so moving between two graphics of the same button does not toggle
// its hover state.
void EventSystem::SetHovered(PointerState& p, GameObject* hit) {
    GameObject* h = HandlerFor(hit);
    if (h == p.hovered) return;
    if (p.hovered) {
        if (auto* s = p.hovered->GetComponent<Selectable>()) s->SetHovered(false);
    }
    p.hovered = h;
    if (h) {
        if (auto* s = h->GetComponent<Selectable>()) s->SetHovered(true);
    }
}

void EventSystem::PressObject(GameObject* target, const Vec2& screen, int pointerId) {
    PointerState* p = State(pointerId);
    if (!p) return;
    // Down keeps the id it finds in the slot, so it has to be written first.
    p->data.pointerId = pointerId;
    if (p->down) Up(*p, screen, nullptr);
    Down(*p, target, screen);
}

bool EventSystem::ReleasePointer(const Vec2& screen, int pointerId, bool click) {
    PointerState* p = State(pointerId);
    if (!p || !p->down) return false;
    // Naming the pressed object as the release target passes Up's comparison wherever `screen` is;
    // a drag still prevents the click.
    Up(*p, screen, click ? p->data.pointerPress : nullptr);
    return true;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    const PointerState* p = State(pointerId);
    return p && p->down;
}

// Also nullptr for a held pointer whose press found no handler, although IsPointerDown is true
// then.
GameObject* EventSystem::pressedObject(int pointerId) const {
    const PointerState* p = State(pointerId);
    return p && p->down ? p->data.pointerPress : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (object == selected_) return;
    if (selected_) {
        if (auto* s = selected_->GetComponent<Selectable>()) s->SetSelected(false);
    }
    selected_ = object;
    if (selected_) {
        if (auto* s = selected_->GetComponent<Selectable>()) s->SetSelected(true);
    }
}

// Clears pointers without calling hooks or state setters on the object. Losing the pressed object
// ends the press, so its later release event is ignored; losing only the drag target leaves the
// press alive.
void EventSystem::Forget(GameObject* object) {
    for (PointerState& p : pointers_) {
        if (p.data.pointerPress == object) {
            p.data.pointerPress = nullptr;
            p.down = false;
        }
        if (p.data.pointerCurrentRaycast == object) p.data.pointerCurrentRaycast = nullptr;
        if (p.hovered == object) p.hovered = nullptr;
        if (p.dragTarget && p.dragTarget->gameObject == object) p.dragTarget = nullptr;
    }
    if (selected_ == object) selected_ = nullptr;
}

}  // namespace hf::ui
