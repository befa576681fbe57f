#pragma once
// The developers' keyboard shortcuts for the wallet, the multipliers, the soldier, the save, the
// squad buttons and the time scale. They act only in developer mode; without it no key changes
// anything.
#include "platform/core/Component.h"

namespace hf::game {

class DeveloperShortcuts : public Component {
  public:
    // The time-scale step of A (slower) and S (faster), per frame while held.
    float difference = 0.01f;

    void Update() override;

    // One frame's presses, in the order the wallet's shortcuts are tested; then the time scale.
    void ApplyPlayerShortcuts();
    void ApplyTimeShortcuts();
};

}  // namespace hf::game
