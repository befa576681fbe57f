#pragma once
// One call button of the squad stack: the character's face, pressed to call the character in
// (or, for the character being played, to make the soldier cast the ability). It then counts its
// cooldown down with a radial overlay and a seconds label while a bright ring closes around the
// badge, pops and flashes when ready, and while ready a glow breathes around it and a shine now
// and then sweeps across the face.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace hf::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace hf::ui

namespace hf::game {

class SquadUI : public Component {
  public:
    ui::Button* squadButton = nullptr;
    ui::Text* timerText = nullptr;
    ui::Image* coolDownIMG = nullptr;
    ui::Image* imgToScale = nullptr;
    ui::RectTransform* shineOBJ = nullptr;
    ui::RectTransform* shineEndPos = nullptr;
    // The ring that closes around the badge as the cooldown runs out (fill: the share gone by),
    // and the glow that breathes around a button that can be pressed.
    ui::Image* cooldownRing = nullptr;
    ui::Image* readyGlow = nullptr;
    Vec3 originalMaskPos{0, 0, 0};
    bool isOnCD = false;
    std::int32_t squadUIIndex = 0;
    float cooldownDuration = 12;
    float cooldownCountdown = 0;
    RoutineHandle cooldownRoutine;
    Sequence seq;

    void Awake() override;
    void OnDestroy() override;

    // The roster shows this button: one click listener, no cooldown overlay.
    void Show();
    void OnClick();
    void CallSquadAssist();
    void ButtonCooldown();
    void ResetButton();
    void OffCDShine();
    Routine ButtonCooldownRoutine();

    // The label of `seconds` left: whole seconds, halves away from zero, then "s".
    static std::string CooldownLabel(float seconds);
    // Seconds of one breath of the ready glow, and its opacity and scale `t` seconds into one.
    static constexpr float kGlowPeriod = 1.2f;
    static float GlowOpacity(float t);
    static float GlowScale(float t);
    // Whether the ready glow shows now: the button can be pressed and no cooldown runs.
    bool readyShowing() const;

    void LateUpdate() override;

  private:
    void SetShineVisible(bool on);

    bool awoken_ = false;
    float glowTime_ = 0;
    Subscription squadClick_;
};

}  // namespace hf::game
