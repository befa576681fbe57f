/*
 * Turns a marked-up string into placed glyphs and icon quads. Setting the text parses it into
 * runs; BuildPieces cuts these into measured pieces, BreakLines groups the pieces into lines, and
 * Populate places them in the batch. Widths stay in em until the font size is applied, so a new
 * size needs no new measuring. lines_ is scratch space that preferredSize, HeightForWidth and
 * Populate refill for their own width, so its content must not be relied on between calls.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/core/FormatInto.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteSheet.h"

namespace hf::ui {

namespace {
// The order must match the numbers listed at Piece::kind, where these values are stored.
enum PieceKind : std::uint8_t { kWord, kSpace, kSprite, kNewline };
// Inline icons are one em wide with a little air on each side.
constexpr float kSpriteEm = 1.1f;
// Room given to a label up front: labels change in play (gold, prices, timers), and a text that
// outgrows its buffer mid-level would allocate in the frame it changes.
constexpr std::size_t kTextRoom = 64;
constexpr std::size_t kRunRoom = 4;
constexpr std::size_t kLineRoom = 4;
}  // namespace

Text::Text() {
    raycastTarget = false;
    text_.reserve(kTextRoom);
    plain_.reserve(kTextRoom);
    runs_.reserve(kRunRoom);
    lines_.reserve(kLineRoom);
}

void Text::SetTextFormat(const char* format, ...) {
    char buf[kFormatRoom];
    va_list args;
    va_start(args, format);
    const std::optional<std::string_view> text = FormatInto(buf, format, args);
    va_end(args);
    // When formatting gives no value the label keeps its old text. SetText copies the characters,
    // so buf may go out of scope afterwards.
    if (text) SetText(*text);
}

void Text::SetText(std::string_view text) {
    // An unchanged text costs only this comparison, with no parsing and no MarkChanged, so a
    // caller may set it every frame.
    if (text == text_) return;
    text_.assign(text);
    Reparse();
}

void Text::SetTextParts(std::initializer_list<std::string_view> parts) {
    char buf[kFormatRoom];
    std::size_t n = 0;
    for (std::string_view part : parts) {
        // One byte is held back to give the same limit of 255 as SetTextFormat. With 250 bytes
        // used, a part of 10 is cut to 5, and later parts add nothing.
        const std::size_t take = std::min(part.size(), sizeof buf - 1 - n);
        std::copy_n(part.data(), take, buf + n);
        n += take;
    }
    SetText(std::string_view(buf, n));
}

// Parse must come first because PlainText reads the runs it fills. Pieces hold run indices and
// byte offsets into text_, so they are out of date as soon as either changes.
void Text::Reparse() {
    RichText::Parse(text_, runs_, richText_);
    RichText::PlainText(text_, runs_, plain_);
    piecesValid_ = false;
    preferredValid_ = false;
    MarkChanged();
}

void Text::SetFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    // The pieces stay valid, as their widths are in em; only the preferred size depends on the
    // font size.
    preferredValid_ = false;
    MarkChanged();
}
void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    // Alignment only shifts finished lines in Populate, so no cached measure is dropped.
    alignment_ = a;
    MarkChanged();
}
void Text::SetBold(bool b) {
    if (b == bold_) return;
    bold_ = b;
    // Bold is part of how words are measured, so the pieces have to be built again.
    piecesValid_ = false;
    preferredValid_ = false;
    MarkChanged();
}
void Text::SetWrap(bool w) {
    if (w == wrap_) return;
    // The preferred size is that of the unwrapped text, so it does not change with this switch.
    wrap_ = w;
    MarkChanged();
}
void Text::SetRichText(bool on) {
    if (on == richText_) return;
    richText_ = on;
    Reparse();
}
void Text::SetLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    preferredValid_ = false;
    MarkChanged();
}

// Cuts each run into words, stretches of blanks, single line breaks and icons. A piece never spans
// two runs, since each run has its own style.
void Text::BuildPieces() {
    if (piecesValid_) return;
    pieces_.clear();
    // A label's text changes in play (scores, timers); room for a few words up front means a
    // longer text seldom grows the buffer mid-level.
    if (pieces_.capacity() < 16) pieces_.reserve(16);
    FontCache& fonts = FontCache::Get();
    const std::string_view all(text_);
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const RichRun& run = runs_[r];
        const auto ri = static_cast<std::uint16_t>(r);
        if (run.kind == RichRun::Kind::Sprite) {
            // The length is 0 because an icon has no characters to show; its width is fixed and
            // needs no font.
            pieces_.push_back({ri, run.begin, 0, kSpriteEm, kSprite});
            continue;
        }
        const bool b = bold_ || run.bold;
        std::size_t i = run.begin;
        const std::size_t end = run.begin + run.length;
        while (i < end) {
            const char c = all[i];
            std::uint8_t kind = c == '\n' ? kNewline : (c == ' ' || c == '\t') ? kSpace : kWord;
            std::size_t j = i + 1;
            // Line breaks are not merged as blanks are, so two in a row leave an empty line.
            // Scanning by byte is enough: in UTF-8 no byte of a longer character equals a space,
            // tab or line break.
            if (kind != kNewline) {
                while (j < end) {
                    const char d = all[j];
                    const std::uint8_t k = d == '\n'                 ? kNewline
                                           : (d == ' ' || d == '\t') ? kSpace
                                                                     : kWord;
                    if (k != kind) break;
                    ++j;
                }
            }
            const float w = kind == kNewline ? 0.0f : fonts.Measure(all.substr(i, j - i), b);
            pieces_.push_back(
                {ri, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j - i), w, kind});
            i = j;
        }
    }
    piecesValid_ = true;
}

// Greedy filling. With width 10, words of 4 and spaces of 1, two words end at 9, the next space
// moves the pen to 10 and the third word wraps. The first line's width is 9, as trailing space is
// not counted and so does not upset alignment.
void Text::BreakLines(float width) {
    BuildPieces();
    lines_.clear();
    Line line{0, 0, 0};
    float x = 0;       // pen position, em
    float inkEnd = 0;  // end of the last non-space piece
    bool hasInk = false;
    for (std::uint32_t i = 0; i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        if (p.kind == kNewline) {
            // The line break belongs to the line it ends, so every piece falls in exactly one
            // line.
            line.count = i + 1 - line.first;
            line.width = inkEnd;
            lines_.push_back(line);
            line = {i + 1, 0, 0};
            x = inkEnd = 0;
            hasInk = false;
            continue;
        }
        if (p.kind == kSpace) {
            if (hasInk) x += p.width;  // spaces that start a wrapped line take no room
            continue;
        }
        // A word wider than the whole line is not split: with no ink before it, it stays where it
        // is and overflows.
        if (width > 0 && hasInk && x + p.width > width) {
            line.count = i - line.first;
            line.width = inkEnd;
            lines_.push_back(line);
            // The word that did not fit opens the new line and is placed just below, so hasInk
            // stays true.
            line = {i, 0, 0};
            x = inkEnd = 0;
        }
        x += p.width;
        inkEnd = x;
        hasInk = true;
    }
    // The last line is added even when it has no pieces, so a text ending in a line break counts
    // an empty line, and so does an empty text. That is why the callers test for empty text
    // themselves.
    line.count = static_cast<std::uint32_t>(pieces_.size()) - line.first;
    line.width = inkEnd;
    lines_.push_back(line);
}

Vec2 Text::preferredSize() {
    if (!preferredValid_) {
        // Zero turns wrapping off, so only line breaks in the text start new lines.
        BreakLines(0);
        float w = 0;
        for (const Line& l : lines_) w = std::max(w, l.width);
        FontCache& fonts = FontCache::Get();
        const float lh = fonts.lineHeight(bold_) * fontSize_ * lineSpacing_;
        preferred_ = {w * fontSize_, text_.empty() ? 0.0f : lh * static_cast<float>(lines_.size())};
        preferredValid_ = true;
    }
    return preferred_;
}

float Text::HeightForWidth(float width) {
    // The size test also keeps the division below from a zero divisor.
    if (text_.empty() || fontSize_ <= 0) return 0;
    BreakLines(wrap_ ? width / fontSize_ : 0);
    const float lh = FontCache::Get().lineHeight(bold_) * fontSize_ * lineSpacing_;
    return lh * static_cast<float>(lines_.size());
}

void Text::Populate(DrawContext& ctx) {
    if (text_.empty() || fontSize_ <= 0) return;
    const Color base = drawnColor();
    if (base.a <= 0) return;
    const Rect r = rectTransform()->rect();
    // Lines are broken anew on each call, because the rectangle or lines_ may have changed since
    // the last one.
    BreakLines(wrap_ ? r.width / fontSize_ : 0);
    FontCache& fonts = FontCache::Get();
    const float fs = fontSize_;
    const float lh = fonts.lineHeight(bold_) * fs * lineSpacing_;
    const float total = lh * static_cast<float>(lines_.size());
    // Here y grows upwards. With a height of 100, a text of 40 and a factor of 0.5, the text
    // starts 30 below the top edge.
    const float top = r.yMax() - (r.height - total) * VerticalFactor(alignment_);
    const float hf = HorizontalFactor(alignment_);
    UiCanvasBatch& batch = ctx.batch;
    int currentRun = -1;
    UiGlyphRun* run = nullptr;
    // A run's text length is known only when the next run starts or the text ends, so it is filled
    // in then.
    auto closeRun = [&] {
        if (run) {
            run->textLength = static_cast<std::uint32_t>(batch.text.size()) - run->textBegin;
        }
    };
    const std::string_view all(text_);
    for (std::size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        const float baseline = top - lh * static_cast<float>(li) - fonts.ascent(bold_) * fs;
        float x = r.x + (r.width - line.width * fs) * hf;
        bool hasInk = false;
        for (std::uint32_t k = line.first; k < line.first + line.count; ++k) {
            const Piece& p = pieces_[k];
            const RichRun& rr = runs_[p.run];
            if (p.kind == kSprite) {
                // An icon that cannot be found draws nothing but still takes its room, so the line
                // keeps the width that was measured.
                const SpriteRect* s = ctx.sheet ? ctx.sheet->Get(rr.sprite) : nullptr;
                if (s) {
                    UiQuad q;
                    q.sprite = rr.sprite;
                    q.uv = s->uv;
                    // White keeps the icon's own colours, while the alpha lets it fade with the
                    // label.
                    q.color = Color(1, 1, 1, base.a);
                    q.source = this;
                    // At font size 20 an icon takes 22 units: 20 for the picture and 1 on each
                    // side.
                    const float pad = (kSpriteEm - 1) * 0.5f * fs;
                    const float bottom = baseline - fonts.descent(bold_) * fs * 0.5f;
                    ctx.FillQuad(q, Rect{x + pad, bottom, fs, fs});
                    ctx.AddQuad(q);
                }
                x += p.width * fs;
                hasInk = true;
                continue;
            }
            // A glyph run carries on over line ends, so wrapped text of one style remains a single
            // draw command.
            if (currentRun != p.run) {
                // Must come before the push below, which can move the vector that run points into.
                closeRun();
                UiGlyphRun g;
                g.firstGlyph = static_cast<std::uint32_t>(batch.glyphs.size());
                g.fontSize = fs * ctx.scale;
                // A run's own colour replaces the label's, but its alpha is multiplied by the
                // label's so that both fade together.
                g.color = rr.hasColor ? rr.color.WithAlpha(rr.color.a * base.a) : base;
                g.bold = bold_ || rr.bold;
                g.clip = ctx.clip;
                g.source = this;
                g.textBegin = static_cast<std::uint32_t>(batch.text.size());
                // The size before the push is the index the new run is about to get.
                batch.commands.push_back(
                    {UiDrawKind::Glyphs, static_cast<std::uint32_t>(batch.runs.size())});
                batch.runs.push_back(g);
                run = &batch.runs.back();
                currentRun = p.run;
            }
            // Blanks and line breaks go into the batch text too, although they produce no glyphs.
            batch.text.append(all.substr(p.begin, p.length));
            if (p.kind == kNewline) continue;
            if (p.kind == kSpace) {
                // Same rule as in BreakLines; if the two differed, the drawn line would not match
                // the width used to align it.
                if (hasInk) x += p.width * fs;
                continue;
            }
            const bool b = bold_ || rr.bold;
            const std::string_view word = all.substr(p.begin, p.length);
            // The loop has no step of its own, since NextCodepoint moves i past the bytes it
            // reads.
            for (std::size_t i = 0; i < word.size();) {
                const char32_t cp = NextCodepoint(word, i);
                const float adv = fonts.Advance(cp, b) * fs;
                batch.glyphs.push_back({ctx.ToWorld(x, baseline), adv * ctx.scale, cp});
                ++run->glyphCount;
                x += adv;
            }
            hasInk = true;
        }
    }
    // No later run follows to close the last one.
    closeRun();
}

}  // namespace hf::ui
