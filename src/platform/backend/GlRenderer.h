#pragma once
// The windowed renderer: each frame it draws every enabled camera's view of the render world
// (meshes, particles, trails) and then the UI draw list over it. It only reads engine state, so
// the game cannot tell whether it runs.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/gl/GlMeshPass.h"
#include "platform/backend/gl/GlPassTimes.h"
#include "platform/backend/gl/GlProgram.h"
#include "platform/backend/gl/GlSpriteBatch.h"
#include "platform/backend/gl/GlTexture.h"
#include "platform/backend/gl/GlyphAtlas.h"
#include "platform/core/Engine.h"

namespace hf {
class Camera;
class RenderTexture;
namespace ui {
struct UiCanvasBatch;
struct UiDrawList;
struct UiQuad;
class SpriteSheet;
}  // namespace ui
}  // namespace hf

namespace hf::backend {

class Window;

class GlRenderer final : public EngineSystem {
  public:
    // Registers itself for the Render phase of the current engine.
    static std::unique_ptr<GlRenderer> Create(Window& window, std::string& error);
    ~GlRenderer() override;

    void Tick(FramePhase phase) override;
    // Draws one frame now (the Render phase calls this).
    void Render();

    int lastDrawCalls() const { return drawCalls_; }
    // Off unless enabled: the CPU time of each drawing pass, for measured runs.
    GlPassTimes& passTimes() { return passTimes_; }

  private:
    explicit GlRenderer(Window& window) : window_(window) {}
    // Draws every kind of draw once, off screen, so the driver's shader builds happen at
    // start-up rather than in the first frames of play.
    void WarmUp();
    void DrawCamera(const Camera& camera, int width, int height);
    // Whether a plain opaque screen-space quad covers the whole window.
    bool UiCoversScreen(int width, int height) const;
    void DrawUi(int width, int height);
    void DrawUiBatch(const ui::UiCanvasBatch& batch);
    void DrawRadial(const ui::UiQuad& quad, const Vec2 corners[4]);
    void SyncSpriteSheet();
    void PackScreenGlyphs(const ui::UiDrawList& list);
    GlTexture& TargetFor(const RenderTexture& texture);
    // Where screen cameras draw this frame: the window, or the smaller scene target.
    void BindScreenTarget(int width, int height, float scale);
    // Scales `scene` up over the whole window.
    void Present(const GlTexture& scene, int width, int height);

    Window& window_;
    GlMeshPass meshes_;
    GlSpriteBatch sprites_;
    GlyphAtlas glyphs_;
    GlTexture sheetTexture_;
    // The 3D scene at a fraction of the window's pixels, scaled up before the UI is drawn.
    GlTexture scene_;
    GlProgram presentProgram_;
    unsigned presentVao_ = 0;
    const ui::SpriteSheet* uploadedSheet_ = nullptr;
    std::size_t uploadedSheetHash_ = 0;
    std::unordered_map<const RenderTexture*, std::unique_ptr<GlTexture>> targets_;
    std::vector<std::uint8_t> flipped_;
    std::uint64_t packedDrawListVersion_ = ~0ull;
    int drawCalls_ = 0;
    GlPassTimes passTimes_;
};

}  // namespace hf::backend
