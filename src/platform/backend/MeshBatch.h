#pragma once
// The render list of one camera pass, built on the CPU and independent of any graphics API:
// draws are culled against the view and the sun's shadow volume, packed into instance records
// and grouped into batches, one per pattern and mesh kind for opaque draws (near ones first) and
// one per run of equal mesh and blending for transparent draws (in submission order). A software
// rasteriser pays per draw call, and a stage has hundreds of small parts. Finish() lays all of it
// out in one array, ready for a single upload. The lists keep their storage between passes, so a
// steady frame allocates nothing.
#include <array>
#include <vector>

#include "platform/backend/PrimitiveMesh.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace hf::backend {

struct LitDraw {
    PrimitiveKind mesh = PrimitiveKind::Box;
    glm::mat4 model{1.0f};
    Color color = Color::White();
    float blend = 0.0f;  // 0 = own colour, 1 = flash colour
    Color flash = Color::White();
    bool unlit = false;     // tracers, muzzle flashes: full colour, no shading
    bool additive = false;  // fire and sparks add light instead of covering
    bool castShadows = true;
    bool receiveShadows = true;
    int pattern = 0;  // SurfacePattern
    float patternScale = 1.0f;
    Color patternColor = Color::White();
};

class MeshBatch {
  public:
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float flash[4];    // rgb, blend
        float pattern[4];  // colour of the pattern
        float params[4];   // pattern, scale, unlit, receives shadows
    };
    struct Run {
        PrimitiveKind mesh;
        int pattern;
        bool additive;
        int first, count;  // within the transparent part
    };
    static constexpr int kMeshes = static_cast<int>(PrimitiveKind::Count);
    static constexpr int kPatterns = static_cast<int>(SurfacePattern::Count);
    // Opaque batch slots: pattern × kMeshes + mesh.
    static constexpr int kSlots = kPatterns * kMeshes;

    void Begin(const glm::mat4& view, const glm::mat4& projection, const Vec3& cameraPosition,
               const SceneLook& look, const RenderQuality& quality);
    void Add(const LitDraw& draw);
    // Sorts the opaque batches near first and lays everything out in instances(): casters by
    // slot, the other opaque draws by slot, shadow-only casters by mesh, then transparent runs.
    void Finish();

    const std::vector<Instance>& instances() const { return staging_; }
    // Opaque batches in the upload: `casting` picks those that also go to the shadow map.
    int OpaqueFirst(bool casting, int slot) const;
    int OpaqueCount(bool casting, int slot) const;
    int ShadowOnlyFirst(int mesh) const;
    int ShadowOnlyCount(int mesh) const;
    int transparentStart() const { return transparentStart_; }
    const std::vector<Run>& runs() const { return runs_; }
    // Draws that reached a batch (seen or casting into view) and those culled outright.
    int accepted() const { return accepted_; }
    int culled() const { return culled_; }

    const glm::mat4& viewProj() const { return viewProj_; }
    const glm::mat4& invViewProj() const { return invViewProj_; }
    const glm::mat4& shadowViewProj() const { return shadowViewProj_; }
    const Vec3& eye() const { return eye_; }
    const SceneLook& look() const { return look_; }
    const RenderQuality& quality() const { return quality_; }

    static Instance Pack(const LitDraw& d);

  private:
    glm::mat4 viewProj_{1.0f}, invViewProj_{1.0f}, shadowViewProj_{1.0f};
    Vec3 eye_{0, 0, 0};
    SceneLook look_;
    RenderQuality quality_;
    std::array<std::vector<Instance>, kSlots> casters_;
    std::array<std::vector<Instance>, kSlots> opaque_;
    // Casters outside the view whose shadow may still fall into it, by mesh.
    std::array<std::vector<Instance>, kMeshes> shadowOnly_;
    std::array<glm::vec4, 6> viewPlanes_{}, shadowPlanes_{};
    std::vector<Instance> transparent_;
    std::vector<Run> runs_;
    std::vector<Instance> staging_;
    // Where each batch starts in staging_: casters, opaque, then shadow-only.
    std::array<int, 2 * kSlots + kMeshes> firsts_{};
    int transparentStart_ = 0;
    int accepted_ = 0, culled_ = 0;
};

}  // namespace hf::backend
