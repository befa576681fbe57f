#pragma once
// Draws the primitive meshes with one lit material: a directional light with ambient, the
// material's colour mixed towards a flash colour by its blend value, and distance fog so depth
// reads on a small screen.
#include <array>
#include <string>

#include "platform/backend/PrimitiveMesh.h"
#include "platform/backend/gl/GlProgram.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace hf::backend {

struct LitDraw {
    PrimitiveKind mesh = PrimitiveKind::Box;
    glm::mat4 model{1.0f};
    Color color = Color::White();
    float blend = 0.0f;  // 0 = own colour, 1 = flash colour
    Color flash = Color::White();
    bool unlit = false;  // tracers, muzzle flashes: full colour, no shading
};

struct SceneLighting {
    Vec3 lightDirection{0.35f, -0.8f, 0.45f};  // direction the light travels
    Color light{1.0f, 0.96f, 0.9f, 1.0f};
    Color ambient{0.42f, 0.45f, 0.52f, 1.0f};
    Color fog{0.62f, 0.74f, 0.86f, 1.0f};
    float fogStart = 25.0f;
    float fogEnd = 90.0f;
};

class GlMeshPass {
  public:
    GlMeshPass() = default;
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    bool Init(std::string& error);
    void Begin(const glm::mat4& view, const glm::mat4& projection, const Vec3& cameraPosition,
               const SceneLighting& lighting);
    void Draw(const LitDraw& draw);
    void End();
    int drawCalls() const { return drawCalls_; }

  private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    std::array<GpuMesh, static_cast<int>(PrimitiveKind::Count)> meshes_{};
    GlProgram program_;
    int uViewProj_ = -1, uModel_ = -1, uColor_ = -1, uFlash_ = -1, uBlend_ = -1, uUnlit_ = -1;
    int uLightDir_ = -1, uLight_ = -1, uAmbient_ = -1, uFog_ = -1, uFogRange_ = -1, uEye_ = -1;
    int drawCalls_ = 0;
};

}  // namespace hf::backend
