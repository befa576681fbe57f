// The text forms of numbers. A float's decimal text is made from its 7 significant digits
// first, the way the game has always shown floats, and only then rounded to the places a format
// asks for; so an amount written as 1.005 rounds to 1.01 although its binary value lies a hair
// below. Rounding of the places is half away from zero.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "economy/CurrencyManager.h"
#include "economy/NumberFormat.h"

namespace hf::game {
namespace {

// The seven significant digits of |value| and the decimal exponent of the first one.
struct Digits {
    char d[8] = {};
    int exponent = 0;
};

Digits SevenDigits(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", std::fabs(static_cast<double>(value)));
    Digits out;
    // "d.dddddde+XX"
    out.d[0] = buf[0];
    std::memcpy(out.d + 1, buf + 2, 6);
    out.d[7] = '\0';
    out.exponent = std::atoi(buf + 9);
    return out;
}

void IncrementDecimal(std::string& s) {
    for (std::size_t i = s.size(); i-- > 0;) {
        if (s[i] == '9') {
            s[i] = '0';
        } else {
            ++s[i];
            return;
        }
    }
    s.insert(s.begin(), '1');
}

// |value| in units of 10^-decimals, rounded half away from zero, as a decimal string.
std::string ScaledMagnitude(float value, int decimals) {
    if (value == 0) return "0";
    const Digits dg = SevenDigits(value);
    const int keep = dg.exponent + decimals + 1;  // digits whose place is at least 10^-decimals
    std::string mag;
    bool roundUp = false;
    if (keep >= 7) {
        mag.assign(dg.d, 7);
        mag.append(static_cast<std::size_t>(keep - 7), '0');
    } else if (keep > 0) {
        mag.assign(dg.d, static_cast<std::size_t>(keep));
        roundUp = dg.d[keep] >= '5';
    } else {
        mag = "0";
        roundUp = keep == 0 && dg.d[0] >= '5';
    }
    if (roundUp) IncrementDecimal(mag);
    const std::size_t first = mag.find_first_not_of('0');
    mag = first == std::string::npos ? "0" : mag.substr(first);
    return mag;
}

std::string Compose(float value, int decimals, bool grouped) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::string mag = ScaledMagnitude(value, decimals);
    const bool negative = std::signbit(value) && mag != "0";
    if (mag.size() < static_cast<std::size_t>(decimals) + 1) {
        mag.insert(0, static_cast<std::size_t>(decimals) + 1 - mag.size(), '0');
    }
    const std::size_t intLen = mag.size() - static_cast<std::size_t>(decimals);
    std::string out = negative ? "-" : "";
    for (std::size_t i = 0; i < intLen; ++i) {
        out.push_back(mag[i]);
        const std::size_t left = intLen - i - 1;
        if (grouped && left > 0 && left % 3 == 0) out.push_back(',');
    }
    if (decimals > 0) {
        out.push_back('.');
        out.append(mag, intLen, std::string::npos);
    }
    return out;
}

}  // namespace

std::string NumberFormat::FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    std::string out(buf);
    for (char& c : out) {
        if (c == 'e') c = 'E';
    }
    return out;
}

std::string NumberFormat::FixedText(float value, int decimals) {
    return Compose(value, decimals < 0 ? 0 : decimals, false);
}

std::string NumberFormat::GroupedText(float value, int decimals) {
    return Compose(value, decimals < 0 ? 0 : decimals, true);
}

std::string NumberFormat::ChangeBigNumberToString(float number) {
    return ChangeBigNumberToString(number, CurrencyManager::ActiveTable());
}

std::string NumberFormat::ChangeBigNumberToString(float number, const CurrencyTable& table) {
    // An infinite amount would otherwise match an overflowed last entry and print "Infinity".
    if (std::isinf(number)) return {};
    const std::size_t count = table.size();
    std::size_t i = 1;
    bool found = false;
    while (i + 1 < count) {
        if (number >= 1 && number <= table[i + 1].second) {
            found = true;
            break;
        }
        if (number < 1) return FloatText(std::floor(number));
        ++i;
    }
    if (!found) return {};
    if (i == 1) return GroupedText(number, 0);
    return GroupedText(number / table[i].second, 2) + table[i].first;
}

float NumberFormat::RoundHalfEven(float value) {
    if (!std::isfinite(value)) return value;
    float lower = std::floor(value);
    const float diff = value - lower;  // exact for floats
    if (diff > 0.5f || (diff == 0.5f && std::fmod(lower, 2.0f) != 0)) lower += 1;
    return lower;
}

std::int32_t NumberFormat::RoundToIntHalfEven(float value) {
    const float r = RoundHalfEven(value);
    if (std::isnan(r)) return 0;
    if (r >= 2147483648.0f) return INT32_MAX;
    if (r <= -2147483648.0f) return INT32_MIN;
    return static_cast<std::int32_t>(r);
}

float NumberFormat::GrowthPow(float base, float exponent) {
    return powf(base, exponent);
}

}  // namespace hf::game
