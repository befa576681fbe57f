#pragma once
// A named object in the scene with a transform and components. Objects are owned by the engine:
// create them with GameObject::Create (or Instantiate from a template) and remove them with
// Destroy, which takes effect at the end of the frame.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace hf {

class Scene;

// The number attached components of this concrete type carry (Component::typeTag), from 1 up;
// 0 once kComponentTypeTags types are numbered.
std::uint16_t ComponentTypeTag(const std::type_info& type);
inline constexpr std::size_t kComponentTypeTags = 512;

// dynamic_cast<T*>(c), remembered per concrete component type. The answer (and the offset of the
// T inside the object) depends only on the concrete type, while dynamic_cast compares type names
// along the class tree on every call; component lookups run for every UI node every frame.
// An attached component's type number indexes the memory directly; others go by a hash of their
// type. The memory is not guarded: components are looked up on the engine's one thread only.
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    if (const std::uint16_t tag = c->typeTag(); tag != 0) {
        struct Tagged {
            std::int32_t offset = 0;
            std::uint8_t state = 0;  // 0 not asked yet, 1 a T, 2 not a T
        };
        static Tagged tagged[kComponentTypeTags];
        Tagged& k = tagged[tag];
        if (k.state == 1) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset);
        if (k.state == 2) return nullptr;
        T* t = dynamic_cast<T*>(c);
        k.state = t ? 1 : 2;
        if (t) {
            k.offset =
                static_cast<std::int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c));
        }
        return t;
    }
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool isT = false;
    };
    constexpr std::size_t kSlots = 64;
    static Known known[kSlots];
    const std::type_info* type = &typeid(*c);
    const auto hash = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(type) >> 4);
    for (std::size_t probe = 0; probe < kSlots; ++probe) {
        Known& k = known[(hash + probe) % kSlots];
        if (k.type == type) {
            return k.isT ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset) : nullptr;
        }
        if (!k.type) {
            T* t = dynamic_cast<T*>(c);
            k.type = type;
            k.isT = t != nullptr;
            if (t) k.offset = reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c);
            return t;
        }
    }
    return dynamic_cast<T*>(c);  // more concrete types than slots: no memory of them
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

// Told when an object's own active flag flips, and when the object is destroyed, so that a pool
// can know which of its objects are free without asking each of them.
class ActiveSelfListener {
  public:
    virtual void ActiveSelfChanged(std::uint32_t slot, bool active) = 0;
    virtual void ActiveSelfGone(std::uint32_t slot) = 0;

  protected:
    ~ActiveSelfListener() = default;
};

class GameObject {
  public:
    GameObject(std::string name, Transform* parent);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A new active object under `parent` (or at the root of the active scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Destroy at the end of the frame, with its children.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // The first active object whose path from its root matches ("Canvas/Panel/Button"), searching
    // every loaded scene; nullptr when absent.
    static GameObject* Find(std::string_view path);
    // Like Find, but inactive objects are found too.
    static GameObject* FindIncludingInactive(std::string_view path);
    static GameObject* FindWithTag(std::string_view tag);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // One listener at most, told of every change of activeSelf() with `slot`; nullptr stops it.
    void ListenActiveSelf(ActiveSelfListener* listener, std::uint32_t slot) {
        activeListener_ = listener;
        activeSlot_ = slot;
    }
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool isDestroyed() const { return destroyed_; }
    Scene* scene() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* c = owned.get();
        std::uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= 1;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= 2;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= 4;
        Attach(std::move(owned), hooks);
        return c;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        }
    }
    // Depth-first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : transform.children()) {
            if (T* t = ch->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* ch : transform.children()) {
            ch->gameObject->GetComponentsInChildren(out, includeInactive);
        }
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->parent()) {
            if (T* c = t->gameObject->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Grows whenever a component is added or removed, so lookups can be cached.
    std::uint32_t componentsVersion() const { return componentsVersion_; }
    // Grows whenever any object anywhere changes parent or gains or loses a component, so that
    // what lies above an object (is there a canvas over it?) can be cached.
    static std::uint64_t structureEpoch() { return structureEpoch_; }

  private:
    friend class Transform;
    friend class Engine;
    friend class SceneManager;
    void Attach(std::unique_ptr<Component> c, std::uint8_t hooks);
    void OnParentChanged(bool wasActiveInHierarchy);
    void RefreshActive(bool parentActive);
    int RootSiblingIndex() const;
    void SetRootSiblingIndex(int index);

    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t componentsVersion_ = 0;
    static inline std::uint64_t structureEpoch_ = 0;
    ActiveSelfListener* activeListener_ = nullptr;
    std::uint32_t activeSlot_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    int sceneHandle_ = 0;  // which loaded scene holds this object (for roots)
    std::size_t storeIndex_ = 0;
};

}  // namespace hf
