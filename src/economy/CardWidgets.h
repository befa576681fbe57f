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

namespace hf::game::cards {

GameObject* Child(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size);
ui::Text* Label(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                float fontSize, ui::TextAnchor align = ui::TextAnchor::MiddleCenter);

// Sets `particle` to the opposite of `state` now and to `state` after `delay` seconds, so that an
// effect switched on again plays from its start; `handle` is the owner's running toggle, stopped
// first. A card that is not active sets `state` at once.
void ToggleParticle(Component& owner, RoutineHandle& handle, GameObject* particle, bool state,
                    float delay);

}  // namespace hf::game::cards
