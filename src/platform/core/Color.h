/*
 * Builds colours from floats, bytes or hex text and combines them component by component, alpha
 * included. Operations return new values and do not clamp, so inputs or blend factors outside the
 * usual range carry through to the result. Hex parsing first gathers bytes, then shares the byte
 * conversion.
 */
#pragma once
// Linear RGBA colour with components in [0, 1], shared by materials, UI graphics and tweens.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hf {

struct Color {
    // The default is opaque white, which leaves another colour unchanged when multiplied with it.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // 0xRRGGBB or 0xRRGGBBAA style bytes.
    static constexpr Color FromBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                     std::uint8_t alpha = 255) {
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }

    // "#rrggbb" or "#rrggbbaa" (the leading '#' is required); nothing for anything else.
    static std::optional<Color> FromHex(std::string_view text) {
        // Checking the length first also rejects empty text before text[0] is read.
        if (text.size() != 7 && text.size() != 9) return std::nullopt;
        if (text[0] != '#') return std::nullopt;
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // Alpha starts at 255, so the six-digit form comes out opaque.
        std::uint8_t bytes[4] = {0, 0, 0, 255};
        // Seven characters give 3 bytes and nine give 4, so the last pair read is at indices 7 and
        // 8.
        const std::size_t count = (text.size() - 1) / 2;
        for (std::size_t i = 0; i < count; ++i) {
            const int hi = nibble(text[1 + 2 * i]);
            const int lo = nibble(text[2 + 2 * i]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // The digits "8f" give 8 * 16 + 15 = 143.
            bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // The factor is not limited to 0..1: going from 0.2 to 0.6 with t = 1.5 overshoots to 0.8.
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled as well, so White() * 0.5f is half transparent; use WithAlpha to set the
    // alpha afterwards.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Exact float comparison, so colours that differ only by rounding are unequal.
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace hf
