#include "combat/feedback/HealthBarUI.h"

#include "combat/feedback/FeedbackScreen.h"
#include "combat/feedback/HealthBarManager.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace hf::game {
namespace {

// A bar without a maximum has no health to show; a zero would otherwise turn the fill into NaN.
float Fraction(float part, float whole) {
    if (!(whole > 0)) return 0;
    return part / whole;
}
float Remaining(float damage, float whole) {
    if (!(whole > 0)) return 0;
    return 1 - damage / whole;
}

}  // namespace

void HealthBarUI::Awake() {
    FindParts();
}

void HealthBarUI::OnDestroy() {
    fillTween_.Kill();
    keepFacingTween_.Kill();
    for (Tween& t : fadeTweens_) t.Kill();
    if (HealthBarManager::instance) HealthBarManager::instance->Forget(this);
}

void HealthBarUI::FindParts() {
    if (found_) return;
    found_ = true;
    if (!healthBarBackFill) healthBarBackFill = gameObject->GetComponent<ui::Image>();
    if (healthBarFill) oriColor = healthBarFill->color();
}

ui::Canvas* HealthBarUI::OwnCanvas() const {
    return gameObject->GetComponent<ui::Canvas>();
}

float HealthBarUI::TargetFill() const {
    return targetFill_;
}

void HealthBarUI::InitizeHealthUI(float maxHealthValue, float fillAmount) {
    FindParts();
    gameObject->SetActive(true);
    if (healthBarFill) {
        tween::KillTarget(healthBarFill, true);
        healthBarFill->SetColor(oriColor);
    }
    maxHealth = maxHealthValue;
    totalDamageTaken = 0;
    targetFill_ = fillAmount;
    if (healthBarFill) healthBarFill->SetFillAmount(fillAmount);
    assigned = true;
    RepositionHPBar();
}

void HealthBarUI::TakeDamage(float damageValue) {
    FindParts();
    if (!healthBarFill) return;
    // A second hit inside the 0.1 s lands the first one's fill at once, then animates the total.
    tween::CompleteTarget(healthBarFill);
    totalDamageTaken += damageValue;
    ui::Image* fill = healthBarFill;
    const Color back = oriColor;
    ui::DOColor(*fill, Color::White(), kTweenSeconds).OnComplete([fill, back] {
        fill->SetColor(back);
    });
    targetFill_ = Remaining(totalDamageTaken, maxHealth);
    fillTween_ = ui::DOFillAmount(*fill, targetFill_, kTweenSeconds);
}

void HealthBarUI::RepositionHPBar() {
    if (const Camera* cam = feedback::GameViewCamera()) {
        transform->SetRotation(cam->transform->rotation());
    }
}

void HealthBarUI::PlayerTakeDamage() {
    RepositionHPBar();
    if (const PlayerController* player = PlayerController::instance) {
        UpdateHP(static_cast<float>(player->MaxHealth()), static_cast<float>(player->Health()));
    }
    DoFade();
}

void HealthBarUI::UpdateHP(float maxHealthValue, float currentHealth) {
    FindParts();
    ui::Image* parts[] = {healthBarFill, frameIMG, healthBarBackFill};
    for (ui::Image* image : parts) {
        if (!image) continue;
        tween::KillTarget(image);
        image->SetAlpha(1);
    }
    targetFill_ = Fraction(currentHealth, maxHealthValue);
    if (healthBarFill) fillTween_ = ui::DOFillAmount(*healthBarFill, targetFill_, kTweenSeconds);
}

void HealthBarUI::DoFade() {
    FindParts();
    keepFacingTween_.Kill();
    if (healthBarBackFill) {
        // A tween to where it already is: a two-second clock that keeps the bar facing the camera
        // while the soldier and the camera move.
        Transform& back = *healthBarBackFill->transform;
        keepFacingTween_ =
            DOScale(back, back.localScale(), kFadeHoldSeconds + kFadeSeconds).OnUpdate([this] {
                RepositionHPBar();
            });
    }
    ui::Image* parts[] = {healthBarFill, frameIMG, healthBarBackFill};
    for (int i = 0; i < 3; ++i) {
        fadeTweens_[i].Kill();
        if (parts[i])
            fadeTweens_[i] = ui::DOFade(*parts[i], 0, kFadeSeconds).SetDelay(kFadeHoldSeconds);
    }
    // The three fades end on the same frame in no fixed order: the back fill's end settles the
    // others first, so none writes its last value over the reset.
    fadeTweens_[2].OnComplete([this] {
        fadeTweens_[0].Kill();
        fadeTweens_[1].Kill();
        gameObject->SetActive(false);
        ui::Image* images[] = {healthBarFill, frameIMG, healthBarBackFill};
        for (ui::Image* image : images) {
            if (image) image->SetAlpha(1);
        }
    });
}

}  // namespace hf::game
