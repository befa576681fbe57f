#pragma once
// Makes a restored wallet's character entries fit the character rules. A save written with other
// content (fewer characters, shorter price lists) would otherwise index past the cards or apply a
// level the rule cannot reach.
#include <cstddef>
#include <vector>

namespace hf::game {

class Player;
class BaseUpgradeClass;

// Drops unlocked entries outside the rules and repeats, sizes the count list to the rules
// (missing counts 0, extra ones dropped), raises negative counts to 0 and lowers counts past a
// rule's price list to its length. Every change is logged. Returns whether anything changed.
bool FitCharacterSaveToContent(Player& player, const std::vector<BaseUpgradeClass*>& rules);

}  // namespace hf::game
