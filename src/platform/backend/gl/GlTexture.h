#pragma once
// An RGBA8 texture, optionally with a depth buffer and framebuffer so cameras can draw into it.
#include <cstdint>

namespace hf::backend {

class GlTexture {
  public:
    GlTexture() = default;
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // Uploads `rgba` (rows bottom first, as GL wants them) or allocates storage when null.
    void Upload(int width, int height, const std::uint8_t* rgba, bool smooth = true);
    // Replaces a region of an existing texture.
    void UploadRegion(int x, int y, int width, int height, const std::uint8_t* rgba);
    // Makes the texture a render target of its current size (adds a depth buffer).
    bool MakeRenderTarget();
    void Bind(int unit = 0) const;
    void BindAsTarget() const;

    unsigned id() const { return texture_; }
    unsigned framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void Release();
    unsigned texture_ = 0;
    unsigned framebuffer_ = 0;
    unsigned depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace hf::backend
