#pragma once
// The layers that make an authored effect read on a phone screen: the authored particles stay the
// effect's core (their counts, sizes and colours come from projectiles.json), and code adds what
// a burst of one colour cannot show — the white-hot flash of a shot, the dust that hangs after a
// hit on cover. A blast's fire and smoke are not an effect template's: every blast gets them from
// the blast effects (services/effects/BlastEffects).
#include <string_view>

namespace hf {
class GameObject;
class ParticleSystem;
}  // namespace hf

namespace hf::game {

enum class EffectKind { Muzzle, CoverHit, BodyHit, Death, Explosion, Other };

EffectKind EffectKindOf(std::string_view id);

// Gives `core` its look over life and adds the kind's extra layers as child systems of `root`
// (they play with the core). Heavy layers (smoke, debris) are left out when the renderer's
// quality turns heavy effects off.
void AddEffectLayers(GameObject* root, ParticleSystem& core, EffectKind kind);

}  // namespace hf::game
