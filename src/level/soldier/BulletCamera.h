#pragma once
// The second camera: placed at each stage's bullet-camera pose and able to follow a flying
// bullet in slow motion, handing the normal time scale back when the bullet is gone.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace hf {
class Camera;
class Transform;
}  // namespace hf

namespace hf::game {

class BulletCamera : public Component {
  public:
    Camera* myCam = nullptr;
    float lerpSpeed = 6;
    Transform* target = nullptr;
    Vec3 camPos{0, 0, 0};
    Vec3 camRot{0, 0, 0};
    RoutineHandle followBulletRoutine;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetBulletCamStartingPoint(bool allignLeft);
    // Follows `bulletTarget` with the game slowed to the bullet-time speed until it is gone.
    void FollowBullet(Transform* bulletTarget);
    bool IsFollowing() const { return followBulletRoutine.IsRunning(); }

  private:
    Routine FollowBulletRoutine();
    void EndFollow();
    // Watches the target's object: a destroyed bullet ends the follow instead of leaving a
    // dangling target.
    Tween targetWatch_;
};

}  // namespace hf::game
