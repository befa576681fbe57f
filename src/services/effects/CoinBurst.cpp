/*
 * Makes the gold coins of a burst and flies a list of them in two legs: a hop in a random
 * direction, then a delayed flight to a shared target, where the coin is hidden. The second leg
 * starts from the first one's completion callback. Coins are hidden, not destroyed, so a caller
 * can keep its list and launch it again.
 */
#include "services/effects/CoinBurst.h"

#include <cmath>

#include "content/sprites/SpriteArt.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/audio/AudioManager.h"

namespace hf::game {

GameObject* MakeBurstCoin(float size) {
    GameObject* coin = GameObject::Create("coin");
    ui::RectTransform::Of(coin)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                     {size, size});
    auto* image = coin->AddComponent<ui::Image>();
    image->SetSprite(kSpriteGold);
    image->raycastTarget = false;
    return coin;
}

void FlyCoinBurst(const std::vector<ui::RectTransform*>& coins, Vec3 target,
                  const CoinBurstTuning& tuning) {
    // The hop distances are meant for a screen 1080 pixels across.
    const float hoopScale = static_cast<float>(Screen::width()) / 1080.0f;
    const std::size_t count = coins.size();
    for (std::size_t i = 0; i < count; ++i) {
        ui::RectTransform* coin = coins[i];
        Transform& t = *coin->transform;
        Vec2 dir = Random::InsideUnitCircle();
        const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        // Dividing by the length keeps only the direction, so the hop's length comes from the
        // range below alone. A draw at the exact centre has no direction and hops to the right.
        dir = len > 0 ? Vec2{dir.x / len, dir.y / len} : Vec2{1, 0};
        // On a screen 2160 pixels wide the scale is 2, so the default range of 200 to 400 becomes
        // 400 to 800.
        const float distance = Random::Range(tuning.minHoop, tuning.maxHoop) * hoopScale;
        const Vec3 spread = t.position() + Vec3{dir.x * distance, dir.y * distance, 0};
        const bool last = i + 1 == count;
        // A coin launched again in mid-flight must lose its old move first, or two moves would
        // pull at one transform.
        DOKill(t);
        DOMove(t, spread, tuning.spreadSpeed)
            .SetEase(tuning.spreadEase)
            .OnComplete([coin, target, last, tuning] {
                DOMove(*coin->transform, target, tuning.flySpeed)
                    .SetEase(tuning.flyEase)
                    .SetDelay(tuning.flyDelay)
                    .OnComplete([coin, last] {
                        coin->gameObject->SetActive(false);
                        if (last && AudioManager::instance) {
                            AudioManager::instance->PlayPrestigeGemFlySFX();
                        }
                    });
            });
    }
}

}  // namespace hf::game
