#include "platform/tween/TweenLink.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenManager.h"

namespace hf {

TweenLink::~TweenLink() {
    if (!manager) return;
    manager->ForgetLink(this);
    // An object destroyed before it ever woke gets no OnDestroy; its tweens go silently here,
    // since the other components may already be gone.
    if (manager->LinkedTweens(id) > 0) manager->OnLinkDestroyed(this, false);
    manager->DropLink(this);
}

void TweenLink::OnDestroy() {
    if (manager && manager->LinkedTweens(id) > 0) manager->OnLinkDestroyed(this, true);
}

TweenLink* TweenLink::Of(GameObject& object, TweenManager& manager) {
    if (object.isDestroyed()) return nullptr;
    if (TweenLink* cached = manager.CachedLink(object)) return cached;
    for (const auto& c : object.components()) {
        if (auto* link = ComponentCast<TweenLink>(c.get())) {
            if (link->manager == &manager) {
                manager.CacheLink(object, link);
                return link;
            }
        }
    }
    TweenLink* link = object.AddComponent<TweenLink>();
    link->manager = &manager;
    link->id = manager.AddLink(link);
    manager.CacheLink(object, link);
    return link;
}

}  // namespace hf
