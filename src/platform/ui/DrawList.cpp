/*
 * Clears canvas batches for refilling and answers questions about what was drawn by searching the
 * batches in draw order. The searches are linear, and pointers they return lead into the batches,
 * so they last only until a batch is changed.
 */
#include "platform/ui/DrawList.h"

namespace hf::ui {

void UiCanvasBatch::Clear() {
    commands.clear();
    quads.clear();
    // Runs, glyphs and text go together, since runs index into the other two.
    runs.clear();
    glyphs.clear();
    clips.clear();
    text.clear();
}

std::string UiDrawList::DrawnText(const Text* label) const {
    std::string out;
    for (const UiCanvasBatch* b : batches) {
        for (const UiGlyphRun& r : b->runs) {
            if (r.source == label) out.append(b->TextOf(r));
        }
    }
    return out;
}

bool UiDrawList::ShowsText(std::string_view needle) const {
    for (const UiCanvasBatch* b : batches) {
        // Searching the whole buffer first is a cheap way to rule out a batch.
        if (b->text.find(needle) != std::string::npos) {
            // A match could straddle two labels; confirm within one run.
            for (const UiGlyphRun& r : b->runs) {
                if (b->TextOf(r).find(needle) != std::string_view::npos) return true;
            }
        }
    }
    return false;
}

bool UiDrawList::IsDrawn(const Graphic* graphic) const {
    if (FindQuad(graphic)) return true;
    for (const UiCanvasBatch* b : batches) {
        for (const UiGlyphRun& r : b->runs) {
            // Compared as raw addresses, so a Text matches only if its Graphic part lies at its
            // very start.
            if (static_cast<const void*>(r.source) == static_cast<const void*>(graphic))
                return true;
        }
    }
    return false;
}

const UiQuad* UiDrawList::FindQuad(const Graphic* graphic) const {
    for (const UiCanvasBatch* b : batches) {
        for (const UiQuad& q : b->quads) {
            if (q.source == graphic) return &q;
        }
    }
    return nullptr;
}

std::size_t UiDrawList::QuadCount() const {
    std::size_t n = 0;
    for (const UiCanvasBatch* b : batches) n += b->quads.size();
    return n;
}

}  // namespace hf::ui
