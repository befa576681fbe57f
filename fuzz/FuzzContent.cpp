// Any bytes as one authored content file. The first byte picks the kind of file (templates, a map
// scene, the level lists, balance, enemies, projectiles, squad, weapons, and the three animation
// files); the rest is its text. Every loader must answer with problems or a result, never a crash.
// Loaders that refer to other files get the shipped ones, read once.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameContent.h"
#include "content/enemies/EnemyContent.h"
#include "content/projectiles/ProjectileContent.h"
#include "content/squad/SquadContent.h"
#include "content/weapons/WeaponContent.h"
#include "economy/GameData.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Rig.h"
#include "platform/core/Log.h"

namespace hf::game {
namespace {

struct Shipped {
    TemplateRegistry templates;
    std::vector<MapSceneContent> maps;
    GameData balance;
};

const Shipped& ShippedContent() {
    static const Shipped shipped = [] {
        Shipped s;
        std::vector<std::string> problems;
        GameContent content;
        content.Load(HOLDFIRE_ASSETS_DIR, problems);
        s.templates = content.templates;
        s.maps = content.maps;
        s.balance.Load(GameData::DefaultPath(HOLDFIRE_ASSETS_DIR), problems);
        return s;
    }();
    return shipped;
}

}  // namespace
}  // namespace hf::game

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hf::Log::SetEchoLevel(hf::LogLevel::Error);
    (void)hf::game::ShippedContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hf::game;
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Shipped& shipped = ShippedContent();
    std::vector<std::string> problems;
    std::vector<std::string> errors;
    switch (data[0] % 11) {
        case 0: {
            TemplateRegistry out;
            LoadTemplateRegistry(text, "templates.json", out, problems);
            break;
        }
        case 1: {
            MapSceneContent out;
            LoadMapScene(text, "scenes/fuzz.json", shipped.templates, out, problems);
            break;
        }
        case 2: {
            LevelListContent out;
            LoadLevelLists(text, "levels.json", shipped.maps, out, problems);
            break;
        }
        case 3: {
            GameData out;
            out.LoadFromText(text, "balance.json", problems);
            break;
        }
        case 4: {
            EnemyContent out;
            LoadEnemyContent(text, "enemies.json", out, problems);
            break;
        }
        case 5: {
            ProjectileContent out;
            LoadProjectileContent(text, "projectiles.json", out, problems);
            break;
        }
        case 6: {
            std::vector<SquadCharacterDef> out;
            LoadSquadCharacters(text, "squad.json", 5, shipped.balance.fullWeaponList.size(), out,
                                problems);
            break;
        }
        case 7: {
            std::vector<WeaponLook> out;
            LoadWeaponLooks(text, "weapons.json", &shipped.balance.fullWeaponList, out, problems);
            break;
        }
        case 8:
            // Clip files are looked up in the shipped folder, so a controller can name them.
            (void)hf::AnimatorController::Parse(text, "humanoid_controller.json", errors,
                                                hf::AnimatorController::AssetFolder());
            break;
        case 9:
            (void)hf::RigDefinition::Parse(text, "humanoid_rig.json", errors);
            break;
        default: {
            std::vector<std::shared_ptr<const hf::AnimationClip>> clips;
            hf::ParseClipFile(text, "humanoid_clips.json", clips, errors);
            break;
        }
    }
    return 0;
}
