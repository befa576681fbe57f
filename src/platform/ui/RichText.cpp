/*
 * Splits label markup into runs that hold offsets into the source string rather than copies of it.
 * Parse jumps from one '<' to the next, emits the text before it in the current style, and then
 * either applies the tag or emits that single '<' as text and goes on right behind it. AppendText
 * joins such pieces again, so rejected markup does not break up a run. PlainText later needs the
 * same string that was parsed, because the runs have no characters of their own.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <utility>

namespace hf::ui {

namespace {
struct Style {
    bool hasColor = false;
    Color color;
    bool bold = false;
};

// Accepts decimal digits only, with no sign or spaces. The limit of six digits caps the value at
// 999999, so the int cannot overflow; on failure out is left untouched.
bool ParseIndex(std::string_view digits, int& out) {
    if (digits.empty() || digits.size() > 6) return false;
    int v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

void AppendText(std::vector<RichRun>& out, std::uint32_t begin, std::uint32_t length,
                const Style& st) {
    if (length == 0) return;
    if (!out.empty()) {
        RichRun& last = out.back();
        // Runs merge only when they touch in the source, so an accepted tag between two pieces
        // keeps them apart even in the same style. In "a<x>b" the pieces "a", "<" and "x>b" touch
        // and become one run of length 5. Colours are compared only when they are in use.
        if (last.kind == RichRun::Kind::Text && last.begin + last.length == begin &&
            last.hasColor == st.hasColor && last.bold == st.bold &&
            (!st.hasColor || last.color == st.color)) {
            last.length += length;
            return;
        }
    }
    RichRun r;
    r.begin = begin;
    r.length = length;
    r.hasColor = st.hasColor;
    r.color = st.color;
    r.bold = st.bold;
    out.push_back(r);
}
}  // namespace

// Matching is exact and case-sensitive. An unknown name gives no value, which makes Parse show the
// whole tag as text.
std::optional<Color> RichText::NamedColor(std::string_view name) {
    static const std::array<std::pair<std::string_view, Color>, 15> kNames = {{
        {"red", Color::FromBytes(255, 0, 0)},
        {"green", Color::FromBytes(0, 128, 0)},
        {"blue", Color::FromBytes(0, 0, 255)},
        {"yellow", Color::FromBytes(255, 255, 0)},
        {"white", Color::FromBytes(255, 255, 255)},
        {"black", Color::FromBytes(0, 0, 0)},
        {"orange", Color::FromBytes(255, 128, 0)},
        {"purple", Color::FromBytes(160, 32, 240)},
        {"grey", Color::FromBytes(128, 128, 128)},
        {"gray", Color::FromBytes(128, 128, 128)},
        {"cyan", Color::FromBytes(0, 255, 255)},
        {"magenta", Color::FromBytes(255, 0, 255)},
        {"lime", Color::FromBytes(0, 255, 0)},
        {"brown", Color::FromBytes(165, 42, 42)},
        {"pink", Color::FromBytes(255, 192, 203)},
    }};
    for (const auto& [n, c] : kNames) {
        if (n == name) return c;
    }
    return std::nullopt;
}

void RichText::Parse(std::string_view text, std::vector<RichRun>& out, bool richText) {
    out.clear();
    // A fixed-depth colour stack keeps parsing allocation-free; deeper nesting than this is not
    // something labels do, so extra levels simply keep the innermost colour.
    constexpr int kDepth = 8;
    Style stack[kDepth];
    int depth = 0;
    Style st;
    std::size_t i = 0;
    while (i < text.size()) {
        // With markup off no '<' is searched for, so the whole text goes out as one run; empty
        // text gives no run at all.
        const std::size_t lt = richText ? text.find('<', i) : std::string_view::npos;
        if (lt == std::string_view::npos) {
            AppendText(out, static_cast<std::uint32_t>(i),
                       static_cast<std::uint32_t>(text.size() - i), st);
            break;
        }
        AppendText(out, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(lt - i), st);
        const std::size_t gt = text.find('>', lt + 1);
        const std::size_t nextLt = text.find('<', lt + 1);
        bool ok = false;
        // A second '<' before the '>' means the first one opens no tag. In "1 < 2 <b>x" the '<' at
        // offset 2 is therefore plain text, and the <b> behind it still works.
        if (gt != std::string_view::npos && (nextLt == std::string_view::npos || nextLt > gt)) {
            const std::string_view tag = text.substr(lt + 1, gt - lt - 1);
            if (tag.starts_with("sprite=")) {
                int index = 0;
                if (ParseIndex(tag.substr(7), index)) {
                    RichRun r;
                    r.kind = RichRun::Kind::Sprite;
                    // The run covers the tag's own characters, so its offsets still point into the
                    // source, while the icon number is kept separately. The number is not checked
                    // against any set of icons here.
                    r.begin = static_cast<std::uint32_t>(lt);
                    r.length = static_cast<std::uint32_t>(gt + 1 - lt);
                    r.sprite = index;
                    r.hasColor = st.hasColor;
                    r.color = st.color;
                    out.push_back(r);
                    ok = true;
                }
            } else if (tag.starts_with("color=")) {
                std::string_view value = tag.substr(6);
                // The minimum length of two keeps a lone quote from counting as both the opening
                // and the closing one.
                if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                    value.back() == value.front()) {
                    value = value.substr(1, value.size() - 2);
                }
                std::optional<Color> c =
                    value.starts_with('#') ? Color::FromHex(value) : NamedColor(value);
                if (c) {
                    if (depth < kDepth) stack[depth++] = st;
                    st.hasColor = true;
                    st.color = *c;
                    ok = true;
                }
            } else if (tag == "/color") {
                // A close without an open is not markup: it shows as written.
                if (depth > 0 && st.hasColor) {
                    // Bold is independent of colour nesting. In "<b><color=red>x</b>y</color>z"
                    // the saved style is still bold, and restoring it whole would make z bold
                    // again.
                    const bool keepBold = st.bold;
                    st = stack[--depth];
                    st.bold = keepBold;
                    ok = true;
                }
            } else if (tag == "b") {
                st.bold = true;
                ok = true;
            } else if (tag == "/b") {
                // Bold is a flag, not a count: one close ends it however often it was opened, and
                // a further close shows as text.
                if (st.bold) {
                    st.bold = false;
                    ok = true;
                }
            }
        }
        if (ok) {
            i = gt + 1;
        } else {
            AppendText(out, static_cast<std::uint32_t>(lt), 1, st);
            // Moving on by just one character lets a real tag inside the rejected part be found,
            // and guarantees that the loop advances.
            i = lt + 1;
        }
    }
}

void RichText::PlainText(std::string_view text, const std::vector<RichRun>& runs,
                         std::string& out) {
    out.clear();
    for (const RichRun& r : runs) {
        if (r.kind == RichRun::Kind::Text) out.append(text.substr(r.begin, r.length));
    }
}

}  // namespace hf::ui
