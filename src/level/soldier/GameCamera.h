#pragma once
// The main in-level camera: glides to each stage's pose, leans towards the targeted enemy while
// the screen is held and shakes when the soldier is hit.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace hf {
class Camera;
class Transform;
}  // namespace hf

namespace hf::game {

// Vertical field of view of the level camera, degrees. Narrow, from a few metres further back
// than the soldier needs: the enemies across the yard stand large enough to read on a small phone
// while the soldier keeps about the size he had.
inline constexpr float kGameCameraFov = 34.0f;

// On a screen wider than a tablet the same view would leave the fight a small strip in the middle
// of a wide street: the camera looks narrower there, up to kWideZoom times closer at 16:9 and
// beyond, so the enemies, their signs and the soldier fill the height as they do on a phone. The
// soldier stays framed: the view still widens for him when it must.
inline constexpr float kWideFromAspect = 0.75f;
inline constexpr float kWideFullAspect = 16.0f / 9.0f;
inline constexpr float kWideZoom = 1.4f;
// The level camera's vertical view, in degrees, for `authoredFov` on a screen of `aspect` (width
// over height).
float LevelCameraFov(float authoredFov, float aspect);

class GameCamera : public Component {
  public:
    Camera* gameCam = nullptr;
    float focusIntensity = 0.6f;
    float shakeDuration = 0.3f;
    float shakeIntensity = 0.25f;
    bool movingToNext = false;
    bool focusing = false;
    Vec3 savedPos{0, 0, 0};
    Vec3 savedRot{0, 0, 0};
    Tween focusTween;
    Tween deFocusTween;
    Tween shakeTween;

    // The camera widens its view, smoothly and only as far as needed, while the soldier would
    // stand partly outside it (a stage whose start point lies beside the camera, a lean towards
    // a far-off target), and narrows back to its own view once he is inside again.
    static constexpr float kFramingMargin = 0.06f;  // of each half of the view
    static constexpr float kMaxExtraFov = 30.0f;    // degrees

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The vertical field of view the camera would need now to show the whole soldier.
    float FovToFrameSoldier() const;
    float authoredFov() const { return authoredFov_; }

    void MoveToNext(const Vec3& targetPos, const Vec3& targetRot, float speed, float delay);
    void FocusCamera(bool focus, Transform* focusTarget);
    void ShakeCamera();

  private:
    float authoredFov_ = 0;
    Tween moveTween_;
    Tween rotTween_;
};

}  // namespace hf::game
