#pragma once
// The squad's call buttons as the player sees them: the button template (face, flash copy,
// shine strip, radial cooldown overlay, seconds label) and the stack they stand in on the
// in-level screen.
namespace hf {
class Transform;
}  // namespace hf

namespace hf::game {

inline constexpr const char* kSquadButtonTemplate = "squad_button";

void RegisterSquadButtonTemplate();
// The stack at the right edge of the screen, on its own canvas above the level's display; it
// survives scene loads like the roster that fills it.
Transform* BuildSquadButtonStack();

}  // namespace hf::game
