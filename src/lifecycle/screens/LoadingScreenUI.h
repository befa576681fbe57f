#pragma once
// The loading screen's progress bar: it follows the scene load that the game is watching, and
// sits full once that load is done (the screen stays up until the watch ends).
#include "platform/core/Component.h"

namespace hf::ui {
class Image;
}  // namespace hf::ui

namespace hf::game {

class LoadingScreenUI : public Component {
  public:
    ui::Image* progressFill = nullptr;

    void OnEnable() override;
    void Update() override;

    // 0 to 1: the watched load's progress, 0 while nothing is being loaded.
    static float CurrentProgress();
};

}  // namespace hf::game
