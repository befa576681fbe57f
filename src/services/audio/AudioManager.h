#pragma once
// The game's music and sound effects. Every sound is a clip held here and played through a named
// entry point, so the rest of the game never touches a clip. Five players, each on a child
// object: music, one-shot effects, the hit-marker tick (its pitch changes per hit), a looping
// effect (the revive countdown) and an effect that fades in and out (the prestige plane).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneSingleton.h"
#include "platform/routine/Routine.h"

namespace hf {
struct AudioClip;
class AudioSource;
}  // namespace hf

namespace hf::game {

struct AudioData;

class AudioManager : public SceneSingleton<AudioManager> {
  public:
    // The engine has no separate listener object; kept so the field list reads as authored.
    Component* audioListener = nullptr;
    AudioSource* bgmPlayer = nullptr;
    AudioSource* sfxPlayer = nullptr;
    AudioSource* hitMarkerPlayer = nullptr;
    AudioSource* loopSFXPlayer = nullptr;
    AudioSource* fadeSFXPlayer = nullptr;
    float bgmMaxVol = 1;
    float sfxMaxVol = 1;
    bool bgmMuted = false;
    bool sfxMuted = false;

    // Clips left empty when the object is made are filled from the sound bank at Awake, so a
    // scene builder may set any of them first.
    const AudioClip* noBGM = nullptr;
    const AudioClip* gameBGM = nullptr;
    const AudioClip* testSFX = nullptr;
    std::vector<const AudioClip*> gunSFXById;
    std::vector<const AudioClip*> impactSFXById;
    const AudioClip* sniperPreShootSFX = nullptr;
    const AudioClip* playerHitSFX = nullptr;
    const AudioClip* playerDieSFX = nullptr;
    const AudioClip* enemyDieSFX = nullptr;
    const AudioClip* levelWinSFX = nullptr;
    const AudioClip* chestRewardSFX = nullptr;
    const AudioClip* doubleChestRewardSFX = nullptr;
    const AudioClip* revivePopupSFX = nullptr;
    const AudioClip* reviveTimerSFX = nullptr;
    const AudioClip* afterReviveSFX = nullptr;
    const AudioClip* buttonUnlockSFX = nullptr;
    const AudioClip* buttonUpgradeSFX = nullptr;
    const AudioClip* menuTabSFX = nullptr;
    const AudioClip* playButtonSFX = nullptr;
    const AudioClip* buttonOneSFX = nullptr;
    const AudioClip* buttonTwoSFX = nullptr;
    const AudioClip* prestigeTutorialSFX = nullptr;
    const AudioClip* prestigeUnlockSFX = nullptr;
    const AudioClip* confirmPrestigeSFX = nullptr;
    const AudioClip* prestigePlaneSFX = nullptr;
    const AudioClip* prestigeGemDropSFX = nullptr;
    const AudioClip* prestigeGemFlySFX = nullptr;
    const AudioClip* goldCoinSFX = nullptr;
    const AudioClip* equipSFX = nullptr;
    const AudioClip* noTouchSFX = nullptr;
    const AudioClip* hitMarkerSFX = nullptr;

    // Generic plays are counted per half second beside these two settings; nothing reads them
    // yet, so bursts play at full volume until a damping rule is settled.
    std::int32_t volumeDropThreshold = 10;
    float sfxCountDeductStrength = 0.3f;
    bool muteRangeSFX = false;
    RoutineHandle fadeBGMVolRoutine;
    RoutineHandle fadeSFXRoutine;
    std::int32_t sfxCount = 0;
    RoutineHandle sfxCountRoutine;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Subscribes to the two start-up broadcasts, once.
    void Initialize();
    void Instance_loadEssentialEvent();
    void Instance_onGameStart();

    bool BgmMute() const { return bgmMuted; }
    // Music and the looping effect (so a muted game is silent during the revive countdown).
    void SetBgmMute(bool muted);
    bool SfxMute() const { return sfxMuted; }
    // One-shot effects and the hit marker; the fading effect is muted by neither switch.
    void SetSfxMute(bool muted);
    bool MuteRangeSFX() const { return muteRangeSFX; }
    void SetMuteRangeSFX(bool mute) { muteRangeSFX = mute; }
    // The two switches as the save file keeps them.
    void WriteTo(AudioData& data) const;

    void FadeBGMVolume(float targetVol, float time);
    void PlayLoopSFX(const AudioClip* clip);
    void StopLoopSFX();
    void FadeSFXPlayer(const AudioClip* clip, bool fadeIn, float targetVol, float time);
    void PlaySFX(const AudioClip* clip);

    void PlayGunSFX(int id);
    void PlayGunImpactSFX(int id);
    void PlaySniperPreShootSFX();
    void PlayPlayerHitSFX();
    void PlayPlayerDieSFX();
    void PlayEnemyDieSFX();
    void PlayLevelWinSFX();
    void PlayChestRewardSFX();
    void PlayDoubleChestRewardSFX();
    void PlayRevivePopupSFX();
    void PlayAfterReviveSFX();
    void PlayButtonUnlockSFX();
    void PlayButtonUpgradeSFX();
    void PlayMenuTabSFX();
    void PlayPlayButtonSFX();
    void PlayButtonOneSFX();
    void PlayButtonTwoSFX();
    void PlayPrestigeTutorialSFX();
    void PlayPrestigeUnlockSFX();
    void PlayConfirmPrestigeSFX();
    void PlayPrestigeGemDropSFX();
    void PlayPrestigeGemFlySFX();
    void PlayGoldCoinSFX();
    void PlayEquipSFX();
    void PlayNoTouchSFX();
    // `percentage` is the enemy's health fraction: the tick rises from pitch 1 at full health to
    // 2 at none.
    void PlayHitMarkerSFX(float percentage);

    // The clips most recently started through this manager, newest first (for the state dump).
    static constexpr std::size_t kRecentClips = 8;
    const AudioClip* RecentClip(std::size_t age) const;

  private:
    Routine FadeBGMVolumeRoutine(float target, float time);
    Routine FadeSFXRoutine(bool fadeIn, float time);
    Routine SFXCountRoutine();
    void FillClipsFromSoundBank();
    AudioSource* MakePlayer(const char* name);
    void PlayOnSfxPlayer(const AudioClip* clip);
    void Remember(const AudioClip* clip);
    void RegisterDump();

    bool initialized_ = false;
    std::vector<Subscription> subscriptions_;  // to the game's load and start
    std::array<const AudioClip*, kRecentClips> recent_{};
    std::size_t nextRecent_ = 0;
};

}  // namespace hf::game
