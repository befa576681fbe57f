#pragma once
// The engine's sound service: owns the backend (null until the program installs a device backend)
// and advances it once per frame. Reached as Engine::current().Service<AudioSystem>().
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"

namespace hf {

class AudioSystem final : public EngineSystem {
  public:
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Get();

    AudioBackend& backend() { return *backend_; }
    // Replaces the backend (voices of the old one are dropped). nullptr installs the null backend.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    // Everything muted at once (the command line's --mute, a lost window focus if wanted).
    void SetGlobalMute(bool mute);
    bool globalMute() const { return globalMute_; }

    void Tick(FramePhase phase) override;

  private:
    std::unique_ptr<AudioBackend> backend_;
    bool globalMute_ = false;
};

}  // namespace hf
