#pragma once
// What a sound device must offer. Voices are addressed through generation-checked handles, so a
// stale handle (its voice ended and was reused) is simply ignored.
#include <cstdint>

namespace hf {

struct AudioClip;

struct VoiceHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a voice
    bool valid() const { return generation != 0; }
    bool operator==(const VoiceHandle&) const = default;
};

struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool muted = false;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Starts `clip`; an invalid handle when no voice is free or the clip is empty.
    virtual VoiceHandle Play(const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceHandle voice) = 0;
    virtual void SetParams(VoiceHandle voice, const VoiceParams& params) = 0;
    virtual bool IsPlaying(VoiceHandle voice) const = 0;
    virtual void SetPaused(VoiceHandle voice, bool paused) = 0;
    // Whole-output volume (0..1), for a global mute or fades.
    virtual void SetMasterVolume(float volume) = 0;
    // Once per frame: reclaims finished voices. `unscaledSeconds` is the frame's real time step.
    virtual void Update(float unscaledSeconds) = 0;
    // Voices currently sounding.
    virtual int activeVoices() const = 0;
};

}  // namespace hf
