#pragma once
// The weapon pool: puts the right gun model into a character's hands. Models are made on demand
// from the authored templates and reused; the pool only grows, because a model that is freed
// now is wanted again at the next equip.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneSingleton.h"

namespace hf {
class Transform;
}  // namespace hf

namespace hf::game {

class SquadMember;
class WeaponObject;

class WeaponManager : public SceneSingleton<WeaponManager> {
  public:
    // The authored gun models, one per weapon index in the order of the balance data. They stay
    // hidden under the manager and are only copied.
    std::vector<WeaponObject*> weapons;
    Transform* weaponPoolParent = nullptr;
    std::vector<WeaponObject*> weaponPool;

    // Singleton rule: the first becomes `instance` and survives scene loads; a second destroys
    // itself.
    void Awake() override;
    void OnDestroy() override;

    void Initialize();
    void PoolWeapon();
    // The authored template (not a pool copy) of weapon `id`; nullptr when there is none.
    WeaponObject* GetWeaponWithId(std::int32_t id) const;

    void EquipWeapon(std::int32_t weaponId, SquadMember* squadMember);
    // The same on bare hands, for holders that are not squad members (and for tests).
    void EquipWeapon(std::int32_t weaponId, Transform* rightHand, Transform* leftHand,
                     WeaponObject*& equippedWeapon, WeaponObject*& equippedOffHandWeapon);

    // Creates the manager object "WeaponManager" (with its pool parent) and copies of the
    // templates `weapon_0`, `weapon_1`, ... for as many as are registered, as `weapons`.
    static WeaponManager* Build();

  private:
    WeaponObject* NewInstance(const WeaponObject* from, Transform* parent);
    void Release(Transform* hand);
    static void Seat(WeaponObject* model, Transform* hand);

    bool pooled_ = false;
};

}  // namespace hf::game
