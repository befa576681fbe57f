// Floating-point <charconv> for a C++ library that lacks it (see compat/charconv).
//
// to_chars: the shortest decimal that reads back as the same value, written the way the standard
// asks of the plain overload: fixed or scientific, whichever is shorter, fixed on a tie.
// from_chars: strtod/strtof on a bounded copy; no leading spaces or '+', like the standard one.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <class T>
T ReadBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

template <class T>
std::to_chars_result Shortest(char* first, char* last, T value, int maxDigits) {
    const auto put = [&](const std::string& s) -> std::to_chars_result {
        if (static_cast<std::ptrdiff_t>(s.size()) > last - first) {
            return {last, std::errc::value_too_large};
        }
        std::memcpy(first, s.data(), s.size());
        return {first + s.size(), std::errc{}};
    };
    if (std::isnan(value)) return put(std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return put(value < 0 ? "-inf" : "inf");
    if (value == 0) return put(std::signbit(value) ? "-0" : "0");

    // The fewest significant digits that still read back as `value`.
    char sci[64];
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (ReadBack<T>(sci) == value) break;
    }
    // sci is "[-]d[.ddd]e±XX": split it into sign, digits and exponent.
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::string digits;
    for (; *p && *p != 'e'; ++p) {
        if (*p != '.') digits.push_back(*p);
    }
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());

    std::string scientific = negative ? "-" : "";
    scientific += digits[0];
    if (n > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed = negative ? "-" : "";
    if (exponent >= 0) {
        if (n <= exponent + 1) {
            // A whole number is written with all its digits, as printf's %f would, not the
            // shortest digits padded with zeros (the standard library does the same).
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
            fixed += whole;
        } else {
            fixed += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                     digits.substr(static_cast<std::size_t>(exponent + 1));
        }
    } else {
        fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return put(fixed.size() <= scientific.size() ? fixed : scientific);
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    // strtod skips spaces and takes a '+'; from_chars does neither.
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+') {
        return {first, std::errc::invalid_argument};
    }
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float)) {
        parsed = std::strtof(text.c_str(), &end);
    } else {
        parsed = std::strtod(text.c_str(), &end);
    }
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc{}};
}

}  // namespace

_LIBCPP_BEGIN_NAMESPACE_STD

to_chars_result to_chars(char* first, char* last, float value) {
    return Shortest(first, last, value, 9);
}

to_chars_result to_chars(char* first, char* last, double value) {
    return Shortest(first, last, value, 17);
}

from_chars_result from_chars(const char* first, const char* last, float& value, chars_format) {
    return Parse(first, last, value);
}

from_chars_result from_chars(const char* first, const char* last, double& value, chars_format) {
    return Parse(first, last, value);
}

_LIBCPP_END_NAMESPACE_STD
