#pragma once
// Draws one primitive mesh with one material at its object's transform. The null renderer only
// keeps the list, so tests can read the colour a renderer would show.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace hf {

class MeshRenderer : public Component {
  public:
    MeshKind mesh = MeshKind::Box;
    bool castShadows = true;
    bool receiveShadows = true;

    // The material as authored, possibly shared with other renderers.
    MaterialPtr sharedMaterial;
    // This renderer's own material: the first call clones the shared one (or makes a default
    // one), later calls return the same instance.
    Material& material();
    bool hasInstanceMaterial() const { return instanced_; }
    // The material the renderer would draw with (never null once either was set).
    const Material* drawnMaterial() const { return sharedMaterial.get(); }
    void SetSharedMaterial(MaterialPtr m) {
        sharedMaterial = std::move(m);
        instanced_ = false;
    }

    // Inside some camera's view, as the last drawn frame found; the null renderer keeps true.
    bool isVisible = true;

    // Whether the object moved within the last `kStillFrames` frames, as seen at `frame`: a
    // renderer caches the shadows of what stands still. The first sighting counts as moving.
    static constexpr std::int64_t kStillFrames = 30;
    bool MovedLately(std::int64_t frame) const;

    // The world pose as a renderer draws it: most parts of a stage stand still, so the matrices
    // are worked out again only when the transform has moved since the last call.
    struct DrawPose {
        glm::mat4 model{1.0f};
        // Turns mesh normals into world directions (to be normalised): the inverse transpose of
        // the model's 3x3 up to a positive factor, or the 3x3 itself for a part squashed flat.
        glm::mat3 normal{1.0f};
        float scale = 1;  // the longest of the three axes, for a bounding sphere
    };
    const DrawPose& Pose() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderWorld;
    // Its place in the render world's list while it is listed, so that leaving costs no search.
    mutable std::uint32_t renderSlot_ = 0xFFFFFFFFu;
    bool instanced_ = false;
    mutable bool poseSeen_ = false;
    mutable std::uint32_t poseVersion_ = 0;
    mutable std::int64_t poseChangedFrame_ = 0;
    mutable bool drawPoseSeen_ = false;
    mutable std::uint32_t drawPoseVersion_ = 0;
    mutable DrawPose drawPose_;
};

}  // namespace hf
