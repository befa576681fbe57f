/*
 * Builds each sound of the game as a recipe and hands out pointers to the resulting clips. The
 * builder functions describe a sound as layers of noise and tones, and Later wraps that
 * description in a clip whose render function does the synthesis when it is called. The
 * constructor fills three lists once: guns and impacts, where the position is the id, and named
 * clips, found by their text name. The bank is a constant single instance whose lists never change
 * after construction, so the pointers it returns stay valid.
 */
#include "services/SoundBank.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/Synth.h"

namespace hf::game {

namespace {
using synth::Buffer;
using synth::Envelope;
using synth::Wave;
constexpr int kRate = SoundBank::kSampleRate;

// A sound made the first time a device asks for it: `seconds` is the length of the buffer that
// `make` fills (checked when it is made).
AudioClip Later(std::string name, float seconds, std::function<void(Buffer&)> make) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = kRate;
    // The frame count comes from the same seconds and rate as the Buffer below, so the clip's
    // length is known before a sample exists; the 32 s of music at 22050 Hz is 705600 frames.
    clip.frames = Buffer::FramesFor(seconds, kRate);
    // The closure owns its copy of the length and the recipe, because it runs long after the
    // caller's arguments are gone. Each call starts from a new buffer, so rendering twice does not
    // mix a sound onto itself.
    clip.render = [seconds, make = std::move(make)] {
        Buffer b(seconds, kRate);
        make(b);
        // Only the samples are taken from the finished buffer; name, rate and frame count were
        // already set above.
        return b.ToClip({}).samples;
    };
    return clip;
}

// A gunshot: a noise crack, a low body thump and a tail. `weight` 0 = light pistol, 1 = heavy.
AudioClip Gunshot(const std::string& name, float weight, float pitch, std::uint32_t seed) {
    // From 0.18 s at weight 0 to 0.48 s at weight 1. The thump below lasts 0.12 to 0.22 s, so it
    // fits at any weight in that range.
    const float length = 0.18f + 0.3f * weight;
    return Later(name, length, [=](Buffer& b) {
        b.Noise(0, 0.03f, 1.0f, 9000, {0.0005f, 0.01f, 0.0f, 0.005f}, seed);
        // The tail runs the whole length and gets darker and longer with weight: the frequency
        // figure goes from 3700 at weight 0 down to 1200 at weight 1. Its seed differs from the
        // crack's so that the two layers are not the same noise.
        b.Noise(0, length, 0.6f, 1200 + 2500 * (1 - weight),
                {0.001f, 0.05f + 0.12f * weight, 0, 0.05f}, seed + 1);
        // The thump falls to a quarter of its starting frequency, two octaves, whatever the pitch:
        // at pitch 1.2 it slides from 216 to 54 Hz.
        b.Tone(0, 0.12f + 0.1f * weight, 180 * pitch, 45 * pitch, 0.8f + 0.4f * weight, Wave::Sine,
               {0.001f, 0.04f + 0.05f * weight, 0, 0.02f});
        // The layers add up to more than full scale, so levelling comes last, when the true peak
        // of the mix is known. The other builders end the same way, each with its own peak.
        b.Normalize(0.95f);
    });
}

// A long noise rumble over a sliding low tone, with a short crack at the start. Size stretches the
// sound: 0.7 gives 1.16 s and 1.0 gives 1.4 s. The tone is fixed at 0.5 s, which fits because even
// size 0 lasts 0.6 s.
AudioClip Explosion(const std::string& name, float size, std::uint32_t seed) {
    const float length = 0.6f + 0.8f * size;
    return Later(name, length, [=](Buffer& b) {
        b.Noise(0, length, 1.0f, 500 + 400 * (1 - size), {0.002f, 0.25f * (0.6f + size), 0, 0.2f},
                seed);
        b.Tone(0, 0.5f, 90, 28, 1.0f, Wave::Sine, {0.002f, 0.2f, 0, 0.1f});
        b.Noise(0, 0.05f, 0.7f, 6000, {0.001f, 0.02f, 0, 0.01f}, seed + 3);
        b.Normalize(0.95f);
    });
}

// Hardness brightens the noise and brings in a ringing tone. At 0.4 the tone starts at 810 Hz with
// volume 0.12, at 0.9 at 1260 Hz with 0.27; at 0 the tone is silent and only the noise is left.
AudioClip Impact(const std::string& name, float hardness, std::uint32_t seed) {
    return Later(name, 0.15f, [=](Buffer& b) {
        b.Noise(0, 0.15f, 0.8f, 2000 + 5000 * hardness, {0.0005f, 0.03f, 0, 0.02f}, seed);
        b.Tone(0, 0.06f, 900 * (0.5f + hardness), 400, 0.3f * hardness, Wave::Triangle,
               {0.0005f, 0.02f, 0, 0.01f});
        b.Normalize(0.8f);
    });
}

// A short melodic figure: notes (MIDI) played one after another.
AudioClip Jingle(const std::string& name, const std::vector<int>& notes, float noteLength,
                 Wave wave, float sparkle = 0.0f) {
    // Each note rings 0.2 s into the next, so the buffer needs room after the last one. Four notes
    // of 0.14 s give 0.81 s, and the last tone, from 0.42 s for 0.34 s, ends at 0.76 s.
    const float length = noteLength * static_cast<float>(notes.size()) + 0.25f;
    // The note list is captured by value; callers pass a temporary that no longer exists when the
    // clip is rendered.
    return Later(name, length, [=](Buffer& b) {
        float t = 0;
        for (int n : notes) {
            const float f = synth::NoteFrequency(n);
            b.Tone(t, noteLength + 0.2f, f, f, 0.5f, wave,
                   {0.004f, noteLength * 0.8f, 0.1f, 0.05f});
            // Sparkle adds a quieter sine an octave above each note; zero leaves the layer out.
            if (sparkle > 0) {
                b.Tone(t, noteLength, f * 2, f * 2, 0.2f * sparkle, Wave::Sine,
                       {0.002f, noteLength * 0.4f, 0, 0.03f});
            }
            t += noteLength;
        }
        b.Normalize(0.7f);
    });
}

// A square tone that drops to 70% of its pitch, with a 10 ms noise tick on top. The length has to
// stay above that tick; the shortest click in use is 0.03 s.
AudioClip Click(const std::string& name, float freq, float length = 0.05f) {
    return Later(name, length, [=](Buffer& b) {
        b.Tone(0, length, freq, freq * 0.7f, 0.6f, Wave::Square,
               {0.0005f, length * 0.3f, 0, 0.01f});
        b.Noise(0, 0.01f, 0.3f, 8000, {0.0002f, 0.004f, 0, 0.002f}, 5);
        b.Normalize(0.6f);
    });
}

// One tone gliding between two frequencies over the whole clip, with an optional layer of noise
// for a breathy sound.
AudioClip Sweep(const std::string& name, float from, float to, float length, Wave wave,
                float noise = 0) {
    return Later(name, length, [=](Buffer& b) {
        b.Tone(0, length, from, to, 0.6f, wave, {0.01f, 0, 0, 0.05f});
        if (noise > 0) b.Noise(0, length, noise, 1500, {0.05f, 0, 0, 0.1f}, 9);
        b.Normalize(0.7f);
    });
}

// The music: 16 bars at 120 beats per minute (32 s), bass, chords, a lead and drums, looping
// seamlessly because every voice ends inside the loop.
constexpr float kBeat = 0.5f;
// Keep this a multiple of four: the chords repeat every four bars, so 16 bars end on the fourth
// chord and the loop starts again on the first.
constexpr int kBars = 16;
constexpr float kMusicSeconds = kBeat * 4 * kBars;

// Mixes the track bar by bar at absolute times. A bar lasts 2 s, so bar 5 starts at 10 s and uses
// chord 5 % 4 = 1, the second in the table.
void MusicInto(Buffer& b) {
    // A minor progression, one chord per bar: i - VI - III - VII.
    const std::array<std::array<int, 3>, 4> chords = {
        {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}};
    const std::array<int, 8> lead = {69, 72, 74, 76, 74, 72, 69, 67};
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar % 4)];
        const float barStart = static_cast<float>(bar) * 4 * kBeat;
        for (int note : chord) {
            const float f = synth::NoteFrequency(note);
            // Held 0.05 s short of the bar, which separates the chords and ends the last one at
            // 31.95 s, before the loop point.
            b.Tone(barStart, 4 * kBeat - 0.05f, f, f, 0.07f, Wave::Triangle,
                   {0.08f, 1.2f, 0.4f, 0.2f});
        }
        for (int beat = 0; beat < 8; ++beat) {  // eighth-note bass
            const float t = barStart + static_cast<float>(beat) * kBeat * 0.5f;
            // The bass repeats the chord's first note an octave lower, 57 becoming 45 in the first
            // bar.
            const float f = synth::NoteFrequency(chord[0] - 12);
            b.Tone(t, kBeat * 0.45f, f, f, 0.22f, Wave::Saw, {0.005f, 0.12f, 0.2f, 0.03f});
        }
        for (int beat = 0; beat < 4; ++beat) {
            const float t = barStart + static_cast<float>(beat) * kBeat;
            b.Tone(t, 0.25f, 110, 40, 0.5f, Wave::Sine, {0.001f, 0.08f, 0, 0.05f});  // kick
            if (beat % 2 == 1) {
                // The snare falls on the second and fourth beats. Beat stays below 8, so bar * 8 +
                // beat gives each hit its own seed and no two share the same noise.
                b.Noise(t, 0.2f, 0.25f, 3500, {0.001f, 0.06f, 0, 0.04f},
                        static_cast<std::uint32_t>(bar * 8 + beat));  // snare
            }
            // The hat sits half a beat after each kick. Its seeds start at 1000, clear of the
            // snare's, which end at 123.
            b.Noise(t + kBeat * 0.5f, 0.05f, 0.08f, 0, {0.0005f, 0.015f, 0, 0.01f},
                    static_cast<std::uint32_t>(1000 + bar * 8 + beat));  // hat
        }
        if (bar >= 4 && bar < 12) {  // the lead enters in the middle section
            for (int i = 0; i < 8; ++i) {
                // The phrase starts one note later in each bar, so it does not repeat exactly: bar
                // 4 begins with lead[4], which is 74.
                const int note = lead[static_cast<std::size_t>((i + bar) % 8)];
                // Because the bar number is part of the test, the rests move too: bar 4 is silent
                // at steps 1, 4 and 7, bar 5 at 0, 3 and 6.
                if ((i + bar) % 3 == 2) continue;  // rests keep it from droning
                const float f = synth::NoteFrequency(note);
                b.Tone(barStart + static_cast<float>(i) * kBeat * 0.5f, kBeat * 0.45f, f, f, 0.09f,
                       Wave::Square, {0.005f, 0.15f, 0.3f, 0.05f});
            }
        }
    }
    // Levelled once over the whole track; doing it per bar would make the bars without a lead as
    // loud as those with one.
    b.Normalize(0.6f);
}

// The name is the key by which the audio manager finds the track.
AudioClip Music() {
    return Later("gameBGM", kMusicSeconds, MusicInto);
}
}  // namespace

// The bank is built on the first call, which is cheap since the constructor stores recipes and
// renders nothing.
const SoundBank& SoundBank::Get() {
    static const SoundBank bank;
    return bank;
}

SoundBank::SoundBank() {
    // Gun sounds: weapons use 0-6 and 9-11; 7 is a grenade throw, 8 a spray bullet, 12 the
    // rocket barrage's roar.
    const std::array<std::pair<float, float>, kGunSounds> guns = {{{0.1f, 1.2f},
                                                                   {0.3f, 1.0f},
                                                                   {0.5f, 0.9f},
                                                                   {0.8f, 0.7f},
                                                                   {0.2f, 1.4f},
                                                                   {0.65f, 0.8f},
                                                                   {1.0f, 0.6f},
                                                                   {0, 0},
                                                                   {0.05f, 1.6f},
                                                                   {0.4f, 1.1f},
                                                                   {0.9f, 0.75f},
                                                                   {0.35f, 1.3f},
                                                                   {0, 0}}};
    for (int id = 0; id < kGunSounds; ++id) {
        const std::string name = "gun_" + std::to_string(id);
        // Ids 7 and 12 do not use the weight and pitch table; their zero entries only keep the
        // later indexes in line.
        if (id == 7) {
            guns_.push_back(Sweep(name, 300, 900, 0.25f, Wave::Sine, 0.3f));  // a whoosh
        } else if (id == 12) {
            guns_.push_back(Explosion(name, 1.0f, 77));
        } else {
            const auto [weight, pitch] = guns[static_cast<std::size_t>(id)];
            // A gunshot uses its seed and the one after it. Steps of ten keep the guns apart: id 3
            // has 31 and 32, id 4 has 41 and 42.
            guns_.push_back(Gunshot(name, weight, pitch, static_cast<std::uint32_t>(id * 10 + 1)));
        }
    }
    // The order of these four lines is the impact id, so a new sound belongs at the end, together
    // with a larger kImpactSounds.
    impacts_.push_back(Explosion("impact_0", 0.7f, 31));
    impacts_.push_back(Impact("impact_1", 0.4f, 41));  // flesh and cloth
    impacts_.push_back(Impact("impact_2", 0.9f, 51));  // metal
    impacts_.push_back(Impact("impact_3", 0.6f, 61));  // concrete

    // Order does not matter in this list, but the names do: they must match what the audio manager
    // asks for, and Find returns the first of two equal names.
    auto add = [this](AudioClip clip) { named_.push_back(std::move(clip)); };
    add(Sweep("sniperPreShootSFX", 2400, 2600, 0.35f, Wave::Sine));
    add(Later("playerHitSFX", 0.3f, [](Buffer& b) {
        b.Tone(0, 0.25f, 220, 110, 0.6f, Wave::Square, {0.001f, 0.08f, 0, 0.05f});
        b.Noise(0, 0.1f, 0.5f, 1500, {0.001f, 0.04f, 0, 0.02f}, 3);
        b.Normalize(0.8f);
    }));
    add(Jingle("playerDieSFX", {64, 60, 57, 52}, 0.22f, Wave::Saw));
    add(Later("enemyDieSFX", 0.5f, [](Buffer& b) {
        b.Tone(0, 0.45f, 400, 80, 0.5f, Wave::Saw, {0.002f, 0.15f, 0, 0.1f});
        b.Noise(0, 0.2f, 0.4f, 1200, {0.001f, 0.06f, 0, 0.05f}, 4);
        b.Normalize(0.75f);
    }));
    add(Jingle("levelWinSFX", {72, 76, 79, 84}, 0.14f, Wave::Square, 1.0f));
    add(Jingle("chestRewardSFX", {79, 83, 86, 91}, 0.09f, Wave::Triangle, 1.0f));
    // The single chest's four notes, played slightly faster and continued by three more.
    add(Jingle("doubleChestRewardSFX", {79, 83, 86, 91, 86, 91, 95}, 0.08f, Wave::Triangle, 1.0f));
    add(Jingle("revivePopupSFX", {67, 71, 74}, 0.12f, Wave::Sine, 0.5f));
    add(Click("reviveTimerSFX", 1200, 0.08f));
    add(Jingle("afterReviveSFX", {60, 64, 67, 72, 76}, 0.1f, Wave::Triangle, 0.8f));
    add(Jingle("buttonUnlockSFX", {76, 83}, 0.1f, Wave::Square, 0.6f));
    add(Jingle("buttonUpgradeSFX", {72, 79}, 0.07f, Wave::Square, 0.4f));
    add(Click("menuTabSFX", 900));
    add(Jingle("playButtonSFX", {67, 74, 79}, 0.08f, Wave::Square, 0.5f));
    add(Click("buttonOneSFX", 1100));
    add(Click("buttonTwoSFX", 750));
    add(Jingle("prestigeTutorialSFX", {69, 73, 76}, 0.15f, Wave::Sine, 0.6f));
    add(Jingle("prestigeUnlockSFX", {72, 76, 79, 84, 88}, 0.1f, Wave::Triangle, 1.0f));
    add(Jingle("confirmPrestigeSFX", {60, 67, 72, 79}, 0.12f, Wave::Square, 0.8f));
    // The plane: a droning engine with a slow beat between two close pitches.
    add(Later("prestigePlaneSFX", 4.0f, [](Buffer& b) {
        // The two tones stay 3 Hz apart at both ends of their glide, 92 against 95 and 96 against
        // 99, which is heard as about three pulses a second.
        b.Tone(0, 4.0f, 92, 96, 0.4f, Wave::Saw, {0.3f, 0, 0, 0.5f});
        b.Tone(0, 4.0f, 95, 99, 0.3f, Wave::Saw, {0.3f, 0, 0, 0.5f});
        b.Noise(0, 4.0f, 0.2f, 600, {0.3f, 0, 0, 0.5f}, 8);
        b.Normalize(0.7f);
    }));
    add(Jingle("prestigeGemDropSFX", {88, 84}, 0.06f, Wave::Sine, 1.0f));
    add(Sweep("prestigeGemFlySFX", 800, 2400, 0.3f, Wave::Sine));
    add(Jingle("goldCoinSFX", {83, 88}, 0.06f, Wave::Square, 0.8f));
    add(Jingle("equipSFX", {64, 71}, 0.06f, Wave::Triangle, 0.3f));
    add(Click("noTouchSFX", 200, 0.12f));
    add(Click("hitMarkerSFX", 2000, 0.03f));
    add(Jingle("testSFX", {69}, 0.3f, Wave::Sine));
    add(Music());
}

// An id outside the list, such as -1 or 13, gives nullptr. The size is cast to int so that a
// negative id is compared as a signed number.
const AudioClip* SoundBank::gun(int id) const {
    return id >= 0 && id < static_cast<int>(guns_.size()) ? &guns_[static_cast<std::size_t>(id)]
                                                          : nullptr;
}

// Same contract as gun, for the impact list.
const AudioClip* SoundBank::impact(int id) const {
    return id >= 0 && id < static_cast<int>(impacts_.size())
               ? &impacts_[static_cast<std::size_t>(id)]
               : nullptr;
}

// A linear, case-sensitive search of the named clips only; names such as "gun_0" are not found
// here. The audio manager does its lookups in Awake and keeps the pointers, so playing a sound
// needs no search.
const AudioClip* SoundBank::Find(std::string_view name) const {
    for (const AudioClip& c : named_)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace hf::game
