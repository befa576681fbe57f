/*
 * Drives the audio manager and judges it by the plays a null backend records, with their clip,
 * volume, pitch, loop and mute state, and by the state of its five players. The first fixture
 * needs only an engine and the manager; the second adds the game and data managers and a temporary
 * data folder, so that the load and game-start broadcasts can be raised. Fades and counters
 * advance only as the tests run engine time, at 1/60 s a frame. Tests that count plays empty the
 * backend's records first, because set-up or an earlier case may have left some.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempPath.h"
#include "combat/HitRule.h"
#include "combat/enemy/Enemy.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/SaveData.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/storage/DataFolder.h"
#include "services/SoundBank.h"
#include "services/audio/AudioManager.h"
#include "services/audio/EnemySounds.h"
#include "services/devtools/DeveloperFunctionController.h"

namespace hf::game {
namespace {

namespace fs = std::filesystem;

// The engine is a member, so each test gets a new one, built before SetUp creates any object in it
// and destroyed after TearDown.
class AudioManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::ClearCapture();
        audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        // The instance must be set as soon as the component is added, with no frame run. If an
        // earlier test's manager still held it, this one would count as the duplicate, and the
        // tests would be looking at the wrong object.
        ASSERT_EQ(AudioManager::instance, audio);
    }

    // The cast is unchecked, so it holds only while the audio system runs on the null backend.
    NullAudioBackend& backend() {
        return static_cast<NullAudioBackend&>(AudioSystem::Get().backend());
    }
    // Needs at least one recorded play, so call it only after something has sounded since the last
    // ClearRecords.
    const NullAudioBackend::PlayRecord& last() { return backend().played().back(); }

    Engine engine;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsPlayers) {
    AudioSource* music = audio->bgmPlayer;
    // Counted before the second manager is created, so that both its own object and any player
    // objects under it must be gone again after one frame.
    const std::size_t objects = engine.objectCount();
    GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    engine.RunFrames(1);
    EXPECT_EQ(AudioManager::instance, audio);
    EXPECT_EQ(audio->bgmPlayer, music);
    EXPECT_EQ(engine.objectCount(), objects) << "the duplicate must leave no objects behind";
    EXPECT_EQ(GameObject::Find("AudioManager/bgmPlayer"), music->gameObject);
}

struct MuteCase {
    const char* name;
    bool bgm;
    bool sfx;
    // bgm, sfx, hit marker, loop, fade
    std::array<bool, 5> muted;
};

// The loop player follows the music switch although it plays effects, the hit marker player
// follows the effects switch, and the fade player follows neither. The four cases cover every
// combination of the two switches.
TEST_F(AudioManagerTest, EachSwitchMutesItsTwoPlayersAndNeitherMutesTheFadePlayer) {
    const MuteCase cases[] = {
        {"music", true, false, {true, false, false, true, false}},
        {"effects", false, true, {false, true, true, false, false}},
        {"both", true, true, {true, true, true, true, false}},
        {"none", false, false, {false, false, false, false, false}},
    };
    for (const MuteCase& c : cases) {
        audio->SetBgmMute(!c.bgm);  // start from the opposite, so a setter that ignores its
        audio->SetSfxMute(!c.sfx);  // argument cannot pass
        audio->SetBgmMute(c.bgm);
        audio->SetSfxMute(c.sfx);
        EXPECT_EQ(audio->BgmMute(), c.bgm) << c.name;
        EXPECT_EQ(audio->SfxMute(), c.sfx) << c.name;
        // Keep this in the order of MuteCase::muted; the loop below pairs the two by index.
        const AudioSource* players[] = {audio->bgmPlayer, audio->sfxPlayer, audio->hitMarkerPlayer,
                                        audio->loopSFXPlayer, audio->fadeSFXPlayer};
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(players[i]->mute(), c.muted[i]) << c.name << ", player " << i;
        }
        // What the players start reaches the device muted as well.
        audio->PlayPlayerHitSFX();
        EXPECT_EQ(last().muted, c.muted[1]) << c.name;
        audio->PlayHitMarkerSFX(0.5f);
        EXPECT_EQ(last().muted, c.muted[2]) << c.name;
        audio->PlayLoopSFX(audio->reviveTimerSFX);
        EXPECT_EQ(last().muted, c.muted[3]) << c.name;
        audio->FadeSFXPlayer(audio->prestigePlaneSFX, true, 1, 0.5f);
        EXPECT_EQ(last().muted, c.muted[4]) << c.name;
        // Both players are stopped before the next case. A fade on a clip that is still sounding
        // can go on without a new play record, and last() would then show another player's sound.
        audio->FadeSFXPlayer(audio->prestigePlaneSFX, false, 0, 0);
        audio->StopLoopSFX();
    }
}

TEST_F(AudioManagerTest, TheSaveRecordGetsBothSwitches) {
    audio->SetBgmMute(true);
    AudioData data;
    audio->WriteTo(data);
    EXPECT_TRUE(data.bgmMuted);
    EXPECT_FALSE(data.sfxMuted);
    audio->SetBgmMute(false);
    audio->SetSfxMute(true);
    // The same record is written a second time, so the music flag has to go from true back to
    // false. Code that only ever set flags would fail here.
    audio->WriteTo(data);
    EXPECT_FALSE(data.bgmMuted);
    EXPECT_TRUE(data.sfxMuted);
}

// The lifecycle's two broadcasts, raised by hand: no frame runs, so the game manager's own
// start-up never reads a save from disk.
class AudioLifecycleTest : public AudioManagerTest {
  protected:
    // The folder override comes first so that the managers never see the real data folder, and the
    // test's name in the path keeps tests from sharing files. The game and data managers are
    // created before the audio manager's Initialize, which subscribes to the game manager's
    // broadcasts.
    void SetUp() override {
        dir_ = hf::test::TempPath(
            "hf-audio-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        DataFolder::SetOverride(dir_);
        game = GameObject::Create("GameManager")->AddComponent<GameManager>();
        data = GameObject::Create("DataManager")->AddComponent<DataManager>();
        AudioManagerTest::SetUp();
        audio->Initialize();
    }
    void TearDown() override {
        // The override is static and would outlive this test, so it is dropped before the folder
        // it points to is deleted.
        DataFolder::SetOverride({});
        fs::remove_all(dir_);
    }

    fs::path dir_;
    GameManager* game = nullptr;
    DataManager* data = nullptr;
};

struct LoadCase {
    const char* name;
    bool hasRecord;
    bool savedBgm;
    bool savedSfx;
    bool expectBgm;
    bool expectSfx;
};

// The first case saves both switches as muted but has no record, so its expected false values show
// that the flags count only when a record is present.
TEST_F(AudioLifecycleTest, LoadEssentialsRestoresTheSwitchesOnlyFromARecord) {
    const LoadCase cases[] = {
        {"first launch keeps the defaults", false, true, true, false, false},
        {"music muted", true, true, false, true, false},
        {"effects muted", true, false, true, false, true},
        {"both muted", true, true, true, true, true},
    };
    for (const LoadCase& c : cases) {
        // Both switches start off, so a true found after the broadcast can only have come from the
        // record.
        audio->SetBgmMute(false);
        audio->SetSfxMute(false);
        data->currentSaveData.reset();
        if (c.hasRecord) {
            SaveData record;
            record.audioData.bgmMuted = c.savedBgm;
            record.audioData.sfxMuted = c.savedSfx;
            data->currentSaveData = record;
        }
        game->RaiseLoadEssentialsEvent();
        EXPECT_EQ(audio->bgmMuted, c.expectBgm) << c.name;
        EXPECT_EQ(audio->sfxMuted, c.expectSfx) << c.name;
        // The field and the player are checked separately: restoring the field alone would save
        // correctly but leave the sound on.
        EXPECT_EQ(audio->bgmPlayer->mute(), c.expectBgm) << c.name;
        EXPECT_EQ(audio->sfxPlayer->mute(), c.expectSfx) << c.name;
    }
}

TEST_F(AudioLifecycleTest, GameStartPlaysTheLoopingMusicOnce) {
    audio->Initialize();  // a second set-up must not subscribe twice
    EXPECT_TRUE(Log::Contains("AudioManager is already set up", "audio"));
    game->RaiseOnGameStartEvent();
    // A second subscription would make this 2, since one broadcast would start the music twice.
    EXPECT_EQ(backend().CountPlayed("gameBGM"), 1);
    EXPECT_TRUE(last().loop);
    EXPECT_TRUE(audio->bgmPlayer->isPlaying());
    EXPECT_EQ(audio->bgmPlayer->clip, SoundBank::Get().Find("gameBGM"));

    const auto dump = StateDump::Collect();
    ASSERT_TRUE(dump.contains("audio"));
    EXPECT_EQ(dump["audio"]["musicPlaying"], true);
    EXPECT_EQ(dump["audio"]["bgmMuted"], false);
    EXPECT_EQ(dump["audio"]["lastClips"][0], "gameBGM");
}

struct EntryCase {
    const char* clip;
    std::function<void(AudioManager&)> play;
};

// Each call must leave exactly one record that doesn't loop. The gun ids include the first and
// last valid ones, 0 and 12, as do the impact ids, 0 and 3. The hit marker sounds on its own
// player but has to leave the same kind of record.
TEST_F(AudioManagerTest, EveryEntryPointPlaysItsOwnClipOnceOnTheEffectsPlayer) {
    const EntryCase cases[] = {
        {"gun_0", [](AudioManager& a) { a.PlayGunSFX(0); }},
        {"gun_7", [](AudioManager& a) { a.PlayGunSFX(7); }},
        {"gun_8", [](AudioManager& a) { a.PlayGunSFX(8); }},
        {"gun_12", [](AudioManager& a) { a.PlayGunSFX(12); }},
        {"impact_0", [](AudioManager& a) { a.PlayGunImpactSFX(0); }},
        {"impact_3", [](AudioManager& a) { a.PlayGunImpactSFX(3); }},
        {"sniperPreShootSFX", [](AudioManager& a) { a.PlaySniperPreShootSFX(); }},
        {"playerHitSFX", [](AudioManager& a) { a.PlayPlayerHitSFX(); }},
        {"playerDieSFX", [](AudioManager& a) { a.PlayPlayerDieSFX(); }},
        {"enemyDieSFX", [](AudioManager& a) { a.PlayEnemyDieSFX(); }},
        {"levelWinSFX", [](AudioManager& a) { a.PlayLevelWinSFX(); }},
        {"chestRewardSFX", [](AudioManager& a) { a.PlayChestRewardSFX(); }},
        {"doubleChestRewardSFX", [](AudioManager& a) { a.PlayDoubleChestRewardSFX(); }},
        {"revivePopupSFX", [](AudioManager& a) { a.PlayRevivePopupSFX(); }},
        {"afterReviveSFX", [](AudioManager& a) { a.PlayAfterReviveSFX(); }},
        {"buttonUnlockSFX", [](AudioManager& a) { a.PlayButtonUnlockSFX(); }},
        {"buttonUpgradeSFX", [](AudioManager& a) { a.PlayButtonUpgradeSFX(); }},
        {"menuTabSFX", [](AudioManager& a) { a.PlayMenuTabSFX(); }},
        {"playButtonSFX", [](AudioManager& a) { a.PlayPlayButtonSFX(); }},
        {"buttonOneSFX", [](AudioManager& a) { a.PlayButtonOneSFX(); }},
        {"buttonTwoSFX", [](AudioManager& a) { a.PlayButtonTwoSFX(); }},
        {"prestigeTutorialSFX", [](AudioManager& a) { a.PlayPrestigeTutorialSFX(); }},
        {"prestigeUnlockSFX", [](AudioManager& a) { a.PlayPrestigeUnlockSFX(); }},
        {"confirmPrestigeSFX", [](AudioManager& a) { a.PlayConfirmPrestigeSFX(); }},
        {"prestigeGemDropSFX", [](AudioManager& a) { a.PlayPrestigeGemDropSFX(); }},
        {"prestigeGemFlySFX", [](AudioManager& a) { a.PlayPrestigeGemFlySFX(); }},
        {"goldCoinSFX", [](AudioManager& a) { a.PlayGoldCoinSFX(); }},
        {"equipSFX", [](AudioManager& a) { a.PlayEquipSFX(); }},
        {"noTouchSFX", [](AudioManager& a) { a.PlayNoTouchSFX(); }},
        {"hitMarkerSFX", [](AudioManager& a) { a.PlayHitMarkerSFX(1); }},
    };
    for (const EntryCase& c : cases) {
        backend().ClearRecords();
        c.play(*audio);
        // This must be fatal, because last() can't be read when nothing was played.
        ASSERT_EQ(backend().played().size(), 1u) << c.clip;
        EXPECT_EQ(last().clip, c.clip);
        EXPECT_FALSE(last().loop) << c.clip;
        // The manager's own history isn't cleared between cases, so finding each new clip at index
        // 0 shows that the newest comes first.
        EXPECT_EQ(audio->RecentClip(0)->name, c.clip);
    }
    // The one-shot player keeps nothing of its own playing: one-shots overlap freely.
    EXPECT_FALSE(audio->sfxPlayer->isPlaying());
}

// The sound comes from EnemySounds listening to the combat event, not from the enemy. It listens
// as soon as it is added, with no frame in between.
TEST_F(AudioManagerTest, AnEnemyKilledIsHeardOnceWhileItsSubscriberLives) {
    Enemy* enemy = GameObject::Create("enemy")->AddComponent<Enemy>();
    GameObject* holder = GameObject::Create("EnemySounds");
    holder->AddComponent<EnemySounds>();
    backend().ClearRecords();
    CombatEvents::Of().onEnemyKilled.Raise(*enemy);
    ASSERT_EQ(backend().played().size(), 1u);
    EXPECT_EQ(last().clip, "enemyDieSFX");

    GameObject::Destroy(holder);
    // Destruction needs a frame to take effect; after it the same event must find no listener
    // left.
    engine.RunFrames(1);
    backend().ClearRecords();
    CombatEvents::Of().onEnemyKilled.Raise(*enemy);
    EXPECT_TRUE(backend().played().empty());
}

// The array sizes are the first ids past the end: 13 guns are numbered 0 to 12 and 4 impacts 0 to
// 3. A refused id plays nothing and logs the number it was given.
TEST_F(AudioManagerTest, SoundIdsOutsideTheArraysAreRefusedWithALine) {
    audio->PlayGunSFX(SoundBank::kGunSounds);
    audio->PlayGunSFX(-1);
    audio->PlayGunImpactSFX(SoundBank::kImpactSounds);
    EXPECT_TRUE(backend().played().empty());
    EXPECT_TRUE(Log::Contains("No gun sound with id 13", "audio"));
    EXPECT_TRUE(Log::Contains("No gun sound with id -1", "audio"));
    EXPECT_TRUE(Log::Contains("No impact sound with id 4", "audio"));
}

// Pitch is 2 minus the health fraction, with health below zero taken as zero: 0.35 gives 1.65, and
// an overkill of -0.4 gives 2.0, not 2.4.
TEST_F(AudioManagerTest, HitMarkerPitchRisesAsTheEnemyWeakens) {
    const struct {
        float health;
        float pitch;
    } cases[] = {{1.0f, 1.0f}, {0.5f, 1.5f}, {0.35f, 1.65f}, {0.0f, 2.0f}, {-0.4f, 2.0f}};
    for (const auto& c : cases) {
        audio->PlayHitMarkerSFX(c.health);
        EXPECT_EQ(last().clip, "hitMarkerSFX");
        EXPECT_FLOAT_EQ(last().pitch, c.pitch) << "health " << c.health;
        EXPECT_FLOAT_EQ(audio->hitMarkerPlayer->pitch(), c.pitch);
    }
    // The tick has its own player so the other effects keep their pitch.
    audio->PlayPlayerHitSFX();
    EXPECT_FLOAT_EQ(last().pitch, 1.0f);
}

TEST_F(AudioManagerTest, GenericPlaysAreCountedPerHalfSecondAndABurstStaysAtFullVolume) {
    // Called directly to start the routine that resets the counter. It also starts the music,
    // which is why the records are cleared after it.
    audio->Instance_onGameStart();
    backend().ClearRecords();
    for (int i = 0; i < 15; ++i) audio->PlaySFX(audio->buttonOneSFX);
    audio->PlaySFX(nullptr);    // ignored, not counted
    audio->PlayButtonOneSFX();  // entry points are not generic plays
    EXPECT_EQ(audio->sfxCount, 15);
    // Fifteen generic plays and one entry point make 16 records, while the counter stands at 15.
    // The null clip appears in neither.
    ASSERT_EQ(backend().played().size(), 16u);
    for (const auto& r : backend().played()) EXPECT_FLOAT_EQ(r.volume, 1.0f);

    // Just over the half second, so one reset has happened. The second run of 0.55 s ends at 1.1 s
    // and passes the next reset at 1.0 s.
    engine.RunFor(0.55);
    EXPECT_EQ(audio->sfxCount, 0);
    audio->PlaySFX(audio->buttonTwoSFX);
    audio->PlaySFX(audio->buttonTwoSFX);
    EXPECT_EQ(audio->sfxCount, 2);
    engine.RunFor(0.55);
    EXPECT_EQ(audio->sfxCount, 0) << "the counter keeps resetting for the whole run";
}

TEST_F(AudioManagerTest, TheLoopPlayerLoopsOneClipUntilStopped) {
    audio->PlayLoopSFX(audio->reviveTimerSFX);
    EXPECT_TRUE(last().loop);
    EXPECT_EQ(last().clip, "reviveTimerSFX");
    engine.RunFor(1.0);  // far longer than the click itself
    EXPECT_TRUE(audio->loopSFXPlayer->isPlaying());
    audio->PlayLoopSFX(nullptr);
    EXPECT_TRUE(audio->loopSFXPlayer->isPlaying()) << "a missing clip changes nothing";
    // Stopping also lets go of the clip, so the player holds nothing afterwards.
    audio->StopLoopSFX();
    EXPECT_FALSE(audio->loopSFXPlayer->isPlaying());
    EXPECT_EQ(audio->loopSFXPlayer->clip, nullptr);
}

// The time given is for a change of a whole volume, so it sets a speed: 0.5 s means 2.0 per
// second, or about 0.033 a frame. The tolerance of 0.04 therefore allows for roughly one frame
// either way.
TEST_F(AudioManagerTest, MusicFadeCoversAWholeVolumeInItsTime) {
    audio->FadeBGMVolume(0, 0.5f);
    engine.RunFor(0.25);
    EXPECT_NEAR(audio->bgmPlayer->volume(), 0.5f, 0.04f);
    EXPECT_TRUE(audio->fadeBGMVolRoutine.IsRunning());
    // The total is now 0.55 s, a little past the end, so the volume must be exactly 0 and the
    // routine finished.
    engine.RunFor(0.3);
    EXPECT_FLOAT_EQ(audio->bgmPlayer->volume(), 0.0f);
    EXPECT_FALSE(audio->fadeBGMVolRoutine.IsRunning());

    // A smaller change takes proportionally less: 0 -> 0.5 in a quarter of a second.
    audio->FadeBGMVolume(0.5f, 0.5f);
    engine.RunFor(0.28);
    EXPECT_FLOAT_EQ(audio->bgmPlayer->volume(), 0.5f);
    EXPECT_FALSE(audio->fadeBGMVolRoutine.IsRunning());
}

// The target of 1 lies above the ceiling of 0.8, so the fade has to stop there and not run on. At
// 2.0 per second it arrives after 0.4 s, well within the 0.6 s allowed.
TEST_F(AudioManagerTest, MusicFadeStopsAtTheCeiling) {
    audio->bgmMaxVol = 0.8f;
    // No frame runs between this call and the check, so a time of zero must set the volume inside
    // the call itself and not divide by it.
    audio->FadeBGMVolume(0, 0);
    EXPECT_FLOAT_EQ(audio->bgmPlayer->volume(), 0.0f) << "no time means at once";
    audio->FadeBGMVolume(1, 0.5f);
    engine.RunFor(0.6);
    EXPECT_FLOAT_EQ(audio->bgmPlayer->volume(), 0.8f);
}

TEST_F(AudioManagerTest, ASecondMusicFadeTakesOverFromWhereTheVolumeStands) {
    audio->FadeBGMVolume(0, 1.0f);
    engine.RunFor(0.5);
    const float halfway = audio->bgmPlayer->volume();
    EXPECT_NEAR(halfway, 0.5f, 0.04f);
    audio->FadeBGMVolume(1, 1.0f);
    float previous = audio->bgmPlayer->volume();
    // From about 0.5 the second fade needs half a second, 30 frames; six more are slack. The
    // volume may never drop on the way, which it would if the first fade were still pulling it
    // towards 0.
    for (int frame = 0; frame < 36; ++frame) {
        engine.RunFrames(1);
        EXPECT_GE(audio->bgmPlayer->volume(), previous) << "the first fade still runs";
        previous = audio->bgmPlayer->volume();
    }
    EXPECT_FLOAT_EQ(audio->bgmPlayer->volume(), 1.0f);
    EXPECT_FALSE(audio->fadeBGMVolRoutine.IsRunning());
}

// The volume stays at its starting 1.0 and no routine is left running, so the music is back at
// full strength once it is unmuted.
TEST_F(AudioManagerTest, MutedMusicKeepsItsVolumeThroughAFade) {
    audio->SetBgmMute(true);
    audio->FadeBGMVolume(0, 0.5f);
    engine.RunFor(0.6);
    EXPECT_FLOAT_EQ(audio->bgmPlayer->volume(), 1.0f);
    EXPECT_FALSE(audio->fadeBGMVolRoutine.IsRunning());
}

// Fading in, the volume gains 2.0 per second and meets the 0.9 ceiling after 0.45 s. Fading out
// over 2 s it loses 0.5 per second, so 0.9 takes 1.8 s, and then the player stops and lets go of
// its clip.
TEST_F(AudioManagerTest, EffectFadesInSilentAndOutFromFullThenStops) {
    audio->sfxMaxVol = 0.9f;
    audio->FadeSFXPlayer(audio->prestigePlaneSFX, true, 1, 0.5f);
    EXPECT_EQ(last().clip, "prestigePlaneSFX");
    EXPECT_FLOAT_EQ(last().volume, 0.0f) << "a fade-in starts silent";
    engine.RunFor(0.25);
    EXPECT_NEAR(audio->fadeSFXPlayer->volume(), 0.5f, 0.04f);
    engine.RunFor(0.35);
    EXPECT_FLOAT_EQ(audio->fadeSFXPlayer->volume(), 0.9f);
    EXPECT_FALSE(audio->fadeSFXRoutine.IsRunning());

    // Set to a value that is neither silent nor full, so that a fade-out starting from the present
    // volume would show up as about 0.3. Starting from the ceiling, the first step leaves 0.9 -
    // 1/120, about 0.892.
    audio->fadeSFXPlayer->SetVolume(0.3f);
    audio->FadeSFXPlayer(audio->prestigePlaneSFX, false, 0, 2);
    // Its first step is already taken: one frame of 1/60 s over 2 s.
    EXPECT_NEAR(audio->fadeSFXPlayer->volume(), 0.9f, 0.01f) << "a fade-out starts from full";
    EXPECT_EQ(backend().CountPlayed("prestigePlaneSFX"), 1) << "the sounding plane continues";
    engine.RunFor(1.0);
    // One second at 0.5 per second brings 0.892 down to about 0.39. The player must still be
    // sounding, because it stops only at the end of the fade.
    EXPECT_NEAR(audio->fadeSFXPlayer->volume(), 0.4f, 0.04f);
    EXPECT_TRUE(audio->fadeSFXPlayer->isPlaying());
    // This makes 1.9 s in all, just past the 1.8 s that the fade from 0.9 needs.
    engine.RunFor(0.9);
    EXPECT_FLOAT_EQ(audio->fadeSFXPlayer->volume(), 0.0f);
    EXPECT_FALSE(audio->fadeSFXPlayer->isPlaying());
    EXPECT_EQ(audio->fadeSFXPlayer->clip, nullptr);
    EXPECT_FALSE(audio->fadeSFXRoutine.IsRunning());
}

// The test sound is a developer shortcut: a player pressing P hears nothing.
TEST_F(AudioManagerTest, ReleasingPPlaysTheTestSoundOnlyInDeveloperMode) {
    auto* dev = GameObject::Create("dev")->AddComponent<DeveloperFunctionController>();
    for (bool developer : {false, true}) {
        dev->developerMode = developer;
        // The count is taken anew in each pass, so the result depends only on this press and
        // release.
        const int before = backend().CountPlayed("testSFX");
        Input::Reset();
        Input::QueueKey(KeyCode::P, true);
        engine.RunFrames(1);
        // Holding the key down must stay silent in both modes; only the release, a frame later,
        // may play the sound.
        EXPECT_EQ(backend().CountPlayed("testSFX"), before) << developer;
        Input::QueueKey(KeyCode::P, false);
        engine.RunFrames(1);
        EXPECT_EQ(backend().CountPlayed("testSFX"), before + (developer ? 1 : 0)) << developer;
    }
}

}  // namespace
}  // namespace hf::game
