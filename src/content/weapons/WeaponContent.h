#pragma once
// The authored gun models of assets/weapons.json: one entry per weapon index, with the look
// (primitive parts), the gun point and what the gun fires, shows and sounds like. The balance
// data stays the one place for prices and damage; the models only repeat its dual-wield flag,
// which loading checks against it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "economy/GameData.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace hf::game {

struct WeaponPart {
    MeshKind mesh = MeshKind::Box;
    Vec3 position{0, 0, 0};
    Vec3 size{0.1f, 0.1f, 0.1f};
    Color color = Color::Gray();
};

struct WeaponLook {
    std::vector<WeaponPart> parts;
    Vec3 gunPoint{0, 0, 0.3f};
    std::int32_t bulletType = 0;
    std::int32_t muzzleType = 0;
    std::int32_t decalType = 0;
    std::int32_t sfxId = 0;
    std::int32_t impactSfxId = -1;
    std::int32_t weponAnimLayerIndex = 0;
    bool holdInRightHand = true;
    bool dualWield = false;
    float rifleAltSpeed = 5;
};

// Reads the weapon models from JSON text. Problems are "file: json/path: reason" lines; with
// `balance` given, every entry's dual-wield flag must match its weapon and the counts must agree.
bool LoadWeaponLooks(std::string_view text, const std::string& file,
                     const std::vector<WeaponData>* balance, std::vector<WeaponLook>& out,
                     std::vector<std::string>& problems);

// The models the weapon templates are built from (filled by RegisterWeaponTemplates).
std::vector<WeaponLook>& CurrentWeaponLooks();

}  // namespace hf::game
