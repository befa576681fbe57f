/*
 * Looks up the bank's clips by name and by id, and checks that they exist, are loud enough and
 * match the length and rate they declare. The tests share one bank, so a clip may already have
 * been made by an earlier test. The checks therefore hold in whichever order the tests run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "services/SoundBank.h"

namespace hf::game {
namespace {

// Root mean square in 16-bit sample units, used as a measure of loudness. Samples of 300 and -400
// give the root of (90000 + 160000) / 2, about 354, which would fail the limit of 500. The sum is
// a double because squares reach about 1.07 billion and a few of them would overflow an int. An
// empty clip counts as silent, which also avoids dividing by zero.
double Rms(const AudioClip& c) {
    double sum = 0;
    const std::vector<std::int16_t>& samples = c.Samples();
    for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(SoundBank, EveryEntryPointHasAnAudibleClipAndTheMusicLoopsForHalfAMinute) {
    const SoundBank& bank = SoundBank::Get();
    const char* entryPoints[] = {"sniperPreShootSFX",
                                 "playerHitSFX",
                                 "playerDieSFX",
                                 "enemyDieSFX",
                                 "levelWinSFX",
                                 "chestRewardSFX",
                                 "doubleChestRewardSFX",
                                 "revivePopupSFX",
                                 "reviveTimerSFX",
                                 "afterReviveSFX",
                                 "buttonUnlockSFX",
                                 "buttonUpgradeSFX",
                                 "menuTabSFX",
                                 "playButtonSFX",
                                 "buttonOneSFX",
                                 "buttonTwoSFX",
                                 "prestigeTutorialSFX",
                                 "prestigeUnlockSFX",
                                 "confirmPrestigeSFX",
                                 "prestigePlaneSFX",
                                 "prestigeGemDropSFX",
                                 "prestigeGemFlySFX",
                                 "goldCoinSFX",
                                 "equipSFX",
                                 "noTouchSFX",
                                 "hitMarkerSFX",
                                 "testSFX",
                                 "gameBGM"};
    for (const char* name : entryPoints) {
        const AudioClip* c = bank.Find(name);
        // Stops the test on a missing name, since the next line dereferences the clip.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GT(Rms(*c), 500.0) << name << " is too quiet to hear";
    }
    // The loop has already proved that this name exists. The length is in seconds.
    EXPECT_GE(bank.Find("gameBGM")->length(), 30.0f);
    EXPECT_EQ(bank.Find("no such clip"), nullptr);
}

TEST(SoundBank, GunAndImpactSoundsAreDistinctAndOutOfRangeIdsAreNull) {
    const SoundBank& bank = SoundBank::Get();
    // Compares whole sample vectors by content. If two guns shared the same sound, the set would
    // hold fewer entries than there are guns.
    std::set<std::vector<std::int16_t>> distinct;
    for (int id = 0; id < SoundBank::kGunSounds; ++id) {
        ASSERT_NE(bank.gun(id), nullptr) << id;
        EXPECT_GT(Rms(*bank.gun(id)), 500.0) << id;
        distinct.insert(bank.gun(id)->Samples());
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(SoundBank::kGunSounds));
    for (int id = 0; id < SoundBank::kImpactSounds; ++id) EXPECT_NE(bank.impact(id), nullptr);
    // Valid ids run from 0 to the count minus one, so -1 and the count itself are the nearest ids
    // outside.
    EXPECT_EQ(bank.gun(-1), nullptr);
    EXPECT_EQ(bank.gun(SoundBank::kGunSounds), nullptr);
    EXPECT_EQ(bank.impact(SoundBank::kImpactSounds), nullptr);
}

// Every clip is made on first use; its length is known before, and what is made matches it (the
// null device times a one-shot by that length).
TEST(SoundBank, EveryClipIsMadeOnFirstUseAtTheLengthItDeclared) {
    const SoundBank& bank = SoundBank::Get();
    // Pointers rather than copies, so the samples are requested from the bank's own clips.
    std::vector<const AudioClip*> clips;
    for (const AudioClip& c : bank.named()) clips.push_back(&c);
    for (int id = 0; id < SoundBank::kGunSounds; ++id) clips.push_back(bank.gun(id));
    for (int id = 0; id < SoundBank::kImpactSounds; ++id) clips.push_back(bank.impact(id));
    for (const AudioClip* c : clips) {
        ASSERT_NE(c, nullptr);
        // Read before the samples are requested below, because a clip has to know its length
        // without its data.
        EXPECT_GT(c->frames, 0u) << c->name << " is not deferred";
        // One sample per frame, so the clips are mono.
        EXPECT_EQ(c->Samples().size(), c->frames) << c->name;
        EXPECT_EQ(c->sampleRate, SoundBank::kSampleRate) << c->name;
    }
}

}  // namespace
}  // namespace hf::game
