#pragma once
// A flash over an element each time it is shown: the image on the same object starts at `peak`
// opacity and fades to nothing in `duration` unscaled seconds (menus run while the game is
// paused). A card's button says "ready" with it the moment it can be afforded.
#include "platform/core/Component.h"

namespace hf::ui {

class Image;

class UiFlash : public Component {
  public:
    float peak = 0.75f;
    float duration = 0.35f;  // seconds, above 0

    // Opacity the flash shows now; 0 once it has faded.
    float alpha() const;

    void OnEnable() override;
    void Update() override;

  private:
    void Apply();
    Image* image_ = nullptr;
    float age_ = 0;
};

}  // namespace hf::ui
