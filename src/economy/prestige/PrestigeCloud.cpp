#include "economy/prestige/PrestigeCloud.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace hf::game {

void PrestigeCloud::OnEnable() {
    ui::RectTransform* rect = ui::RectTransform::Of(gameObject);
    if (const ui::RectTransform* sky = rect->parentRect()) {
        rect->SetAnchoredPositionX(startShare * sky->rect().width);
    }
}

void PrestigeCloud::Update() {
    ui::RectTransform* rect = ui::RectTransform::Of(gameObject);
    const ui::RectTransform* sky = rect->parentRect();
    if (!sky) return;
    // Anchored at the sky's left edge with a centred pivot: x is the cloud's centre from there.
    const float width = rect->sizeDelta().x;
    const float skyWidth = sky->rect().width;
    float x = rect->anchoredPosition().x - speed * Time::deltaTime();
    if (x < -width * 0.5f) x += skyWidth + width;
    if (x > skyWidth + width * 0.5f) x -= skyWidth + width;
    rect->SetAnchoredPositionX(x);
}

}  // namespace hf::game
