#pragma once
// The loading screen's progress bar: it follows the scene load that the game is watching, and
// sits full once that load is done (the screen stays up until the watch ends). It fills at a
// bounded speed from empty, so a load that is done in a moment still reads as progress instead
// of a bar that is full from the start.
#include "platform/core/Component.h"

namespace hf::ui {
class Image;
}  // namespace hf::ui

namespace hf::game {

class LoadingScreenUI : public Component {
  public:
    ui::Image* progressFill = nullptr;
    // The shortest time from empty to full.
    static constexpr float kFillSeconds = 0.6f;

    void OnEnable() override;
    void Update() override;

    // 0 to 1: the watched load's progress, 0 while nothing is being loaded.
    static float CurrentProgress();
};

}  // namespace hf::game
