#pragma once
// printf-style formatting into a caller's fixed buffer, for text made in the middle of play that
// must not allocate: the result is cut to the buffer (one byte stays for the terminator).
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

namespace hf {

// Nothing when the format itself is bad.
inline std::optional<std::string_view> FormatInto(std::span<char> buf, const char* format,
                                                  va_list args) {
    if (buf.empty()) return std::nullopt;
    const int n = std::vsnprintf(buf.data(), buf.size(), format, args);
    if (n < 0) return std::nullopt;
    const std::size_t len =
        static_cast<std::size_t>(n) < buf.size() ? static_cast<std::size_t>(n) : buf.size() - 1;
    return std::string_view(buf.data(), len);
}

}  // namespace hf
