/*
 * Gives a renderer its own material on demand, caches its world pose, and joins or leaves the
 * render world's list as it is enabled or disabled. MovedLately() and Pose() each remember the
 * transform version they last saw, so calling one does not hide a move from the other.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

namespace hf {

Material& MeshRenderer::material() {
    if (!instanced_) {
        // The clone replaces sharedMaterial itself, so drawnMaterial() returns it from here on.
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
        sharedMaterial->name += " (Instance)";
        instanced_ = true;
    }
    return *sharedMaterial;
}

bool MeshRenderer::MovedLately(std::int64_t frame) const {
    const std::uint32_t version = transform->version();
    if (!poseSeen_ || version != poseVersion_) {
        poseSeen_ = true;
        poseVersion_ = version;
        poseChangedFrame_ = frame;
    }
    // A move first noticed at frame 100 counts through frame 129 and no longer at 130.
    return frame - poseChangedFrame_ < kStillFrames;
}

const MeshRenderer::DrawPose& MeshRenderer::Pose() const {
    const std::uint32_t version = transform->version();
    if (drawPoseSeen_ && version == drawPoseVersion_) return drawPose_;
    drawPoseSeen_ = true;
    drawPoseVersion_ = version;
    DrawPose& p = drawPose_;
    p.model = transform->localToWorldMatrix();
    const Vec3 x(p.model[0]), y(p.model[1]), z(p.model[2]);
    // The cofactors are the inverse transpose times the determinant: the same directions for a
    // third of the work, turned back where a mirrored part makes the determinant negative.
    const glm::mat3 cofactor(glm::cross(y, z), glm::cross(z, x), glm::cross(x, y));
    // Mirrored scale (-1, 1, 1) gives cofactor diagonal (1, -1, -1) and determinant -1; negating
    // restores (-1, 1, 1), the true inverse transpose.
    const float det = glm::dot(x, cofactor[0]);
    if (std::fabs(det) > 1e-12f) {
        p.normal = det > 0 ? cofactor : -cofactor;
    } else {
        p.normal = glm::mat3(p.model);
    }
    p.scale = std::sqrt(std::max({glm::dot(x, x), glm::dot(y, y), glm::dot(z, z)}));
    return p;
}

void MeshRenderer::OnEnable() {
    RenderWorld::Get().Add(this);
}

void MeshRenderer::OnDisable() {
    if (auto* w = RenderWorld::Find()) w->Remove(this);
}

}  // namespace hf
