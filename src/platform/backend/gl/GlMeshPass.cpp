/*
 * Draws one frame of instanced primitive meshes with OpenGL: shadow map, opaque surfaces, sky,
 * then transparent runs. Init has to succeed first, with a context current; each frame is then
 * bracketed by Begin and End, and the draws given in between are collected in a batch. Little
 * reaches the GPU before End, which sorts the batch, uploads its instances into one shared buffer
 * and draws ranges of that buffer. The stages rely on GL state set by the ones before them, so
 * their order matters. A shadow map of the still casters is kept between frames where textures can
 * be copied.
 */
#include "platform/backend/gl/GlMeshPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/gl/GlMeshShaders.h"

namespace hf::backend {

namespace {
// Attributes 0 and 1 are the mesh's own position and normal, so the instance data takes 2 to 12,
// within the 16 attributes GL guarantees.
constexpr int kFirstInstanceAttribute = 2;
constexpr int kInstanceAttributes = 11;  // 4 model, 3 normal, colour, flash, pattern, params

// Attribute layout inside one Instance: offset in floats and width of each attribute.
constexpr int kAttributeOffset[kInstanceAttributes] = {0, 4, 8, 12, 16, 19, 22, 25, 29, 33, 37};
// Each offset is the previous offset plus the previous width, for example 16 + 3 = 19. The last
// one ends at 37 + 4 = 41 floats, the size Init asserts for Instance; a new field means changing
// both tables, the count and that assertion.
constexpr int kAttributeWidth[kInstanceAttributes] = {4, 4, 4, 4, 3, 3, 3, 4, 4, 4, 4};

// GL stores these pointers in the bound vertex array along with whichever buffer is bound to
// GL_ARRAY_BUFFER, so the caller must bind both first. An Instance is 41 floats or 164 bytes: a
// run starting at instance 10 begins at byte 1640, and its attribute at float 16 at byte 1704.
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

// The context the objects were made in must still be current. Names that are still zero are
// skipped, which covers an Init that stopped halfway.
GlMeshPass::~GlMeshPass() {
    for (GpuMesh& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ebo) glDeleteBuffers(1, &m.ebo);
    }
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    shadow_.Release();
    still_.Release();
}

bool GlMeshPass::LitProgram::Build(const char* name, const std::string& defines,
                                   std::string& error) {
    // GLSL wants the version line first, and the defines have to precede the shared source for its
    // conditionals to see them. Both stages get the same prefix, so they are compiled for the same
    // variant.
    const std::string common = "#version 330 core\n" + defines + shaders::kLitCommon;
    const std::string vertex = common + shaders::kLitVertex;
    const std::string fragment = common + shaders::kLitFragment;
    if (!program.Build(name, vertex.c_str(), fragment.c_str(), error)) return false;
    // Locations belong to one linked program, so each variant looks up its own set.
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
    shadowMap = program.Uniform("uShadowMap");
    return true;
}

// Uniform values are stored per program, so switching to another variant means sending the frame's
// values again. They come from the batch and time_, which Begin has to have set.
void GlMeshPass::UseLit(const LitProgram& p) {
    p.program.Use();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(batch_.viewProj()));
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(batch_.shadowViewProj()));
    const SceneLook& l = batch_.look();
    // Normalising a zero vector would give NaN, so a missing sun direction is replaced by light
    // falling straight down.
    const Vec3 light =
        glm::length(l.sunDirection) > 1e-4f ? glm::normalize(l.sunDirection) : Vec3(0, -1, 0);
    glUniform3f(p.lightDir, light.x, light.y, light.z);
    glUniform3f(p.sun, l.sun.r, l.sun.g, l.sun.b);
    glUniform3f(p.skyAmbient, l.skyAmbient.r, l.skyAmbient.g, l.skyAmbient.b);
    glUniform3f(p.groundAmbient, l.groundAmbient.r, l.groundAmbient.g, l.groundAmbient.b);
    glUniform3f(p.fog, l.skyHorizon.r, l.skyHorizon.g, l.skyHorizon.b);
    // The span is sent as its reciprocal: fog from 20 to 70 gives 1 / 50 = 0.02. An end at or
    // before the start is held to a span of 0.001, which avoids dividing by zero.
    const float fogSpan = std::max(l.fogEnd - l.fogStart, 0.001f);
    glUniform3f(p.fogRange, l.fogStart, 1.0f / fogSpan, std::clamp(l.fogDensity, 0.0f, 1.0f));
    glUniform3f(p.eye, batch_.eye().x, batch_.eye().y, batch_.eye().z);
    glUniform1f(p.time, time_);
    // Texture unit 0 is where End binds the shadow map.
    glUniform1i(p.shadowMap, 0);
}

// Builds the programs, then one vertex array per primitive. The first program that fails ends it
// with false, leaving the later objects uncreated.
bool GlMeshPass::Init(std::string& error) {
    static_assert(sizeof(Instance) == 41 * sizeof(float));
    // A pattern of 2 with shadows and hard edges gives "#define PATTERN 2" followed by "#define
    // SHADOWS 1".
    auto defines = [](int pattern, bool soft, bool shadows) {
        return "#define PATTERN " + std::to_string(pattern) + "\n" +
               (soft ? "#define SOFT_EDGES 1\n" : "") + (shadows ? "#define SHADOWS 1\n" : "");
    };
    const int disc = static_cast<int>(SurfacePattern::SoftDisc);
    // Index 0 holds the programs without shadows and index 1 those with them; End picks the set by
    // whether it has a shadow map to sample.
    for (int shadowed = 0; shadowed < 2; ++shadowed) {
        const bool on = shadowed != 0;
        auto& lit = lit_[static_cast<std::size_t>(shadowed)];
        for (int k = 0; k < kPatterns; ++k) {
            if (!lit[static_cast<std::size_t>(k)].Build("lit", defines(k, false, on), error)) {
                return false;
            }
        }
        // Transparent draws have just two variants, plain and soft disc, which is why End sorts
        // its runs into pattern 0 and the rest.
        if (!blended_[static_cast<std::size_t>(shadowed)].Build("blended", defines(0, true, on),
                                                                error) ||
            !blendedDisc_[static_cast<std::size_t>(shadowed)].Build(
                "particles", defines(disc, true, on), error)) {
            return false;
        }
    }
    if (!shadowProgram_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
        !skyProgram_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
        !sunProgram_.Build("sun", shaders::kSunVertex, shaders::kSunFragment, error)) {
        return false;
    }
    uShadowViewProj_ = shadowProgram_.Uniform("uShadowViewProj");
    uSkyInvViewProj_ = skyProgram_.Uniform("uInvViewProj");
    uSkyHorizon_ = skyProgram_.Uniform("uHorizon");
    uSkyZenith_ = skyProgram_.Uniform("uZenith");
    uSkySunDir_ = skyProgram_.Uniform("uSunDir");
    uSkySun_ = skyProgram_.Uniform("uSun");
    uSkyEye_ = skyProgram_.Uniform("uEye");
    uSkyGrid_ = skyProgram_.Uniform("uGrid");
    uSkyBottom_ = skyProgram_.Uniform("uBottom");
    uSunInvViewProj_ = sunProgram_.Uniform("uInvViewProj");
    uSunDir_ = sunProgram_.Uniform("uSunDir");
    uSunColor_ = sunProgram_.Uniform("uSun");
    uSunEye_ = sunProgram_.Uniform("uEye");

    // Created before the loop because each vertex array records this buffer. It needs no storage
    // yet; Upload allocates that later.
    glGenBuffers(1, &instanceVbo_);
    // Uses the enum value as the array index, so PrimitiveKind must run from 0 without gaps and
    // keep Count last.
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
        // The element buffer binding is part of the vertex array, so it has to be made while m.vao
        // is bound. The array buffer binding is not; it is captured by each glVertexAttribPointer
        // call.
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
        // Attributes 0 and 1 keep pointing at the mesh's buffer; only the pointers set from here
        // on read the shared instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (int a = 0; a < kInstanceAttributes; ++a) {
            glEnableVertexAttribArray(static_cast<GLuint>(kFirstInstanceAttribute + a));
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(static_cast<GLuint>(kFirstInstanceAttribute + a), 1);
        }
        SetInstancePointers(0, sizeof(Instance));
        m.indexCount = static_cast<int>(data.indices.size());
    }
    // The sky is drawn without vertex data, but a core profile still refuses to draw with no
    // vertex array bound.
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void GlMeshPass::Begin(const glm::mat4& view, const glm::mat4& projection,
                       const Vec3& cameraPosition, const SceneLook& look,
                       const RenderQuality& quality, float time) {
    drawCalls_ = 0;
    time_ = time;
    batch_.Begin(view, projection, cameraPosition, look, quality);
}

// Many drivers finish preparing a program only at its first draw, which would show as a stutter in
// play. This renders two tiny frames, with shadows and without, that put a plain, a
// half-transparent and an additive draw through each pattern. It draws into the framebuffer that
// is bound at the time.
void GlMeshPass::WarmUp() {
    const SceneLook look;
    // Facing the sun, so the sky and the sun's disc are in view.
    const Vec3 ahead = -glm::normalize(look.sunDirection);
    const Vec3 eye{0, 0, 0};
    const glm::mat4 view = glm::lookAtLH(eye, ahead, Vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 0.5625f, 0.1f, 100.0f);
    for (const bool shadows : {true, false}) {
        RenderQuality quality;
        quality.shadows = shadows;
        Begin(view, projection, eye, look, quality, 0);
        for (int k = 0; k < kPatterns; ++k) {
            LitDraw d;
            d.pattern = k;
            d.moving = k % 2 == 0;  // both the cached casters and the ones drawn each frame
            // Half-size and six units ahead, the shapes lie between the near plane at 0.1 and the
            // far plane at 100, in the middle of the view.
            d.model = glm::translate(glm::mat4(1.0f), ahead * 6.0f) *
                      glm::scale(glm::mat4(1.0f), Vec3(0.5f));
            Draw(d);
            d.color.a = 0.5f;
            Draw(d);
            d.additive = true;
            Draw(d);
        }
        End(true);
    }
    // The real scene's casters are not these.
    stillValid_ = false;
}

// Sends the whole frame's instances once; the draws that follow only choose ranges of them by
// index.
void GlMeshPass::Upload(std::span<const Instance> list) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const std::size_t bytes = list.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        // Growing to at least double keeps a slowly rising count from reallocating each frame.
        // With room for 1000 instances (164000 bytes) and 1100 to send (180400), the new capacity
        // is 328000.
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

// Draws `count` instances of one mesh, starting at index `first` of the uploaded list. The caller
// has already chosen the program and render state.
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

// Clearing the names makes a second call do nothing and lets Make start afresh.
void GlMeshPass::DepthTarget::Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture) glDeleteTextures(1, &texture);
    fbo = texture = 0;
}

// Calling it again with another size keeps the names and replaces only the storage. The target's
// framebuffer stays bound afterwards, so callers must bind the one they want. If it is incomplete
// everything is released, and the zero texture then tells End to draw without shadows.
bool GlMeshPass::DepthTarget::Make(int size) {
    if (!texture) {
        glGenTextures(1, &texture);
        glGenFramebuffers(1, &fbo);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the map's edge the border's far depth leaves everything lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
#ifndef __EMSCRIPTEN__  // WebGL 2 has no border colour; its edge texels are far enough
    const float farDepth[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farDepth);
#endif
    // With comparison on, a shadow sampler returns the result of the depth test rather than the
    // depth, and linear filtering blends neighbouring results into softer edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // There is no colour attachment, so drawing to and reading from colour buffers is turned off
    // for this framebuffer.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!complete) Release();
    return complete;
}

bool GlMeshPass::EnsureShadowMap(int size) {
    // Clamped before the comparison below, so a request for 8192 matches an existing 4096 map
    // instead of rebuilding it each frame.
    size = std::clamp(size, 256, 4096);
    if (shadow_.texture && shadowSize_ == size) return true;
    // New storage has undefined contents, so the cached still map must be drawn again before it is
    // copied.
    stillValid_ = false;
    shadowSize_ = 0;
    if (!shadow_.Make(size)) return false;
    // Copying between textures needs GL 4.3 or its extension; without it every caster is
    // drawn each frame.
    canCopyImages_ = (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image")) &&
                     still_.Make(size);
    // Set only once the map exists, so a failed attempt is repeated on the next call.
    shadowSize_ = size;
    return true;
}

// Issues one instanced draw per mesh type for either the moving or the still casters; types with
// none are skipped in DrawInstances. ShadowPass has the target and the shadow program bound by
// then.
void GlMeshPass::DrawCasters(bool moving) {
    for (int m = 0; m < kMeshes; ++m) {
        DrawInstances(static_cast<PrimitiveKind>(m), batch_.ShadowFirst(moving, m),
                      batch_.ShadowCount(moving, m));
    }
}

// Fills shadow_ with depth seen from the sun. The caller's framebuffer and viewport are saved
// first because creating and drawing the map changes them.
void GlMeshPass::ShadowPass() {
    GLint previousFbo = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!EnsureShadowMap(batch_.quality().shadowMapSize)) {
        // EnsureShadowMap may have left its own framebuffer bound. The viewport has not been
        // touched yet, so it needs no restoring.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
        return;
    }
    glViewport(0, 0, shadowSize_, shadowSize_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask, so it has to be on before the maps are cleared below.
    glDepthMask(GL_TRUE);
    // Flat quads and planes have only one front, so without culling they cast a shadow from either
    // side.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so that surfaces
    // do not shadow themselves in speckles.
    glPolygonOffset(1.5f, 2.0f);
    shadowProgram_.Use();
    glUniformMatrix4fv(uShadowViewProj_, 1, GL_FALSE, glm::value_ptr(batch_.shadowViewProj()));
    if (canCopyImages_) {
        // Walls, cover and props stand still for a whole stage: their map is drawn when they
        // or the sun's view change, and each frame starts from a copy of it.
        if (!stillValid_ || stillKey_ != batch_.stillShadowKey()) {
            glBindFramebuffer(GL_FRAMEBUFFER, still_.fbo);
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawCasters(false);
            // The key is remembered with the map it describes; the next frame draws the still
            // casters again only if its own key differs.
            stillKey_ = batch_.stillShadowKey();
            stillValid_ = true;
        }
        // The copy overwrites the whole map, so shadow_ needs no clear on this path. Both textures
        // come from Make with the same size and format, as the copy requires.
        glCopyImageSubData(still_.texture, GL_TEXTURE_2D, 0, 0, 0, 0, shadow_.texture,
                           GL_TEXTURE_2D, 0, 0, 0, 0, shadowSize_, shadowSize_, 1);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(false);
    }
    // Moving casters are added over the still ones, and GL_LESS keeps whichever depth is nearer
    // the sun.
    DrawCasters(true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Without this the colour passes in End would write nothing.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Draws the sky as a grid of triangles reaching down only to the lowest visible part of the
// horizon, then adds the sun's disc in a small rectangle. It expects the opaque depth to be in
// place and culling to be off.
void GlMeshPass::DrawSkyQuad() {
    // Columns and rows of the sky grid: the gradient bends fastest near the horizon, so rows
    // are many and columns few.
    constexpr int kColumns = 6, kRows = 24;
    // The lowest point of the horizon on screen: directions along it sit at infinity, so only
    // the rotation part of the view matters.
    float bottom = 1.0f;
    // Tries 64 level directions around the viewer, 5.625 degrees apart, and keeps the lowest
    // height at which one appears on screen.
    for (int i = 0; i < 64; ++i) {
        const float a = static_cast<float>(i) * (2.0f * 3.14159265f / 64.0f);
        const glm::vec4 c = batch_.viewProj() * glm::vec4(std::cos(a), 0.0f, std::sin(a), 0.0f);
        // Skips directions behind the camera, where dividing by w would mirror them, and those
        // more than 5 percent past the left or right edge.
        if (c.w <= 1e-4f || std::fabs(c.x) > c.w * 1.05f) continue;
        bottom = std::min(bottom, c.y / c.w);
    }
    // The margin covers the gaps between sampled directions. A horizon at 0.10 gives 0.08, and one
    // below the screen is held at -1, the bottom edge.
    bottom = std::clamp(bottom - 0.02f, -1.0f, 1.0f);
    if (bottom >= 1.0f) return;
    skyProgram_.Use();
    glUniformMatrix4fv(uSkyInvViewProj_, 1, GL_FALSE, glm::value_ptr(batch_.invViewProj()));
    const SceneLook& l = batch_.look();
    glUniform3f(uSkyHorizon_, l.skyHorizon.r, l.skyHorizon.g, l.skyHorizon.b);
    glUniform3f(uSkyZenith_, l.skyZenith.r, l.skyZenith.g, l.skyZenith.b);
    const Vec3 sunDir =
        glm::length(l.sunDirection) > 1e-4f ? glm::normalize(l.sunDirection) : Vec3(0, -1, 0);
    glUniform3f(uSkySunDir_, sunDir.x, sunDir.y, sunDir.z);
    glUniform3f(uSkySun_, l.sun.r, l.sun.g, l.sun.b);
    glUniform3f(uSkyEye_, batch_.eye().x, batch_.eye().y, batch_.eye().z);
    glUniform2i(uSkyGrid_, kColumns, kRows);
    glUniform1f(uSkyBottom_, bottom);
    glDepthMask(GL_FALSE);
    // Less-or-equal lets a fragment at exactly the cleared far depth pass, which GL_LESS would
    // refuse.
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(skyVao_);
    // Two triangles per cell make 6 * 6 * 24 = 864 vertices. No attributes are fed in, so the
    // vertex shader has to place them from the vertex index, the grid size and the bottom edge.
    glDrawArrays(GL_TRIANGLES, 0, 6 * kColumns * kRows);
    ++drawCalls_;

    // The disc fades out about 12 degrees from the sun's centre; it is drawn only when that
    // square lands on screen.
    const glm::vec4 clip = batch_.viewProj() * glm::vec4(-sunDir, 0.0f);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A w at or below zero means the sun is behind the camera. The direction was transformed with
    // w = 0, so the camera's position has no effect on it.
    if (clip.w > 1e-4f) {
        const float reach = 0.32f;  // tan of the disc's reach, with a margin for the perspective
        const float cx = clip.x / clip.w, cy = clip.y / clip.w;
        const glm::mat4& vp = batch_.viewProj();
        // For a perspective view the length of this matrix row is the projection's horizontal
        // scale, whichever way the camera turns; the next line does the same for the vertical.
        // With a 60-degree vertical field the vertical scale is 1.732, so a centred sun reaches
        // 0.32 * 1.732 = 0.55 of the half height.
        const float rx = reach * glm::length(Vec3(vp[0][0], vp[1][0], vp[2][0])) / clip.w;
        const float ry = reach * glm::length(Vec3(vp[0][1], vp[1][1], vp[2][1])) / clip.w;
        const float x0 = std::max(cx - rx, -1.0f), x1 = std::min(cx + rx, 1.0f);
        const float y0 = std::max(cy - ry, -1.0f), y1 = std::min(cy + ry, 1.0f);
        // Clamping to the screen leaves an empty rectangle when the disc is wholly outside, and
        // the draw is skipped.
        if (x0 < x1 && y0 < y1) {
            auto px = [&](float ndc, int origin, int size) {
                // Maps -1 to the viewport's origin and 0 to its middle: on a width of 540 starting
                // at 0, an input of 0 gives pixel 270.
                return origin + static_cast<int>(std::floor((ndc * 0.5f + 0.5f) * size));
            };
            const int sx0 = px(x0, viewport[0], viewport[2]),
                      sx1 = px(x1, viewport[0], viewport[2]);
            const int sy0 = px(y0, viewport[1], viewport[3]),
                      sy1 = px(y1, viewport[1], viewport[3]);
            glEnable(GL_SCISSOR_TEST);
            // Both end pixels are included, hence the + 1: from 100 to 140 is 41 pixels. The
            // scissor limits the single triangle drawn below to this rectangle.
            glScissor(sx0, sy0, std::max(sx1 - sx0 + 1, 1), std::max(sy1 - sy0 + 1, 1));
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            sunProgram_.Use();
            glUniformMatrix4fv(uSunInvViewProj_, 1, GL_FALSE, glm::value_ptr(batch_.invViewProj()));
            glUniform3f(uSunDir_, sunDir.x, sunDir.y, sunDir.z);
            glUniform3f(uSunColor_, l.sun.r, l.sun.g, l.sun.b);
            glUniform3f(uSunEye_, batch_.eye().x, batch_.eye().y, batch_.eye().z);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++drawCalls_;
            glDisable(GL_BLEND);
            // A scissor left on would clip the transparent pass and later clears too.
            glDisable(GL_SCISSOR_TEST);
        }
    }
    glDepthMask(GL_TRUE);
}

// Timing is optional: with no times_ attached this does nothing. End calls it after each stage,
// including skipped ones, so the marks keep the same sequence.
void GlMeshPass::Mark(DrawPass pass) {
    if (times_ != nullptr) times_->Mark(pass);
}

void GlMeshPass::End(bool drawSky) {
    // The instance list and the ranges read below are taken after Finish, and the upload has to
    // come before ShadowPass, the first stage to draw from the buffer.
    batch_.Finish();
    Upload(batch_.instances());

    const bool shadows = batch_.quality().shadows;
    Mark(DrawPass::Setup);
    if (shadows) ShadowPass();
    Mark(DrawPass::ShadowMap);

    // Also false when shadows are wanted but the map could not be made; the frame is then drawn
    // with the programs that sample none.
    const bool sampleShadows = shadows && shadow_.texture != 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sampleShadows ? shadow_.texture : 0);

    // Set afresh because ShadowPass leaves GL_LESS and disabled culling behind.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Our meshes wind clockwise seen from outside, and a left-handed view and projection keep
    // that winding on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // Ground planes go last: they lie under everything, and drawn first they would be shaded
    // in full only to be covered.
    int bound = -1;
    for (const bool planes : {false, true}) {
        for (const int slot : batch_.opaqueOrder()) {
            // A slot is pattern * kMeshes + mesh. With six meshes, slot 13 would be pattern 2,
            // mesh 1.
            const auto mesh = static_cast<PrimitiveKind>(slot % kMeshes);
            const int n = batch_.OpaqueCount(slot);
            if (n == 0 || (mesh == PrimitiveKind::Plane) != planes) continue;
            const int pattern = slot / kMeshes;
            // Program switches cost a full set of uniforms, so they happen only when the pattern
            // changes. The initial -1 matches no pattern and forces the first one.
            if (pattern != bound) {
                UseLit(lit_[sampleShadows ? 1 : 0][static_cast<std::size_t>(pattern)]);
                bound = pattern;
            }
            DrawInstances(mesh, batch_.OpaqueFirst(slot), n);
        }
    }
    Mark(DrawPass::Opaque);
    // Coming after the opaque surfaces, the sky can be rejected by the depth test where something
    // already covers it.
    if (drawSky) {
        glDisable(GL_CULL_FACE);
        DrawSkyQuad();
    }
    Mark(DrawPass::Sky);

    glEnable(GL_BLEND);
    // Transparent surfaces are still hidden by opaque ones but write no depth, so they do not cut
    // holes in each other.
    glDepthMask(GL_FALSE);
    // Particles are quads facing the camera; their back faces never show, but flat marks may.
    glDisable(GL_CULL_FACE);
    // The sky has changed the bound program, so the first run must bind its own again.
    bound = -1;
    const int transparentStart = batch_.transparentStart();
    // Runs are drawn in the order the batch gives them, because ordinary alpha blending depends on
    // it.
    for (const MeshBatch::Run& run : batch_.runs()) {
        if (run.pattern != bound) {
            const std::size_t set = sampleShadows ? 1 : 0;
            UseLit(run.pattern == 0 ? blended_[set] : blendedDisc_[set]);
            bound = run.pattern;
        }
        if (run.additive) {
            // Additive runs only brighten: a colour of 0.8 at alpha 0.5 over 0.6 gives 0.4 + 0.6 =
            // 1.0, where the ordinary blend below gives 0.4 + 0.3 = 0.7.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        } else {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        // A run's first index counts from the start of the transparent instances, so their place
        // in the shared buffer is added.
        DrawInstances(run.mesh, transparentStart + run.first, run.count);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Mark(DrawPass::Transparent);
    // With the mask left off, the next clear of the depth buffer would have no effect.
    glDepthMask(GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace hf::backend
