/*
 * Builds sounds by adding tones and filtered noise into a float buffer, then converts the mix to a
 * 16-bit clip. Layers sum without any limit while mixing, so Normalize, if wanted, belongs after
 * the last layer and before ToClip. Layers that run past the buffer's end are cut off there.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Random.h"

namespace hf::synth {

// With attack 0.1, decay 0.2 and sustain 0.5, the level is 0.5 at t = 0.05 and about 0.68 at t =
// 0.3. Without a decay it stays at 1 after the attack. The release fade multiplies whatever level
// was reached.
float Envelope::At(float t, float duration) const {
    if (t < 0 || t >= duration) return 0.0f;
    float level = 1.0f;
    if (attack > 0 && t < attack) {
        level = t / attack;
    } else if (decay > 0) {
        const float since = t - attack;
        level = sustain + (1.0f - sustain) * std::exp(-since / decay);
    }
    const float left = duration - t;
    if (release > 0 && left < release) level *= left / release;
    return level;
}

std::size_t Buffer::FramesFor(float seconds, int sampleRate) {
    return static_cast<std::size_t>(std::max(0.0f, seconds) *
                                    static_cast<float>(std::max(1, sampleRate)));
}

Buffer::Buffer(float seconds, int sampleRate)
    : sampleRate_(std::max(1, sampleRate)), data_(FramesFor(seconds, sampleRate_), 0.0f) {}

namespace {
float WaveAt(Wave wave, double phase) {  // phase in cycles
    // Keeps only the fraction of the cycle, so the phase may grow without limit.
    const double f = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * f));
        case Wave::Square:
            return f < 0.5 ? 1.0f : -1.0f;
        case Wave::Saw:
            return static_cast<float>(2.0 * f - 1.0);
        case Wave::Triangle:
            return static_cast<float>(f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f);
    }
    return 0.0f;
}
}  // namespace

void Buffer::Tone(float start, float duration, float freqFrom, float freqTo, float amplitude,
                  Wave wave, Envelope env) {
    const auto first = static_cast<std::size_t>(std::max(0.0f, start) * sampleRate_);
    const auto count = static_cast<std::size_t>(std::max(0.0f, duration) * sampleRate_);
    const float ratio = freqFrom > 0 && freqTo > 0 ? freqTo / freqFrom : 1.0f;
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < data_.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate_;
        // A steady note (most of them) needs no glide: pow(1, x) is exactly 1.
        const float freq = ratio == 1.0f
                               ? freqFrom
                               : freqFrom * std::pow(ratio, duration > 0 ? t / duration : 0.0f);
        // Summing the phase step by step keeps the wave continuous while the frequency glides. The
        // glide is geometric: from 440 to 880 Hz it passes about 622 Hz halfway.
        phase += static_cast<double>(freq) / sampleRate_;
        data_[first + i] += amplitude * env.At(t, duration) * WaveAt(wave, phase);
    }
}

void Buffer::Noise(float start, float duration, float amplitude, float cutoffHz, Envelope env,
                   std::uint32_t seed) {
    RandomSource rng(seed);
    const auto first = static_cast<std::size_t>(std::max(0.0f, start) * sampleRate_);
    const auto count = static_cast<std::size_t>(std::max(0.0f, duration) * sampleRate_);
    // One-pole low-pass coefficient for the cut-off.
    const float alpha =
        cutoffHz <= 0 ? 1.0f
                      : 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoffHz / sampleRate_);
    float y = 0;
    for (std::size_t i = 0; i < count && first + i < data_.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate_;
        const float white = rng.Range(-1.0f, 1.0f);
        y += alpha * (white - y);
        data_[first + i] += amplitude * env.At(t, duration) * y;
    }
}

void Buffer::Normalize(float peak) {
    float loudest = 0;
    for (float s : data_) loudest = std::max(loudest, std::fabs(s));
    // A silent buffer has no peak to scale by, and dividing by it would fail.
    if (loudest <= 0) return;
    const float k = peak / loudest;
    for (float& s : data_) s *= k;
}

AudioClip Buffer::ToClip(std::string name) const {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = sampleRate_;
    clip.samples.resize(data_.size());
    for (std::size_t i = 0; i < data_.size(); ++i) {
        // Squeezes any sum into -1..1, so loud mixes bend instead of overflowing the 16-bit range.
        // A sample of 0.5 becomes about 0.462, stored as 15142.
        const float s = std::tanh(data_[i]);
        clip.samples[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return clip;
}

// Equal temperament around note 69 at 440 Hz: note 81, twelve steps up, gives 880.
float NoteFrequency(int midiNote) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

}  // namespace hf::synth
