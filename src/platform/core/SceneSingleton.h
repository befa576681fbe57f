#pragma once
// The game's managers are single scene-wide objects reached through `T::instance`. The first T to
// wake becomes the instance and (by default) survives scene loads with its object; a later copy,
// from a scene that builds its own, destroys its object so that state is never split between two.
//
//   class LevelManager : public SceneSingleton<LevelManager> { ... };
//   void LevelManager::Awake() { if (!ClaimInstance()) return; ... }
//   void LevelManager::OnDestroy() { if (!ReleaseInstance()) return; ... }
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace hf {

// What survives scene loads with the instance.
enum class Persist : unsigned char {
    Object,    // its own object
    Root,      // the root of its object's tree
    TopLevel,  // its object, when it has no parent (a child goes with its parent)
    AsBuilt,   // whatever its builder decided
};

template <class T>
class SceneSingleton : public Component {
  public:
    static inline T* instance = nullptr;

  protected:
    // In Awake, first: true when this is now the instance. A duplicate destroys `doomed` (its
    // own object by default) and answers false; the caller returns at once.
    bool ClaimInstance(Persist persist = Persist::Object, GameObject* doomed = nullptr) {
        if (instance && instance != this) {
            GameObject::Destroy(doomed ? doomed : gameObject);
            return false;
        }
        instance = static_cast<T*>(this);
        switch (persist) {
            case Persist::Object:
                SceneManager::DontDestroyOnLoad(gameObject);
                break;
            case Persist::Root:
                SceneManager::DontDestroyOnLoad(transform->root()->gameObject);
                break;
            case Persist::TopLevel:
                if (!transform->parent()) SceneManager::DontDestroyOnLoad(gameObject);
                break;
            case Persist::AsBuilt:
                break;
        }
        return true;
    }
    // In OnDestroy: true when this was the instance (now cleared); a duplicate answers false.
    bool ReleaseInstance() {
        if (instance != this) return false;
        instance = nullptr;
        return true;
    }
};

}  // namespace hf
