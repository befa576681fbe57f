#pragma once
// Every sound of the game, made in code: gunshots by sound id, impacts by impact id, one clip per
// audio entry point, and the music loop. Each clip is made when a device first asks for its
// samples. Nothing is loaded from disk, so the game ships no audio files.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hf::game {

class SoundBank {
  public:
    static constexpr int kSampleRate = 22050;
    static constexpr int kGunSounds = 13;    // weapon sfx ids, 7 grenade throw, 8 spray, 12 barrage
    static constexpr int kImpactSounds = 4;  // 0 explosion, then bullet impacts

    static const SoundBank& Get();

    const AudioClip* gun(int id) const;
    const AudioClip* impact(int id) const;
    // A clip by its entry-point name ("playerHitSFX", "gameBGM", ...); nullptr when unknown.
    const AudioClip* Find(std::string_view name) const;
    const std::vector<AudioClip>& named() const { return named_; }

  private:
    SoundBank();
    std::vector<AudioClip> guns_;
    std::vector<AudioClip> impacts_;
    std::vector<AudioClip> named_;
};

}  // namespace hf::game
