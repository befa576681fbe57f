/*
 * Turns a 64-bit state into 32-bit draws and shapes those into floats, integer ranges and points.
 * All the shapes go through NextU32, so each call advances the stream and the order of calls
 * decides the results.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace hf {

void RandomSource::Seed(std::uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t RandomSource::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float RandomSource::Value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(NextU32() >> 8u) / 16777215.0f;
}

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Scales the draw by the span and keeps the high half: for Range(0, 6) a draw of 2^31 gives 3.
    // The 64-bit span also holds ranges wider than an int.
    return static_cast<int>(min + static_cast<std::int64_t>((NextU32() * span) >> 32u));
}

float RandomSource::Range(float min, float max) {
    return min + (max - min) * Value();
}

glm::vec2 RandomSource::InsideUnitCircle() {
    const float angle = Value() * 6.28318530718f;
    // Area grows with the square of the radius; without the root, points would crowd the centre.
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

RandomSource& Random::Shared() {
    static RandomSource source;
    return source;
}

}  // namespace hf
