#pragma once
// Parsing of the label markup: `<sprite=N>` inline icons, `<color=name>` / `<color=#rrggbb>` …
// `</color>` spans (nested spans restore the outer colour), and `<b>` … `</b>`. Anything that is
// not one of these well-formed tags is shown as the literal text it is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace hf::ui {

struct RichRun {
    enum class Kind : std::uint8_t { Text, Sprite };
    Kind kind = Kind::Text;
    // Text runs: the characters in the parsed string.
    std::uint32_t begin = 0;
    std::uint32_t length = 0;
    bool hasColor = false;  // false: the label's own colour
    Color color;
    bool bold = false;
    int sprite = -1;
};

class RichText {
  public:
    // Replaces `out` with the runs of `text`. Adjacent literal pieces of one style merge into a
    // single run. Without markup the whole text is one run. Reuses `out`'s storage.
    static void Parse(std::string_view text, std::vector<RichRun>& out, bool richText = true);
    // Colour names accepted by `<color=...>` (lower-case: red, green, blue, yellow, white, black,
    // orange, purple, grey, gray, cyan, magenta, lime, brown, pink).
    static std::optional<Color> NamedColor(std::string_view name);
    // The visible characters (tags removed; a sprite contributes nothing).
    static void PlainText(std::string_view text, const std::vector<RichRun>& runs,
                          std::string& out);
};

}  // namespace hf::ui
