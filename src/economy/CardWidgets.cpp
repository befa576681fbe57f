#include "economy/CardWidgets.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hf::game::cards {

namespace {
void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

Routine ShowAfter(GameObject* particle, bool state, float delay) {
    co_await Seconds(delay);
    Show(particle, state);
}
}  // namespace

void ToggleParticle(Component& owner, RoutineHandle& handle, GameObject* particle, bool state,
                    float delay) {
    StopRoutine(handle);
    Show(particle, !state);
    if (!owner.gameObject->activeInHierarchy()) {
        Show(particle, state);
        return;
    }
    handle = StartRoutine(&owner, ShowAfter(particle, state, delay));
}

GameObject* Child(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    ui::RectTransform::Of(go)->Set(anchor, anchor, {0.5f, 0.5f}, position, size);
    return go;
}

ui::Text* Label(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                float fontSize, ui::TextAnchor align) {
    auto* text = Child(name, parent, anchor, position, size)->AddComponent<ui::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(align);
    text->raycastTarget = false;
    return text;
}

}  // namespace hf::game::cards
