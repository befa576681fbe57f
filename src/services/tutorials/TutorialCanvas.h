#pragma once
// Builds the tutorial manager and its overlay canvas: the dark backdrop, the tutorial button and
// the bubbles, fingers and texts of the seven tutorials, all drawn from the game's sprite sheet.
// Nothing on the overlay but the tutorial button takes touches, so the element a tutorial points
// at (and the play area) still gets them.

namespace hf {
class GameObject;
class Transform;
}  // namespace hf

namespace hf::game {

class TutorialManager;

// The manager object "TutorialManager" with its canvas "TutorialManager/TutorialCanvas".
TutorialManager* BuildTutorialManager();

// A pointing finger that presses in a loop, under `parent` (the level's hold hint uses it too).
GameObject* MakePulsingFinger(Transform* parent, const char* name, float size);

}  // namespace hf::game
