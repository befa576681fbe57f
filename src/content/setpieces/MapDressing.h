#pragma once
// Set dressing: what makes a set piece a harbour, a refinery or a compound. Everything stands
// outside the lanes the soldier and the enemies shoot along (beside the yard, beyond the back
// walls, overhead or below knee height), and everything solid has a collider, so the
// line-of-fire check of the shipped maps also proves the dressing blocks no shot.
#include "content/setpieces/MapTheme.h"

namespace hf {
class Transform;
}

namespace hf::game {

// Adds the theme's dressing under `setPiece`; `setIndex` varies paints and places per set.
void DressSetPiece(const MapTheme& theme, int setIndex, Transform* setPiece);

}  // namespace hf::game
