/*
 * Turns the weapon models read from weapons.json into templates named "weapon_<index>" that build
 * a model on demand. RegisterWeaponTemplates reads the text, has it checked against the balance
 * data and matches it with the weapon entries of the template list. It then registers one builder
 * per look and hands the looks to CurrentWeaponLooks. Each builder holds a shared recipe, so
 * BuildModel can run long after registration has returned. A text that cannot be read or looks
 * that fail to load end the work before anything is registered.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/ContentFields.h"
#include "content/GameContent.h"
#include "content/GameParts.h"
#include "content/weapons/WeaponContent.h"
#include "economy/GameData.h"
#include "economy/UpgradeCanvas.h"
#include "economy/weapons/WeaponManager.h"
#include "economy/weapons/WeaponObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace hf::game {
namespace {

constexpr const char* kFile = "weapons.json";

// One model per weapon index; the materials are shared by every copy of the model.
struct ModelRecipe {
    WeaponLook look;
    // Parallel to look.parts: materials[i] colours parts[i], so both lists must keep the same
    // length and order.
    std::vector<MaterialPtr> materials;
};

// Builds a root with the WeaponObject, one child per part and a child marking the gun point. The
// sizes go on the part children and not on the root, so they do not scale the gun point's offset.
GameObject* BuildModel(std::int32_t id, const std::shared_ptr<const ModelRecipe>& recipe) {
    const WeaponLook& look = recipe->look;
    GameObject* root = GameObject::Create("weapon_" + std::to_string(id));
    auto* weapon = root->AddComponent<WeaponObject>();
    weapon->weaponId = id;
    weapon->bulletType = static_cast<BulletType>(look.bulletType);
    weapon->muzzleType = static_cast<MuzzleType>(look.muzzleType);
    weapon->decalType = static_cast<DecalType>(look.decalType);
    weapon->weponAnimLayerIndex = look.weponAnimLayerIndex;
    weapon->holdInRightHand = look.holdInRightHand;
    weapon->dualWield = look.dualWield;
    weapon->rifleAltSpeed = look.rifleAltSpeed;
    weapon->sfxId = look.sfxId;
    weapon->impactSfxId = look.impactSfxId;
    for (std::size_t i = 0; i < look.parts.size(); ++i) {
        const WeaponPart& part = look.parts[i];
        GameObject* go = GameObject::Create("part" + std::to_string(i), &root->transform);
        go->transform.SetLocalPosition(part.position);
        go->transform.SetLocalScale(part.size);
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->mesh = part.mesh;
        renderer->castShadows = false;
        renderer->SetSharedMaterial(recipe->materials[i]);
    }
    GameObject* point = GameObject::Create("gunPoint", &root->transform);
    point->transform.SetLocalPosition(look.gunPoint);
    weapon->gunPoint = &point->transform;
    return root;
}

}  // namespace

void RegisterWeaponTemplates(const GameContent& content, const GameData& balance,
                             std::vector<std::string>& problems) {
    const std::optional<std::string> text =
        ReadContentText(content.assetsDir, std::string(kFile), problems);
    if (!text) return;
    // The balance data (read and checked once, at boot) gives the dual-wield flags to compare;
    // without its weapons there is nothing to compare against.
    std::vector<WeaponLook> looks;
    const auto* weapons = balance.fullWeaponList.empty() ? nullptr : &balance.fullWeaponList;
    if (!LoadWeaponLooks(*text, kFile, weapons, looks, problems)) {
        return;
    }
    for (const TemplateEntry& entry : content.templates.entries) {
        if (entry.kind != "weapon") continue;
        const std::string prefix = "weapon_";
        // The rest after the prefix must be a whole number: "weapon_3" gives 3, while "weapon_3x"
        // stops at the "x" and is reported. An id without the prefix leaves an empty rest, which
        // becomes -1 and is reported too.
        const std::string rest =
            entry.id.rfind(prefix, 0) == 0 ? entry.id.substr(prefix.size()) : std::string();
        char* end = nullptr;
        const long index = rest.empty() ? -1 : std::strtol(rest.c_str(), &end, 10);
        if (index < 0 || (end && *end) || static_cast<std::size_t>(index) >= looks.size()) {
            problems.push_back("templates.json: /templates: " + entry.id +
                               " has no model in weapons.json");
        }
    }

    for (std::size_t i = 0; i < looks.size(); ++i) {
        auto recipe = std::make_shared<ModelRecipe>();
        // The look is copied, not moved, because the whole list is still handed on after the loop.
        recipe->look = looks[i];
        for (const WeaponPart& part : recipe->look.parts) {
            recipe->materials.push_back(std::make_shared<Material>("Standard", part.color));
        }
        const auto id = static_cast<std::int32_t>(i);
        std::shared_ptr<const ModelRecipe> shared = recipe;
        // The builder captures the shared pointer by value, which keeps the recipe and its
        // materials alive for as long as the builder is.
        Templates::Register("weapon_" + std::to_string(i),
                            [id, shared] { return BuildModel(id, shared); });
    }
    CurrentWeaponLooks() = std::move(looks);
}

void BuildWeaponManagers() {
    WeaponManager::Build();
    UpgradeCanvas::Build();
}

}  // namespace hf::game
