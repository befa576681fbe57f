#pragma once
// A perspective (or orthographic) camera on a game object. It looks along its transform's +z with
// +y up; the coordinates are left-handed. Screen points are pixels with the origin bottom-left and
// z the distance in front of the camera along its forward axis; viewport points are in [0, 1].
// The screen is hf::Screen, or the target texture when the camera draws into one.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderTexture.h"

namespace hf {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    // Cameras draw in increasing depth; equal depths keep their registration order.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Layers drawn (bit per object layer).
    unsigned cullingMask = 0xFFFFFFFFu;
    // Draw into this texture instead of the screen; nullptr draws to the screen.
    RenderTexturePtr targetTexture;

    // Pixel size of what the camera draws into.
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height. Follows the target unless set; ResetAspect returns to following it.
    float aspect() const;
    void SetAspect(float a) { aspectOverride_ = a > 0 ? a : 0; }
    void ResetAspect() { aspectOverride_ = 0; }

    // View (world to camera, left-handed, +z forward) and projection (to clip space, z in
    // [-1, 1] as OpenGL expects).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec2& screen) const;
    Ray ViewportPointToRay(const Vec2& viewport) const;

    // The first enabled camera on an active object tagged "MainCamera"; nullptr when none.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

  private:
    float aspectOverride_ = 0;
};

}  // namespace hf
