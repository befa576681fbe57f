/*
 * Drives the level camera along two separate paths: tweens move and turn the transform, while
 * LateUpdate eases the field of view. A stage move records its pose in savedPos and savedRot, and
 * a lean is measured from savedPos rather than from where the camera stands, so repeated leans do
 * not add up. The view angle is worked out afresh each frame from the camera's present pose and
 * the soldier's place, so it follows the tweens without being told of them. Until Awake has found
 * a lens with a view angle above 0, LateUpdate changes nothing.
 */
#include "level/soldier/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/feedback/HealthBarUI.h"

#include "level/soldier/PlayerController.h"
#include "lifecycle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace hf::game {

namespace {
constexpr float kFocusSeconds = 0.25f;
constexpr float kDeFocusSeconds = 0.5f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
// The soldier's outline for framing, in world units from his feet.
constexpr float kSoldierHeight = 1.85f;
constexpr float kShoulderHeight = 1.35f;
constexpr float kSoldierHalfWidth = 0.35f;
// How quickly the view follows what framing him needs, per second.
constexpr float kFramingSpeed = 10.0f;
}  // namespace

float LevelCameraFov(float authoredFov, float aspect) {
    const float t =
        std::clamp((aspect - kWideFromAspect) / (kWideFullAspect - kWideFromAspect), 0.0f, 1.0f);
    const float zoom = 1 + (kWideZoom - 1) * t;
    // The zoom divides the tangent, not the angle, because size on screen goes with the tangent of
    // the half angle. With 34 degrees at 16:9, tan(17) = 0.306 becomes 0.218, which gives about
    // 24.6 degrees.
    const float half = std::tan(glm::radians(authoredFov) * 0.5f) / zoom;
    return glm::degrees(2 * std::atan(half));
}

void GameCamera::Awake() {
    if (!gameCam) gameCam = gameObject->GetComponent<Camera>();
    // Taken once, before LateUpdate starts writing fieldOfView; reading it later would make an
    // already widened view the new base.
    if (gameCam) authoredFov_ = gameCam->fieldOfView;
    if (GameManager::instance) GameManager::instance->gameCam = this;
}

float GameCamera::FovToFrameSoldier() const {
    const PlayerController* soldier = PlayerController::instance;
    if (!gameCam) return authoredFov_;
    const float aspect = gameCam->aspect() > 0 ? gameCam->aspect() : 1.0f;
    if (!soldier || !soldier->gameObject->activeInHierarchy()) {
        return LevelCameraFov(authoredFov_, aspect);
    }
    // Feet, head and shoulders of a soldier standing at his point.
    const Vec3 feet = soldier->transform->position();
    const Vec3 up = math::kUp;
    const Vec3 side = soldier->transform->right() * kSoldierHalfWidth;
    const Vec3 points[] = {feet + up * 0.1f, feet + up * kSoldierHeight,
                           feet + up * kShoulderHeight + side, feet + up * kShoulderHeight - side};
    // Brings the points into camera space, where z is the distance along the view and x and y are
    // the offsets from its centre.
    const Quat toCamera = glm::inverse(transform->rotation());
    const Vec3 eye = transform->position();
    const float keep = 1 - kFramingMargin;
    float tanHalf = 0;
    for (const Vec3& p : points) {
        const Vec3 c = toCamera * (p - eye);
        // Behind or at the lens he cannot be framed by widening.
        if (c.z <= gameCam->nearClipPlane) continue;
        // A point 1.5 up at depth 5 needs 1.5 / (5 * 0.94) = 0.319, a view of about 35.4 degrees.
        // The widest demand of all the points wins.
        tanHalf = std::max(tanHalf, std::abs(c.y) / (c.z * keep));
        // The field of view is vertical, so a sideways offset is divided by the aspect as well.
        tanHalf = std::max(tanHalf, std::abs(c.x) / (c.z * keep * aspect));
    }
    const float needed = glm::degrees(2 * std::atan(tanHalf));
    // If no point lies in front of the lens, needed is 0 and the lower bound applies.
    return std::clamp(needed, LevelCameraFov(authoredFov_, aspect), authoredFov_ + kMaxExtraFov);
}

void GameCamera::LateUpdate() {
    if (!gameCam || authoredFov_ <= 0) return;
    // After the moves and leans of this frame; eased so the view breathes rather than jumps.
    const float target = FovToFrameSoldier();
    // At 60 frames a second this closes a sixth of the gap per frame; the cap at 1 keeps a long
    // frame from overshooting.
    const float rate = std::clamp(Time::deltaTime() * kFramingSpeed, 0.0f, 1.0f);
    gameCam->fieldOfView += (target - gameCam->fieldOfView) * rate;
}

void GameCamera::OnDestroy() {
    if (GameManager::instance && GameManager::instance->gameCam == this) {
        GameManager::instance->gameCam = nullptr;
    }
}

void GameCamera::MoveToNext(const Vec3& targetPos, const Vec3& targetRot, float speed,
                            float delay) {
    // These tweens all write the same transform, so whatever still runs would pull against the new
    // glide.
    focusTween.Kill();
    deFocusTween.Kill();
    shakeTween.Kill();
    moveTween_.Kill();
    rotTween_.Kill();
    movingToNext = true;
    savedPos = targetPos;
    savedRot = targetRot;
    const float seconds = speed > 0 ? speed : 0;
    const float wait = delay > 0 ? delay : 0;
    moveTween_ = DOMove(*transform, savedPos, seconds).SetDelay(wait).SetEase(Ease::OutSine);
    // Shares the delay and duration of the move, so its completion can stand for the end of both.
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
        if (focusing || !focusTarget) return;
        deFocusTween.Kill();
        focusing = true;
        Vec3 towards = focusTarget->position() - savedPos;
        const float len = glm::length(towards);
        // Unit length makes the lean focusIntensity long however far the target is; a target at
        // savedPos gives no lean instead of a division by zero.
        towards = len > 1e-6f ? towards / len : Vec3(0, 0, 0);
        focusTween = DOMove(*transform, savedPos + towards * focusIntensity, kFocusSeconds);
        return;
    }
    focusing = false;
    focusTween.Kill();
    deFocusTween = DOMove(*transform, savedPos, kDeFocusSeconds);
}

void GameCamera::ShakeCamera() {
    shakeTween.Kill();
    shakeTween = DOShakePosition(*transform, shakeDuration, shakeIntensity, kShakeVibrato,
                                 kShakeRandomness, false, true);
}

}  // namespace hf::game
