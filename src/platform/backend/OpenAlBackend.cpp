/*
 * Plays clips on a fixed pool of OpenAL sources, with each clip's samples uploaded to a buffer
 * that later plays share. Create opens the device and makes its context current before any source
 * is made, since every other OpenAL call here works on the current context. Play takes the first
 * idle voice and returns its index and generation; the other calls pass that handle through Find,
 * so one kept after its voice was released does nothing. A voice goes back to the pool through
 * Release, called by Stop or by Update once its source has stopped.
 */
#include "platform/backend/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace hf {

std::unique_ptr<OpenAlBackend> OpenAlBackend::Create(int voices) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        Log::Warning("audio", "no sound device could be opened; playing silently");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        Log::Warning("audio", "the sound device refused a context; playing silently");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
    backend->device_ = device;
    backend->context_ = context;
    backend->voices_.resize(static_cast<std::size_t>(std::max(1, voices)));
    for (Voice& v : backend->voices_) {
        alGenSources(1, &v.source);
        // The first failure ends the loop and leaves the remaining voices at source 0, so the
        // erase below drops them too: if the 21st of 32 fails, 20 voices remain.
        if (alGetError() != AL_NO_ERROR) {
            v.source = 0;
            break;
        }
    }
    // Sources that failed to be made leave the pool smaller, never broken.
    auto& vs = backend->voices_;
    vs.erase(std::remove_if(vs.begin(), vs.end(), [](const Voice& v) { return v.source == 0; }),
             vs.end());
    Log::Info("audio", "OpenAL sound with " + std::to_string(vs.size()) + " voices");
    return backend;
}

OpenAlBackend::~OpenAlBackend() {
    // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source. The context is then made non-current before it is destroyed, and the device closes
    // last.
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

const OpenAlBackend::Voice* OpenAlBackend::Find(VoiceHandle h) const {
    if (!h.valid() || h.index >= voices_.size()) return nullptr;
    const Voice& v = voices_[h.index];
    return (v.active && v.generation == h.generation) ? &v : nullptr;
}

unsigned OpenAlBackend::BufferFor(const AudioClip& clip) {
    // Lookup is by the clip's address, so two clips with equal samples get a buffer each.
    if (auto it = buffers_.find(&clip); it != buffers_.end()) return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const std::vector<std::int16_t>& samples = clip.Samples();
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warning("audio", "could not upload clip " + clip.name);
        return 0;
    }
    buffers_.emplace(&clip, buffer);
    return buffer;
}

void OpenAlBackend::Release(Voice& v) {
    alSourceStop(v.source);
    // Detaching the buffer leaves the idle source holding no clip data.
    alSourcei(v.source, AL_BUFFER, 0);
    v.active = false;
    v.paused = false;
    // The new generation makes older handles to this voice fail in Find. Generations start at 1,
    // and the wrap from 4294967295 skips 0.
    if (++v.generation == 0) v.generation = 1;
}

VoiceHandle OpenAlBackend::Play(const AudioClip& clip, const VoiceParams& params) {
    if (clip.empty()) return {};
    const unsigned buffer = BufferFor(clip);
    if (buffer == 0) return {};
    for (std::uint32_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.active) continue;
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
        // This must come before SetParams, which goes through Find and ignores a voice that is not
        // active.
        v.active = true;
        v.paused = false;
        const VoiceHandle h{i, v.generation};
        SetParams(h, params);
        alSourcePlay(v.source);
        return h;
    }
    return {};
}

void OpenAlBackend::Stop(VoiceHandle voice) {
    if (Voice* v = Find(voice)) Release(*v);
}

void OpenAlBackend::SetParams(VoiceHandle voice, const VoiceParams& params) {
    const Voice* v = Find(voice);
    if (!v) return;
    alSourcef(v->source, AL_GAIN, params.muted ? 0.0f : std::clamp(params.volume, 0.0f, 1.0f));
    alSourcef(v->source, AL_PITCH, std::clamp(params.pitch, 0.05f, 4.0f));
    alSourcei(v->source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlBackend::IsPlaying(VoiceHandle voice) const {
    const Voice* v = Find(voice);
    if (!v || v->paused) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlBackend::SetPaused(VoiceHandle voice, bool paused) {
    Voice* v = Find(voice);
    // Repeating the current state returns early, because alSourcePlay on a source that is already
    // playing would restart it from the beginning.
    if (!v || v->paused == paused) return;
    v->paused = paused;
    if (paused) {
        alSourcePause(v->source);
    } else {
        alSourcePlay(v->source);
    }
}

void OpenAlBackend::SetMasterVolume(float volume) {
    alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlBackend::Update(float /*unscaledSeconds*/) {
    for (Voice& v : voices_) {
        if (!v.active || v.paused) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // A voice that ran out keeps its slot until this runs, so Update must be called regularly
        // or Play finds no idle voice. A looping source does not stop by itself and needs Stop.
        if (state == AL_STOPPED) Release(v);
    }
}

int OpenAlBackend::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

}  // namespace hf
