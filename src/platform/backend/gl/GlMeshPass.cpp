#include "platform/backend/gl/GlMeshPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/gl/GlMeshShaders.h"

namespace hf::backend {

namespace {
constexpr int kFirstInstanceAttribute = 2;
constexpr int kInstanceAttributes = 11;  // 4 model, 3 normal, colour, flash, pattern, params

// Attribute layout inside one Instance: offset in floats and width of each attribute.
constexpr int kAttributeOffset[kInstanceAttributes] = {0, 4, 8, 12, 16, 19, 22, 25, 29, 33, 37};
constexpr int kAttributeWidth[kInstanceAttributes] = {4, 4, 4, 4, 3, 3, 3, 4, 4, 4, 4};

// The six planes of a view-projection (inside where dot(plane, (p, 1)) >= 0).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> planes{t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                    t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : planes) p /= glm::length(Vec3(p));
    return planes;
}

bool SphereInside(const std::array<glm::vec4, 6>& planes, const Vec3& centre, float radius) {
    for (const glm::vec4& p : planes) {
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

// Bounding radius of each primitive at unit scale (box, sphere, capsule, cylinder, quad, plane).
constexpr float kMeshRadius[] = {0.87f, 0.5f, 1.12f, 1.12f, 0.71f, 7.08f};

void SetInstancePointers(std::size_t firstByte, std::size_t stride) {
    for (int a = 0; a < kInstanceAttributes; ++a) {
        glVertexAttribPointer(
            static_cast<GLuint>(kFirstInstanceAttribute + a), kAttributeWidth[a], GL_FLOAT,
            GL_FALSE, static_cast<GLsizei>(stride),
            reinterpret_cast<void*>(firstByte +
                                    static_cast<std::size_t>(kAttributeOffset[a]) * sizeof(float)));
    }
}
}  // namespace

GlMeshPass::~GlMeshPass() {
    for (GpuMesh& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ebo) glDeleteBuffers(1, &m.ebo);
    }
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

bool GlMeshPass::LitProgram::Build(const char* name, const std::string& fragment,
                                   std::string& error) {
    if (!program.Build(name, shaders::kLitVertex, fragment.c_str(), error)) return false;
    viewProj = program.Uniform("uViewProj");
    shadowMatrix = program.Uniform("uShadowMatrix");
    lightDir = program.Uniform("uLightDir");
    sun = program.Uniform("uSun");
    skyAmbient = program.Uniform("uSkyAmbient");
    groundAmbient = program.Uniform("uGroundAmbient");
    fog = program.Uniform("uFog");
    fogRange = program.Uniform("uFogRange");
    eye = program.Uniform("uEye");
    time = program.Uniform("uTime");
    shadowOn = program.Uniform("uShadowOn");
    shadowMap = program.Uniform("uShadowMap");
    return true;
}

void GlMeshPass::UseLit(const LitProgram& p, bool shadows) {
    p.program.Use();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowViewProj_));
    const SceneLook& l = look_;
    const Vec3 light =
        glm::length(l.sunDirection) > 1e-4f ? glm::normalize(l.sunDirection) : Vec3(0, -1, 0);
    glUniform3f(p.lightDir, light.x, light.y, light.z);
    glUniform3f(p.sun, l.sun.r, l.sun.g, l.sun.b);
    glUniform3f(p.skyAmbient, l.skyAmbient.r, l.skyAmbient.g, l.skyAmbient.b);
    glUniform3f(p.groundAmbient, l.groundAmbient.r, l.groundAmbient.g, l.groundAmbient.b);
    glUniform3f(p.fog, l.skyHorizon.r, l.skyHorizon.g, l.skyHorizon.b);
    glUniform3f(p.fogRange, l.fogStart, l.fogEnd, std::clamp(l.fogDensity, 0.0f, 1.0f));
    glUniform3f(p.eye, eye_.x, eye_.y, eye_.z);
    glUniform1f(p.time, time_);
    glUniform1i(p.shadowOn, shadows ? 1 : 0);
    glUniform1i(p.shadowMap, 0);
}

bool GlMeshPass::Init(std::string& error) {
    static_assert(sizeof(Instance) == 41 * sizeof(float));
    auto source = [](int pattern, bool soft) {
        return "#version 330 core\n#define PATTERN " + std::to_string(pattern) + "\n" +
               (soft ? "#define SOFT_EDGES 1\n" : "") + shaders::kLitFragment;
    };
    for (int k = 0; k < kPatterns; ++k) {
        if (!lit_[static_cast<std::size_t>(k)].Build("lit", source(k, false), error)) return false;
    }
    const int disc = static_cast<int>(SurfacePattern::SoftDisc);
    if (!blended_.Build("blended", source(0, true), error) ||
        !blendedDisc_.Build("particles", source(disc, true), error) ||
        !shadowProgram_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
        !skyProgram_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) {
        return false;
    }
    uShadowViewProj_ = shadowProgram_.Uniform("uShadowViewProj");
    uSkyInvViewProj_ = skyProgram_.Uniform("uInvViewProj");
    uSkyHorizon_ = skyProgram_.Uniform("uHorizon");
    uSkyZenith_ = skyProgram_.Uniform("uZenith");
    uSkySunDir_ = skyProgram_.Uniform("uSunDir");
    uSkySun_ = skyProgram_.Uniform("uSun");
    uSkyEye_ = skyProgram_.Uniform("uEye");

    glGenBuffers(1, &instanceVbo_);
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
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (int a = 0; a < kInstanceAttributes; ++a) {
            glEnableVertexAttribArray(static_cast<GLuint>(kFirstInstanceAttribute + a));
            glVertexAttribDivisor(static_cast<GLuint>(kFirstInstanceAttribute + a), 1);
        }
        SetInstancePointers(0, sizeof(Instance));
        m.indexCount = static_cast<int>(data.indices.size());
    }
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

GlMeshPass::Instance GlMeshPass::Pack(const LitDraw& d) {
    Instance in{};
    std::memcpy(in.model, glm::value_ptr(d.model), sizeof(in.model));
    const glm::mat3 m3(d.model);
    // A part squashed flat has no inverse; its own axes light it well enough.
    const glm::mat3 normal =
        std::fabs(glm::determinant(m3)) > 1e-12f ? glm::inverseTranspose(m3) : m3;
    std::memcpy(in.normal, glm::value_ptr(normal), sizeof(in.normal));
    const float colour[4] = {d.color.r, d.color.g, d.color.b, d.color.a};
    std::memcpy(in.color, colour, sizeof(colour));
    const float flash[4] = {d.flash.r, d.flash.g, d.flash.b, d.blend};
    std::memcpy(in.flash, flash, sizeof(flash));
    const float pattern[4] = {d.patternColor.r, d.patternColor.g, d.patternColor.b, 1};
    std::memcpy(in.pattern, pattern, sizeof(pattern));
    const float params[4] = {static_cast<float>(d.pattern), d.patternScale, d.unlit ? 1.0f : 0.0f,
                             d.receiveShadows ? 1.0f : 0.0f};
    std::memcpy(in.params, params, sizeof(params));
    return in;
}

void GlMeshPass::Begin(const glm::mat4& view, const glm::mat4& projection,
                       const Vec3& cameraPosition, const SceneLook& look,
                       const RenderQuality& quality, float time) {
    drawCalls_ = 0;
    viewProj_ = projection * view;
    invViewProj_ = glm::inverse(viewProj_);
    eye_ = cameraPosition;
    look_ = look;
    quality_ = quality;
    time_ = time;
    for (auto& list : casters_) list.clear();
    for (auto& list : opaque_) list.clear();
    for (auto& list : shadowOnly_) list.clear();
    transparent_.clear();
    runs_.clear();

    // The sun's view: a fixed orientation, centred ahead of the camera and snapped to whole
    // texels so shadow edges do not crawl while the camera glides.
    const Vec3 forward = glm::normalize(Vec3(view[0][2], view[1][2], view[2][2]));
    const Vec3 centre = cameraPosition + forward * (quality.shadowRadius * 0.7f);
    Vec3 light =
        glm::length(look.sunDirection) > 1e-4f ? glm::normalize(look.sunDirection) : Vec3(0, -1, 0);
    const Vec3 up = std::fabs(light.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAt(-light * 100.0f, Vec3(0), up);
    const Vec3 c = Vec3(lightView * glm::vec4(centre, 1));
    const float r = std::max(quality.shadowRadius, 1.0f);
    const float texel = 2.0f * r / static_cast<float>(std::max(quality.shadowMapSize, 1));
    const float cx = std::floor(c.x / texel) * texel, cy = std::floor(c.y / texel) * texel;
    const float depth = -c.z;
    shadowViewProj_ =
        glm::ortho(cx - r, cx + r, cy - r, cy + r, depth - 3.0f * r, depth + 3.0f * r) * lightView;
    viewPlanes_ = FrustumPlanes(viewProj_);
    shadowPlanes_ = FrustumPlanes(shadowViewProj_);
}

void GlMeshPass::Draw(const LitDraw& d) {
    const auto k = static_cast<std::size_t>(d.mesh);
    if (k >= meshes_.size() || !meshes_[k].vao) return;
    const int disc = static_cast<int>(SurfacePattern::SoftDisc);
    const int pattern = d.pattern >= 0 && d.pattern < kPatterns ? d.pattern : 0;
    const bool opaque = !d.additive && d.color.a >= 0.999f && pattern != disc;
    // What no view sees is not sent: its vertices would be shaded for nothing.
    const Vec3 centre(d.model[3]);
    const float scale = std::max({glm::length(Vec3(d.model[0])), glm::length(Vec3(d.model[1])),
                                  glm::length(Vec3(d.model[2]))});
    const float radius = kMeshRadius[k] * scale;
    const bool seen = SphereInside(viewPlanes_, centre, radius);
    const bool casts =
        d.castShadows && quality_.shadows && opaque && SphereInside(shadowPlanes_, centre, radius);
    if (!seen) {
        if (casts) shadowOnly_[k].push_back(Pack(d));
        return;
    }
    if (opaque) {
        const auto slot = static_cast<std::size_t>(pattern * kMeshes) + k;
        (casts ? casters_ : opaque_)[slot].push_back(Pack(d));
        return;
    }
    // Transparent draws keep their order; a run grows while mesh, look and blending stay the
    // same. They are plain or soft discs.
    const int look = pattern == disc ? disc : 0;
    if (runs_.empty() || runs_.back().mesh != d.mesh || runs_.back().additive != d.additive ||
        runs_.back().pattern != look) {
        runs_.push_back({d.mesh, look, d.additive, static_cast<int>(transparent_.size()), 0});
    }
    transparent_.push_back(Pack(d));
    ++runs_.back().count;
}

void GlMeshPass::Upload(const std::vector<Instance>& list) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const std::size_t bytes = list.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.data());
}

void GlMeshPass::DrawInstances(PrimitiveKind mesh, int first, int count) {
    if (count <= 0) return;
    const GpuMesh& m = meshes_[static_cast<std::size_t>(mesh)];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // GL 3.3 has no base instance: point the instance attributes at the run instead.
    SetInstancePointers(static_cast<std::size_t>(first) * sizeof(Instance), sizeof(Instance));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++drawCalls_;
}

bool GlMeshPass::EnsureShadowMap(int size) {
    size = std::clamp(size, 256, 4096);
    if (shadowTexture_ && shadowSize_ == size) return true;
    if (!shadowTexture_) {
        glGenTextures(1, &shadowTexture_);
        glGenFramebuffers(1, &shadowFbo_);
    }
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindTexture(GL_TEXTURE_2D, 0);
    shadowSize_ = size;
    if (!complete) {
        glDeleteFramebuffers(1, &shadowFbo_);
        glDeleteTextures(1, &shadowTexture_);
        shadowFbo_ = shadowTexture_ = 0;
        shadowSize_ = 0;
    }
    return complete;
}

void GlMeshPass::ShadowPass(int shadowOnlyStart) {
    GLint previousFbo = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!EnsureShadowMap(quality_.shadowMapSize)) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    shadowProgram_.Use();
    glUniformMatrix4fv(uShadowViewProj_, 1, GL_FALSE, glm::value_ptr(shadowViewProj_));
    int first = 0;
    for (std::size_t k = 0; k < casters_.size(); ++k) {
        const int n = static_cast<int>(casters_[k].size());
        DrawInstances(static_cast<PrimitiveKind>(k % kMeshes), first, n);
        first += n;
    }
    first = shadowOnlyStart;
    for (std::size_t m = 0; m < shadowOnly_.size(); ++m) {
        const int n = static_cast<int>(shadowOnly_[m].size());
        DrawInstances(static_cast<PrimitiveKind>(m), first, n);
        first += n;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void GlMeshPass::DrawSkyQuad() {
    skyProgram_.Use();
    glUniformMatrix4fv(uSkyInvViewProj_, 1, GL_FALSE, glm::value_ptr(invViewProj_));
    const SceneLook& l = look_;
    glUniform3f(uSkyHorizon_, l.skyHorizon.r, l.skyHorizon.g, l.skyHorizon.b);
    glUniform3f(uSkyZenith_, l.skyZenith.r, l.skyZenith.g, l.skyZenith.b);
    const Vec3 sunDir =
        glm::length(l.sunDirection) > 1e-4f ? glm::normalize(l.sunDirection) : Vec3(0, -1, 0);
    glUniform3f(uSkySunDir_, sunDir.x, sunDir.y, sunDir.z);
    glUniform3f(uSkySun_, l.sun.r, l.sun.g, l.sun.b);
    glUniform3f(uSkyEye_, eye_.x, eye_.y, eye_.z);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
}

void GlMeshPass::End(bool drawSky) {
    // Near things first: hidden pixels behind them then fail the depth test before shading,
    // which is most of the cost on a software rasteriser.
    auto nearFirst = [this](const Instance& a, const Instance& b) {
        const Vec3 pa(a.model[12], a.model[13], a.model[14]);
        const Vec3 pb(b.model[12], b.model[13], b.model[14]);
        return glm::dot(pa - eye_, pa - eye_) < glm::dot(pb - eye_, pb - eye_);
    };
    for (auto* lists : {&casters_, &opaque_}) {
        for (auto& list : *lists) std::sort(list.begin(), list.end(), nearFirst);
    }
    // One upload: casters by mesh, then the other opaque draws by mesh, then transparent runs.
    staging_.clear();
    for (const auto& list : casters_) staging_.insert(staging_.end(), list.begin(), list.end());
    for (const auto& list : opaque_) staging_.insert(staging_.end(), list.begin(), list.end());
    const int shadowOnlyStart = static_cast<int>(staging_.size());
    for (const auto& list : shadowOnly_) staging_.insert(staging_.end(), list.begin(), list.end());
    const int transparentStart = static_cast<int>(staging_.size());
    staging_.insert(staging_.end(), transparent_.begin(), transparent_.end());
    Upload(staging_);

    const bool shadows = quality_.shadows;
    if (shadows) ShadowPass(shadowOnlyStart);

    const bool sampleShadows = shadows && shadowTexture_ != 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture_ : 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Our meshes wind clockwise seen from outside, and a left-handed view and projection keep
    // that winding on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // Where each batch starts in the upload: casters, then the other opaque draws.
    std::array<int, 2 * kPatterns * kMeshes> offsets{};
    {
        int at = 0, slot = 0;
        for (const auto* lists : {&casters_, &opaque_}) {
            for (const auto& list : *lists) {
                offsets[static_cast<std::size_t>(slot++)] = at;
                at += static_cast<int>(list.size());
            }
        }
    }
    // Ground planes go last: they lie under everything, and drawn first they would be shaded
    // in full only to be covered.
    int bound = -1;
    for (const bool planes : {false, true}) {
        for (int list = 0; list < 2; ++list) {
            const auto& lists = list == 0 ? casters_ : opaque_;
            for (std::size_t k = 0; k < lists.size(); ++k) {
                const auto mesh = static_cast<PrimitiveKind>(static_cast<int>(k) % kMeshes);
                const int n = static_cast<int>(lists[k].size());
                if (n == 0 || (mesh == PrimitiveKind::Plane) != planes) continue;
                const int pattern = static_cast<int>(k) / kMeshes;
                if (pattern != bound) {
                    UseLit(lit_[static_cast<std::size_t>(pattern)], sampleShadows);
                    bound = pattern;
                }
                const std::size_t slot = static_cast<std::size_t>(list) * lists.size() + k;
                DrawInstances(mesh, offsets[slot], n);
            }
        }
    }
    if (drawSky) {
        glDisable(GL_CULL_FACE);
        DrawSkyQuad();
    }

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Particles are quads facing the camera; their back faces never show, but flat marks may.
    glDisable(GL_CULL_FACE);
    bound = -1;
    for (const Run& run : runs_) {
        if (run.pattern != bound) {
            UseLit(run.pattern == 0 ? blended_ : blendedDisc_, sampleShadows);
            bound = run.pattern;
        }
        if (run.additive) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        } else {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        DrawInstances(run.mesh, transparentStart + run.first, run.count);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace hf::backend
