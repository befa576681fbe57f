#pragma once
// Makes a restored wallet's weapon entries fit the weapons of the balance data. A save written
// with a longer (or different) weapon list would otherwise index past the cards.
#include <cstddef>

namespace hf::game {

class Player;

// Drops owned entries outside [0, weaponCount) and repeats, sizes the level list to weaponCount
// (missing levels are 0, extra ones dropped, negative ones 0), and moves an equipped index that
// is out of range or not owned back to weapon 0. Every change is logged. Returns whether anything
// had to change.
bool FitWeaponSaveToContent(Player& player, std::size_t weaponCount);

}  // namespace hf::game
