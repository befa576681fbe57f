#pragma once
// A named object in the scene with a transform and components. Objects are owned by the engine:
// create them with GameObject::Create (or Instantiate from a template) and remove them with
// Destroy, which takes effect at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace hf {

class Scene;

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
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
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
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    int sceneHandle_ = 0;  // which loaded scene holds this object (for roots)
    std::size_t storeIndex_ = 0;
};

}  // namespace hf
