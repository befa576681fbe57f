// Prints the shortest text of many floats and doubles and what each text parses back to, one
// value a line. The browser test builds it twice, with the desktop's C++ library and with
// emscripten's plus CharconvFloat.cpp, and the two outputs must be the same: save files and the
// event log then read and write their numbers alike in both builds.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

template <class T>
void Line(T value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    *written.ptr = '\0';
    // Save files are parsed as doubles and narrowed; the command line parses doubles too.
    double back = 0;
    const auto read = std::from_chars(text, written.ptr, back);
    const bool same =
        read.ec == std::errc{} && read.ptr == written.ptr && static_cast<T>(back) == value;
    std::printf("%s %s\n", text, same ? "=" : "!");
}

}  // namespace

int main() {
    const float floats[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -1.0f,
                            0.1f,
                            100.0f,
                            1234567.0f,
                            12345678.0f,
                            1e10f,
                            1.5e-7f,
                            0.0001f,
                            0.001f,
                            3.4028235e38f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            2e9f,
                            200000000.0f,
                            40.0f,
                            0.35f};
    for (float f : floats) Line(f);
    const double doubles[] = {0.1, 1e300, 123456.789, 2.5e-300, 1.0 / 3.0};
    for (double d : doubles) Line(d);
    // A spread of bit patterns: every exponent, many mantissas.
    std::uint32_t x = 12345;
    for (int i = 0; i < 100000; ++i) {
        x = x * 1664525u + 1013904223u;
        float f;
        std::memcpy(&f, &x, sizeof f);
        if (std::isfinite(f)) Line(f);
    }
    // Numbers as the game writes them: whole gold amounts and short decimals.
    for (int i = 0; i < 20000; ++i) Line(static_cast<float>(i) * 0.05f);
    return 0;
}
