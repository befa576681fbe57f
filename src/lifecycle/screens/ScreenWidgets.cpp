/*
 * Builds UI objects in code for screens that have no scene file behind them. Each builder follows
 * the same path: create a named object under the given parent, place its rect, add the component,
 * and return that component rather than the object. Buttons are composed from the panel and label
 * builders, and the label is found again later by its child name.
 */
#include "lifecycle/screens/ScreenWidgets.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hf::game::screens {

ui::Canvas* MakeCanvas(std::string name, Transform* parent, int sortingOrder) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    ui::RectTransform::Of(go)->StretchToParent();
    auto* canvas = go->AddComponent<ui::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<ui::CanvasScaler>();
    scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {kReferenceWidth, kReferenceHeight};
    // Halfway between matching the width and matching the height, so a screen of another shape
    // than 9:16 is scaled by a blend of both ratios.
    scaler->matchWidthOrHeight = 0.5f;
    return canvas;
}

ui::Image* MakeFullScreenImage(std::string name, Transform* parent, const Color& color,
                               int sprite) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    ui::RectTransform::Of(go)->StretchToParent();
    auto* image = go->AddComponent<ui::Image>();
    // A negative index, the default, leaves the image without a sprite, so it shows as a plain
    // area of the given colour.
    if (sprite >= 0) image->SetSprite(sprite);
    image->SetColor(color);
    return image;
}

ui::Image* MakePanel(std::string name, Transform* parent, const Vec2& position, const Vec2& size,
                     int sprite, const Color& color) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    ui::RectTransform::Of(go)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* image = go->AddComponent<ui::Image>();
    if (sprite >= 0) image->SetSprite(sprite);
    image->SetColor(color);
    return image;
}

ui::Text* MakeLabel(std::string name, Transform* parent, const Vec2& position, const Vec2& size,
                    float fontSize, std::string_view text) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    ui::RectTransform::Of(go)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* label = go->AddComponent<ui::Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(ui::TextAnchor::MiddleCenter);
    label->SetText(text);
    // The label lies over its button's image; if it took raycasts, it could catch the taps meant
    // for the button.
    label->raycastTarget = false;
    return label;
}

ui::Button* MakeButton(std::string name, Transform* parent, const Vec2& position, const Vec2& size,
                       int sprite, std::string_view label) {
    ui::Image* image = MakePanel(std::move(name), parent, position, size, sprite);
    GameObject* go = image->gameObject;
    auto* button = go->AddComponent<ui::Button>();
    button->SetTargetGraphic(image);
    // The label fills the button and its text is 40% of the button's height: a button 100 high
    // gets size 40.
    MakeLabel("label", &go->transform, {0, 0}, size, size.y * 0.4f, label);
    return button;
}

// Looks through direct children only and returns the first one named "label", the name MakeButton
// gives; renaming it there breaks this lookup. A null button or a missing child gives nullptr.
ui::Text* ButtonLabel(ui::Button* button) {
    if (!button) return nullptr;
    Transform* t = button->transform;
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject;
        if (child->name == "label") return child->GetComponent<ui::Text>();
    }
    return nullptr;
}

}  // namespace hf::game::screens
