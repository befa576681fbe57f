#pragma once
// One gun model a character holds. The model is a pooled object: WeaponManager hands it to a
// character's hand and takes it back, so nothing here may assume it stays with one holder.
#include <cstdint>

#include "combat/projectiles/CombatTypes.h"
#include "platform/core/Component.h"

namespace hf {
class Animator;
class Transform;
}  // namespace hf

namespace hf::game {

class WeaponObject : public Component {
  public:
    std::int32_t weaponId = 0;
    BulletType bulletType = BulletType::Bullet_0;
    MuzzleType muzzleType = MuzzleType::Muzzle_0;
    DecalType decalType = DecalType::Decal_0;
    std::int32_t weponAnimLayerIndex = 0;
    Animator* weaponAnim = nullptr;
    Transform* gunPoint = nullptr;
    bool holdInRightHand = true;
    bool dualWield = false;
    float rifleAltSpeed = 5;
    std::int32_t sfxId = 0;
    std::int32_t impactSfxId = -1;
    bool assigned = false;

    // Clears a pending "SHOOT" so a shot queued for the previous holder does not fire later.
    void ResetTrigger();
};

}  // namespace hf::game
