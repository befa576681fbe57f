/*
 * Plays short synthesised beeps through audio sources on a device that makes no sound but keeps a
 * record of its voices, then tests that device and the synthesiser on their own. The fixture's
 * engine moves time on, one sixtieth of a second per frame, and a voice ends once enough frames
 * have passed for its clip's length and pitch. Tests look at the result from two sides: the
 * source's isPlaying() and the device's list of played voices.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace hf {
namespace {

// A steady 440 Hz tone. The name is what CountPlayed later looks up.
AudioClip Beep(const char* name, float seconds) {
    synth::Buffer b(seconds);
    b.Tone(0, seconds, 440, 440, 0.5f);
    return b.ToClip(name);
}

class AudioFixture : public ::testing::Test {
  protected:
    Engine engine;
    // The cast is not checked at run time, so it holds only while the audio system runs on the
    // null device.
    NullAudioBackend& backend() {
        return static_cast<NullAudioBackend&>(AudioSystem::Get().backend());
    }
    AudioSource* MakeSource() {
        GameObject* go = GameObject::Create("speaker");
        return go->AddComponent<AudioSource>();
    }
};

TEST_F(AudioFixture, OneShotEndsAfterItsLengthAndLoopsDoNot) {
    const AudioClip shot = Beep("shot", 0.25f);
    AudioSource* once = MakeSource();
    AudioSource* music = MakeSource();
    once->clip = &shot;
    music->clip = &shot;
    music->SetLoop(true);
    once->Play();
    music->Play();
    engine.RunFrames(10);  // 0.167 s
    EXPECT_TRUE(once->isPlaying());
    engine.RunFrames(10);  // 0.333 s
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    // The looping voice has passed its 0.25 s end by now, yet wrapping round does not count as
    // another play.
    EXPECT_EQ(backend().CountPlayed("shot"), 2);
}

// A deferred clip plays for its whole length before its samples exist (the null device never
// needs them), and makes them once, on the first request.
TEST_F(AudioFixture, ADeferredClipKnowsItsLengthAndIsMadeOnceOnFirstRequest) {
    int made = 0;
    AudioClip later;
    later.name = "later";
    // The length is fixed before any sample exists, so this count must match what render returns
    // later; the size check below holds the two together.
    later.frames = synth::Buffer::FramesFor(0.25f);
    later.render = [&made] {
        ++made;
        return Beep("later", 0.25f).samples;
    };
    // No samples exist yet, so emptiness has to be judged by the frame count.
    EXPECT_FALSE(later.empty());
    EXPECT_FLOAT_EQ(later.length(), Beep("x", 0.25f).length());
    AudioSource* source = MakeSource();
    source->clip = &later;
    source->Play();
    engine.RunFrames(10);
    EXPECT_TRUE(source->isPlaying());
    engine.RunFrames(10);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(made, 0);
    // The first call to Samples() renders and the second reuses the result, which is why the
    // counter ends at 1.
    EXPECT_EQ(later.Samples().size(), later.frames);
    EXPECT_EQ(later.Samples(), Beep("later", 0.25f).samples);
    EXPECT_EQ(made, 1);
}

TEST_F(AudioFixture, PitchShortensTheVoice) {
    const AudioClip shot = Beep("shot", 0.3f);
    AudioSource* s = MakeSource();
    s->clip = &shot;
    // At double speed 0.3 s of clip lasts 0.15 s, so it is over after 12 frames; at normal pitch
    // it would still be playing.
    s->SetPitch(2.0f);
    s->Play();
    engine.RunFrames(12);  // 0.2 s of real time = 0.4 s of clip at double speed
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, SettingsReachTheLiveVoiceAndOneShotsScaleVolume) {
    const AudioClip clip = Beep("music", 1.0f);
    AudioSource* s = MakeSource();
    s->clip = &clip;
    s->SetVolume(0.5f);
    s->Play();
    s->SetMute(true);
    ASSERT_FALSE(backend().played().empty());
    // Muting is kept apart from volume, so the voice still reports 0.5.
    EXPECT_FLOAT_EQ(backend().played().back().volume, 0.5f);
    s->PlayOneShot(clip, 0.5f);
    // The newest entry is now the one-shot: source volume 0.5 times its own scale 0.5 gives 0.25.
    // It takes over the source's mute as well.
    EXPECT_FLOAT_EQ(backend().played().back().volume, 0.25f);
    EXPECT_TRUE(backend().played().back().muted);
    EXPECT_FALSE(backend().played().back().loop);
}

TEST_F(AudioFixture, DisablingTheObjectSilencesEverythingItStarted) {
    const AudioClip clip = Beep("loop", 1.0f);
    AudioSource* s = MakeSource();
    s->clip = &clip;
    s->SetLoop(true);
    s->Play();
    s->PlayOneShot(clip);
    // The one-shot gets a voice of its own instead of replacing the loop, and switching the object
    // off has to stop both.
    EXPECT_EQ(backend().activeVoices(), 2);
    s->gameObject->SetActive(false);
    EXPECT_EQ(backend().activeVoices(), 0);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // an inactive source stays silent
    EXPECT_EQ(backend().activeVoices(), 0);
}

TEST_F(AudioFixture, PlayOnAwakeStartsWithTheObject) {
    const AudioClip clip = Beep("ambience", 1.0f);
    GameObject* go = GameObject::Create("ambience");
    // Inactive before the component is added, so the clip and playOnAwake are in place by the time
    // the object first becomes active.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = &clip;
    s->playOnAwake = true;
    EXPECT_EQ(backend().CountPlayed("ambience"), 0);
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST(NullAudioBackend, StaleHandlesAndAFullPoolAreHarmless) {
    NullAudioBackend backend(2);
    const AudioClip clip = Beep("c", 1.0f);
    const VoiceHandle a = backend.Play(clip, {});
    const VoiceHandle b = backend.Play(clip, {});
    EXPECT_FALSE(backend.Play(clip, {}).valid());  // dropped, like a busy mixer
    backend.Stop(a);
    const VoiceHandle c = backend.Play(clip, {});  // reuses a's voice
    EXPECT_EQ(c.index, a.index);
    // Handles a and c share an index, so the index alone cannot decide whether a handle is still
    // current.
    EXPECT_FALSE(backend.IsPlaying(a));
    backend.Stop(a);  // stale: must not stop c
    EXPECT_TRUE(backend.IsPlaying(c));
    EXPECT_TRUE(backend.IsPlaying(b));
    EXPECT_FALSE(backend.Play(AudioClip{}, {}).valid());
}

TEST(Synth, ToneHasItsFrequencyAndNoiseIsRepeatable) {
    synth::Buffer tone(1.0f, 8000);
    tone.Tone(0, 1.0f, 200, 200, 0.5f, synth::Wave::Sine, synth::Envelope{0, 0, 0, 0});
    int crossings = 0;
    const auto& d = tone.data();
    // Counts sign changes between neighbouring samples. At 8000 samples per second a 200 Hz cycle
    // takes 40 samples and changes sign twice, giving about 400 in one second.
    for (std::size_t i = 1; i < d.size(); ++i)
        if ((d[i - 1] < 0) != (d[i] < 0)) ++crossings;
    EXPECT_NEAR(crossings, 400, 2);  // two per cycle

    synth::Buffer n1(0.1f), n2(0.1f), n3(0.1f);
    // The last argument is the seed: 7 twice must give identical samples, 8 different ones.
    n1.Noise(0, 0.1f, 1, 2000, {}, 7);
    n2.Noise(0, 0.1f, 1, 2000, {}, 7);
    n3.Noise(0, 0.1f, 1, 2000, {}, 8);
    EXPECT_EQ(n1.data(), n2.data());
    EXPECT_NE(n1.data(), n3.data());
}

TEST(Synth, EnvelopeShapesAndClipStaysInRange) {
    // Attack 0.1 s, decay constant 0.2 s, sustain level 0.25, release 0.1 s. On a one-second note
    // the release runs from 0.9 to 1.0, so 0.95 is half-way down: about 0.13, half of the 0.26
    // held at 0.9.
    const synth::Envelope env{0.1f, 0.2f, 0.25f, 0.1f};
    EXPECT_FLOAT_EQ(env.At(0.05f, 1.0f), 0.5f);  // half-way up the attack
    EXPECT_NEAR(env.At(0.3f, 1.0f), 0.25f + 0.75f * std::exp(-1.0f), 1e-5f);  // one decay constant
    EXPECT_NEAR(env.At(0.95f, 1.0f), 0.5f * env.At(0.9f, 1.0f) * 1.0f, 0.01f);  // releasing
    EXPECT_EQ(env.At(1.0f, 1.0f), 0.0f);

    synth::Buffer loud(0.05f);
    // An amplitude of 10 is far beyond full scale, so the conversion to 16 bits has to limit it
    // rather than wrap.
    loud.Tone(0, 0.05f, 100, 100, 10.0f, synth::Wave::Square);
    const AudioClip clip = loud.ToClip("loud");
    EXPECT_EQ(clip.samples.size(), loud.data().size());
    EXPECT_NEAR(clip.length(), 0.05f, 1e-4f);
    // Widened to int first, so that -32768 would show as 32768 and fail: the allowed range is
    // symmetric.
    for (std::int16_t s : clip.samples) EXPECT_LE(std::abs(static_cast<int>(s)), 32767);
}

}  // namespace
}  // namespace hf
