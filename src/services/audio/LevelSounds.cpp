/*
 * Answers the level's won and lost broadcasts through AudioManager, and does nothing while there
 * is none.
 */
#include "services/audio/LevelSounds.h"

#include "level/LevelEvents.h"
#include "services/audio/AudioManager.h"

namespace hf::game {

namespace {
constexpr float kMusicFadeSeconds = 0.5f;
}

void LevelSounds::Awake() {
    LevelEvents& events = LevelEvents::Of();
    levelWon_ = events.onLevelWon.Subscribe(this, &LevelSounds::OnLevelWon);
    levelLost_ = events.onLevelLost.Subscribe(this, &LevelSounds::OnLevelLost);
}

void LevelSounds::OnLevelWon(const LevelWon& /*won*/) {
    AudioManager* audio = AudioManager::instance;
    if (!audio) return;
    audio->PlayLevelWinSFX();
    audio->FadeBGMVolume(0, kMusicFadeSeconds);
}

// The cry plays whether or not a revive is offered, and this handler leaves the music as it is.
void LevelSounds::OnLevelLost(bool /*reviveOffered*/) {
    if (AudioManager* audio = AudioManager::instance) audio->PlayPlayerDieSFX();
}

}  // namespace hf::game
