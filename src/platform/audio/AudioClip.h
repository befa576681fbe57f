#pragma once
// A sound held in memory: mono 16-bit samples. Clips are made once at start-up (synthesised or
// loaded) and shared by pointer; sources never own them. A long clip can be deferred: it knows
// its length from the start and makes its samples the first time a device asks for them, so a
// run that never plays it (or plays into no device) never pays for it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hf {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    // Empty until made when the clip is deferred; read them through Samples().
    mutable std::vector<std::int16_t> samples;
    // A deferred clip: its length in samples, and what makes them.
    std::size_t frames = 0;
    mutable std::function<std::vector<std::int16_t>()> render;

    std::size_t frameCount() const { return samples.empty() ? frames : samples.size(); }
    float length() const {
        return sampleRate > 0 ? static_cast<float>(frameCount()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
    bool empty() const { return frameCount() == 0; }
    // The samples, made first when the clip was deferred.
    const std::vector<std::int16_t>& Samples() const {
        if (samples.empty() && render) {
            samples = render();
            render = nullptr;
        }
        return samples;
    }
};

}  // namespace hf
