/*
 * Connects the sound backend to the engine's frame loop. The service starts with a null backend,
 * so `backend_` can be used without a check, and it passes on real frame time at the end of each
 * frame.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Time.h"

namespace hf {

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {
    Engine::current().AddSystem(FramePhase::EndOfFrame, this);
}

AudioSystem::~AudioSystem() {
    if (Engine::exists()) Engine::current().RemoveSystem(this);
}

AudioSystem& AudioSystem::Get() {
    return Engine::current().Service<AudioSystem>();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // A new backend knows nothing of the current mute state, so it is applied again here.
    backend_->SetMasterVolume(globalMute_ ? 0.0f : 1.0f);
}

void AudioSystem::SetGlobalMute(bool mute) {
    globalMute_ = mute;
    backend_->SetMasterVolume(mute ? 0.0f : 1.0f);
}

void AudioSystem::Tick(FramePhase phase) {
    if (phase == FramePhase::EndOfFrame) backend_->Update(Time::unscaledDeltaTime());
}

}  // namespace hf
