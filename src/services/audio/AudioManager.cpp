/*
 * Plays the game's music and effects through five audio sources, each for one kind of use: music,
 * one-shot effects, hit markers, a looping effect and a fading effect. Awake fills the clip fields
 * and creates the sources; Initialize later subscribes to the game manager, whose events apply the
 * saved mute settings and start the music. Most effects pass through PlayOnSfxPlayer, while fades
 * run as routines that move a source's volume frame by frame. Clips that are started are noted in
 * a small ring, which the state dump lists.
 */
#include "services/audio/AudioManager.h"

#include <string>
#include <string_view>

#include "lifecycle/DataManager.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/SaveData.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"
#include "services/SoundBank.h"
#include "services/devtools/DeveloperFunctionController.h"

namespace hf::game {

namespace {
constexpr std::string_view kTag = "audio";
// Seconds between two resets of sfxCount.
constexpr float kSfxCountWindow = 0.5f;

// Fills a field only while it is empty, so a clip assigned before Awake wins over the bank's. An
// unknown name leaves the field null, and the play methods skip null clips.
void FillFromBank(const AudioClip*& field, std::string_view name) {
    if (field == nullptr) field = SoundBank::Get().Find(name);
}
}  // namespace

void AudioManager::Awake() {
    // An object that does not get the instance stops here, before it creates sources or registers
    // a dump.
    if (!ClaimInstance()) return;
    FillClipsFromSoundBank();
    // A source assigned beforehand is kept as it is; looping is switched on only for one made
    // here.
    if (!bgmPlayer) {
        bgmPlayer = MakePlayer("bgmPlayer");
        bgmPlayer->SetLoop(true);  // the music plays for the whole run
    }
    if (!sfxPlayer) sfxPlayer = MakePlayer("sfxPlayer");
    if (!hitMarkerPlayer) hitMarkerPlayer = MakePlayer("hitMarkerPlayer");
    if (!loopSFXPlayer) {
        loopSFXPlayer = MakePlayer("loopSFXPlayer");
        loopSFXPlayer->SetLoop(true);
    }
    if (!fadeSFXPlayer) fadeSFXPlayer = MakePlayer("fadeSFXPlayer");
    RegisterDump();
}

void AudioManager::OnDestroy() {
    // Without this check, a duplicate being destroyed would remove the dump that belongs to the
    // real instance.
    if (!ReleaseInstance()) return;
    subscriptions_.clear();
    StateDump::Unregister("audio");
}

void AudioManager::Update() {
    // Developer shortcut: releasing P plays the test sound, to check the output without a level.
    if (!DeveloperFunctionController::DeveloperMode()) return;
    if (Input::GetKeyUp(KeyCode::P) && testSFX && sfxPlayer) {
        sfxPlayer->PlayOneShot(*testSFX);
        Remember(testSFX);
    }
}

// The source lives on a child object of its own, named after its use, under the manager's
// transform.
AudioSource* AudioManager::MakePlayer(const char* name) {
    GameObject* child = GameObject::Create(name, &gameObject->transform);
    return child->AddComponent<AudioSource>();
}

void AudioManager::FillClipsFromSoundBank() {
    const SoundBank& bank = SoundBank::Get();
    // The position in the list is the sound id, so the clips are added in id order. A list that
    // already has entries is kept whole and not topped up.
    if (gunSFXById.empty()) {
        for (int id = 0; id < SoundBank::kGunSounds; ++id) gunSFXById.push_back(bank.gun(id));
    }
    if (impactSFXById.empty()) {
        for (int id = 0; id < SoundBank::kImpactSounds; ++id)
            impactSFXById.push_back(bank.impact(id));
    }
    // The bank has no silent track; noBGM stays empty unless a builder sets one.
    FillFromBank(gameBGM, "gameBGM");
    FillFromBank(testSFX, "testSFX");
    FillFromBank(sniperPreShootSFX, "sniperPreShootSFX");
    FillFromBank(playerHitSFX, "playerHitSFX");
    FillFromBank(playerDieSFX, "playerDieSFX");
    FillFromBank(enemyDieSFX, "enemyDieSFX");
    FillFromBank(levelWinSFX, "levelWinSFX");
    FillFromBank(chestRewardSFX, "chestRewardSFX");
    FillFromBank(doubleChestRewardSFX, "doubleChestRewardSFX");
    FillFromBank(revivePopupSFX, "revivePopupSFX");
    FillFromBank(reviveTimerSFX, "reviveTimerSFX");
    FillFromBank(afterReviveSFX, "afterReviveSFX");
    FillFromBank(buttonUnlockSFX, "buttonUnlockSFX");
    FillFromBank(buttonUpgradeSFX, "buttonUpgradeSFX");
    FillFromBank(menuTabSFX, "menuTabSFX");
    FillFromBank(playButtonSFX, "playButtonSFX");
    FillFromBank(buttonOneSFX, "buttonOneSFX");
    FillFromBank(buttonTwoSFX, "buttonTwoSFX");
    FillFromBank(prestigeTutorialSFX, "prestigeTutorialSFX");
    FillFromBank(prestigeUnlockSFX, "prestigeUnlockSFX");
    FillFromBank(confirmPrestigeSFX, "confirmPrestigeSFX");
    FillFromBank(prestigePlaneSFX, "prestigePlaneSFX");
    FillFromBank(prestigeGemDropSFX, "prestigeGemDropSFX");
    FillFromBank(prestigeGemFlySFX, "prestigeGemFlySFX");
    FillFromBank(goldCoinSFX, "goldCoinSFX");
    FillFromBank(equipSFX, "equipSFX");
    FillFromBank(noTouchSFX, "noTouchSFX");
    FillFromBank(hitMarkerSFX, "hitMarkerSFX");
}

void AudioManager::Initialize() {
    if (initialized_) {
        Log::Info(kTag, "AudioManager is already set up");
        return;
    }
    GameManager* game = GameManager::instance;
    // Leaves before initialized_ is set, so a call made too early can be repeated once the game
    // manager exists.
    if (!game) return;
    initialized_ = true;
    subscriptions_.push_back(
        game->onLoadEssentialEvent.Subscribe(this, &AudioManager::Instance_loadEssentialEvent));
    subscriptions_.push_back(
        game->onGameStartEvent.Subscribe(this, &AudioManager::Instance_onGameStart));
}

void AudioManager::Instance_loadEssentialEvent() {
    const DataManager* data = DataManager::instance;
    // With no save loaded, the current mute settings stay.
    if (!data || !data->currentSaveData) return;
    // Goes through the setters so that the sources change along with the flags.
    SetBgmMute(data->currentSaveData->audioData.bgmMuted);
    SetSfxMute(data->currentSaveData->audioData.sfxMuted);
}

void AudioManager::Instance_onGameStart() {
    if (bgmPlayer && gameBGM) {
        bgmPlayer->clip = gameBGM;
        bgmPlayer->Play();
        Remember(gameBGM);
    }
    // A second game start would otherwise leave two counting loops running, both resetting the
    // same counter.
    sfxCountRoutine.Stop();
    sfxCountRoutine = StartRoutine(this, SFXCountRoutine());
}

// The looping effect follows the music switch, not the effects switch.
void AudioManager::SetBgmMute(bool muted) {
    bgmMuted = muted;
    if (bgmPlayer) bgmPlayer->SetMute(muted);
    if (loopSFXPlayer) loopSFXPlayer->SetMute(muted);
}

// Covers the one-shot source and the hit marker source.
void AudioManager::SetSfxMute(bool muted) {
    sfxMuted = muted;
    if (sfxPlayer) sfxPlayer->SetMute(muted);
    if (hitMarkerPlayer) hitMarkerPlayer->SetMute(muted);
}

// The counterpart of Instance_loadEssentialEvent: copies the flags out for saving.
void AudioManager::WriteTo(AudioData& data) const {
    data.bgmMuted = bgmMuted;
    data.sfxMuted = sfxMuted;
}

void AudioManager::FadeBGMVolume(float targetVol, float time) {
    // A muted player keeps its volume, so unmuting brings the music back where it was.
    if (bgmMuted || !bgmPlayer) return;
    // A fade still running would pull the volume towards its old target while the new one moves it
    // elsewhere.
    fadeBGMVolRoutine.Stop();
    fadeBGMVolRoutine = {};
    // Requests above bgmMaxVol are capped to it.
    const float target = targetVol < bgmMaxVol ? targetVol : bgmMaxVol;
    fadeBGMVolRoutine = StartRoutine(this, FadeBGMVolumeRoutine(target, time));
}

// Each frame moves the volume by deltaTime / time, so time is the seconds for a full change of 1,
// not for this particular fade: from 1.0 to 0.5 with time 2 takes about one second.
Routine AudioManager::FadeBGMVolumeRoutine(float target, float time) {
    // A zero or negative time would step by infinity or away from the target; it means "now".
    if (time > 0) {
        if (bgmPlayer->volume() >= target) {
            while (bgmPlayer->volume() > target) {
                bgmPlayer->SetVolume(bgmPlayer->volume() - Time::deltaTime() / time);
                co_await NextFrame();
            }
        } else {
            while (bgmPlayer->volume() < target) {
                bgmPlayer->SetVolume(bgmPlayer->volume() + Time::deltaTime() / time);
                co_await NextFrame();
            }
        }
    }
    // The last step usually overshoots, for example 0.51 to 0.49 for a target of 0.5, so the exact
    // value is set at the end.
    bgmPlayer->SetVolume(target);
    fadeBGMVolRoutine = {};
}

void AudioManager::PlayLoopSFX(const AudioClip* clip) {
    if (!clip || !loopSFXPlayer) return;
    // There is one looping source, so a new loop replaces the old one, and asking for the same
    // clip again restarts it.
    loopSFXPlayer->Stop();
    loopSFXPlayer->clip = clip;
    loopSFXPlayer->Play();
    Remember(clip);
}

void AudioManager::StopLoopSFX() {
    if (!loopSFXPlayer) return;
    loopSFXPlayer->Stop();
    loopSFXPlayer->clip = nullptr;
}

void AudioManager::FadeSFXPlayer(const AudioClip* clip, bool fadeIn, float targetVol, float time) {
    if (!clip || !fadeSFXPlayer || !sfxPlayer) return;
    // Stops the previous fade first, since both would write to the same volume.
    fadeSFXRoutine.Stop();
    fadeSFXRoutine = {};
    // Fading out the clip that is already sounding continues it; any other clip starts afresh.
    const bool sounding = fadeSFXPlayer->clip == clip && fadeSFXPlayer->isPlaying();
    // The target only selects the starting level: zero starts at sfxMaxVol, anything else at
    // silence. The direction comes from fadeIn, so the two must agree: false with 0, true with a
    // non-zero target. A fade in ends at sfxMaxVol whatever target was given.
    fadeSFXPlayer->SetVolume(targetVol == 0 ? sfxMaxVol : 0.0f);
    fadeSFXPlayer->clip = clip;
    if (!sounding) {
        fadeSFXPlayer->Play();
        Remember(clip);
    }
    fadeSFXRoutine = StartRoutine(this, FadeSFXRoutine(fadeIn, time));
}

Routine AudioManager::FadeSFXRoutine(bool fadeIn, float time) {
    // When the one-shot source's volume is zero the fade is skipped, and the fading source keeps
    // the state its caller gave it.
    if (sfxPlayer->volume() == 0) {
        fadeSFXRoutine = {};
        co_return;
    }
    if (fadeIn) {
        // A time of zero or less skips the loop and goes straight to the end level. With time 0.5
        // and a 0.02 s frame, each step is 0.04.
        while (time > 0 && fadeSFXPlayer->volume() < sfxMaxVol) {
            fadeSFXPlayer->SetVolume(fadeSFXPlayer->volume() + Time::deltaTime() / time);
            co_await NextFrame();
        }
        fadeSFXPlayer->SetVolume(sfxMaxVol);
    } else {
        while (time > 0 && fadeSFXPlayer->volume() > 0) {
            fadeSFXPlayer->SetVolume(fadeSFXPlayer->volume() - Time::deltaTime() / time);
            co_await NextFrame();
        }
        fadeSFXPlayer->SetVolume(0);
        fadeSFXPlayer->Stop();
        // With the clip cleared, the next request for the same sound counts as not sounding and
        // starts it from the beginning.
        fadeSFXPlayer->clip = nullptr;
    }
    fadeSFXRoutine = {};
}

// Differs from PlayOnSfxPlayer in that it also raises sfxCount.
void AudioManager::PlaySFX(const AudioClip* clip) {
    if (!clip || !sfxPlayer) return;
    ++sfxCount;
    sfxPlayer->PlayOneShot(*clip);
    Remember(clip);
}

// Restarts the count every half second plus a frame, so sfxCount is the number since the last
// reset, not over a sliding window. The loop has no end of its own; the next game start stops it
// and begins a new one.
Routine AudioManager::SFXCountRoutine() {
    while (true) {
        co_await Seconds(kSfxCountWindow);
        sfxCount = 0;
        co_await NextFrame();
    }
}

// The shared path for the named effects below. An unset clip or a missing source makes the call do
// nothing, so callers need no check.
void AudioManager::PlayOnSfxPlayer(const AudioClip* clip) {
    if (!clip || !sfxPlayer) return;
    sfxPlayer->PlayOneShot(*clip);
    Remember(clip);
}

void AudioManager::PlayGunSFX(int id) {
    // The negative test comes before the cast to an unsigned type, and the range test before the
    // lookup. A null entry is treated like an unknown id: it is logged and nothing plays.
    if (id < 0 || static_cast<std::size_t>(id) >= gunSFXById.size() ||
        !gunSFXById[static_cast<std::size_t>(id)]) {
        Log::Info(kTag, "No gun sound with id " + std::to_string(id));
        return;
    }
    PlayOnSfxPlayer(gunSFXById[static_cast<std::size_t>(id)]);
}

// Same checks as PlayGunSFX, on the impact list.
void AudioManager::PlayGunImpactSFX(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= impactSFXById.size() ||
        !impactSFXById[static_cast<std::size_t>(id)]) {
        Log::Info(kTag, "No impact sound with id " + std::to_string(id));
        return;
    }
    PlayOnSfxPlayer(impactSFXById[static_cast<std::size_t>(id)]);
}

// This and the following one-line methods each tie a game event to its clip field, so callers need
// not know which clip or source is used.
void AudioManager::PlaySniperPreShootSFX() {
    PlayOnSfxPlayer(sniperPreShootSFX);
}
void AudioManager::PlayPlayerHitSFX() {
    PlayOnSfxPlayer(playerHitSFX);
}
void AudioManager::PlayPlayerDieSFX() {
    PlayOnSfxPlayer(playerDieSFX);
}
void AudioManager::PlayEnemyDieSFX() {
    PlayOnSfxPlayer(enemyDieSFX);
}
void AudioManager::PlayLevelWinSFX() {
    PlayOnSfxPlayer(levelWinSFX);
}
void AudioManager::PlayChestRewardSFX() {
    PlayOnSfxPlayer(chestRewardSFX);
}
void AudioManager::PlayDoubleChestRewardSFX() {
    PlayOnSfxPlayer(doubleChestRewardSFX);
}
void AudioManager::PlayRevivePopupSFX() {
    PlayOnSfxPlayer(revivePopupSFX);
}
void AudioManager::PlayAfterReviveSFX() {
    PlayOnSfxPlayer(afterReviveSFX);
}
void AudioManager::PlayButtonUnlockSFX() {
    PlayOnSfxPlayer(buttonUnlockSFX);
}
void AudioManager::PlayButtonUpgradeSFX() {
    PlayOnSfxPlayer(buttonUpgradeSFX);
}
void AudioManager::PlayMenuTabSFX() {
    PlayOnSfxPlayer(menuTabSFX);
}
void AudioManager::PlayPlayButtonSFX() {
    PlayOnSfxPlayer(playButtonSFX);
}
void AudioManager::PlayButtonOneSFX() {
    PlayOnSfxPlayer(buttonOneSFX);
}
void AudioManager::PlayButtonTwoSFX() {
    PlayOnSfxPlayer(buttonTwoSFX);
}
void AudioManager::PlayPrestigeTutorialSFX() {
    PlayOnSfxPlayer(prestigeTutorialSFX);
}
void AudioManager::PlayPrestigeUnlockSFX() {
    PlayOnSfxPlayer(prestigeUnlockSFX);
}
void AudioManager::PlayConfirmPrestigeSFX() {
    PlayOnSfxPlayer(confirmPrestigeSFX);
}
void AudioManager::PlayPrestigeGemDropSFX() {
    PlayOnSfxPlayer(prestigeGemDropSFX);
}
void AudioManager::PlayPrestigeGemFlySFX() {
    PlayOnSfxPlayer(prestigeGemFlySFX);
}
void AudioManager::PlayGoldCoinSFX() {
    PlayOnSfxPlayer(goldCoinSFX);
}
void AudioManager::PlayEquipSFX() {
    PlayOnSfxPlayer(equipSFX);
}
void AudioManager::PlayNoTouchSFX() {
    PlayOnSfxPlayer(noTouchSFX);
}

void AudioManager::PlayHitMarkerSFX(float percentage) {
    if (!hitMarkerPlayer || !hitMarkerSFX) return;
    // Overkill leaves health below zero, and an enemy without maximum health gives no fraction
    // at all; either way the tick stays within its 1..2 range.
    float health = percentage;
    // Written as a negated comparison so that it also catches NaN, which 0 / 0 gives and which a
    // plain health < 0 test would let through.
    if (!(health >= 0.0f)) health = 0.0f;
    if (health > 1.0f) health = 1.0f;
    // The tick rises as the enemy weakens: full health gives pitch 1, a quarter gives 1.75 and
    // none gives 2. A separate source keeps this pitch away from the other effects.
    hitMarkerPlayer->SetPitch(2.0f - health);
    hitMarkerPlayer->PlayOneShot(*hitMarkerSFX);
    Remember(hitMarkerSFX);
}

// Overwrites the oldest entry once the ring is full. Only the pointer is stored, so a clip must
// outlive its place here; the bank's clips do.
void AudioManager::Remember(const AudioClip* clip) {
    recent_[nextRecent_] = clip;
    nextRecent_ = (nextRecent_ + 1) % recent_.size();
}

const AudioClip* AudioManager::RecentClip(std::size_t age) const {
    if (age >= recent_.size()) return nullptr;
    // Age 0 is the newest, one slot before nextRecent_. Adding the size first keeps the unsigned
    // sum from wrapping: in a ring of 4 with nextRecent_ at 1, age 2 gives (1 + 4 - 1 - 2) % 4 =
    // 2.
    return recent_[(nextRecent_ + recent_.size() - 1 - age) % recent_.size()];
}

void AudioManager::RegisterDump() {
    // The callback captures nothing and looks the instance up when a dump is written, so it holds
    // no pointer to a destroyed manager.
    StateDump::Register("audio", [](nlohmann::ordered_json& j) {
        const AudioManager* a = AudioManager::instance;
        if (!a) return;
        j["bgmMuted"] = a->bgmMuted;
        j["sfxMuted"] = a->sfxMuted;
        j["musicPlaying"] = a->bgmPlayer && a->bgmPlayer->isPlaying();
        j["bgmVolume"] = a->bgmPlayer ? a->bgmPlayer->volume() : 0.0f;
        j["sfxCount"] = a->sfxCount;
        nlohmann::ordered_json clips = nlohmann::ordered_json::array();
        for (std::size_t age = 0; age < kRecentClips; ++age) {
            // Clip names are listed newest first, and empty slots are left out.
            if (const AudioClip* c = a->RecentClip(age)) clips.push_back(c->name);
        }
        j["lastClips"] = std::move(clips);
    });
}

}  // namespace hf::game
