/*
 * Enabling rebuilds the pool of child objects if count has changed, then launches a share of them
 * with random directions, speeds and lifetimes. Update moves, shrinks and recolours them until
 * each outlives its life and is switched off. A piece's active flag marks it as flying, and live_
 * is recounted from those flags every frame, so a finished burst costs one comparison.
 */
#include "platform/ui/UiParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hf::ui {

void UiParticleBurst::Make() {
    const int n = std::max(0, count);
    pieces_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("piece" + std::to_string(i), transform);
        Piece& p = pieces_[static_cast<std::size_t>(i)];
        p.rect = RectTransform::Of(go);
        p.image = go->AddComponent<Image>();
        if (sprite >= 0) p.image->SetSprite(sprite);
        p.image->raycastTarget = false;
        go->SetActive(false);
    }
}

void UiParticleBurst::OnEnable() {
    // Clamped as in Make, so a negative count matches an empty pool instead of rebuilding on each
    // enable.
    if (pieces_.size() != static_cast<std::size_t>(std::max(0, count))) {
        for (Piece& p : pieces_) {
            if (p.rect) GameObject::Destroy(p.rect->gameObject);
        }
        pieces_.clear();
        Make();
    }
    const RenderWorld* world = RenderWorld::Find();
    const float amount = world ? std::clamp(world->quality.effectAmount, 0.0f, 1.0f) : 1.0f;
    // A non-empty pool shows at least one piece even at amount 0; 14 pieces at 0.3 give
    // lround(4.2) = 4.
    const int shown =
        pieces_.empty()
            ? 0
            : std::max(1,
                       static_cast<int>(std::lround(static_cast<float>(pieces_.size()) * amount)));
    live_ = 0;
    for (int i = 0; i < static_cast<int>(pieces_.size()); ++i) {
        Piece& p = pieces_[static_cast<std::size_t>(i)];
        const bool on = i < shown;
        p.rect->gameObject->SetActive(on);
        if (!on) continue;
        const float angle = random_.Range(0.0f, 6.2831853f);
        const float s = speed * random_.Range(0.45f, 1.0f);
        p.position = {0, 0};
        // Biased upwards: a burst that leaps before it falls reads as a reward.
        p.velocity = {std::cos(angle) * s, std::fabs(std::sin(angle)) * s * 1.2f};
        p.age = 0;
        p.life = lifetime * random_.Range(0.7f, 1.0f);
        p.rect->SetAnchoredPosition(p.position);
        p.rect->SetSizeDelta({startSize, startSize});
        p.image->SetColor(startColor);
        ++live_;
    }
}

void UiParticleBurst::Update() {
    if (live_ == 0) return;
    const float dt = Time::unscaledDeltaTime();
    live_ = 0;
    for (Piece& p : pieces_) {
        if (!p.rect->gameObject->activeSelf()) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.rect->gameObject->SetActive(false);
            continue;
        }
        // The test above has retired pieces at or past their life, so k stays below 1 and a zero
        // life never divides.
        const float k = p.age / p.life;
        // Velocity changes first, so the move below already includes this frame's gravity.
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
        p.rect->SetAnchoredPosition(p.position);
        const float size = startSize + (endSize - startSize) * k;
        p.rect->SetSizeDelta({size, size});
        p.image->SetColor(Color::Lerp(startColor, endColor, k));
        ++live_;
    }
}

}  // namespace hf::ui
