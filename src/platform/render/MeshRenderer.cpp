/*
 * Gives a renderer its own material on first request, tracks when its transform last changed, and
 * keeps it in the render world's list while enabled.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

namespace hf {

Material& MeshRenderer::material() {
    if (!instanced_) {
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
        sharedMaterial->name += " (Instance)";
        instanced_ = true;
    }
    return *sharedMaterial;
}

bool MeshRenderer::MovedLately(std::int64_t frame) const {
    const std::uint32_t version = transform->version();
    // A version change first seen at frame 100 reports true through frame 129 and false from 130.
    if (!poseSeen_ || version != poseVersion_) {
        poseSeen_ = true;
        poseVersion_ = version;
        poseChangedFrame_ = frame;
    }
    return frame - poseChangedFrame_ < kStillFrames;
}

void MeshRenderer::OnEnable() {
    RenderWorld::Get().Add(this);
}

void MeshRenderer::OnDisable() {
    if (auto* w = RenderWorld::Find()) w->Remove(this);
}

}  // namespace hf
