/*
 * Converts points between world, viewport and screen space and builds the matrices for drawing.
 * World points go through the view and projection matrices to the viewport and are then scaled to
 * pixels; the way back is computed directly from the field of view or orthographic size, so both
 * directions must agree on the same conventions. In both, z stays the distance along the forward
 * axis, which makes a round trip possible. Enabling and disabling the camera adds it to and
 * removes it from the render world, where main() searches.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderWorld.h"

namespace hf {

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}

int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    const int h = pixelHeight();
    // A target without height, such as a minimised window, gives 1 instead of a division by zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The camera's own frame is left-handed like the world, so the view is the plain inverse of
    // its rigid pose (scale ignored, as cameras are never scaled meaningfully).
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform->position()) *
                           glm::mat4_cast(transform->rotation());
    return glm::inverse(pose);
}

// Indices are column first, then row, as in glm. Both branches map view z = near to -1 and z = far
// to 1 after the divide, so the two planes must differ.
glm::mat4 Camera::projectionMatrix() const {
    // Left-handed: points in front have positive view z, which maps to clip w = z.
    const float n = nearClipPlane;
    const float f = farClipPlane;
    glm::mat4 m(0.0f);
    if (orthographic) {
        const float top = orthographicSize;
        const float right = top * aspect();
        m[0][0] = 1.0f / right;
        m[1][1] = 1.0f / top;
        m[2][2] = 2.0f / (f - n);
        m[3][2] = -(f + n) / (f - n);
        m[3][3] = 1.0f;
        return m;
    }
    const float t = 1.0f / std::tan(fieldOfView * 0.5f * kDeg2Rad);
    m[0][0] = t / aspect();
    m[1][1] = t;
    m[2][2] = (f + n) / (f - n);
    // Copies view z into clip w, which makes the later divide shrink distant points.
    m[2][3] = 1.0f;
    m[3][2] = -2.0f * f * n / (f - n);
    return m;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix() * view;
    // Points behind the camera keep a mirrored position, but their z tells them apart.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Returns view z rather than the projected depth, because ViewportToWorldPoint needs the
    // distance to undo the projection.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    Vec3 local;
    if (orthographic) {
        local = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, viewport.z};
    } else {
        const float halfH = std::tan(fieldOfView * 0.5f * kDeg2Rad);
        // Half the view's height at distance z is tan(fov / 2) * z. With 90 degrees, aspect 2 and
        // viewport (1, 0.5, 10), the local point is (20, 0, 10).
        local = {ndcX * halfH * aspect() * viewport.z, ndcY * halfH * viewport.z, viewport.z};
    }
    return transform->position() + transform->rotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The ray starts on the near plane, so distances along it are not measured from the camera's
// position. Orthographic rays are all parallel; a perspective ray points away from the camera
// through its near point, which needs a near plane above 0 to have a direction.
Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
    const Vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Ray r;
    if (orthographic) {
        r.origin = nearPoint;
        r.direction = transform->forward();
    } else {
        r.origin = nearPoint;
        r.direction = glm::normalize(nearPoint - transform->position());
    }
    return r;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    // The z of 0 is dropped again, as the ray takes its depth from the near plane.
    const Vec3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

Camera* Camera::main() {
    RenderWorld* w = RenderWorld::Find();
    if (!w) return nullptr;
    for (Camera* c : w->cameras()) {
        if (c->gameObject->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

void Camera::OnEnable() {
    RenderWorld::Get().Add(this);
}

void Camera::OnDisable() {
    // The render world may already be gone at shutdown, and then there is nothing to leave.
    if (auto* w = RenderWorld::Find()) w->Remove(this);
}

}  // namespace hf
