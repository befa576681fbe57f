#pragma once
// Glyph metrics of the UI fonts (DejaVu Sans and its bold face) read through SDL2_ttf, which
// needs no video device, so text measures the same headless and in a window. Metrics are kept
// per em (size 1) and scaled by the font size; each glyph is asked of the font once.
#include <cstdint>
#include <string_view>

namespace hf::ui {

class FontCache {
  public:
    static FontCache& Get();

    // Horizontal advance of a code point at font size 1.
    float Advance(char32_t codepoint, bool bold);
    // Distance between baselines, ascent above and descent below the baseline, at size 1.
    float lineHeight(bool bold);
    float ascent(bool bold);
    float descent(bool bold);
    // Width of plain UTF-8 text at font size 1 (no markup, one line).
    float Measure(std::string_view utf8, bool bold);
    // Whether the TrueType fonts loaded (otherwise a fixed-width fallback measures).
    bool hasFont() const { return loaded_[0]; }

    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

  private:
    FontCache();
    ~FontCache();
    float Lookup(char32_t cp, int face);

    static constexpr int kDirect = 0x250;  // Latin blocks kept in a flat table
    static constexpr int kReferenceSize = 64;
    void* fonts_[2] = {nullptr, nullptr};
    bool loaded_[2] = {false, false};
    float direct_[2][kDirect];
    float lineHeight_[2] = {1.17f, 1.17f};
    float ascent_[2] = {0.93f, 0.93f};
    float descent_[2] = {0.24f, 0.24f};
    struct Extra;
    Extra* extra_ = nullptr;
};

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes decode as U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace hf::ui
