/*
 * Drives the UI from a script by turning an object path or the registered play area into presses
 * and releases on the event system. A click first checks that its target exists, is shown and
 * accepts input, then lays the UI out and presses and releases at the target's centre. Hold and
 * Release act on the play area instead and share its pointer, so it has to be registered before
 * either can work. Failures return false with a reason in the error string, which success leaves
 * untouched.
 */
#include "platform/ui/UiScripting.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace hf::ui {

namespace {
// Not owned: Hold and Release dereference it, so it must be reset to nullptr before the rectangle
// is destroyed.
RectTransform* g_playArea = nullptr;

// Hidden: inactive, or under a canvas whose component is off (how screens are closed).
bool IsShown(const GameObject* go) {
    if (!go->activeInHierarchy()) return false;
    bool underCanvas = false;
    // The walk starts at the object itself and goes on past the nearest canvas, so a disabled
    // outer canvas hides an enabled nested one. With no canvas at all the object counts as hidden.
    for (const Transform* t = &go->transform; t; t = t->parent()) {
        if (const auto* c = t->gameObject->GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
            underCanvas = true;
        }
    }
    return underCanvas;
}

Vec2 CenterOf(GameObject* go) {
    auto* rt = go->GetComponent<RectTransform>();
    return rt ? rt->screenRect().center() : Vec2(0, 0);
}
}  // namespace

namespace {
GameObject* Clickable(std::string_view path, std::string& error) {
    const std::string p(path);
    GameObject* go = GameObject::Find(path);
    if (!go) {
        // The second lookup only picks the message: an inactive object is reported as hidden, not
        // as missing.
        error = GameObject::FindIncludingInactive(path) ? p + " is hidden" : "no object at " + p;
        return nullptr;
    }
    if (!IsShown(go)) {
        error = p + " is hidden";
        return nullptr;
    }
    // A Selectable is judged by its own state alone; anything else must be its own event handler,
    // not merely lie under one.
    if (auto* sel = go->GetComponent<Selectable>()) {
        if (!sel->IsInteractable()) {
            error = p + " is not interactable";
            return nullptr;
        }
    } else if (EventSystem::HandlerFor(go) != go) {
        error = p + " is not a button or clickable target";
        return nullptr;
    }
    return go;
}
}  // namespace

bool UiScripting::CanClick(std::string_view path, std::string& error) {
    return Clickable(path, error) != nullptr;
}

bool UiScripting::Click(std::string_view path, std::string& error) {
    GameObject* go = Clickable(path, error);
    if (!go) return false;
    UiSystem& ui = UiSystem::Get();
    ui.Refresh();  // the object's rectangle as this frame would lay it out
    // Taken after Refresh, since layout can move or resize the rectangle.
    const Vec2 at = CenterOf(go);
    ui.eventSystem().PressObject(go, at, EventSystem::kScriptPointer);
    ui.eventSystem().ReleasePointer(at, EventSystem::kScriptPointer, true);
    return true;
}

bool UiScripting::Hold(std::string& error) {
    if (!g_playArea) {
        error = "not available yet";
        return false;
    }
    GameObject* go = g_playArea->gameObject;
    if (!go->activeInHierarchy()) {
        error = go->transform.Path() + " is hidden";
        return false;
    }
    UiSystem::Get().eventSystem().PressObject(go, CenterOf(go), EventSystem::kScriptPointer);
    return true;
}

bool UiScripting::Release(std::string& error) {
    if (!g_playArea) {
        error = "not available yet";
        return false;
    }
    // Releasing when nothing is held leaves things as they are: the finger is already up.
    UiSystem::Get().eventSystem().ReleasePointer(CenterOf(g_playArea->gameObject),
                                                 EventSystem::kScriptPointer, true);
    return true;
}

bool UiScripting::Tap(std::string& error) {
    // A failed Hold skips Release, so its error reaches the caller.
    return Hold(error) && Release(error);
}

void UiScripting::SetPlayArea(RectTransform* area) {
    g_playArea = area;
}
RectTransform* UiScripting::playArea() {
    return g_playArea;
}

}  // namespace hf::ui
