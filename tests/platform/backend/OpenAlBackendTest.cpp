#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/Synth.h"
#include "platform/backend/OpenAlBackend.h"

namespace hf {
namespace {

// OpenAL Soft's own silent output driver stands in for a sound card, so the real backend is
// exercised on machines (CI) that have none.
TEST(OpenAlBackend, PlaysStopsAndReclaimsVoicesOnTheSilentDriver) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto backend = OpenAlBackend::Create(4);
    if (!backend) GTEST_SKIP() << "this OpenAL build has no silent driver";
    synth::Buffer b(0.05f);
    b.Tone(0, 0.05f, 440, 440, 0.5f);
    const AudioClip clip = b.ToClip("beep");

    const VoiceHandle loop = backend->Play(clip, {0.5f, 1.0f, true, false});
    const VoiceHandle once = backend->Play(clip, {});
    ASSERT_TRUE(loop.valid());
    ASSERT_TRUE(once.valid());
    EXPECT_TRUE(backend->IsPlaying(loop));
    EXPECT_EQ(backend->activeVoices(), 2);
    backend->SetPaused(loop, true);
    EXPECT_FALSE(backend->IsPlaying(loop));
    backend->SetPaused(loop, false);
    backend->Stop(loop);
    EXPECT_FALSE(backend->IsPlaying(loop));
    backend->Stop(loop);  // stale handle: nothing happens
    EXPECT_LE(backend->activeVoices(), 1);
    EXPECT_FALSE(backend->Play(AudioClip{}, {}).valid());
}

}  // namespace
}  // namespace hf
