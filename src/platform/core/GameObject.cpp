/*
 * Keeps the object tree, its active state and its components in step with the engine. New objects
 * and components are handed to the engine, and destruction is queued there. An object is active
 * only when its own flag and its parent's state both say so; that result is cached in
 * activeInHierarchy_, and changes to it spread down through RefreshActive. Lookups start at the
 * root lists of the active and persistent scenes.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hf {

// A child takes its root's scene handle and its parent's active state here, so it starts inactive
// under an inactive parent although its own flag is true.
GameObject::GameObject(std::string n, Transform* parent) : name(std::move(n)), transform(*this) {
    if (parent) {
        transform.parent_ = parent;
        parent->children_.push_back(&transform);
        ++parent->hierarchyVersion_;
        sceneHandle_ = parent->root()->gameObject->sceneHandle_;
        activeInHierarchy_ = parent->gameObject->activeInHierarchy_;
        transform.MarkDirty();
    } else {
        sceneHandle_ = 1;
    }
}

GameObject::~GameObject() = default;

// The engine takes ownership; the returned pointer is only for use, never for delete.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name), parent);
    GameObject* raw = obj.get();
    Engine::current().Adopt(std::move(obj));
    return raw;
}

void GameObject::Destroy(GameObject* object) {
    if (object && !object->destroyed_) Engine::current().QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (component && !component->destroyed_) Engine::current().QueueDestroy(component);
}

// Climbs to the root because only the root's handle is sure to be current: reparenting updates the
// handle of the moved object, not those of its descendants.
Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->transform.parent()) root = root->transform.parent()->gameObject;
    return &Engine::current().SceneOf(root->sceneHandle_);
}

namespace {
// For "Canvas/Panel/Button" the root must be named "Canvas", and "Panel/Button" is looked up from
// its transform. Without a slash only the roots themselves are compared. Roots may share a name,
// so a failed match goes on to the next one.
GameObject* FindIn(const std::vector<GameObject*>& roots, std::string_view path, bool inactiveToo) {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots) {
        if (r->isDestroyed() || r->name != first) continue;
        GameObject* found = r;
        if (slash != std::string_view::npos) {
            Transform* t = r->transform.Find(path.substr(slash + 1));
            found = t ? t->gameObject : nullptr;
        }
        if (found && (inactiveToo || found->activeInHierarchy()) && !found->isDestroyed())
            return found;
    }
    return nullptr;
}
GameObject* FindAnywhere(std::string_view path, bool inactiveToo) {
    Engine& e = Engine::current();
    if (GameObject* g = FindIn(e.activeScene().rootObjects(), path, inactiveToo)) return g;
    return FindIn(e.persistentScene().rootObjects(), path, inactiveToo);
}
// Depth-first, an object before its children. An inactive object ends the search of its whole
// branch, since nothing below it can be active.
GameObject* FindTag(const GameObject* g, std::string_view tag) {
    if (!g->activeInHierarchy() || g->isDestroyed()) return nullptr;
    if (g->tag == tag) return const_cast<GameObject*>(g);
    for (Transform* c : g->transform.children()) {
        if (GameObject* f = FindTag(c->gameObject, tag)) return f;
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view path) {
    return FindAnywhere(path, false);
}
GameObject* GameObject::FindIncludingInactive(std::string_view path) {
    return FindAnywhere(path, true);
}
GameObject* GameObject::FindWithTag(std::string_view tag) {
    Engine& e = Engine::current();
    for (const Scene* s : {&e.activeScene(), &e.persistentScene()}) {
        for (GameObject* r : s->rootObjects()) {
            if (GameObject* f = FindTag(r, tag)) return f;
        }
    }
    return nullptr;
}

std::uint16_t ComponentTypeTag(const std::type_info& type) {
    // Numbered on first attach; there are a few hundred component types at most.
    static std::vector<const std::type_info*> numbered;
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        if (*numbered[i] == type) return static_cast<std::uint16_t>(i + 1);
    }
    // Tags stop at 511, the last index of ComponentCast's 512-entry table: with 510 types numbered
    // the next gets 511, and after that new types get 0 and use the hashed lookup.
    if (numbered.size() + 1 >= kComponentTypeTags) return 0;
    numbered.push_back(&type);
    return static_cast<std::uint16_t>(numbered.size());
}

void GameObject::Attach(std::unique_ptr<Component> c, std::uint8_t hooks) {
    // typeid on a reference to a polymorphic object gives the concrete type, which the tag must
    // stand for.
    const Component& component = *c;
    c->typeTag_ = ComponentTypeTag(typeid(component));
    c->gameObject = this;
    c->transform = &transform;
    c->hooks_ = hooks;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Both counters move before the engine is told, so lookups made from there do not trust caches
    // from before this component.
    ++componentsVersion_;
    ++structureEpoch_;
    Engine::current().OnAttached(raw);
}

void GameObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform.parent();
    // Under an inactive parent only the object's own flag changes; it takes effect when the parent
    // becomes active.
    RefreshActive(p ? p->gameObject->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // No change here means none below, as the children's state depends on this one, so the branch
    // is left alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& e = Engine::current();
    if (now) {
        // Parents wake before their children, components in the order they were added.
        for (std::size_t i = 0; i < components_.size(); ++i) e.Activate(components_[i].get());
        for (std::size_t i = 0; i < transform.children_.size(); ++i) {
            transform.children_[i]->gameObject->RefreshActive(true);
        }
    } else {
        // The reverse of waking: children go first, while this object's components have not yet
        // been deactivated.
        for (std::size_t i = 0; i < transform.children_.size(); ++i) {
            transform.children_[i]->gameObject->RefreshActive(false);
        }
        for (std::size_t i = 0; i < components_.size(); ++i) {
            // True says that the whole object went inactive; SetEnabled passes false when just one
            // component is switched off.
            e.Deactivate(components_[i].get(), true);
        }
    }
}

void GameObject::OnParentChanged(bool wasActive) {
    Engine& e = Engine::current();
    Transform* p = transform.parent();
    // Keep the scene's root list in step with the hierarchy.
    for (Scene* s : {&e.activeScene(), &e.persistentScene()}) {
        // The object may be in neither list, having been a child before; the erase then does
        // nothing.
        auto& roots = s->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    if (!p) {
        e.SceneOf(sceneHandle_).roots_.push_back(this);
    } else {
        sceneHandle_ = p->root()->gameObject->sceneHandle_;
    }
    const bool parentActive = p ? p->gameObject->activeInHierarchy_ : true;
    // Puts back the state from before the move so that RefreshActive sees the real difference. An
    // active object moved under an inactive parent goes from true to false and is deactivated; one
    // moved between active parents gets no calls.
    activeInHierarchy_ = wasActive;
    RefreshActive(parentActive);
}

// An object that is not in the root list gives the number of roots, not -1.
int GameObject::RootSiblingIndex() const {
    const auto& roots = Engine::current().SceneOf(sceneHandle_).roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::SetRootSiblingIndex(int index) {
    auto& roots = Engine::current().SceneOf(sceneHandle_).roots_;
    auto it = std::find(roots.begin(), roots.end(), this);
    if (it == roots.end()) return;
    roots.erase(it);
    // Clamped after the erase, so `index` is the final position. With roots A, B, C, D, moving B
    // to 9 leaves three others, clamps to 3 and gives A, C, D, B.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(roots.size())));
    roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    // The flag is kept even when the component is unattached or its object inactive, but the
    // engine is not called.
    if (!gameObject || !gameObject->activeInHierarchy()) return;
    if (on) {
        Engine::current().Activate(this);
    } else {
        Engine::current().Deactivate(this, false);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject && gameObject->activeInHierarchy();
}

}  // namespace hf
