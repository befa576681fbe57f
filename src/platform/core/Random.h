#pragma once
// One seeded random source for the whole game (PCG32, so a seed gives the same run on every
// machine). `Random::Value()` and friends use the shared source; `RandomSource` objects can be made
// for private streams.
#include <cstdint>

#include <glm/vec2.hpp>

namespace hf {

class RandomSource {
  public:
    explicit RandomSource(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    // In [0, 1], both ends included.
    float Value();
    // In [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // In [min, max], both ends included.
    float Range(float min, float max);
    // A point inside (or on) the unit circle, uniformly distributed by area.
    glm::vec2 InsideUnitCircle();

  private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 1;
};

class Random {
  public:
    static void InitState(std::uint64_t seed) { Shared().Seed(seed); }
    static float Value() { return Shared().Value(); }
    static int Range(int min, int maxExclusive) { return Shared().Range(min, maxExclusive); }
    static float Range(float min, float max) { return Shared().Range(min, max); }
    static glm::vec2 InsideUnitCircle() { return Shared().InsideUnitCircle(); }
    static RandomSource& Shared();
};

}  // namespace hf
