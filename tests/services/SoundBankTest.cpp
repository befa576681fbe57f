#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "services/SoundBank.h"

namespace hf::game {
namespace {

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
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GT(Rms(*c), 500.0) << name << " is too quiet to hear";
    }
    EXPECT_GE(bank.Find("gameBGM")->length(), 30.0f);
    EXPECT_EQ(bank.Find("no such clip"), nullptr);
}

TEST(SoundBank, GunAndImpactSoundsAreDistinctAndOutOfRangeIdsAreNull) {
    const SoundBank& bank = SoundBank::Get();
    std::set<std::vector<std::int16_t>> distinct;
    for (int id = 0; id < SoundBank::kGunSounds; ++id) {
        ASSERT_NE(bank.gun(id), nullptr) << id;
        EXPECT_GT(Rms(*bank.gun(id)), 500.0) << id;
        distinct.insert(bank.gun(id)->samples);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(SoundBank::kGunSounds));
    for (int id = 0; id < SoundBank::kImpactSounds; ++id) EXPECT_NE(bank.impact(id), nullptr);
    EXPECT_EQ(bank.gun(-1), nullptr);
    EXPECT_EQ(bank.gun(SoundBank::kGunSounds), nullptr);
    EXPECT_EQ(bank.impact(SoundBank::kImpactSounds), nullptr);
}

}  // namespace
}  // namespace hf::game
