/*
 * Measures text per em from two font faces. Advance answers from a flat table or a map and calls
 * Lookup only on the first request for a code point; Measure decodes UTF-8 and sums the advances.
 * If a face fails to load, the default line metrics and estimated widths stand in, so callers need
 * no separate path.
 */
#include "platform/ui/Font.h"

#include <SDL_ttf.h>

#include <string>
#include <unordered_map>

#include "platform/core/Log.h"

namespace hf::ui {

struct FontCache::Extra {
    std::unordered_map<char32_t, float> advances[2];
};

FontCache& FontCache::Get() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() : extra_(new Extra) {
    // A negative entry means not measured yet. This runs before the early return, because the
    // table is used even without fonts.
    for (auto& face : direct_) {
        for (float& a : face) a = -1;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Warning("ui", std::string("Fonts unavailable: ") + TTF_GetError());
        return;
    }
    const char* paths[2] = {HOLDFIRE_FONT_PATH, HOLDFIRE_FONT_BOLD_PATH};
    for (int f = 0; f < 2; ++f) {
        TTF_Font* font = TTF_OpenFont(paths[f], kReferenceSize);
        if (!font) {
            Log::Warning("ui", std::string("Cannot open font ") + paths[f] + ": " + TTF_GetError());
            continue;
        }
        fonts_[f] = font;
        loaded_[f] = true;
        const float ref = static_cast<float>(kReferenceSize);
        // Dividing by the 64 of the reference size gives per-em values: a line skip of 75 becomes
        // about 1.17.
        lineHeight_[f] = static_cast<float>(TTF_FontLineSkip(font)) / ref;
        ascent_[f] = static_cast<float>(TTF_FontAscent(font)) / ref;
        // SDL_ttf reports the descent as negative; it is kept here as a positive distance.
        descent_[f] = -static_cast<float>(TTF_FontDescent(font)) / ref;
    }
}

FontCache::~FontCache() {
    for (void* f : fonts_) {
        if (f) TTF_CloseFont(static_cast<TTF_Font*>(f));
    }
    delete extra_;
}

float FontCache::Lookup(char32_t cp, int face) {
    if (!loaded_[face]) {
        // Without the face, measure with the regular one, or a plain monospace guess.
        if (face == 1 && loaded_[0]) return Lookup(cp, 0) * 1.08f;
        return 0.55f;
    }
    auto* font = static_cast<TTF_Font*>(fonts_[face]);
    int minx, maxx, miny, maxy, advance = 0;
    // A missing glyph takes the width of '?', which Advance then caches under the original code
    // point.
    if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) cp = U'?';
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) !=
        0) {
        return 0.55f;
    }
    return static_cast<float>(advance) / static_cast<float>(kReferenceSize);
}

float FontCache::Advance(char32_t cp, bool bold) {
    const int face = bold ? 1 : 0;
    if (cp < static_cast<char32_t>(kDirect)) {
        float& a = direct_[face][cp];
        if (a < 0) a = Lookup(cp, face);
        return a;
    }
    auto& map = extra_->advances[face];
    auto it = map.find(cp);
    if (it != map.end()) return it->second;
    const float a = Lookup(cp, face);
    map.emplace(cp, a);
    return a;
}

float FontCache::lineHeight(bool bold) {
    return lineHeight_[bold ? 1 : 0];
}
float FontCache::ascent(bool bold) {
    return ascent_[bold ? 1 : 0];
}
float FontCache::descent(bool bold) {
    return descent_[bold ? 1 : 0];
}

float FontCache::Measure(std::string_view utf8, bool bold) {
    float w = 0;
    // NextCodepoint moves i by at least one byte, even on malformed input, so the loop ends.
    for (std::size_t i = 0; i < utf8.size();) w += Advance(NextCodepoint(utf8, i), bold);
    return w;
}

// Needs i < s.size(). For E2 82 AC the lead byte gives length 3 and value 2; the next bytes make
// it 0x82, then 0x20AC, and i moves by 3. A broken sequence consumes only its first byte, so a
// valid character right after it is still decoded.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 1;
    char32_t cp = b0;
    if (b0 >= 0xF0 && b0 < 0xF8) {
        len = 4;
        cp = b0 & 0x07;
    } else if (b0 >= 0xE0) {
        len = b0 < 0xF0 ? 3 : 1;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xC2) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0x80) {
        ++i;
        return 0xFFFD;
    }
    if (len == 1) {
        ++i;
        return b0 >= 0x80 ? 0xFFFD : cp;
    }
    if (i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

}  // namespace hf::ui
