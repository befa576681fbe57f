#include "platform/backend/gl/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace hf::backend {

GlyphAtlas::~GlyphAtlas() {
    // The font engine stays up: the UI's text measuring shares it until the program ends.
    if (TTF_WasInit()) {
        for (auto& [key, font] : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(font));
    }
}

bool GlyphAtlas::Init(const std::string& regularPath, const std::string& boldPath,
                      std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("font engine: ") + TTF_GetError();
        return false;
    }
    paths_[0] = regularPath;
    paths_[1] = boldPath.empty() ? regularPath : boldPath;
    if (Font(16, false) == nullptr) {
        error = regularPath + ": " + TTF_GetError();
        return false;
    }
    pixels_.assign(static_cast<std::size_t>(kSize) * kSize * 4, 0);
    // A white texel at (0,0) lets untextured quads share the atlas.
    for (int y = 0; y < 1; ++y)
        for (int i = 0; i < 4; ++i) pixels_[static_cast<std::size_t>(i)] = 255;
    texture_.Upload(kSize, kSize, pixels_.data());
    return true;
}

void* GlyphAtlas::Font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(paths_[bold ? 1 : 0].c_str(), pixelSize);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.emplace(key, font);
    return font;
}

int GlyphAtlas::Ascent(int pixelSize, bool bold) {
    auto* font = static_cast<TTF_Font*>(Font(pixelSize, bold));
    return font ? TTF_FontAscent(font) : pixelSize;
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(std::uint32_t codepoint, int pixelSize, bool bold) {
    const std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 12) |
                              (static_cast<std::uint64_t>(pixelSize & 0x3ff) << 1) |
                              (bold ? 1u : 0u);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    auto* font = static_cast<TTF_Font*>(Font(pixelSize, bold));
    if (!font) return nullptr;
    Glyph g;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        return nullptr;
    }
    g.advance = advance;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, white);
    if (rendered) {
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(rendered);
        if (surface && surface->w > 0 && surface->h > 0) {
            const int w = surface->w, h = surface->h;
            if (penX_ + w + 1 > kSize) {
                penX_ = 1;
                penY_ += rowHeight_ + 1;
                rowHeight_ = 0;
            }
            if (penY_ + h + 1 > kSize) {
                SDL_FreeSurface(surface);
                return nullptr;  // full: the text shows without this glyph
            }
            // The glyph surface is the font's full line height; its top row is the ascent.
            const int ascent = TTF_FontAscent(font);
            for (int row = 0; row < h; ++row) {
                const auto* src = static_cast<const std::uint8_t*>(surface->pixels) +
                                  static_cast<std::ptrdiff_t>(row) * surface->pitch;
                // Stored bottom row first: image row 0 (top) goes to the highest texel row.
                const int dstRow = penY_ + (h - 1 - row);
                std::copy_n(
                    src, w * 4,
                    pixels_.data() + (static_cast<std::size_t>(dstRow) * kSize + penX_) * 4);
            }
            g.width = w;
            g.height = h;
            g.minX = 0;
            g.maxY = ascent;
            g.u0 = static_cast<float>(penX_) / kSize;
            g.v0 = static_cast<float>(penY_) / kSize;
            g.u1 = static_cast<float>(penX_ + w) / kSize;
            g.v1 = static_cast<float>(penY_ + h) / kSize;
            penX_ += w + 1;
            rowHeight_ = std::max(rowHeight_, h);
            dirtyFrom_ = std::min(dirtyFrom_, penY_);
            dirtyTo_ = std::max(dirtyTo_, penY_ + h);
        }
        if (surface) SDL_FreeSurface(surface);
    }
    return &glyphs_.emplace(key, g).first->second;
}

void GlyphAtlas::Upload() {
    if (dirtyFrom_ >= dirtyTo_) return;
    // Only the rows new glyphs went into: the whole atlas is 16 MB, a software driver copies
    // it texel by texel, and a new label's few glyphs would stall that frame for milliseconds.
    texture_.UploadRegion(0, dirtyFrom_, kSize, dirtyTo_ - dirtyFrom_,
                          pixels_.data() + static_cast<std::size_t>(dirtyFrom_) * kSize * 4);
    dirtyFrom_ = kSize;
    dirtyTo_ = 0;
}

}  // namespace hf::backend
