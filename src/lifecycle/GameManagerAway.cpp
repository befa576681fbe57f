// Offline earnings: what the owned weapons earned while the game was away, and the away screen
// that pays it on return.
#include <vector>

#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "economy/offline/OfflineReward.h"
#include "economy/weapons/WeaponUI.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/screens/AwayCanvas.h"
#include "lifecycle/screens/UIManager.h"

namespace hf::game {

float GameManager::OfflineRewardCalculation(float timePassed) const {
    std::vector<float> rates;
    if (const UpgradeCanvas* screen = UpgradeCanvas::instance) {
        for (const WeaponUI* card : screen->GetListOfWeaponUI()) {
            if (card->GetUnlocked()) rates.push_back(card->GetWeaponData().awayGoldValue);
        }
    }
    const int count = Player::instance ? Player::instance->offlineIncomeUpgradeCount : 0;
    // The bonus is rebuilt from the upgrade count, not read from the wallet's multiplier.
    return OfflineGold(rates, timePassed, offlineBonusPerUpgrade, count);
}

bool GameManager::ShowAwayReward(double timeAway) {
    lastTimeAway = timeAway;
    // A clock set back gives a negative absence, which is below the interval as well.
    if (!(timeAway >= timeIntervalToShowAwayTime)) return false;
    const float counted = CountedAwayTime(timeAway, maxAwayTime);
    lastCountedAwayTime = counted;
    AwayCanvas* away = UIManager::instance ? UIManager::instance->awayCanvas : nullptr;
    if (!away) return false;
    away->DoAwayMoney(static_cast<float>(timeAway), OfflineRewardCalculation(counted));
    return true;
}

}  // namespace hf::game
