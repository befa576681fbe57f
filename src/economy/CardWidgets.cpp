/*
 * Builds the pieces of the upgrade cards out of game objects with rect transforms, images, buttons
 * and effects. Child places an object at one anchor point, and Button and Label add their
 * components on top of it; PriceButton is a Button with another transition. Shine and Burst return
 * their objects hidden, to be switched on by the caller. SetAffordable keeps a button's
 * interactable state and its press animation in step, and ToggleParticle restarts an effect
 * through a routine on the card.
 */
#include "economy/CardWidgets.h"

#include "content/sprites/SpriteArt.h"
#include "economy/Util.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFlash.h"
#include "platform/ui/UiParticleBurst.h"
#include "services/effects/ButtonPopper.h"
#include "services/effects/ShineAnimation.h"

namespace hf::game::cards {

namespace {
void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The particle is a plain pointer used after the wait, so it must still exist when the delay ends.
Routine ShowAfter(GameObject* particle, bool state, float delay) {
    co_await Seconds(delay);
    Show(particle, state);
}
}  // namespace

void ToggleParticle(Component& owner, RoutineHandle& handle, GameObject* particle, bool state,
                    float delay) {
    // A toggle still waiting from an earlier call would otherwise set its own state in the middle
    // of this one. With state true and a delay of 0.1, the particle is hidden now and shown 0.1
    // seconds later.
    StopRoutine(handle);
    Show(particle, !state);
    if (!owner.gameObject->activeInHierarchy()) {
        Show(particle, state);
        return;
    }
    handle = StartRoutine(&owner, ShowAfter(particle, state, delay));
}

GameObject* Burst(const char* name, Transform* parent, int sprite, const Color& color) {
    GameObject* go = GameObject::Create(name, parent);
    ui::RectTransform::Of(go)->SetSizeDelta({0, 0});
    auto* burst = go->AddComponent<ui::UiParticleBurst>();
    burst->sprite = sprite;
    burst->startColor = color;
    // The end colour is the start colour with zero alpha, so the pieces fade out without changing
    // hue.
    burst->endColor = color.WithAlpha(0);
    go->SetActive(false);
    return go;
}

Color TextOn(int sprite) {
    return sprite == kSpritePanel ? Color{0.16f, 0.12f, 0.09f, 1} : Color::White();
}

// Both anchors are the same point, so the size is the child's own size and does not stretch with
// the parent. The pivot is the middle: anchor {0.5, 0.5} with position {0, 0} centres the child.
GameObject* Child(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    ui::RectTransform::Of(go)->Set(anchor, anchor, {0.5f, 0.5f}, position, size);
    return go;
}

ui::Image* Root(const char* name, Transform* parent, Vec2 size, int sprite) {
    GameObject* root = GameObject::Create(name, parent);
    ui::RectTransform::Of(root)->SetSizeDelta(size);
    auto* layout = root->AddComponent<ui::LayoutElement>();
    // The size is given twice: the rect holds it directly, and the layout element asks a
    // surrounding list for the same size.
    layout->preferredHeight = size.y;
    layout->preferredWidth = size.x;
    auto* back = root->AddComponent<ui::Image>();
    back->SetSprite(sprite);
    back->SetType(ui::ImageType::Sliced);
    return back;
}

ui::Button* Button(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                   int sprite) {
    GameObject* go = Child(name, parent, anchor, position, size);
    auto* image = go->AddComponent<ui::Image>();
    image->SetSprite(sprite);
    image->SetType(ui::ImageType::Sliced);
    auto* button = go->AddComponent<ui::Button>();
    // The image is the button's target graphic, so the state changes of the button are drawn on
    // this face.
    button->SetTargetGraphic(image);
    Util::SetDisabledSprite(button, kSpriteButtonDisabled);
    go->AddComponent<ButtonPopper>();
    return button;
}

ui::Button* PriceButton(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                        int sprite) {
    ui::Button* button = Button(name, parent, anchor, position, size, sprite);
    // A colour tint over a green or orange face still reads as "buy me"; the grey sprite does not.
    button->SetTransition(ui::Transition::SpriteSwap);
    return button;
}

// Both calls belong together: the first blocks the click, the second holds back the popper, which
// would otherwise still react to a press. Null is ignored.
void SetAffordable(ui::Button* button, bool affordable) {
    if (!button) return;
    button->SetInteractable(affordable);
    SuppressPress(button->gameObject, !affordable);
}

ui::Image* Overlay(const char* name, Transform* parent, const Color& color) {
    GameObject* go = GameObject::Create(name, parent);
    ui::RectTransform::Of(go)->StretchToParent();
    auto* image = go->AddComponent<ui::Image>();
    image->SetSprite(kSpriteWhiteSquare);
    image->SetColor(color);
    image->raycastTarget = false;
    return image;
}

// Needs a button that is not null, since the new object is made its child.
GameObject* Shine(const char* name, ui::Button* on) {
    GameObject* go = GameObject::Create(name, &on->gameObject->transform);
    // Drawn over the button's face and under its label: the sweep and the "ready" flash light the
    // face, and the price on it stays readable while they play.
    go->transform.SetAsFirstSibling();
    ui::RectTransform* area = ui::RectTransform::Of(go);
    area->StretchToParent();
    // The strip starts just inside the left edge and sweeps to the right edge.
    GameObject* strip = GameObject::Create("shineOBJ", &go->transform);
    ui::RectTransform* stripRect = ui::RectTransform::Of(strip);
    // Anchored along the whole left edge with the pivot on its left side: 34 units wide, and as
    // high as the button because the height offset is 0.
    stripRect->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {34, 0});
    auto* image = strip->AddComponent<ui::Image>();
    image->SetSprite(kSpriteShine);
    image->raycastTarget = false;
    GameObject* end = GameObject::Create("endPos", &go->transform);
    // Anchor and pivot both sit at the middle of the right edge, so this marker stays there
    // whatever the button's width.
    ui::RectTransform::Of(end)->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {1, 1});
    auto* anim = go->AddComponent<ShineAnimation>();
    anim->shineOBJ = stripRect;
    anim->endPos = ui::RectTransform::Of(end);
    // The moment the button can be afforded it flashes once in its own shape.
    GameObject* flash = GameObject::Create("readyFlash", &go->transform);
    ui::RectTransform::Of(flash)->StretchToParent();
    auto* flashImage = flash->AddComponent<ui::Image>();
    const auto* face = on->gameObject->GetComponent<ui::Image>();
    // The sprite is taken once, at build time; a face changed later is not followed.
    flashImage->SetSprite(face ? face->sprite() : kSpriteWhiteSquare);
    flashImage->SetType(ui::ImageType::Sliced);
    // Zero alpha keeps the flash image invisible while nothing is flashing.
    flashImage->SetColor(Color{1, 1, 1, 0});
    flashImage->raycastTarget = false;
    flash->AddComponent<ui::UiFlash>();
    go->SetActive(false);
    return go;
}

// Does nothing for a null object or one without a ButtonPopper, so it can be called for buttons
// that have no pop animation.
void SuppressPress(GameObject* popper, bool suppressed) {
    if (!popper) return;
    if (auto* p = popper->GetComponent<ButtonPopper>()) p->outsideForce = suppressed;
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
