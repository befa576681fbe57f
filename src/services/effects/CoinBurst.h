#pragma once
// The burst of the away screen and the gold store: every coin hops out to a random spot around
// where it was put, then flies to the counter it pays into and hides; the last one to land plays
// the arrival sound.
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace hf {
class GameObject;
}
namespace hf::ui {
class RectTransform;
}

namespace hf::game {

struct CoinBurstTuning {
    float minHoop = 200;  // hop distance range, for a screen 1080 pixels across
    float maxHoop = 400;
    float spreadSpeed = 0.4f;
    float flySpeed = 0.6f;
    float flyDelay = 0.15f;
    Ease spreadEase = Ease::OutQuad;
    Ease flyEase = Ease::InQuad;
};

// One coin of a burst, `size` units square, centred in its holder and blind to touches.
GameObject* MakeBurstCoin(float size);

void FlyCoinBurst(const std::vector<ui::RectTransform*>& coins, Vec3 target,
                  const CoinBurstTuning& tuning);

}  // namespace hf::game
