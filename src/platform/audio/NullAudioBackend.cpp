/*
 * Simulates a fixed pool of voices with a countdown instead of sound. Play logs the request and
 * claims the first idle slot, Update runs the countdowns, and Stop frees the slot and changes its
 * generation. All access by handle goes through Find, so handles from before a Stop no longer
 * match.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"

namespace hf {

namespace {
constexpr std::size_t kMaxRecords = 4096;
}

NullAudioBackend::NullAudioBackend(int maxVoices) {
    voices_.resize(static_cast<std::size_t>(std::max(1, maxVoices)));
    // Play trims the list at this size before adding, so the reserved space is enough and
    // recording does not reallocate.
    played_.reserve(kMaxRecords);
}

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceHandle h) {
    if (!h.valid() || h.index >= voices_.size()) return nullptr;
    Voice& v = voices_[h.index];
    return (v.active && v.generation == h.generation) ? &v : nullptr;
}
const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceHandle h) const {
    return const_cast<NullAudioBackend*>(this)->Find(h);
}

VoiceHandle NullAudioBackend::Play(const AudioClip& clip, const VoiceParams& params) {
    if (clip.empty()) return {};
    // Dropping the older half at once keeps recording O(1) per sound on long runs.
    if (played_.size() >= kMaxRecords) {
        played_.erase(played_.begin(), played_.begin() + kMaxRecords / 2);
    }
    // Looked up by view, so a known name costs no string copy. Set nodes do not move when others
    // are added, which keeps the views in older records valid.
    auto name = names_.find(std::string_view(clip.name));
    if (name == names_.end()) name = names_.emplace(clip.name).first;
    // Recorded before a voice is sought, so a sound dropped for lack of a voice still counts as
    // played.
    played_.push_back({*name, params.volume, params.pitch, params.loop, params.muted, clock_});
    for (std::uint32_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.active) continue;
        v.active = true;
        v.paused = false;
        v.params = params;
        v.remaining = clip.length();
        return {i, v.generation};
    }
    return {};  // every voice busy: the sound is dropped, as a real mixer would
}

void NullAudioBackend::Stop(VoiceHandle voice) {
    if (Voice* v = Find(voice)) {
        v->active = false;
        // Outdates the handles given out for this slot. On wrap-around zero is skipped, because it
        // marks an invalid handle.
        ++v->generation;
        if (v->generation == 0) v->generation = 1;
    }
}

void NullAudioBackend::SetParams(VoiceHandle voice, const VoiceParams& params) {
    if (Voice* v = Find(voice)) v->params = params;
}

bool NullAudioBackend::IsPlaying(VoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v && !v->paused;
}

void NullAudioBackend::SetPaused(VoiceHandle voice, bool paused) {
    if (Voice* v = Find(voice)) v->paused = paused;
}

void NullAudioBackend::Update(float unscaledSeconds) {
    clock_ += unscaledSeconds;
    for (std::uint32_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.active || v.paused || v.params.loop) continue;
        // Higher pitch uses up the clip faster: one second left at pitch 2 ends after half a
        // second. The floor of 0.01 makes a voice with zero or negative pitch still finish.
        v.remaining -= unscaledSeconds * std::max(0.01f, v.params.pitch);
        if (v.remaining <= 0) Stop({i, v.generation});
    }
}

int NullAudioBackend::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

int NullAudioBackend::CountPlayed(const std::string& clipName) const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                          [&](const PlayRecord& r) { return r.clip == clipName; }));
}

const VoiceParams* NullAudioBackend::ParamsOf(VoiceHandle voice) const {
    const Voice* v = Find(voice);
    return v ? &v->params : nullptr;
}

}  // namespace hf
