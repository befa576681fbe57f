#pragma once
// The combat feedback of the game's first scene: the floating-text overlay and the health bar
// keeper, both surviving scene loads, and the templates of everything they pool (damage numbers,
// hit markers, enemy and soldier bars, crosshairs).
namespace hf::game {

class IngameFloatUICanvas;

// Registers the feedback templates (again, if they were cleared), then creates the managers once.
// The screen manager, when it exists, gets the overlay as its `inGameFloatUICanvas`; the bullet
// manager, when it exists, gets the crosshair template if it names none.
void BuildFeedbackCanvases();
void RegisterFeedbackTemplates();
// The overlay alone (tests build it without the rest of the scene).
IngameFloatUICanvas* BuildIngameFloatUICanvas();

}  // namespace hf::game
