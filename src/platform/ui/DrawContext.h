#pragma once
// What a graphic needs while it appends itself to a canvas batch.
#include "platform/ui/DrawList.h"

namespace hf::ui {

class SpriteSheet;

struct DrawContext {
    UiCanvasBatch& batch;
    glm::mat4 matrix{1.0f};  // the graphic's local-to-world
    float scale = 1;         // world units per local unit (uniform part of matrix)
    int clip = -1;
    const SpriteSheet* sheet = nullptr;

    Vec3 ToWorld(float x, float y) const {
        const glm::vec4 p = matrix * glm::vec4(x, y, 0, 1);
        return {p.x, p.y, p.z};
    }
    void AddQuad(UiQuad& q) {
        q.clip = clip;
        batch.commands.push_back(
            {UiDrawKind::Quad, static_cast<std::uint32_t>(batch.quads.size())});
        batch.quads.push_back(q);
    }
    // A quad over local rectangle r with sprite uvs.
    void FillQuad(UiQuad& q, const Rect& r) {
        q.corners[0] = ToWorld(r.xMin(), r.yMin());
        q.corners[1] = ToWorld(r.xMin(), r.yMax());
        q.corners[2] = ToWorld(r.xMax(), r.yMax());
        q.corners[3] = ToWorld(r.xMax(), r.yMin());
    }
};

}  // namespace hf::ui
