#pragma once
// A sound held in memory: mono 16-bit samples. Clips are made once at start-up (synthesised or
// loaded) and shared by pointer; sources never own them.
#include <cstdint>
#include <string>
#include <vector>

namespace hf {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;

    float length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
    bool empty() const { return samples.empty(); }
};

}  // namespace hf
