#pragma once
// The backend of headless runs and of machines without a sound device. Nothing is heard, but
// voices keep their playing state for the clip's length (so game code that waits for a sound to
// end behaves the same), and every start is recorded so tests can check what was played.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace hf {

class NullAudioBackend final : public AudioBackend {
  public:
    struct PlayRecord {
        std::string_view clip;  // the clip's name, kept by the backend for as long as it lives
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool muted = false;
        double time = 0;  // unscaled seconds of the backend's clock
    };

    explicit NullAudioBackend(int maxVoices = 32);

    const char* name() const override { return "null"; }
    VoiceHandle Play(const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceHandle voice) override;
    void SetParams(VoiceHandle voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceHandle voice) const override;
    void SetPaused(VoiceHandle voice, bool paused) override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    void Update(float unscaledSeconds) override;
    int activeVoices() const override;

    float masterVolume() const { return masterVolume_; }
    // Everything started, oldest first (bounded: past 4096 the older half is dropped).
    const std::vector<PlayRecord>& played() const { return played_; }
    int CountPlayed(const std::string& clipName) const;
    void ClearRecords() { played_.clear(); }
    // Parameters of a live voice (for tests), or nullptr.
    const VoiceParams* ParamsOf(VoiceHandle voice) const;

  private:
    struct Voice {
        std::uint32_t generation = 1;
        bool active = false;
        bool paused = false;
        VoiceParams params;
        float remaining = 0;  // seconds left at pitch 1; loops never run out
    };
    Voice* Find(VoiceHandle h);
    const Voice* Find(VoiceHandle h) const;

    std::vector<Voice> voices_;
    std::vector<PlayRecord> played_;
    // Every clip name ever played, once: records point into it, so recording allocates nothing
    // for a name already met.
    std::set<std::string, std::less<>> names_;
    double clock_ = 0;
    float masterVolume_ = 1;
};

}  // namespace hf
