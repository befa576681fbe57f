#pragma once
// Glyph images from SDL2_ttf packed into one texture on first use (white, coverage in alpha), so
// text draws as tinted quads through the sprite batch. Sizes are whole pixels.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/gl/GlTexture.h"

namespace hf::backend {

class GlyphAtlas {
  public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int width = 0, height = 0;  // image size in pixels
        int minX = 0, maxY = 0;     // image offset from the pen: left edge, top above baseline
        int advance = 0;
    };

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool Init(const std::string& regularPath, const std::string& boldPath, std::string& error);
    // Null when the font has no such glyph or the atlas is full.
    const Glyph* Get(std::uint32_t codepoint, int pixelSize, bool bold);
    int Ascent(int pixelSize, bool bold);
    // Sends newly packed glyphs to the GPU; call before drawing.
    void Upload();
    const GlTexture& texture() const { return texture_; }

  private:
    void* Font(int pixelSize, bool bold);  // TTF_Font*

    static constexpr int kSize = 2048;
    std::string paths_[2];
    std::unordered_map<int, void*> fonts_;  // key: size * 2 + bold
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<std::uint8_t> pixels_;  // RGBA, bottom row first
    GlTexture texture_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    // Texel rows [dirtyFrom_, dirtyTo_) hold glyphs the GPU has not been sent yet.
    int dirtyFrom_ = kSize, dirtyTo_ = 0;
};

}  // namespace hf::backend
