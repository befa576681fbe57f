#pragma once
// One floating damage number. It grows in, jumps a few units sideways and floats up, then hands
// itself back to the canvas that made it; the canvas decides the look (normal or critical).
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace hf::ui {
class RectTransform;
class Text;
}  // namespace hf::ui

namespace hf::game {

class IngameFloatUICanvas;

class DamageText : public Component {
  public:
    ui::Text* damageText = nullptr;
    ui::RectTransform* myRect = nullptr;
    IngameFloatUICanvas* settingRef = nullptr;

    void Awake() override;
    void OnEnable() override;
    // Deactivating a number ends its animation, so a number pooled early never moves again.
    void OnDisable() override;

    // The enemy number's animation; `left` picks the side of the sideways jitter.
    void DoFunction(bool left);
    // The same with the soldier's timings and sizes.
    void DoPlayerFunction(bool left);

    // Sideways jitter in whole units: [-20, -11] to the left, [10, 19] to the right.
    static int DrawJitter(bool left);
    // The most a number moves sideways as it starts, in units of its canvas.
    static constexpr float kMostJitter = 20;

  private:
    void Animate(bool left, float size, float scaleTime, float floatTime, float height, Ease ease,
                 bool player);
    void FindParts();

    Tween fontTween_;
    Tween floatTween_;
};

}  // namespace hf::game
