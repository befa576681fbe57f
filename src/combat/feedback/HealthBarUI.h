#pragma once
// A health bar in the world, above an enemy or the soldier: a back fill on its own object, a
// horizontal fill and a frame. It turns to face the game camera whenever its owner or the camera
// moves. The soldier's bar fades out two seconds after each hit.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace hf::ui {
class Canvas;
class Image;
}  // namespace hf::ui

namespace hf::game {

class HealthBarUI : public Component {
  public:
    ui::Image* healthBarFill = nullptr;
    ui::Image* frameIMG = nullptr;
    float maxHealth = 1;
    float totalDamageTaken = 0;
    ui::Image* healthBarBackFill = nullptr;
    Color oriColor = Color::White();
    // An enemy owns the bar (it keeps it while it lies in its pool between stages).
    bool assigned = false;

    void Awake() override;
    void OnDestroy() override;

    void InitizeHealthUI(float maxHealth, float fillAmount);
    void TakeDamage(float damageValue);
    void RepositionHPBar();
    // The soldier's hit: face the camera, show the current health, then fade out.
    void PlayerTakeDamage();
    void UpdateHP(float maxHealth, float currentHealth);
    void DoFade();

    // The fill the bar is heading for (its value once the running fill tween ends).
    float TargetFill() const;
    // The world-space canvas the bar brings along when it is not under another canvas.
    ui::Canvas* OwnCanvas() const;

    static constexpr float kTweenSeconds = 0.1f;
    static constexpr float kFadeHoldSeconds = 1;
    static constexpr float kFadeSeconds = 1;

  private:
    void FindParts();

    bool found_ = false;
    float targetFill_ = 1;
    Tween fillTween_;
    Tween keepFacingTween_;
    Tween fadeTweens_[3];  // fill, frame, back fill
};

}  // namespace hf::game
