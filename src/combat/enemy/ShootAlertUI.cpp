/*
 * Shows, hides and sizes the warning sign over an enemy. ToggleAlertUI starts or ends a showing,
 * and while it lasts LateUpdate turns the sign to the camera and has Resize set its scale each
 * frame. Resize measures the sign through ScreenHeight, enlarges it if it is too small and adds
 * the pulse. All of this builds on the scale recorded at the first toggle, so no frame's
 * enlargement carries over into the next.
 */
#include "combat/enemy/ShootAlertUI.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat/enemy/EnemyManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace hf::game {

void ShootAlertUI::ToggleAlertUI(bool state) {
    // A shown sign is not replayed: its pop would restart on every call.
    if (state == isActive) return;
    // Must be read before the first Resize, because from then on the local scale also contains
    // enlargement and pulse.
    if (builtScale_ <= 0) builtScale_ = transform->localScale().x;
    const float offset =
        EnemyManager::instance ? EnemyManager::instance->enemyAlertBarOffSet : 2.3f;
    transform->SetLocalPosition(math::kUp * offset);
    if (state) {
        if (Camera* cam = Camera::main()) transform->LookAt(cam->transform->position());
        if (alertUIAnim) alertUIAnim->Play(toggleOnAnimName, -1, 0);
        isActive = true;
        pulseTime_ = 0;
        // Sized at once, so the sign is not seen at its built scale before the next LateUpdate.
        Resize();
    } else {
        if (alertUIAnim) alertUIAnim->Play(toggleOffAnimName, -1, 0);
        isActive = false;
        // Cleared by hand, since Resize no longer runs for a hidden sign.
        smallOnScreen_ = false;
        transform->SetLocalScale(Vec3(builtScale_));
    }
}

void ShootAlertUI::LateUpdate() {
    if (!isActive) return;
    pulseTime_ += Time::deltaTime();
    // The camera glides and leans while the soldier shoots; the sign keeps facing it.
    if (Camera* cam = Camera::main()) transform->LookAt(cam->transform->position());
    Resize();
}

float ShootAlertUI::ScreenHeight(const Camera* cam) const {
    if (!cam) return 0;
    const ui::RectTransform* rect = gameObject->GetComponent<ui::RectTransform>();
    const float units = rect ? rect->sizeDelta().y : 100.0f;
    const float worldHeight = units * transform->lossyScale().y;
    const Vec3 centre = transform->position();
    const Vec3 a = cam->WorldToScreenPoint(centre);
    // The second point lies one sign height along the camera's up, so the difference in y is the
    // full height even when the camera leans. It follows the current scale, enlargement and pulse
    // included.
    const Vec3 b = cam->WorldToScreenPoint(centre + cam->transform->up() * worldHeight);
    // Behind the camera nothing is drawn.
    if (a.z <= 0 || b.z <= 0) return 0;
    return std::abs(b.y - a.y);
}

bool ShootAlertUI::ScreenRect(const Camera* cam, ui::Rect& out) const {
    if (!isActive || !cam) return false;
    const ui::RectTransform* rect = gameObject->GetComponent<ui::RectTransform>();
    const Vec2 units = rect ? rect->sizeDelta() : Vec2(100, 100);
    // The sign faces the camera: its extent runs along the camera's right and up. The pulse
    // makes it up to kPulseAmount larger than it is now.
    const Vec3 scale = transform->lossyScale() * (1 + kPulseAmount);
    const Vec3 right = cam->transform->right() * (units.x * scale.x * 0.5f);
    const Vec3 up = cam->transform->up() * (units.y * scale.y * 0.5f);
    const Vec3 centre = transform->position();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec3& corner :
         {centre - right - up, centre + right - up, centre - right + up, centre + right + up}) {
        const Vec3 p = cam->WorldToScreenPoint(corner);
        // One corner behind the camera rejects the whole rectangle, and out is left untouched.
        if (p.z <= 0) return false;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void ShootAlertUI::Resize() {
    if (builtScale_ <= 0) return;
    // Back to the built scale before measuring; otherwise last frame's enlargement would count as
    // natural size and the sign would flicker between large and small.
    transform->SetLocalScale(Vec3(builtScale_));
    const Camera* cam = Camera::main();
    const float natural = ScreenHeight(cam);
    const float wanted = kMinScreenShare * static_cast<float>(Screen::height());
    float grow = 1;
    smallOnScreen_ = false;
    // On a screen 1000 pixels high the minimum is 70, so a sign of 35 is doubled. A height of 0,
    // from no camera or one facing away, skips the division.
    if (natural > 0 && natural < wanted) {
        grow = wanted / natural;
        smallOnScreen_ = true;
    }
    // Swings from 1 to 1.15 and back in 0.4 seconds, peaking at 0.2. It never falls below 1, so
    // the pulse cannot push the sign under its minimum size.
    const float pulse =
        1 + kPulseAmount * 0.5f *
                (1 - std::cos(pulseTime_ * kPulseRate * 2 * std::numbers::pi_v<float>));
    transform->SetLocalScale(Vec3(builtScale_ * grow * pulse));
}

}  // namespace hf::game
