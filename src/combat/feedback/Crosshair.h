#pragma once
// A marker on the screen over a point or a moving target, pooled by the bullet manager. One that
// follows a target stays for `lifetime` seconds or until the bullet it marks is gone.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf::ui {
class RectTransform;
}

namespace hf::game {

class Bullet;

class Crosshair : public Component {
  public:
    Transform* target = nullptr;
    Bullet* bullet = nullptr;
    Vec3 spawnPos{0, 0, 0};
    float lifetime = 1.5f;
    bool follow = false;
    float activeTime = 0;
    // The drawn mark; the crosshair's own object is its overlay canvas.
    ui::RectTransform* marker = nullptr;

    static constexpr const char* kTemplateId = "fx_crosshair";

    // Sets what to mark, then activates (placement happens on activation).
    void Show(Transform* targetTransform, const Vec3& position, bool followTarget);
    // Stops following and hides.
    void Clear();

    void OnEnable() override;
    void Update() override;

  private:
    void PlaceAt(const Vec3& worldPos);
};

}  // namespace hf::game
