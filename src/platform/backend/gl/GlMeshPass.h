#pragma once
// Draws the primitive meshes lit by the scene's sun and sky: per-pixel diffuse and a little
// specular from the sun, a hemisphere ambient, the sun's shadow map, procedural surface patterns,
// distance fog into the sky's horizon colour, and the sky gradient behind everything.
//
// Draws are collected during a camera's pass and sent as instanced batches, one per mesh kind
// (opaque) or per run of equal mesh and blending (transparent, in submission order): a software
// rasteriser pays per draw call, and a stage has hundreds of small parts.
#include <array>
#include <string>
#include <vector>

#include "platform/backend/PrimitiveMesh.h"
#include "platform/backend/gl/GlProgram.h"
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

class GlMeshPass {
  public:
    GlMeshPass() = default;
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    bool Init(std::string& error);
    void Begin(const glm::mat4& view, const glm::mat4& projection, const Vec3& cameraPosition,
               const SceneLook& look, const RenderQuality& quality, float time);
    void Draw(const LitDraw& draw);
    // Shadow pass, opaque batches, the sky where nothing was drawn, then transparent runs.
    void End(bool drawSky);
    int drawCalls() const { return drawCalls_; }

  private:
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float flash[4];    // rgb, blend
        float pattern[4];  // colour of the pattern
        float params[4];   // pattern, scale, unlit, receives shadows
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    static constexpr int kMeshes = static_cast<int>(PrimitiveKind::Count);
    static constexpr int kPatterns = static_cast<int>(SurfacePattern::Count);
    struct Run {
        PrimitiveKind mesh;
        int pattern;
        bool additive;
        int first, count;
    };
    static Instance Pack(const LitDraw& d);
    void Upload(const std::vector<Instance>& list);
    void DrawInstances(PrimitiveKind mesh, int first, int count);
    bool EnsureShadowMap(int size);
    void ShadowPass(int shadowOnlyStart);
    void DrawSkyQuad();

    std::array<GpuMesh, static_cast<int>(PrimitiveKind::Count)> meshes_{};
    unsigned instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    // The lit surface program with its uniform locations.
    struct LitProgram {
        GlProgram program;
        int viewProj = -1, shadowMatrix = -1, lightDir = -1, sun = -1, skyAmbient = -1;
        int groundAmbient = -1, fog = -1, fogRange = -1, eye = -1, time = -1, shadowOn = -1;
        int shadowMap = -1;
        bool Build(const char* name, const std::string& fragment, std::string& error);
    };
    void UseLit(const LitProgram& p, bool shadows);
    // Opaque programs by pattern, and the two blended ones (plain and soft disc).
    std::array<LitProgram, kPatterns> lit_;
    LitProgram blended_, blendedDisc_;
    GlProgram shadowProgram_, skyProgram_;
    unsigned skyVao_ = 0;
    int uShadowViewProj_ = -1;
    int uSkyInvViewProj_ = -1, uSkyHorizon_ = -1, uSkyZenith_ = -1, uSkySunDir_ = -1, uSkySun_ = -1,
        uSkyEye_ = -1;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;

    // Per-pass state.
    glm::mat4 viewProj_{1.0f}, invViewProj_{1.0f}, shadowViewProj_{1.0f};
    Vec3 eye_{0, 0, 0};
    SceneLook look_;
    RenderQuality quality_;
    float time_ = 0;
    // Opaque draws by mesh: those that cast a shadow, and those that do not.
    // Index: pattern × kMeshes + mesh.
    std::array<std::vector<Instance>, kPatterns * kMeshes> casters_;
    std::array<std::vector<Instance>, kPatterns * kMeshes> opaque_;
    // Casters outside the view whose shadow may still fall into it, by mesh.
    std::array<std::vector<Instance>, kMeshes> shadowOnly_;
    std::array<glm::vec4, 6> viewPlanes_{}, shadowPlanes_{};
    std::vector<Instance> transparent_;
    std::vector<Run> runs_;
    std::vector<Instance> staging_;
    int drawCalls_ = 0;
};

}  // namespace hf::backend
