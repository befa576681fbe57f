/*
 * Reads how each weapon looks, sounds and is held from JSON, and keeps the list the game currently
 * uses. LoadWeaponLooks passes every entry through ReadLook and ReadPart, which add errors under
 * the entry's path, then compares the result with the balance data if it was given. The caller's
 * list is replaced only when the whole read succeeds. CurrentWeaponLooks holds one shared list,
 * separate from the loading.
 */
#include "content/weapons/WeaponContent.h"

#include <optional>

#include "content/ContentFields.h"
#include "platform/storage/Json.h"

namespace hf::game {
namespace {

constexpr std::int32_t kMaxBulletType = 11;
constexpr std::int32_t kMaxMuzzleType = 8;
constexpr std::int32_t kMaxDecalType = 10;
// The weapon sounds of the sound bank; the others are ability sounds.
constexpr std::int32_t kGunSoundIds[] = {0, 1, 2, 3, 4, 5, 6, 9, 10, 11};
// Layers of the humanoid controller: Base, Pistol, Rifle.
constexpr std::int32_t kAnimLayerCount = 3;

// An absent key is no error and keeps the colour `out` already has; a value that is not a string,
// or not a colour, is reported.
void ReadColor(ContentFields& f, std::string_view key, Color& out) {
    const Json* raw = f.Raw(key);
    if (!raw) return;
    std::optional<Color> c;
    if (raw->is_string()) c = Color::FromHex(raw->get<std::string>());
    if (!c) {
        f.errors().Add(f.PathOf(key), "expected a colour as \"#rrggbb\" or \"#rrggbbaa\"");
        return;
    }
    out = *c;
}

void ReadPart(const Json& value, const std::string& path, JsonErrors& errors, WeaponPart& part) {
    ContentFields f(value, path, errors);
    std::int32_t mesh = 0;
    // The position in this list is cast to MeshKind, so the names must keep the order of that
    // enum.
    f.Enum("mesh", mesh, {"Box", "Sphere", "Capsule", "Cylinder", "Quad", "Plane"}, 5);
    part.mesh = static_cast<MeshKind>(mesh);
    f.Vector3("position", part.position, true);
    f.Vector3("size", part.size, true);
    // One flat side is enough to fail: {0.1, 0, 0.3} is reported.
    if (part.size.x <= 0 || part.size.y <= 0 || part.size.z <= 0) {
        errors.Add(f.PathOf("size"), "every size must be above 0");
    }
    ReadColor(f, "color", part.color);
}

void ReadLook(const Json& value, const std::string& path, JsonErrors& errors, WeaponLook& look) {
    ContentFields f(value, path, errors);
    if (const Json* parts = f.Array("parts", true, 1)) {
        for (std::size_t i = 0; i < parts->size(); ++i) {
            WeaponPart part;
            ReadPart((*parts)[i], IndexPath(f.PathOf("parts"), i), errors, part);
            look.parts.push_back(part);
        }
    }
    f.Vector3("gunPoint", look.gunPoint, true);
    f.Int("bulletType", look.bulletType, true, 0, kMaxBulletType);
    // Muzzle and decal also accept -1, while a bullet type has to be 0 or higher.
    f.Int("muzzleType", look.muzzleType, true, -1, kMaxMuzzleType);
    f.Int("decalType", look.decalType, true, -1, kMaxDecalType);
    f.Int("sfxId", look.sfxId, true, 0, 12);
    // The range above is wider than the list of gun sounds: 7, 8 and 12 pass it and are caught
    // only here.
    if (std::find(std::begin(kGunSoundIds), std::end(kGunSoundIds), look.sfxId) ==
        std::end(kGunSoundIds)) {
        errors.Add(f.PathOf("sfxId"), "not a gunshot sound id");
    }
    f.Int("impactSfxId", look.impactSfxId, false, -1, 3);
    f.Int("weponAnimLayerIndex", look.weponAnimLayerIndex, true, 0, kAnimLayerCount - 1);
    f.Bool("holdInRightHand", look.holdInRightHand);
    f.Bool("dualWield", look.dualWield);
    f.Float("rifleAltSpeed", look.rifleAltSpeed, false, 0, 100);
}

}  // namespace

bool LoadWeaponLooks(std::string_view text, const std::string& file,
                     const std::vector<WeaponData>* balance, std::vector<WeaponLook>& out,
                     std::vector<std::string>& problems) {
    std::vector<WeaponLook> result;
    const bool read = ReadContentFile(text, file, problems, [&](ContentFields& root) {
        JsonErrors& errors = root.errors();
        if (const Json* list = root.Array("weapons", true, 1)) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                WeaponLook look;
                ReadLook((*list)[i], IndexPath(root.PathOf("weapons"), i), errors, look);
                // Added even when the entry had errors, so position i still matches entry i of the
                // file and of the balance list.
                result.push_back(std::move(look));
            }
            if (balance && balance->size() != result.size()) {
                errors.Add(root.PathOf("weapons"), std::to_string(result.size()) + " models for " +
                                                       std::to_string(balance->size()) +
                                                       " weapons of balance.json");
            }
            // Runs only as far as the shorter list: 3 models against 5 weapons give one count
            // error and three comparisons. Without balance data neither check is made.
            for (std::size_t i = 0; balance && i < result.size() && i < balance->size(); ++i) {
                if (result[i].dualWield != (*balance)[i].dualWield) {
                    errors.Add(IndexPath(root.PathOf("weapons"), i) + "/dualWield",
                               "differs from balance.json");
                }
            }
        }
    });
    if (!read) return false;
    out = std::move(result);
    return true;
}

// Returns the one shared list by reference, so a change made through it is seen by every later
// caller. It is empty until filled, and RegisterSquadTemplates uses its size as the weapon count
// while no game manager exists; a size of 0 there lifts the upper limit on a character's own
// weapon.
std::vector<WeaponLook>& CurrentWeaponLooks() {
    static std::vector<WeaponLook> looks;
    return looks;
}

}  // namespace hf::game
