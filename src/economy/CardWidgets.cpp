#include "economy/CardWidgets.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hf::game::cards {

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
