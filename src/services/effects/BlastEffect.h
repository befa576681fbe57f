#pragma once
// What one blast looks like, made in code: a white-hot core that swells into a fireball and
// cools through orange to dark, sparks and debris thrown out and falling, smoke that rolls up and
// spreads and thins, a flash that lights the scene for a few frames, and a scorch on the ground
// that stays a while and fades. One object per blast, kept in the pool of `BlastEffects`: it
// puts itself away when its scorch has faded.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf {
class MeshRenderer;
class ParticleSystem;
class Transform;
}  // namespace hf

namespace hf::game {

class BlastEffect : public Component {
  public:
    // Seconds of the light flash, of the scorch at full darkness and of its fade after that.
    static constexpr float kFlashSeconds = 0.14f;
    static constexpr float kScorchHold = 1.5f;
    static constexpr float kScorchFade = 4.5f;
    static constexpr float kLifetime = kScorchHold + kScorchFade;

    // The parts in drawing order; all are children of this object.
    static constexpr int kLayers = 6;
    ParticleSystem* layers[kLayers] = {};
    MeshRenderer* scorch = nullptr;

    // A blast object with every part made and put away, under `parent`.
    static BlastEffect* Make(Transform* parent);

    // Goes off at `at`, `size` times a grenade's blast, and marks the ground at `ground`.
    void Play(const Vec3& at, float size, const Vec3& ground);

    // The light the blast throws now: 1 as it goes off, 0 once the flash is over.
    float flash() const;
    float age() const { return age_; }
    float size() const { return size_; }
    // How dark the scorch is now (its opacity).
    float scorchOpacity() const;

    void Update() override;

  private:
    struct Base {
        float size = 1, speed = 0;
    };
    Base base_[kLayers] = {};
    float age_ = 0;
    float size_ = 1;
};

}  // namespace hf::game
