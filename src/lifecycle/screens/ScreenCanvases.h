#pragma once
// The screens of the game's first scene: the screen manager with its loading screen,
// transitions, challenge-info panel, rate prompt and main menu, the result screen and the reward
// gate. All of them survive scene loads.
namespace hf::game {

class UIManager;

// Builds them and links the result screen, the currency canvas and the upgrade screen (when
// those are already built) into the screen manager. Returns the screen manager.
UIManager* BuildScreenCanvases();

}  // namespace hf::game
