#pragma once
// The level HUD's objects: level name, the row of stage markers, health bar with heart and text,
// and the finger hint, on one overlay canvas, wired into the level manager's HUD fields.
namespace hf {
class GameObject;
}

namespace hf::game {

class LevelManager;

// Builds the canvas "LevelHud" under `parent` (the scene root when none) for `level`.
GameObject* BuildLevelHud(LevelManager& level, GameObject* parent = nullptr);

}  // namespace hf::game
