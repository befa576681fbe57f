#pragma once
// Batched 2D quads in screen pixels (origin bottom-left), textured from one texture at a time,
// with an optional scissor rectangle. Vertex storage is kept between frames, so a steady screen
// draws without allocating.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/gl/GlProgram.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace hf::backend {

class GlTexture;

struct ClipRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool enabled = false;
    bool operator==(const ClipRect&) const = default;
};

class GlSpriteBatch {
  public:
    GlSpriteBatch() = default;
    ~GlSpriteBatch();
    GlSpriteBatch(const GlSpriteBatch&) = delete;
    GlSpriteBatch& operator=(const GlSpriteBatch&) = delete;

    bool Init(std::string& error);
    void Begin(int screenWidth, int screenHeight);
    // Changing texture or clip flushes what was queued. No texture draws plain colour.
    void SetTexture(const GlTexture* texture);
    void SetClip(const ClipRect& clip);
    // Corners in order bottom-left, bottom-right, top-right, top-left, with matching uvs.
    void Quad(const Vec2 corners[4], const Vec2 uvs[4], const Color& color);
    void Rect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const Color& color);
    void End();
    int drawCalls() const { return drawCalls_; }

  private:
    struct Vertex {
        float x, y, u, v;
        std::uint32_t rgba;
    };
    void Flush();

    GlProgram program_, plainProgram_;
    int uScreen_ = -1, uPlainScreen_ = -1;
    bool boundPlain_ = false;
    unsigned vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    const GlTexture* texture_ = nullptr;
    ClipRect clip_;
    int screenW_ = 0, screenH_ = 0;
    int drawCalls_ = 0;
};

}  // namespace hf::backend
