#pragma once
// Readable names for the cases of a parameterised test (gtest takes letters, digits and '_'), so
// that a failing case says which one it is instead of a byte dump of its parameter.
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace hf::test {

// Letters and digits kept, a sign before a number spelt out ("-1" is "minus1"), every run of
// anything else one '_', none at either end; "empty" when nothing is left.
inline std::string ParamName(std::string_view text) {
    auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    bool gap = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const bool sign = (ch == '-' || ch == '+') && i + 1 < text.size() &&
                          std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
                          (i == 0 || !alnum(text[i - 1]));
        if (alnum(ch) || sign) {
            if (gap && !out.empty()) out += '_';
            out += sign ? (ch == '-' ? "minus" : "plus") : std::string(1, ch);
            gap = false;
        } else {
            gap = true;
        }
    }
    return out.empty() ? "empty" : out;
}

}  // namespace hf::test
