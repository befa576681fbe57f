// Player's links to the managers of other subsystems. Each is skipped while its manager does not
// exist, so the wallet works alone in tests and tools.
#include "economy/Player.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/GameManager.h"

#include "economy/UpgradeCanvas.h"
#include "economy/bottom/BottomUpgrade.h"
#include "level/LevelManager.h"

namespace hf::game {

void Player::Initialize(HpUpgradeClass hpRule) {
    std::size_t weapons = 0;
    std::size_t characters = 0;
    if (GameManager* gm = GameManager::instance) {
        weapons = gm->gameData.fullWeaponList.size();
        characters = gm->baseUpgradesList.size();
        weaponList = &gm->gameData.fullWeaponList;
        characterRules.clear();
        for (const auto& rule : gm->baseUpgradesList) characterRules.push_back(rule.get());
    }
    Initialize(std::move(hpRule), weapons, characters);
}

void Player::SubscribeToLoadEssentials() {
    if (loadSubscription_.active() || !GameManager::instance) return;
    loadSubscription_ = GameManager::instance->onLoadEssentialEvent.Subscribe(
        this, &Player::Instance_onLoadEssentialEvent);
}

void Player::Instance_onLoadEssentialEvent() {
    const PlayerData* record = nullptr;
    if (DataManager::instance && DataManager::instance->currentSaveData) {
        record = &DataManager::instance->currentSaveData->playerData;
    }
    float goldStep = 0;
    float offlineStep = 0;
    if (GameManager* gm = GameManager::instance) {
        goldStep = gm->goldBonusPerUpgrade;
        offlineStep = gm->offlineBonusPerUpgrade;
    }
    RestoreFrom(record, goldStep, offlineStep);
}

bool Player::OnPlayerProgressLevel() {
    if (!LevelManager::instance) return false;
    return OnPlayerProgressLevel(LevelManager::instance->currentLevel,
                                 LevelManager::instance->currentSequence);
}

// The bottom-upgrade panel recomputes its prices and buttons after a prestige; until the panel
// exists there is nothing to refresh.
void Player::NotifyBottomPanelOfPrestige() {
    if (UpgradeCanvas* u = UpgradeCanvas::instance; u && u->bottomUpgrade) {
        u->bottomUpgrade->OnPlayerPrestige();
    }
}

}  // namespace hf::game
