/*
 * Keeps a source's settings and forwards them to whichever backend the AudioSystem holds. The
 * current clip lives behind one voice handle, which Play replaces and Stop clears, while one-shots
 * get handles of their own in a small ring. Setters store the value first and then push the full
 * parameter set to the current voice, if there is one.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"

namespace hf {

// The volume is clamped only on its way to the backend; the getter still returns what was set.
VoiceParams AudioSource::Params() const {
    return {std::clamp(volume_, 0.0f, 1.0f), pitch_, loop_, mute_};
}

void AudioSource::Apply() {
    if (voice_.valid()) AudioSystem::Get().backend().SetParams(voice_, Params());
}

void AudioSource::SetVolume(float v) {
    volume_ = v;
    Apply();
}
void AudioSource::SetPitch(float p) {
    pitch_ = p;
    Apply();
}
void AudioSource::SetMute(bool m) {
    mute_ = m;
    Apply();
}
void AudioSource::SetLoop(bool l) {
    loop_ = l;
    Apply();
}

// The old voice is stopped before the checks, so calling this with no clip or while disabled
// leaves the source silent.
void AudioSource::Play() {
    AudioBackend& backend = AudioSystem::Get().backend();
    if (voice_.valid()) backend.Stop(voice_);
    voice_ = {};
    paused_ = false;
    if (clip == nullptr || !isActiveAndEnabled()) return;
    voice_ = backend.Play(*clip, Params());
}

void AudioSource::Stop() {
    if (voice_.valid()) AudioSystem::Get().backend().Stop(voice_);
    voice_ = {};
    paused_ = false;
}

void AudioSource::Pause() {
    if (!voice_.valid()) return;
    AudioSystem::Get().backend().SetPaused(voice_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!voice_.valid()) return;
    AudioSystem::Get().backend().SetPaused(voice_, false);
    paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    VoiceParams p = Params();
    p.loop = false;
    p.volume = std::clamp(volume_ * volumeScale, 0.0f, 1.0f);
    // The ring holds the latest eight handles: the ninth one-shot takes the slot of the first.
    oneShots_[nextOneShot_] = AudioSystem::Get().backend().Play(oneShot, p);
    nextOneShot_ = (nextOneShot_ + 1) % oneShots_.size();
}

bool AudioSource::isPlaying() const {
    return voice_.valid() && !paused_ && AudioSystem::Get().backend().IsPlaying(voice_);
}

// Runs on each enable, so a source switched off and on again starts its clip from the beginning.
void AudioSource::OnEnable() {
    if (playOnAwake && clip != nullptr) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioBackend& backend = AudioSystem::Get().backend();
    for (VoiceHandle& h : oneShots_) {
        if (h.valid()) backend.Stop(h);
        h = {};
    }
}

}  // namespace hf
