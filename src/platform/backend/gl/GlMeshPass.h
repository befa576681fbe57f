#pragma once
// Draws the primitive meshes lit by the scene's sun and sky: per-pixel diffuse and a little
// specular from the sun, a hemisphere ambient, the sun's shadow map, procedural surface patterns,
// distance fog into the sky's horizon colour, and the sky gradient behind everything.
//
// Draws are collected during a camera's pass into a MeshBatch and sent as its instanced batches.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/backend/MeshBatch.h"
#include "platform/backend/PrimitiveMesh.h"
#include "platform/backend/gl/GlPassTimes.h"
#include "platform/backend/gl/GlProgram.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace hf::backend {

class GlMeshPass {
  public:
    GlMeshPass() = default;
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    bool Init(std::string& error);
    void Begin(const glm::mat4& view, const glm::mat4& projection, const Vec3& cameraPosition,
               const SceneLook& look, const RenderQuality& quality, float time);
    void Draw(const LitDraw& draw) { batch_.Add(draw); }
    // The pass's render list, for a collector that adds many draws.
    MeshBatch& batch() { return batch_; }
    // Shadow pass, opaque batches, the sky where nothing was drawn, then transparent runs.
    void End(bool drawSky);
    int drawCalls() const { return drawCalls_; }
    // Where End() marks its passes (none when null).
    void SetPassTimes(GlPassTimes* times) { times_ = times; }
    // Draws one of everything the pass can draw (each pattern opaque and blended, with and
    // without shadows, the sky and the sun) into the bound target. A software driver turns
    // each program into machine code the first time it draws with it, which takes tens of
    // milliseconds; done at start-up, the first frames of play do not stall on it.
    void WarmUp();

  private:
    using Instance = MeshBatch::Instance;
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    static constexpr int kMeshes = MeshBatch::kMeshes;
    static constexpr int kPatterns = MeshBatch::kPatterns;
    void Upload(std::span<const Instance> list);
    void DrawInstances(PrimitiveKind mesh, int first, int count);
    bool EnsureShadowMap(int size);
    void DrawCasters(bool moving);
    void ShadowPass();
    void DrawSkyQuad();
    void Mark(DrawPass pass);

    std::array<GpuMesh, static_cast<int>(PrimitiveKind::Count)> meshes_{};
    unsigned instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    // The lit surface program with its uniform locations.
    struct LitProgram {
        GlProgram program;
        int viewProj = -1, shadowMatrix = -1, lightDir = -1, sun = -1, skyAmbient = -1;
        int groundAmbient = -1, fog = -1, fogRange = -1, eye = -1, time = -1, shadowMap = -1;
        bool Build(const char* name, const std::string& defines, std::string& error);
    };
    void UseLit(const LitProgram& p);
    // Each look is built with and without the shadow lookup ([1] samples the map): a software
    // rasteriser would pay for a lookup behind a switch on every pixel.
    // Opaque programs by pattern, and the two blended ones (plain and soft disc).
    std::array<std::array<LitProgram, kPatterns>, 2> lit_;
    std::array<LitProgram, 2> blended_, blendedDisc_;
    GlProgram shadowProgram_, skyProgram_, sunProgram_;
    unsigned skyVao_ = 0;
    int uShadowViewProj_ = -1;
    int uSkyInvViewProj_ = -1, uSkyHorizon_ = -1, uSkyZenith_ = -1, uSkySunDir_ = -1, uSkySun_ = -1,
        uSkyEye_ = -1, uSkyGrid_ = -1, uSkyBottom_ = -1;
    int uSunInvViewProj_ = -1, uSunDir_ = -1, uSunColor_ = -1, uSunEye_ = -1;
    // A depth texture with its framebuffer.
    struct DepthTarget {
        unsigned fbo = 0, texture = 0;
        bool Make(int size);
        void Release();
    };
    // The map the lit pass samples, and the still casters' map it starts from each frame when
    // the driver can copy one texture into another.
    DepthTarget shadow_, still_;
    int shadowSize_ = 0;
    bool canCopyImages_ = false;
    bool stillValid_ = false;
    std::uint64_t stillKey_ = 0;

    // Per-pass state.
    MeshBatch batch_;
    float time_ = 0;
    int drawCalls_ = 0;
    GlPassTimes* times_ = nullptr;
};

}  // namespace hf::backend
