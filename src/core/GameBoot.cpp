#include "core/GameBoot.h"

#include "content/sprites/SpriteArt.h"

#include "content/GameContent.h"
#include "content/GameParts.h"
#include "content/GameScenes.h"
#include "economy/GameData.h"
#include "platform/core/Scene.h"

namespace hf::game {

namespace {
GameData& BootGameData() {
    static GameData data;
    return data;
}
}  // namespace

bool RegisterGame(const BootOptions& options, std::vector<std::string>& problems) {
    const std::string assets = options.assetsDir.empty() ? HOLDFIRE_ASSETS_DIR : options.assetsDir;
    const std::size_t before = problems.size();

    GameContent content;
    content.Load(assets, problems);
    GameData gameData;
    gameData.Load(GameData::DefaultPath(assets), problems);
    if (problems.size() != before) return false;

    // The builders read these for the rest of the run.
    GameContent::Current() = std::move(content);
    BootGameData() = std::move(gameData);
    const GameContent& current = GameContent::Current();
    RegisterProjectileTemplates(current, problems);
    RegisterEnemyTemplates(current, problems);
    RegisterWeaponTemplates(current, BootGameData(), problems);
    RegisterSquadTemplates(current, problems);
    if (problems.size() != before) return false;
    RegisterGameScenes(current, BootGameData());
    // Images and the rich-text icons draw from the sheet drawn in code (and set as current).
    GameSprites();
    return true;
}

void StartGame() {
    SceneManager::LoadScene(0);
}

}  // namespace hf::game
