#include "level/soldier/BlastShake.h"

#include <algorithm>
#include <cmath>

#include "combat/HitRule.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hf::game {

namespace {
// Three unrelated rates so the tilt never settles into a visible rhythm; per second.
constexpr float kPitchHz = 17.0f;
constexpr float kYawHz = 13.0f;
constexpr float kRollHz = 9.0f;
// A blast much smaller or bigger than a grenade still shakes within these multiples of it.
constexpr float kMinSize = 0.25f;
constexpr float kMaxSize = 2.5f;
}  // namespace

void BlastShake::Awake() {
    blast_ = CombatEvents::Of().onBlast.Subscribe(this, &BlastShake::OnBlast);
    afterDraw_.owner = this;
    Engine::current().AddSystem(FramePhase::EndOfFrame, &afterDraw_);
    listed_ = true;
}

void BlastShake::OnDestroy() {
    TakeOff();
    blast_.Reset();
    if (listed_) Engine::current().RemoveSystem(&afterDraw_);
    listed_ = false;
}

void BlastShake::OnDisable() {
    TakeOff();
    peak_ = 0;
}

float BlastShake::StrengthOf(const Detonation& blast) const {
    const float distance = glm::length(blast.position - transform->position());
    const float size =
        std::clamp(blast.radius / std::max(referenceRadius, 1e-3f), kMinSize, kMaxSize);
    const float near = std::max(halfDistance, 1e-3f);
    const float falloff = 1.0f / (1.0f + (distance / near) * (distance / near));
    return std::min(maxStrength, strength * size * falloff);
}

float BlastShake::amplitude() const {
    if (peak_ <= 0 || duration <= 0 || age_ >= duration) return 0;
    // Sharp at first, then quickly quiet: a square fall reads as a jolt rather than a wobble.
    const float left = 1.0f - age_ / duration;
    return peak_ * left * left;
}

void BlastShake::OnBlast(const Detonation& blast) {
    // A weaker blast during a strong shake does not cut it short; a stronger one starts over.
    const float s = StrengthOf(blast);
    if (s > amplitude()) {
        peak_ = s;
        age_ = 0;
    }
}

void BlastShake::LateUpdate() {
    const float a = amplitude();
    if (a <= 0) {
        peak_ = 0;
        offset_ = {0, 0, 0};
        return;
    }
    // Real time: a blast during bullet time still jolts the view at once and is over soon.
    const float t = age_;
    offset_ = {a * std::sin(kTwoPi * kPitchHz * t + 0.3f),
               a * 0.8f * std::sin(kTwoPi * kYawHz * t + 1.1f),
               a * 0.5f * std::sin(kTwoPi * kRollHz * t + 2.0f)};
    age_ += Time::unscaledDeltaTime();
    still_ = transform->rotation();
    shaken_ = still_ * math::Euler(offset_);
    transform->SetRotation(shaken_);
    on_ = true;
}

void BlastShake::TakeOff() {
    if (!on_) return;
    on_ = false;
    // Whatever turned the camera since the tilt went on owns its pose now.
    const float same = std::abs(glm::dot(transform->rotation(), shaken_));
    if (same > 1.0f - 1e-6f) transform->SetRotation(still_);
}

}  // namespace hf::game
