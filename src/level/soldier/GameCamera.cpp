/*
 * Moves the level camera with tweens around one rest pose. MoveToNext stores the new stage's pose
 * in savedPos and savedRot and glides there; FocusCamera leans out from savedPos and returns to
 * it. A new glide first kills every other tween, since they all write to the same transform.
 */
#include "level/soldier/GameCamera.h"

#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/feedback/HealthBarUI.h"

#include "lifecycle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace hf::game {

namespace {
constexpr float kFocusSeconds = 0.25f;
constexpr float kDeFocusSeconds = 0.5f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
}  // namespace

void GameCamera::Awake() {
    if (!gameCam) gameCam = gameObject->GetComponent<Camera>();
    if (GameManager::instance) GameManager::instance->gameCam = this;
}

void GameCamera::OnDestroy() {
    if (GameManager::instance && GameManager::instance->gameCam == this) {
        GameManager::instance->gameCam = nullptr;
    }
}

void GameCamera::MoveToNext(const Vec3& targetPos, const Vec3& targetRot, float speed,
                            float delay) {
    focusTween.Kill();
    deFocusTween.Kill();
    shakeTween.Kill();
    moveTween_.Kill();
    rotTween_.Kill();
    movingToNext = true;
    // The rest pose changes at the start of the glide, not at its end, so a focus or release
    // during it already refers to the new stage.
    savedPos = targetPos;
    savedRot = targetRot;
    // Despite its name, speed is the glide's duration: 2 means two seconds. Negative durations and
    // delays count as 0.
    const float seconds = speed > 0 ? speed : 0;
    const float wait = delay > 0 ? delay : 0;
    moveTween_ = DOMove(*transform, savedPos, seconds).SetDelay(wait).SetEase(Ease::OutSine);
    // Position and rotation share the same delay and length, so the end of the rotation marks the
    // end of the whole glide.
    rotTween_ = DORotate(*transform, savedRot, seconds)
                    .SetDelay(wait)
                    .SetEase(Ease::InSine)
                    .OnComplete([this] {
                        movingToNext = false;
                        // Floating health bars face the camera's new pose.
                        if (EnemyManager* em = EnemyManager::instance) {
                            for (Enemy* e : em->activeEnemies) {
                                if (e && e->healthBar) e->healthBar->RepositionHPBar();
                            }
                        }
                    });
}

void GameCamera::FocusCamera(bool focus, Transform* focusTarget) {
    if (focus) {
        // A repeated press while already focused changes nothing, so the lean is not restarted.
        if (focusing || !focusTarget) return;
        deFocusTween.Kill();
        focusing = true;
        Vec3 towards = focusTarget->position() - savedPos;
        const float len = glm::length(towards);
        towards = len > 1e-6f ? towards / len : Vec3(0, 0, 0);
        // The lean is measured from the rest pose, not the current position, so repeated or
        // interrupted focusing never adds up. With an intensity of 0.6 the camera ends 0.6 units
        // from savedPos however far the target is; a target at savedPos gives no lean.
        focusTween = DOMove(*transform, savedPos + towards * focusIntensity, kFocusSeconds);
        return;
    }
    focusing = false;
    focusTween.Kill();
    deFocusTween = DOMove(*transform, savedPos, kDeFocusSeconds);
}

void GameCamera::ShakeCamera() {
    // Drops a shake still in progress so that quick hits do not stack.
    shakeTween.Kill();
    shakeTween = DOShakePosition(*transform, shakeDuration, shakeIntensity, kShakeVibrato,
                                 kShakeRandomness, false, true);
}

}  // namespace hf::game
