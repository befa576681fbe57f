#pragma once
// The smoke a rocket or a grenade leaves in the air behind it: puffs let go along the flight
// that hang where they were let go, swell and thin out, so the path stays readable for a moment
// after the shot has passed.
namespace hf {
class GameObject;
class ParticleSystem;
}  // namespace hf

namespace hf::game {

// Seconds a puff of the trail hangs in the air.
inline constexpr float kSmokeTrailSeconds = 0.7f;

// Adds the trail as a child of `root`; it smokes whenever `root` is in flight (active). `width`
// is the puffs' size as they leave, in metres.
ParticleSystem* AddSmokeTrail(GameObject* root, float width);

}  // namespace hf::game
