/*
 * Plays the pop and fade of a hit mark on one image, along with its sound. DoFunction brings any
 * running animation to its end, dresses the image and starts a new sequence, whose completion
 * calls ResetImage to hide the image again. OnEnemyDeath cuts this short, and IsShowing reports
 * whether the image is up.
 */
#include "combat/feedback/HitMarker.h"

#include "combat/feedback/IngameFloatUICanvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "services/audio/AudioManager.h"

namespace hf::game {

void HitMarker::Awake() {
    if (!hitMarkerIMG) hitMarkerIMG = gameObject->GetComponentInChildren<ui::Image>(true);
}

void HitMarker::OnDestroy() {
    sequence_.Kill();
    if (IngameFloatUICanvas::instance) IngameFloatUICanvas::instance->Forget(this);
}

bool HitMarker::IsShowing() const {
    return hitMarkerIMG && hitMarkerIMG->isActiveAndEnabled();
}

void HitMarker::ResetImage() {
    hitMarkerIMG->SetEnabled(false);
    hitMarkerIMG->transform->SetLocalScale(Vec3(smallScale));
    hitMarkerIMG->SetAlpha(1);
}

void HitMarker::DoFunction(float healthPercentage) {
    if (!hitMarkerIMG) return;
    // A hit during the last one's animation finishes it first, so the new pop starts clean.
    sequence_.Complete();
    tween::CompleteTarget(hitMarkerIMG);
    DOComplete(*hitMarkerIMG->transform);

    hitMarkerIMG->SetEnabled(true);
    if (AudioManager::instance) AudioManager::instance->PlayHitMarkerSFX(healthPercentage);
    // The threshold is a percentage and the argument a fraction: with 35, a hit that leaves 0.35
    // of the health shows red and one that leaves 0.36 shows white.
    const bool low = healthPercentage <= changeToRedThreshHold / 100.0f;
    hitMarkerIMG->SetColor(low ? Color{1, 0, 0, 1} : Color::White());

    Transform& t = *hitMarkerIMG->transform;
    sequence_ = tween::NewSequence();
    sequence_.SetTarget(hitMarkerIMG).SetLink(gameObject);
    // With the default times the mark grows for 0.125 s, shrinks for 0.125 s, holds for 0.15 s and
    // fades for 0.75 s: 1.15 s after the one-frame first step.
    sequence_.Append(DOScale(t, smallScale, Time::deltaTime()))
        .Append(DOScale(t, enlargedScale, smallToBigTime).SetEase(scaleAnimationGraphType))
        .Append(DOScale(t, smallScale, bigToSmallTime).SetEase(scaleAnimationGraphType))
        .Append(ui::DOFade(*hitMarkerIMG, 0, fadeTime)
                    .SetDelay(holdTime)
                    .SetEase(fadeAnimationGraphType))
        .OnComplete([this] { ResetImage(); });
}

void HitMarker::OnEnemyDeath() {
    if (!hitMarkerIMG) return;
    sequence_.Kill();
    tween::KillTarget(hitMarkerIMG);
    DOKill(*hitMarkerIMG->transform);
    ResetImage();
}

}  // namespace hf::game
