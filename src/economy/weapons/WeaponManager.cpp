/*
 * Keeps a pool of gun models and puts them into characters' hands. Build makes one hidden template
 * per weapon, Initialize puts a copy of each into the pool, and EquipWeapon first takes back what
 * the two hands hold, then seats a free model or makes a new one when all are in use. The
 * `assigned` flag decides whether a model may be taken: EquipWeapon sets it and Release clears it.
 * Models stay in weaponPool while they are held, so the vector lists used and free ones alike.
 */
#include "economy/weapons/WeaponManager.h"

#include <string>

#include "economy/weapons/WeaponObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "squad/SquadMember.h"

namespace hf::game {
namespace {

// Build and NewInstance both find templates by this name, weapon_3 for id 3, so it has to match
// the names the templates are registered under.
std::string TemplateIdOf(std::int32_t weaponId) {
    return "weapon_" + std::to_string(weaponId);
}

}  // namespace

void WeaponManager::Awake() {
    if (!ClaimInstance(Persist::AsBuilt)) return;
    // Only a manager without a parent is marked to outlive its scene; one built under another
    // object shares that object's life.
    if (!gameObject->transform.parent()) SceneManager::DontDestroyOnLoad(gameObject);
}

void WeaponManager::OnDestroy() {
    ReleaseInstance();
}

void WeaponManager::Initialize() {
    // Filling the pool twice would leave idle doubles that nothing ever frees.
    if (pooled_) return;
    // PoolWeapon has no such guard of its own, so the pool should be filled through Initialize.
    pooled_ = true;
    PoolWeapon();
}

void WeaponManager::PoolWeapon() {
    for (WeaponObject* weapon : weapons) {
        if (!weapon) continue;
        WeaponObject* model = NewInstance(weapon, weaponPoolParent);
        if (!model) continue;
        // NewInstance copies the template's own switch, which can be on although the holder above
        // it is off, so the idle model has to be hidden here.
        model->gameObject->SetActive(false);
        weaponPool.push_back(model);
    }
}

// Compares ids instead of indexing, because Build leaves out an id whose template has no gun
// model: without weapon 1, weapon 2 sits at index 1.
WeaponObject* WeaponManager::GetWeaponWithId(std::int32_t id) const {
    for (WeaponObject* weapon : weapons) {
        if (weapon && weapon->weaponId == id) return weapon;
    }
    return nullptr;
}

void WeaponManager::EquipWeapon(std::int32_t weaponId, SquadMember* squadMember) {
    if (!squadMember) return;
    // The two equipped fields go in by reference, so the overload below writes straight into the
    // squad member.
    EquipWeapon(weaponId, squadMember->rightHand, squadMember->leftHand,
                squadMember->equippedWeapon, squadMember->equippedOffHandWeapon);
}

void WeaponManager::EquipWeapon(std::int32_t weaponId, Transform* rightHand, Transform* leftHand,
                                WeaponObject*& equippedWeapon,
                                WeaponObject*& equippedOffHandWeapon) {
    // Emptying the hands first lets a character that equips the same weapon again draw on the
    // models it just gave up, so the pool does not grow. For an id the pool does not hold, the
    // hands stay empty and both references null.
    Release(leftHand);
    Release(rightHand);
    // The released models are back in the pool: a holder left pointing at one would fire from a
    // hidden gun that someone else may pick up next.
    equippedWeapon = nullptr;
    equippedOffHandWeapon = nullptr;

    WeaponObject* source = nullptr;
    for (std::size_t i = 0; i < weaponPool.size(); ++i) {
        WeaponObject* model = weaponPool[i];
        if (model->weaponId != weaponId) continue;
        // Remembers a model of this weapon even if it is taken, so there is something to copy when
        // no free one turns up.
        source = model;
        if (model->assigned) continue;

        model->assigned = true;
        equippedWeapon = model;
        Seat(model, model->holdInRightHand ? rightHand : leftHand);
        model->gameObject->SetActive(true);
        if (!model->dualWield) return;

        // Starts after i, because the earlier models of this weapon have already been passed over
        // as assigned.
        for (std::size_t j = i + 1; j < weaponPool.size(); ++j) {
            WeaponObject* second = weaponPool[j];
            if (second->weaponId != weaponId || second->assigned) continue;
            second->assigned = true;
            equippedOffHandWeapon = second;
            Seat(second, leftHand);
            second->gameObject->SetActive(true);
            return;
        }
        // The main model is in use and therefore shown, so its copy is shown too.
        WeaponObject* copy = NewInstance(model, leftHand);
        // If the copy fails, the character keeps the main gun and the off-hand reference stays
        // null.
        if (!copy) return;
        copy->assigned = true;
        weaponPool.push_back(copy);
        equippedOffHandWeapon = copy;
        Seat(copy, leftHand);
        return;
    }
    if (!source) return;

    // Every model of this weapon is held by someone else: grow the pool.
    WeaponObject* model = NewInstance(source, weaponPoolParent);
    if (!model) return;
    model->assigned = true;
    weaponPool.push_back(model);
    equippedWeapon = model;
    // No SetActive is needed: the source is in use, so equipping switched it on, and NewInstance
    // gave the copy the same state.
    Seat(model, model->holdInRightHand ? rightHand : leftHand);
    if (!model->dualWield) return;
    WeaponObject* second = NewInstance(source, leftHand);
    if (!second) return;
    second->assigned = true;
    weaponPool.push_back(second);
    equippedOffHandWeapon = second;
    Seat(second, leftHand);
}

// Makes an object from the registered template, then copies the settings of `from`. weaponAnim and
// gunPoint are left out, so the new model does not point into the other one. The result is
// unassigned and not yet in the pool; both are up to the caller. Returns null, after a log entry,
// when no gun model comes out.
WeaponObject* WeaponManager::NewInstance(const WeaponObject* from, Transform* parent) {
    GameObject* go = Instantiate(TemplateIdOf(from->weaponId), parent);
    WeaponObject* model = go ? go->GetComponent<WeaponObject>() : nullptr;
    if (!model) {
        if (go) GameObject::Destroy(go);
        Log::Error("weapons", "no gun model for weapon " + std::to_string(from->weaponId));
        return nullptr;
    }
    // A copy starts as the model it copies: same switches, same visibility.
    model->weaponId = from->weaponId;
    model->bulletType = from->bulletType;
    model->muzzleType = from->muzzleType;
    model->decalType = from->decalType;
    model->weponAnimLayerIndex = from->weponAnimLayerIndex;
    model->holdInRightHand = from->holdInRightHand;
    model->dualWield = from->dualWield;
    model->rifleAltSpeed = from->rifleAltSpeed;
    model->sfxId = from->sfxId;
    model->impactSfxId = from->impactSfxId;
    model->assigned = false;
    go->SetActive(from->gameObject->activeSelf());
    return model;
}

void WeaponManager::Release(Transform* hand) {
    if (!hand) return;
    // Walk backwards: re-parenting removes the model from the hand's children.
    for (int i = hand->childCount(); i-- > 0;) {
        Transform* child = hand->GetChild(i);
        WeaponObject* model = child->gameObject->GetComponent<WeaponObject>();
        // Anything else attached to the hand stays there.
        if (!model) continue;
        model->assigned = false;
        child->SetParent(weaponPoolParent, false);
        child->SetLocalScale({1, 1, 1});
        child->gameObject->SetActive(false);
    }
}

// Zero offset and unit scale let the hand alone decide where the gun sits, whatever parent it came
// from.
void WeaponManager::Seat(WeaponObject* model, Transform* hand) {
    Transform& t = model->gameObject->transform;
    t.SetParent(hand, false);
    t.SetLocalRotation(Quat(1, 0, 0, 0));
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale({1, 1, 1});
}

WeaponManager* WeaponManager::Build() {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("WeaponManager");
    auto* self = root->AddComponent<WeaponManager>();
    self->weaponPoolParent = &GameObject::Create("weaponPoolParent", &root->transform)->transform;
    // The authored models wait under a switched-off holder: they are only read and copied.
    GameObject* holder = GameObject::Create("weapons", &root->transform);
    holder->SetActive(false);
    // Stops at the first id that is not registered: with weapon_0, weapon_1 and weapon_3, the last
    // is never made, so ids have to run without gaps.
    for (std::int32_t id = 0; Templates::Has(TemplateIdOf(id)); ++id) {
        GameObject* go = Instantiate(TemplateIdOf(id), &holder->transform);
        WeaponObject* model = go ? go->GetComponent<WeaponObject>() : nullptr;
        if (!model) {
            Log::Error("weapons", TemplateIdOf(id) + " has no gun model");
            if (go) GameObject::Destroy(go);
            // The id still moves on, so later weapons keep their own numbers.
            continue;
        }
        model->weaponId = id;
        self->weapons.push_back(model);
    }
    return self;
}

}  // namespace hf::game
