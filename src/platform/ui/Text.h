#pragma once
// A rich-text label. Markup is parsed when the text is set; lines wrap at spaces to the
// rectangle's width (unless wrapping is off) and honour '\n'. Inline sprites are square icons of
// the font size drawn from the current sprite sheet.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace hf::ui {

class Text : public Graphic {
  public:
    Text();

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    // Sets the text formatted printf-style in a fixed buffer, so that a label showing numbers
    // (gold, prices) allocates nothing when they change; text past kFormatRoom - 1 bytes is cut.
    void SetTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Sets the text joined from `parts` (a number and its icon) in the same fixed buffer.
    void SetTextParts(std::initializer_list<std::string_view> parts);
    static constexpr std::size_t kFormatRoom = 256;
    // The text as shown, markup removed.
    const std::string& plainText() const { return plain_; }
    const std::vector<RichRun>& runs() const { return runs_; }

    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    bool bold() const { return bold_; }
    void SetBold(bool b);
    bool wrap() const { return wrap_; }
    void SetWrap(bool w);
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);

    // Extent of the unwrapped text (width of the longest line, height of all lines).
    Vec2 preferredSize() override;
    float preferredWidth() { return preferredSize().x; }
    float preferredHeight() { return preferredSize().y; }
    // Height of the text when wrapped to `width`.
    float HeightForWidth(float width);

    void Populate(DrawContext& ctx) override;

  private:
    struct Piece {  // a word, a run of spaces, a sprite or a line break, ready to place
        std::uint16_t run;
        std::uint32_t begin, length;
        float width;
        std::uint8_t kind;  // 0 word, 1 space, 2 sprite, 3 newline
    };
    void Reparse();
    void BuildPieces();
    // Breaks pieces into lines for `width` (<= 0: no wrapping); fills lines_ with piece ranges.
    void BreakLines(float width);

    std::string text_;
    std::string plain_;
    std::vector<RichRun> runs_;
    std::vector<Piece> pieces_;
    struct Line {
        std::uint32_t first, count;
        float width;
    };
    std::vector<Line> lines_;
    float fontSize_ = 24;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool bold_ = false;
    bool wrap_ = true;
    bool richText_ = true;
    float lineSpacing_ = 1;
    bool piecesValid_ = false;
    Vec2 preferred_{0, 0};
    bool preferredValid_ = false;
};

}  // namespace hf::ui
