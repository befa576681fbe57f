#pragma once
// Offline earnings in plain numbers: how much of an absence counts and what it pays.
#include <span>

namespace hf::game {

// The seconds of an absence that pay: never negative (a clock set back, a damaged time) and never
// past `cap`.
float CountedAwayTime(double timeAway, float cap);

// (sum of the owned weapons' rates, in order, in 32-bit float) × `timePassed` ×
// (1 + `bonusPerUpgrade` × `upgradeCount`). Not rounded; never negative or NaN; a product past the
// float range saturates at the largest float.
float OfflineGold(std::span<const float> ownedRates, float timePassed, float bonusPerUpgrade,
                  int upgradeCount);

}  // namespace hf::game
