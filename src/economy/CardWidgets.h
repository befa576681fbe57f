#pragma once
// Small pieces shared by the upgrade screen's cards (weapons, characters, bottom upgrades):
// children anchored at a point of their card, labels that never take a click, and the restart of
// a purchase's particle effect.
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Text.h"

namespace hf {
class Component;
class GameObject;
class Transform;
}  // namespace hf

namespace hf::ui {
class Button;
class Image;
}  // namespace hf::ui

namespace hf::game::cards {

// A card's root object: `size`, laid out at that size in its list, with its background image
// (`sprite`, sliced).
ui::Image* Root(const char* name, Transform* parent, Vec2 size, int sprite);
// A button at an anchored point: a sliced `sprite`, greyed out with the disabled sprite.
ui::Button* Button(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                   int sprite);
// A plain image over the whole of `parent` that takes no click, in `color` (shines, flashes).
ui::Image* Overlay(const char* name, Transform* parent, const Color& color);
// A button that buys something: drawn in `sprite` while the wallet holds its price and in the
// disabled button sprite while it does not, whatever it sells and in whichever currency.
ui::Button* PriceButton(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                        int sprite);
// The one affordability rule of every price button: interactable, drawn and pressable only while
// it can be paid for.
void SetAffordable(ui::Button* button, bool affordable);
// The shine over a button that says it can be afforded, with a flash each time it becomes so;
// hidden until then.
GameObject* Shine(const char* name, ui::Button* on);
// The press and pop animations of a card button's popper, held back while it cannot be afforded.
void SuppressPress(GameObject* popper, bool suppressed);

// The colour of a card's labels over its background `sprite`: dark ink on the light (cream)
// panel, white on the blue and dark ones.
Color TextOn(int sprite);

GameObject* Child(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size);
ui::Text* Label(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                float fontSize, ui::TextAnchor align = ui::TextAnchor::MiddleCenter);

// The burst a purchase or an unlock shows: `sprite` pieces (coins, gems, sparks) leap from the
// card's centre each time the object is shown. Made inactive.
GameObject* Burst(const char* name, Transform* parent, int sprite, const Color& color);

// Sets `particle` to the opposite of `state` now and to `state` after `delay` seconds, so that an
// effect switched on again plays from its start; `handle` is the owner's running toggle, stopped
// first. A card that is not active sets `state` at once.
void ToggleParticle(Component& owner, RoutineHandle& handle, GameObject* particle, bool state,
                    float delay);

}  // namespace hf::game::cards
