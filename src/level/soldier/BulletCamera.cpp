/*
 * Chases one target with a second camera while the game runs slowed. FollowBullet changes the time
 * scale and starts a routine that turns and moves the camera towards the target each frame;
 * EndFollow is the shared way out, restoring the speed, switching the camera off and clearing the
 * target. A long idle tween linked to the target's object reports its destruction, so the routine
 * never reads a dead pointer.
 */
#include "level/soldier/BulletCamera.h"

#include "lifecycle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace hf::game {

namespace {
float NormalSpeed() {
    return GameManager::instance ? GameManager::instance->gameNormalSpeed : 1.0f;
}
float BulletTimeSpeed() {
    return GameManager::instance ? GameManager::instance->gameBulletTimeSpeed : 1.0f;
}
// Clamps its input and eases both ends: 0.1 gives 0.01 * 2.8 = 0.028, and 1 or more gives 1.
float SmoothStep01(float t) {
    t = math::Clamp01(t);
    return t * t * (3 - 2 * t);
}
// Long enough to outlive any bullet; it only exists to hear of the target's destruction.
constexpr float kWatchSeconds = 1e6f;
}  // namespace

void BulletCamera::Awake() {
    if (!myCam) myCam = gameObject->GetComponent<Camera>();
    if (myCam) myCam->SetEnabled(false);
    if (GameManager::instance) GameManager::instance->bulletCam = this;
}

void BulletCamera::OnDisable() {
    // The follow dies with this object; the game must not stay in slow motion after it.
    if (target) EndFollow();
}

void BulletCamera::OnDestroy() {
    // Clears the manager's pointer only if it still names this camera, so a replacement that has
    // already registered stays.
    if (GameManager::instance && GameManager::instance->bulletCam == this) {
        GameManager::instance->bulletCam = nullptr;
    }
}

void BulletCamera::SetBulletCamStartingPoint(bool allignLeft) {
    if (allignLeft) {
        transform->SetPosition(camPos);
        transform->SetLocalEulerAngles(camRot);
    } else {
        // The right-hand pose mirrors the left one across x = 0: a position x of 2 becomes -2 and
        // a yaw of 30 becomes -30.
        transform->SetPosition({-camPos.x, camPos.y, camPos.z});
        transform->SetLocalEulerAngles({camRot.x, -camRot.y, camRot.z});
    }
}

void BulletCamera::FollowBullet(Transform* bulletTarget) {
    // The routine stops before the old watch is killed, so the watch's kill callback sees nothing
    // running and leaves the target alone.
    followBulletRoutine.Stop();
    targetWatch_.Kill();
    target = bulletTarget;
    if (!target || !isActiveAndEnabled()) {
        EndFollow();
        return;
    }
    targetWatch_ = tween::DelayedCall(kWatchSeconds, [] {})
                       .SetUpdate(true)
                       .SetLink(target->gameObject)
                       .OnKill([this] {
                           if (!followBulletRoutine.IsRunning()) return;
                           target = nullptr;  // destroyed: the routine ends on its next step
                       });
    Time::SetTimeScale(BulletTimeSpeed());
    followBulletRoutine = StartRoutine(this, FollowBulletRoutine());
}

Routine BulletCamera::FollowBulletRoutine() {
    if (myCam) myCam->SetEnabled(true);
    while (true) {
        // A bullet that is merely deactivated ends the follow too, not just a destroyed one.
        if (!target || !target->gameObject->activeInHierarchy()) {
            EndFollow();
            co_return;
        }
        const float dt = Time::deltaTime();
        const Vec3 to = target->position() - transform->position();
        // With the camera practically on the target there is no direction to look in, so the
        // rotation is kept.
        if (glm::dot(to, to) > 1e-10f) {
            transform->SetRotation(math::Slerp(transform->rotation(), math::LookRotation(to),
                                               math::Clamp01(lerpSpeed * dt)));
        }
        // At lerpSpeed 6 and a 1/60 second step the product is 0.1, which closes 2.8 percent of
        // the distance, while the turn above covers 10 percent.
        transform->SetPosition(
            glm::mix(transform->position(), target->position(), SmoothStep01(lerpSpeed * dt)));
        co_await NextFrame();
    }
}

void BulletCamera::EndFollow() {
    Time::SetTimeScale(NormalSpeed());
    if (myCam) myCam->SetEnabled(false);
    target = nullptr;
    // The member is emptied before the kill, so the kill callback finds the follow already cleared
    // up.
    Tween watch = targetWatch_;
    targetWatch_ = Tween();
    watch.Kill();
}

}  // namespace hf::game
