#pragma once
// Sound through OpenAL Soft: a fixed set of sources used as voices, one buffer per clip uploaded
// on first use. Create() returns nothing when no device can be opened (a machine without sound,
// CI), and the program keeps the null backend.
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace hf {

class OpenAlBackend final : public AudioBackend {
  public:
    static std::unique_ptr<OpenAlBackend> Create(int voices = 32);
    ~OpenAlBackend() override;

    const char* name() const override { return "openal"; }
    VoiceHandle Play(const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceHandle voice) override;
    void SetParams(VoiceHandle voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceHandle voice) const override;
    void SetPaused(VoiceHandle voice, bool paused) override;
    void SetMasterVolume(float volume) override;
    void Update(float unscaledSeconds) override;
    int activeVoices() const override;

  private:
    OpenAlBackend() = default;
    struct Voice {
        unsigned source = 0;
        std::uint32_t generation = 1;
        bool active = false;
        bool paused = false;
    };
    const Voice* Find(VoiceHandle h) const;
    Voice* Find(VoiceHandle h) { return const_cast<Voice*>(std::as_const(*this).Find(h)); }
    unsigned BufferFor(const AudioClip& clip);
    void Release(Voice& v);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::vector<Voice> voices_;
    std::unordered_map<const AudioClip*, unsigned> buffers_;
};

}  // namespace hf
