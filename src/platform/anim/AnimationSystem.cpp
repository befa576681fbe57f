/*
 * Calls Tick on the registered animators once per frame, in the order they were added, with scaled
 * or unscaled delta time. The list holds plain pointers and owns none of them, so an animator has
 * to leave through Remove before it is destroyed. While Tick walks the list, Remove only empties a
 * slot and Add appends past the range being walked.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"

namespace hf {

AnimationSystem::AnimationSystem() {
    Engine::current().AddSystem(FramePhase::Animators, this);
    animators_.reserve(256);
}

AnimationSystem::~AnimationSystem() {
    if (Engine::exists()) Engine::current().RemoveSystem(this);
}

void AnimationSystem::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) {
        animators_.push_back(a);
    }
}

void AnimationSystem::Remove(Animator* a) {
    auto it = std::find(animators_.begin(), animators_.end(), a);
    if (it == animators_.end()) return;
    // An event handler may switch animators off while the list is walked.
    if (ticking_) {
        *it = nullptr;
        dirty_ = true;
    } else {
        animators_.erase(it);
    }
}

std::size_t AnimationSystem::animatorCount() const {
    return static_cast<std::size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Tick(FramePhase phase) {
    if (phase != FramePhase::Animators) return;
    ticking_ = true;
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Animators enabled during the walk wait for the next frame.
    const std::size_t count = animators_.size();
    // Walk by index, since an Add from a handler can reallocate the vector.
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        a->Tick(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }
    ticking_ = false;
    if (dirty_) {
        // Compact only after the walk: erasing earlier would shift later animators under the index
        // and skip one.
        std::erase(animators_, nullptr);
        dirty_ = false;
    }
}

}  // namespace hf
