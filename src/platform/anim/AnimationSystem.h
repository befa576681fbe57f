#pragma once
// Ticks every enabled animator once per frame in the Animators phase (after LateUpdate), in the
// order they were enabled. Kept as the engine service Engine::current().Service<AnimationSystem>().
#include <vector>

#include "platform/core/Engine.h"

namespace hf {

class Animator;

class AnimationSystem : public EngineSystem {
  public:
    AnimationSystem();
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem& Get() { return Engine::current().Service<AnimationSystem>(); }

    void Add(Animator* a);
    void Remove(Animator* a);
    std::size_t animatorCount() const;

    void Tick(FramePhase phase) override;

  private:
    std::vector<Animator*> animators_;
    bool ticking_ = false;
    bool dirty_ = false;
};

}  // namespace hf
