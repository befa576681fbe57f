#pragma once
// Small builders shared by the upgrade screen's cards (weapons, characters, bottom upgrades):
// children anchored at a point of their card, and labels that never take a click.
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace hf {
class GameObject;
class Transform;
}  // namespace hf

namespace hf::game::cards {

GameObject* Child(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size);
ui::Text* Label(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                float fontSize, ui::TextAnchor align = ui::TextAnchor::MiddleCenter);

}  // namespace hf::game::cards
