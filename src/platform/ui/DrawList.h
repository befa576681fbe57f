#pragma once
// What the UI puts on screen, rebuilt only when a canvas changed. Renderers draw it batch by
// batch; the headless renderer leaves it as it is, so tests can read what is shown.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/UiTypes.h"

namespace hf::ui {

class Canvas;
class Graphic;
class Text;

enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A textured quad. Linear fills are already cut into the corners and uvs; radial fills keep the
// whole quad and ask the renderer to cut it (radial = true, with method, amount and origin).
struct UiQuad {
    Vec3 corners[4];      // lower-left, upper-left, upper-right, lower-right
    Vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1 in the sprite sheet (v up)
    Color color;
    int sprite = -1;  // -1 draws plain colour
    bool radial = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    int clip = -1;  // index into the batch's clip rectangles, -1 none
    const Graphic* source = nullptr;
};

struct UiGlyph {
    Vec3 position;  // left end of the glyph on the baseline
    float advance = 0;
    char32_t codepoint = 0;
};

// Glyphs of one label in one colour and style; a label with colour spans makes several runs.
struct UiGlyphRun {
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
    float fontSize = 0;  // pixels on screen (world units for world-space canvases)
    Color color;
    bool bold = false;
    int clip = -1;
    const Text* source = nullptr;
    // The run's characters in the batch's text buffer.
    std::uint32_t textBegin = 0;
    std::uint32_t textLength = 0;
};

enum class UiDrawKind : std::uint8_t { Quad, Glyphs };
struct UiDrawCommand {
    UiDrawKind kind;
    std::uint32_t index;
};

struct UiCanvasBatch {
    const Canvas* canvas = nullptr;
    bool worldSpace = false;
    int sortingOrder = 0;
    std::vector<UiDrawCommand> commands;  // in draw order
    std::vector<UiQuad> quads;
    std::vector<UiGlyphRun> runs;
    std::vector<UiGlyph> glyphs;
    std::vector<Rect> clips;  // screen rectangles (world xy for world-space canvases)
    std::string text;
    std::uint64_t version = 0;  // grows with every rebuild

    std::string_view TextOf(const UiGlyphRun& run) const {
        return std::string_view(text).substr(run.textBegin, run.textLength);
    }
    void Clear();
};

struct UiDrawList {
    // Visible canvases, in draw order (world-space first, then overlays by sortingOrder).
    std::vector<const UiCanvasBatch*> batches;

    // The drawn text of a label (its runs joined), empty when it is not drawn.
    std::string DrawnText(const Text* label) const;
    // Whether any drawn label's text contains `needle`.
    bool ShowsText(std::string_view needle) const;
    // Whether a graphic produced anything this frame.
    bool IsDrawn(const Graphic* graphic) const;
    const UiQuad* FindQuad(const Graphic* graphic) const;
    std::size_t QuadCount() const;
};

}  // namespace hf::ui
