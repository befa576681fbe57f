#pragma once
// The mark over an enemy that was just hit: it pops, turns red once the enemy is low, holds and
// fades. Each enemy keeps the marker of its first hit and replays it on later hits, so the object
// stays active and only its image comes and goes.
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace hf::ui {
class Image;
}

namespace hf::game {

class HitMarker : public Component {
  public:
    ui::Image* hitMarkerIMG = nullptr;
    Ease scaleAnimationGraphType = Ease::OutQuad;
    Ease fadeAnimationGraphType = Ease::InQuad;
    float enlargedScale = 1.25f;
    float smallScale = 1;
    float bigToSmallTime = 0.125f;
    float smallToBigTime = 0.125f;
    float fadeTime = 0.75f;
    float holdTime = 0.15f;
    // Percent of health at or below which the marker shows red.
    float changeToRedThreshHold = 35;
    float hitMarkerTextOffSet = 40;

    void Awake() override;
    void OnDestroy() override;

    // `healthPercentage` is the enemy's health fraction after the hit (0..1).
    void DoFunction(float healthPercentage);
    void OnEnemyDeath();

    // The image is up (between a hit and the end of its fade).
    bool IsShowing() const;

  private:
    void ResetImage();

    Sequence sequence_;
};

}  // namespace hf::game
