/*
 * Places a mark on the screen over a world point or a moving target. Show stores the request and
 * activates the object; OnEnable then places a fixed mark once, while Update moves a following one
 * each frame.
 */
#include "combat/feedback/Crosshair.h"

#include "combat/projectiles/Bullet.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace hf::game {

void Crosshair::Show(Transform* targetTransform, const Vec3& position, bool followTarget) {
    target = targetTransform;
    spawnPos = position;
    follow = followTarget;
    // Switched off first so that OnEnable runs, resetting the timer, even if the mark was already
    // showing.
    if (gameObject->activeSelf()) gameObject->SetActive(false);
    gameObject->SetActive(true);
}

void Crosshair::Clear() {
    follow = false;
    gameObject->SetActive(false);
}

void Crosshair::OnEnable() {
    activeTime = 0;
    if (!follow) PlaceAt(spawnPos);
}

void Crosshair::PlaceAt(const Vec3& worldPos) {
    Transform* t = marker ? marker->transform : transform;
    const Camera* cam = Camera::main();
    const Vec3 screen = cam ? cam->WorldToScreenPoint(worldPos) : worldPos;
    t->SetPosition({screen.x, screen.y, 0});
}

void Crosshair::Update() {
    // A marker without a bullet has nothing to outlive; only its lifetime ends it.
    if (bullet && !bullet->gameObject->activeInHierarchy()) {
        Clear();
        return;
    }
    // A fixed mark stops here, so only a following one counts towards `lifetime`.
    if (!follow) return;
    if (target) PlaceAt(target->position());
    activeTime += Time::deltaTime();
    if (activeTime >= lifetime) Clear();
}

}  // namespace hf::game
