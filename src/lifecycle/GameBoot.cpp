#include "lifecycle/GameBoot.h"

#include "content/sprites/SpriteArt.h"

#include "content/GameContent.h"
#include "content/GameParts.h"
#include "content/GameScenes.h"
#include "content/checks/ContentChecks.h"
#include "content/squad/SquadTemplates.h"
#include "economy/GameData.h"
#include "platform/anim/AnimJson.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Rig.h"
#include "platform/core/Scene.h"

namespace hf::game {

namespace {
GameData& BootGameData() {
    static GameData data;
    return data;
}
// The rig and the controller (with the clip files it names) every humanoid is built from; the
// builders load them later and could only log what is wrong.
void CheckAnimationFiles(const std::string& folder, std::vector<std::string>& problems) {
    std::vector<std::string> errors;
    (void)AnimatorController::Load(folder, "humanoid_controller.json", errors);
    if (auto text = animjson::ReadFile(folder + "/humanoid_rig.json")) {
        (void)RigDefinition::Parse(*text, "humanoid_rig.json", errors);
    } else {
        errors.push_back("humanoid_rig.json: cannot read " + folder + "/humanoid_rig.json");
    }
    for (std::string& e : errors) problems.push_back("anim/" + std::move(e));
}
}  // namespace

bool RegisterGame(const BootOptions& options, std::vector<std::string>& problems) {
    const std::string assets = options.assetsDir.empty() ? HOLDFIRE_ASSETS_DIR : options.assetsDir;
    const std::size_t before = problems.size();

    GameContent content;
    content.Load(assets, problems);
    GameData gameData;
    if (gameData.Load(GameData::DefaultPath(assets), problems)) {
        CheckFreePurchases(gameData, problems);
    }
    CheckAnimationFiles(assets + "/anim", problems);
    if (problems.size() != before) return false;
    AnimatorController::SetAssetFolder(assets + "/anim");

    // The builders read these for the rest of the run.
    GameContent::Current() = std::move(content);
    BootGameData() = std::move(gameData);
    const GameContent& current = GameContent::Current();
    RegisterProjectileTemplates(current, problems);
    RegisterEnemyTemplates(current, problems);
    RegisterWeaponTemplates(current, BootGameData(), problems);
    RegisterSquadTemplates(current, problems);
    std::size_t squad = 0;
    while (Templates::Has(SquadTemplateId(squad))) ++squad;
    // Images and the rich-text icons draw from the sheet drawn in code (and set as current).
    CheckArt(BootGameData(), squad, GameSprites(), problems);
    if (problems.size() != before) return false;
    RegisterGameScenes(current, BootGameData());
    return true;
}

void StartGame() {
    SceneManager::LoadScene(0);
}

}  // namespace hf::game
