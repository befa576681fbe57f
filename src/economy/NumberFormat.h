#pragma once
// The text forms of numbers the screens show, and the rounding prices go through.
#include <cstdint>
#include <string>

#include "economy/CurrencyManager.h"

namespace hf::game {

struct NumberFormat {
    // Short text of a gold amount: in full with thousands separators up to the third entry's
    // value, then two decimals and a suffix; empty past the table (or for NaN or infinity).
    static std::string ChangeBigNumberToString(float number);
    static std::string ChangeBigNumberToString(float number, const CurrencyTable& table);

    // The general text of a 32-bit float: up to 7 significant digits, no trailing zeros, no
    // thousands separator; exponent form ("1.234568E+07") outside 1e-5 .. 1e7.
    static std::string FloatText(float value);
    // Fixed point with no decimals, halves away from zero ("F0").
    static std::string FixedText(float value, int decimals = 0);
    // The integer part with a comma between groups of three, halves away from zero ("#,###"),
    // or with two decimals ("#,###.00").
    static std::string GroupedText(float value, int decimals);

    // Price rounding: to the nearest whole number, exact halves to the even neighbour.
    static float RoundHalfEven(float value);
    static std::int32_t RoundToIntHalfEven(float value);
    // Growth of a price: a single-precision power.
    static float GrowthPow(float base, float exponent);
};

}  // namespace hf::game
