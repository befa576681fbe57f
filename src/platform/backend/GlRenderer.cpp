/*
 * Draws a frame with OpenGL in the engine's render phase: the cameras first, then the UI on top.
 * Cameras with a target texture render into it; the others draw into the window or, when the scene
 * scale is below 1, into a smaller texture that is stretched over the window before the UI is
 * drawn at full size. The UI pass walks the draw list in order, projects world-space canvases
 * through the main camera and hands quads and glyphs to one sprite batch. Creation, drawing and
 * destruction need the window's GL context to be current.
 */
#include "platform/backend/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "platform/backend/SceneDraws.h"
#include "platform/backend/Window.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/SpriteSheet.h"
#include "platform/ui/UiSystem.h"

namespace hf::backend {
namespace {
// The atlas keeps one white texel at its origin for plain-colour quads.
constexpr float kWhiteU = 0.5f / 2048.0f;

// The smaller scene is scaled up by a quad that does nothing but sample it: the driver's own
// blit does the same through a more general program, about half a millisecond a frame slower on
// a software rasteriser. The coordinates need no perspective divide.
const char* kPresentVertex = R"(#version 330 core
noperspective out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID & 1) != 0 ? 1.0 : -1.0, (gl_VertexID & 2) != 0 ? 1.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kPresentFragment = R"(#version 330 core
noperspective in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

// Screen-space points pass through unchanged. `behind` is raised but not cleared here, so a caller
// can start it at false, run several points through it and learn whether one of them was at or
// behind the camera. World space without a camera counts as behind, which makes callers drop the
// item.
Vec2 ToScreen(const Camera* cam, const Vec3& p, bool worldSpace, bool& behind) {
    if (!worldSpace) return {p.x, p.y};
    if (cam == nullptr) {
        behind = true;
        return {};
    }
    const Vec3 s = cam->WorldToScreenPoint(p);
    if (s.z <= 0) behind = true;
    return {s.x, s.y};
}
}  // namespace

// The || chain stops at the first step that fails, and the result is then null. The engine gets
// the raw pointer only after everything is built and warmed up, so it cannot tick a half-made
// renderer. The caller owns the object and must keep the window alive as long as it, since the
// drawable size is read from it every frame.
std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(window));
    if (!r->meshes_.Init(error) || !r->sprites_.Init(error) ||
        !r->glyphs_.Init(HOLDFIRE_FONT_PATH, HOLDFIRE_FONT_BOLD_PATH, error) ||
        !r->presentProgram_.Build("present", kPresentVertex, kPresentFragment, error)) {
        return nullptr;
    }
    r->meshes_.SetPassTimes(&r->passTimes_);
    r->presentProgram_.Use();
    // glUniform1i writes to the program in use, hence Use() first. The value stays with the
    // program, so it is set once; unit 0 matches `scene.Bind(0)` in Present.
    glUniform1i(r->presentProgram_.Uniform("uScene"), 0);
    glGenVertexArrays(1, &r->presentVao_);
    r->WarmUp();
    Engine::current().AddSystem(FramePhase::Render, r.get());
    return r;
}

// Runs the scene, upscale and sprite paths once on throwaway content, so the driver builds its
// code now and not during the first visible frame. If no render target can be made, only this
// preparation is skipped.
void GlRenderer::WarmUp() {
    // Sides that are not powers of two, as a window's scene target has: a software driver
    // builds different code for the two kinds of texture.
    GlTexture target;
    target.Upload(90, 160, nullptr);
    if (!target.MakeRenderTarget()) return;
    target.BindAsTarget();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    meshes_.WarmUp();
    const int width = window_.drawableWidth(), height = window_.drawableHeight();
    Present(target, width, height);
    sprites_.Begin(width, height);
    // The three rectangles cover the sprite cases: sampling the atlas, no texture, and clipped.
    sprites_.SetTexture(&glyphs_.texture());
    sprites_.Rect(0, 0, 8, 8, kWhiteU, kWhiteU, kWhiteU, kWhiteU, Color::White());
    sprites_.SetTexture(nullptr);
    sprites_.Rect(8, 0, 16, 8, 0, 0, 0, 0, Color::White());
    sprites_.SetClip({0, 0, 4, 4, true});
    sprites_.Rect(0, 0, 8, 8, 0, 0, 0, 0, Color::White());
    sprites_.End();
    // Waits for the driver to finish that work, then wipes the test rectangles from the window's
    // framebuffer.
    glFinish();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The engine holds a raw pointer to this object, so it must be removed before the object dies. At
// shutdown the engine may already be gone, hence the check.
GlRenderer::~GlRenderer() {
    if (Engine::exists()) Engine::current().RemoveSystem(this);
    if (presentVao_) glDeleteVertexArrays(1, &presentVao_);
}

void GlRenderer::Tick(FramePhase phase) {
    if (phase == FramePhase::Render) Render();
}

// Slots are keyed by the texture's address and created on first use. The size check serves both a
// fresh slot and a texture whose size has changed.
GlTexture& GlRenderer::TargetFor(const RenderTexture& texture) {
    auto& slot = targets_[&texture];
    if (!slot) slot = std::make_unique<GlTexture>();
    if (slot->width() != texture.width() || slot->height() != texture.height()) {
        slot->Upload(texture.width(), texture.height(), nullptr);
        slot->MakeRenderTarget();
    }
    return *slot;
}

void GlRenderer::BindScreenTarget(int width, int height, float scale) {
    if (scale >= 1.0f) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        return;
    }
    // Rounded to the nearest pixel and kept at 1 or more: a width of 1281 at scale 0.5 is 640.5
    // and becomes 641. Storage is remade only when the rounded size changes.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    if (scene_.width() != w || scene_.height() != h) {
        scene_.Upload(w, h, nullptr);
        scene_.MakeRenderTarget();
    }
    scene_.BindAsTarget();
}

// On-screen cameras share one target and draw in the world's list order. The smaller scene is
// therefore stretched to the window once, after the loop, and the UI follows so that it is neither
// scaled nor covered.
void GlRenderer::Render() {
    passTimes_.Start();
    drawCalls_ = 0;
    const int width = window_.drawableWidth();
    const int height = window_.drawableHeight();
    RenderWorld* world = RenderWorld::Find();
    bool clearedScreen = false;
    // Under a loading screen or a full-screen panel nobody sees the scene.
    if (UiCoversScreen(width, height)) world = nullptr;
    // A software rasteriser pays per shaded pixel: the scene may be drawn at fewer pixels and
    // scaled up, while text and buttons stay sharp at the window's own size.
    const float scale =
        world != nullptr ? std::clamp(world->quality.sceneScale, 0.25f, 1.0f) : 1.0f;
    // A null world means there is none or the UI hides it. Cameras that render into textures are
    // then skipped too.
    if (world != nullptr) {
        for (Camera* cam : world->cameras()) {
            if (!cam->isActiveAndEnabled()) continue;
            if (cam->targetTexture) {
                GlTexture& target = TargetFor(*cam->targetTexture);
                target.BindAsTarget();
                DrawCamera(*cam, target.width(), target.height());
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
            } else {
                // Bound anew for each camera, since a texture camera before it leaves framebuffer
                // 0 bound, which is the wrong target when the scene is scaled.
                BindScreenTarget(width, height, scale);
                DrawCamera(*cam, width, height);
                clearedScreen = true;
            }
        }
    }
    // `scene_` may still hold a picture from an earlier frame, so it is shown only if a camera
    // drew to the screen in this one.
    if (clearedScreen && scale < 1.0f && scene_.framebuffer() != 0) {
        Present(scene_, width, height);
        passTimes_.Mark(DrawPass::Upscale);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    // No camera drew to the screen, so the window still needs a background under the UI.
    if (!clearedScreen) {
        glClearColor(0.08f, 0.09f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    DrawUi(width, height);
    passTimes_.Mark(DrawPass::Ui);
    passTimes_.EndFrame();
}

// Draws a strip of four vertices that the shader makes from their numbers: 0 is (-1, -1), 1 is (1,
// -1), 2 is (-1, 1) and 3 is (1, 1). The states switched off here could reject, crop or mix the
// quad. They stay off afterwards, so later passes must turn on what they use.
void GlRenderer::Present(const GlTexture& scene, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    presentProgram_.Use();
    scene.Bind(0);
    // The core profile does not draw without a vertex array bound, even when the shader reads no
    // attributes.
    glBindVertexArray(presentVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    ++drawCalls_;
}

// Looks for one quad that hides everything by itself; two halves side by side do not count.
// Sprite, radial, clipped, see-through and partly filled quads are passed over because they may
// let the scene show, and missing a cover only costs drawing the scene.
bool GlRenderer::UiCoversScreen(int width, int height) const {
    ui::UiSystem* uiSystem = Engine::current().FindService<ui::UiSystem>();
    if (uiSystem == nullptr) return false;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (const ui::UiCanvasBatch* batch : uiSystem->drawList().batches) {
        if (batch->worldSpace) continue;
        for (const ui::UiQuad& q : batch->quads) {
            if (q.sprite >= 0 || q.radial || q.clip >= 0 || q.color.a < 0.999f ||
                q.fillAmount < 1.0f) {
                continue;
            }
            float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
            for (const Vec3& c : q.corners) {
                x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
                y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
            }
            // Only an upright rectangle fills its bounds.
            const bool upright =
                (q.corners[0].x == q.corners[1].x && q.corners[2].x == q.corners[3].x) ||
                (q.corners[0].y == q.corners[1].y && q.corners[2].y == q.corners[3].y);
            // Half a pixel of slack absorbs rounding: at 1920 wide, a quad from 0.4 to 1919.6
            // still counts as covering the width.
            if (upright && x0 <= 0.5f && y0 <= 0.5f && x1 >= w - 0.5f && y1 >= h - 0.5f) {
                return true;
            }
        }
    }
    return false;
}

// Expects the target to be bound already. Clearing follows the camera's flags, and the scene's
// draws must be collected between Begin and End of the mesh pass.
void GlRenderer::DrawCamera(const Camera& camera, int width, int height) {
    const Color bg = camera.backgroundColor;
    RenderWorld& world = RenderWorld::Get();
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox: {
            // The sky is drawn above the horizon only; below it, what no ground covers shows
            // the horizon's colour, as fog does.
            const Color h = world.look.skyHorizon;
            glClearColor(h.r, h.g, h.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours an earlier camera left but drops its depth, so this camera's objects
        // land on top whatever their distance.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    (void)width;
    (void)height;
    const Vec3 eye = camera.transform->position();
    meshes_.Begin(camera.worldToCameraMatrix(), camera.projectionMatrix(), eye, world.look,
                  world.quality, static_cast<float>(Time::unscaledTime()));
    CollectSceneDraws(camera, world, meshes_.batch());
    meshes_.End(camera.clearFlags == CameraClearFlags::Skybox);
    drawCalls_ += meshes_.drawCalls();
}

void GlRenderer::SyncSpriteSheet() {
    const ui::SpriteSheet* sheet = ui::SpriteSheet::current();
    if (sheet == nullptr) return;
    // The sheet is drawn at start-up and rarely changes; a cheap sample hash notices redraws.
    const auto& px = sheet->pixels();
    // Starts from the size and samples one value in 4099. That stride leaves remainder 3 when
    // divided by the 4 values of a pixel, so successive samples move through all four channels. A
    // 1024 by 1024 sheet has 4194304 values and takes 1024 samples.
    std::size_t hash = px.size();
    for (std::size_t i = 0; i < px.size(); i += 4099) hash = hash * 131 + px[i];
    if (sheet == uploadedSheet_ && hash == uploadedSheetHash_) return;
    const int w = sheet->width(), h = sheet->height();
    flipped_.resize(px.size());
    // GL takes the first row as the bottom of the image, so rows are copied in reverse: with h =
    // 4, row 0 goes to row 3. The buffer is a member, so later uploads can reuse its memory.
    for (int row = 0; row < h; ++row) {
        std::copy_n(px.data() + static_cast<std::size_t>(row) * w * 4, w * 4,
                    flipped_.data() + static_cast<std::size_t>(h - 1 - row) * w * 4);
    }
    sheetTexture_.Upload(w, h, flipped_.data());
    uploadedSheet_ = sheet;
    uploadedSheetHash_ = hash;
}

void GlRenderer::PackScreenGlyphs(const ui::UiDrawList& list) {
    for (const ui::UiCanvasBatch* batch : list.batches) {
        if (batch->worldSpace) continue;
        for (const ui::UiGlyphRun& run : batch->runs) {
            const int size = std::clamp(static_cast<int>(std::lround(run.fontSize)), 4, 256);
            for (std::uint32_t i = 0; i < run.glyphCount; ++i)
                glyphs_.Get(batch->glyphs[run.firstGlyph + i].codepoint, size, run.bold);
        }
    }
}

void GlRenderer::DrawUi(int width, int height) {
    ui::UiSystem* uiSystem = Engine::current().FindService<ui::UiSystem>();
    if (uiSystem == nullptr) return;
    SyncSpriteSheet();
    // Pack the glyphs of screen-space text first, so the atlas is on the GPU before any batch
    // flushes (world-space sizes are only known while drawing; they catch up a frame later).
    // An unchanged draw list has nothing new to pack.
    const std::uint64_t version = uiSystem->drawListVersion();
    if (version != packedDrawListVersion_) {
        packedDrawListVersion_ = version;
        PackScreenGlyphs(uiSystem->drawList());
    }
    glyphs_.Upload();
    sprites_.Begin(width, height);
    for (const ui::UiCanvasBatch* batch : uiSystem->drawList().batches) DrawUiBatch(*batch);
    sprites_.End();
    drawCalls_ += sprites_.drawCalls();
}

// Covers `fillAmount` of a full turn with thin triangles from the centre to the quad's edge. Edge
// points are blended from the four corners given, so the fill follows a canvas seen at an angle.
void GlRenderer::DrawRadial(const ui::UiQuad& q, const Vec2 c[4]) {
    // A fan around the centre of the quad, clockwise from the origin side, cut at the amount.
    // Corners: lower-left, upper-left, upper-right, lower-right.
    const Vec2 centre = (c[0] + c[2]) * 0.5f;
    const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.z, v1 = q.uv.w;
    auto pointAt = [&](float turn, Vec2& uv) {
        // turn 0 = bottom (origin 0), 0.25 = left ... measured clockwise on screen.
        const float startTurn = 0.25f * static_cast<float>(q.fillOrigin);
        float a = (startTurn + (q.fillClockwise ? turn : -turn)) * 2.0f * std::numbers::pi_v<float>;
        // Direction: bottom is -y; clockwise on screen goes bottom -> left -> top -> right.
        Vec2 dir{-std::sin(a), -std::cos(a)};
        // Stretches the unit direction until it touches the square. At 45 degrees from the bottom
        // both parts are -0.707, so s is 1.414 and the point is the lower-left corner (-1, -1). A
        // part near zero gets 1e6 in place of a division by zero, and the other part then decides
        // the min.
        const float sx = std::fabs(dir.x) > 1e-6f ? 1.0f / std::fabs(dir.x) : 1e6f;
        const float sy = std::fabs(dir.y) > 1e-6f ? 1.0f / std::fabs(dir.y) : 1e6f;
        const float s = std::min(sx, sy);
        const Vec2 local = dir * s;  // on the [-1,1] square
        const Vec2 t{(local.x + 1) * 0.5f, (local.y + 1) * 0.5f};
        uv = {u0 + (u1 - u0) * t.x, v0 + (v1 - v0) * t.y};
        const Vec2 bottom = c[0] + (c[3] - c[0]) * t.x;
        const Vec2 top = c[1] + (c[2] - c[1]) * t.x;
        return bottom + (top - bottom) * t.y;
    };
    const int segments = 48;
    const float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
    const Vec2 centreUv{(u0 + u1) * 0.5f, (v0 + v1) * 0.5f};
    Vec2 prevUv;
    Vec2 prev = pointAt(0, prevUv);
    // A full turn takes 48 steps of 7.5 degrees, which puts points on the quad's corners at steps
    // 6, 18, 30 and 42. An amount of 0.25 takes 12 steps, and 0 takes one step with no area.
    const int steps = std::max(1, static_cast<int>(std::ceil(amount * segments)));
    for (int i = 1; i <= steps; ++i) {
        const float turn = amount * static_cast<float>(i) / static_cast<float>(steps);
        Vec2 uv;
        const Vec2 p = pointAt(turn, uv);
        // The batch takes quads, so the triangle repeats its last point and the other half has no
        // area.
        const Vec2 corners[4] = {centre, prev, p, p};
        const Vec2 uvs[4] = {centreUv, prevUv, uv, uv};
        sprites_.Quad(corners, uvs, q.color);
        prev = p;
        prevUv = uv;
    }
}

// Commands run in list order, so later items go over earlier ones. With no main camera, ToScreen
// flags every world-space point as behind and nothing of that canvas is drawn.
void GlRenderer::DrawUiBatch(const ui::UiCanvasBatch& batch) {
    const Camera* cam = batch.worldSpace ? Camera::main() : nullptr;
    auto clipFor = [&](int index) {
        ClipRect clip;
        // Clip rectangles are not projected as the points are, so world-space canvases get the
        // default clip, as does an index outside the list. Otherwise positions round down and
        // sizes round up: x 10.6 becomes 10 and width 20.2 becomes 21.
        if (index < 0 || index >= static_cast<int>(batch.clips.size()) || batch.worldSpace) {
            return clip;
        }
        const ui::Rect& r = batch.clips[static_cast<std::size_t>(index)];
        clip = {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height)), true};
        return clip;
    };
    for (const ui::UiDrawCommand& cmd : batch.commands) {
        if (cmd.kind == ui::UiDrawKind::Quad) {
            const ui::UiQuad& q = batch.quads[cmd.index];
            bool behind = false;
            Vec2 c[4];
            for (int i = 0; i < 4; ++i)
                c[i] = ToScreen(cam, q.corners[i], batch.worldSpace, behind);
            // One corner at or behind the camera drops the whole quad, since that corner has no
            // usable place on screen.
            if (behind) continue;
            sprites_.SetClip(clipFor(q.clip));
            const bool plain = q.sprite < 0;
            if (!plain && ui::SpriteSheet::current() != nullptr) {
                sprites_.SetTexture(&sheetTexture_);
            } else if (!plain) {
                sprites_.SetTexture(&glyphs_.texture());
            } else {
                sprites_.SetTexture(nullptr);
            }
            if (q.radial) {
                if (plain) {
                    // With both uv corners equal, whatever DrawRadial interpolates lands on the
                    // same texel. The copy leaves the draw list untouched.
                    ui::UiQuad white = q;
                    white.uv = {kWhiteU, kWhiteU, kWhiteU, kWhiteU};
                    DrawRadial(white, c);
                } else {
                    DrawRadial(q, c);
                }
                continue;
            }
            // Our quad order is lower-left, upper-left, upper-right, lower-right; the batch wants
            // lower-left, lower-right, upper-right, upper-left.
            const Vec2 corners[4] = {c[0], c[3], c[2], c[1]};
            Vec2 uvs[4];
            if (plain) {
                for (Vec2& uv : uvs) uv = {kWhiteU, kWhiteU};
            } else {
                // `uv` holds the lower-left corner in x and y and the upper-right in z and w.
                uvs[0] = {q.uv.x, q.uv.y};
                uvs[1] = {q.uv.z, q.uv.y};
                uvs[2] = {q.uv.z, q.uv.w};
                uvs[3] = {q.uv.x, q.uv.w};
            }
            sprites_.Quad(corners, uvs, q.color);
        } else {
            const ui::UiGlyphRun& run = batch.runs[cmd.index];
            sprites_.SetClip(clipFor(run.clip));
            // Glyph size on screen: world-space runs are scaled by their projected height.
            float pixelSize = run.fontSize;
            if (batch.worldSpace && run.glyphCount > 0 && cam != nullptr) {
                // Projects the first pen position and a point one font size above it; their
                // vertical distance is the text height in pixels. That one size serves the whole
                // run.
                const ui::UiGlyph& g0 = batch.glyphs[run.firstGlyph];
                bool behind = false;
                const Vec2 a = ToScreen(cam, g0.position, true, behind);
                const Vec2 b = ToScreen(cam, g0.position + Vec3(0, run.fontSize, 0), true, behind);
                if (behind) continue;
                pixelSize = std::fabs(b.y - a.y);
            }
            const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 256);
            // The atlas is asked for whole sizes from 4 to 256, and k makes up the difference:
            // 18.4 uses size 18 with k about 1.022, and 512 uses 256 with k = 2.
            const float k = pixelSize / static_cast<float>(size);
            for (std::uint32_t i = 0; i < run.glyphCount; ++i) {
                const ui::UiGlyph& g = batch.glyphs[run.firstGlyph + i];
                const GlyphAtlas::Glyph* glyph = glyphs_.Get(g.codepoint, size, run.bold);
                // A missing glyph or one of zero width leaves nothing to draw. Each glyph carries
                // its own pen position, so skipping one does not shift the next.
                if (glyph == nullptr || glyph->width == 0) continue;
                bool behind = false;
                const Vec2 pen = ToScreen(cam, g.position, batch.worldSpace, behind);
                if (behind) continue;
                // `maxY` and `minX` are offsets from the pen at the atlas size, so they scale by k
                // like the width and height. Screen y grows upward here, which puts the bottom
                // edge at top - h.
                const float top = pen.y + static_cast<float>(glyph->maxY) * k;
                const float left = pen.x + static_cast<float>(glyph->minX) * k;
                const float w = static_cast<float>(glyph->width) * k;
                const float h = static_cast<float>(glyph->height) * k;
                sprites_.SetTexture(&glyphs_.texture());
                sprites_.Rect(left, top - h, left + w, top, glyph->u0, glyph->v0, glyph->u1,
                              glyph->v1, run.color);
            }
        }
    }
}

}  // namespace hf::backend
