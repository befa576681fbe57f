#pragma once
// What a body wears and carries: headgear, vest, kit and weapon, made of primitive parts hung on
// the rig's bones. The parts ride their bones, so they follow every clip and fall with the
// ragdoll, and they are plain renderers under the body, so the hit flash reaches them too.
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace hf {
class Rig;
}

namespace hf::game {

enum class Headgear {
    None,
    Helmet,
    Cap,
    Beret,
    Boonie,
    Hood,
    Pillbox,
    PeakedCap,
    GasMask,
    Headband
};
enum class GunStyle { None, Rifle, Smg, Shotgun, Lmg, Sniper, Launcher, Pistol, Minigun };

struct BodyOutfit {
    Headgear headgear = Headgear::Helmet;
    Color headgearColor{0.33f, 0.36f, 0.24f, 1};
    bool vest = true;
    Color vestColor{0.42f, 0.4f, 0.3f, 1};
    bool armour = false;  // heavy plates, a collar and shoulder pads
    bool backpack = false;
    bool bandolier = false;
    bool coat = false;                   // an officer's long coat below the belt
    Color accent{0.8f, 0.66f, 0.2f, 1};  // badges, bands, bandoliers
    Color boots{0.14f, 0.12f, 0.1f, 1};
    GunStyle gun = GunStyle::Rifle;
};

// The outfit each enemy kind wears (by template id); a rifleman's for an unknown id.
BodyOutfit EnemyOutfit(std::string_view enemyId);
// The outfit of the roster character at `index` (the soldier's body is one of them).
BodyOutfit SquadOutfit(int index);

// Hangs the outfit on `rig`; `scale` is the rig's size against the base humanoid (x, y, z).
void DressBody(Rig& rig, const BodyOutfit& outfit, Vec3 scale);

}  // namespace hf::game
