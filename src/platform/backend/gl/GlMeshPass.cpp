#include "platform/backend/gl/GlMeshPass.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

namespace hf::backend {

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec4 uFlash;
uniform float uBlend;
uniform int uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform vec2 uFogRange;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec4 base = mix(uColor, uFlash, clamp(uBlend, 0.0, 1.0));
    vec3 lit = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -normalize(uLightDir)), 0.0);
        // A soft rim keeps silhouettes readable against the sky.
        float rim = pow(1.0 - max(dot(n, normalize(uEye - vWorld)), 0.0), 3.0) * 0.25;
        lit = base.rgb * (uAmbient + uLight * diffuse) + rim;
    }
    float d = distance(uEye, vWorld);
    float fog = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFog, fog), base.a);
}
)";
}  // namespace

GlMeshPass::~GlMeshPass() {
    for (GpuMesh& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ebo) glDeleteBuffers(1, &m.ebo);
    }
}

bool GlMeshPass::Init(std::string& error) {
    if (!program_.Build("lit", kVertex, kFragment, error)) return false;
    uViewProj_ = program_.Uniform("uViewProj");
    uModel_ = program_.Uniform("uModel");
    uColor_ = program_.Uniform("uColor");
    uFlash_ = program_.Uniform("uFlash");
    uBlend_ = program_.Uniform("uBlend");
    uUnlit_ = program_.Uniform("uUnlit");
    uLightDir_ = program_.Uniform("uLightDir");
    uLight_ = program_.Uniform("uLight");
    uAmbient_ = program_.Uniform("uAmbient");
    uFog_ = program_.Uniform("uFog");
    uFogRange_ = program_.Uniform("uFogRange");
    uEye_ = program_.Uniform("uEye");
    for (int k = 0; k < static_cast<int>(PrimitiveKind::Count); ++k) {
        const MeshData data = BuildPrimitive(static_cast<PrimitiveKind>(k));
        GpuMesh& m = meshes_[static_cast<std::size_t>(k)];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        m.indexCount = static_cast<int>(data.indices.size());
    }
    glBindVertexArray(0);
    return true;
}

void GlMeshPass::Begin(const glm::mat4& view, const glm::mat4& projection,
                       const Vec3& cameraPosition, const SceneLighting& l) {
    drawCalls_ = 0;
    program_.Use();
    const glm::mat4 vp = projection * view;
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3f(uLightDir_, l.lightDirection.x, l.lightDirection.y, l.lightDirection.z);
    glUniform3f(uLight_, l.light.r, l.light.g, l.light.b);
    glUniform3f(uAmbient_, l.ambient.r, l.ambient.g, l.ambient.b);
    glUniform3f(uFog_, l.fog.r, l.fog.g, l.fog.b);
    glUniform2f(uFogRange_, l.fogStart, l.fogEnd);
    glUniform3f(uEye_, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Our meshes wind clockwise seen from outside, and a left-handed view and projection keep
    // that winding on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlMeshPass::Draw(const LitDraw& d) {
    const GpuMesh& m = meshes_[static_cast<std::size_t>(d.mesh)];
    if (!m.vao) return;
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(d.model));
    glUniform4f(uColor_, d.color.r, d.color.g, d.color.b, d.color.a);
    glUniform4f(uFlash_, d.flash.r, d.flash.g, d.flash.b, d.flash.a);
    glUniform1f(uBlend_, d.blend);
    glUniform1i(uUnlit_, d.unlit ? 1 : 0);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

void GlMeshPass::End() {
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace hf::backend
