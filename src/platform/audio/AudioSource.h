#pragma once
// A sound emitter on a game object: one current clip (Play/Stop, looping or not) plus any number
// of fire-and-forget one-shots. Volume, pitch and mute apply to the current clip at once; a
// one-shot takes the source's settings at the moment it starts.
#include <array>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

namespace hf {

struct AudioClip;

class AudioSource : public Component {
  public:
    const AudioClip* clip = nullptr;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    bool mute() const { return mute_; }
    void SetMute(bool m);
    bool loop() const { return loop_; }
    void SetLoop(bool l);

    // Restarts the current clip from its beginning.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` over whatever is playing; `volumeScale` multiplies the source's volume.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    // The current clip is sounding (one-shots do not count).
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    VoiceParams Params() const;
    void Apply();

    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    bool paused_ = false;
    VoiceHandle voice_;
    // Recent one-shots, so disabling the source silences them too.
    std::array<VoiceHandle, 8> oneShots_{};
    std::size_t nextOneShot_ = 0;
};

}  // namespace hf
