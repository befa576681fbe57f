#pragma once
// Small additive synthesiser for making the game's sounds in code: tones with pitch sweeps,
// filtered noise and envelopes mixed into a float buffer, then turned into a clip. Deterministic
// for a given seed, so the same build always sounds the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hf::synth {

enum class Wave { Sine, Square, Saw, Triangle };

// Attack is linear; after it the level falls exponentially with time constant `decay` seconds
// (0 = hold at full level) down to `sustain`, and the last `release` seconds fade to silence.
struct Envelope {
    float attack = 0.002f;
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.01f;
    float At(float t, float duration) const;
};

class Buffer {
  public:
    explicit Buffer(float seconds, int sampleRate = 44100);
    // The number of samples a buffer of `seconds` holds.
    static std::size_t FramesFor(float seconds, int sampleRate = 44100);

    // A tone from `start` for `duration` seconds; the frequency glides exponentially from
    // `freqFrom` to `freqTo`.
    void Tone(float start, float duration, float freqFrom, float freqTo, float amplitude,
              Wave wave = Wave::Sine, Envelope env = {});
    // White noise through a one-pole low-pass at `cutoffHz` (0 = unfiltered).
    void Noise(float start, float duration, float amplitude, float cutoffHz, Envelope env = {},
               std::uint32_t seed = 1);
    // Scales the whole buffer so its loudest sample is `peak`.
    void Normalize(float peak = 0.9f);

    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& data() const { return data_; }
    // Soft-clips into 16-bit samples.
    AudioClip ToClip(std::string name) const;

  private:
    int sampleRate_;
    std::vector<float> data_;
};

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteFrequency(int midiNote);

}  // namespace hf::synth
