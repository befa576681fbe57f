#pragma once
// The frame loop and the owner of every game object. One engine exists at a time (tests make
// their own). A frame runs, in this order:
//   Input systems -> fixed steps (FixedUpdate, then FixedStep systems: physics and its callbacks)
//   -> Update -> routines that are due -> Tweens systems -> LateUpdate -> Animators systems
//   -> PreRender systems (UI layout) -> Render systems -> end of frame (destroys, scene loads).
// Engine modules (physics, tweens, animation, UI, renderer, audio) plug in as systems, so this
// layer knows none of them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"

namespace hf {

class Component;
class GameObject;
class RoutineScheduler;

enum class FramePhase : int {
    Input,
    FixedStep,
    Tweens,
    Animators,
    PreRender,
    Render,
    EndOfFrame,
    Count
};

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // Called once per phase it was registered for (FixedStep: once per fixed step).
    virtual void Tick(FramePhase phase) = 0;
    // Called when a single-mode scene load has destroyed the old scene's objects.
    virtual void OnSceneUnloaded() {}
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    // Run one frame of `unscaledDeltaSeconds` (headless: 1/60).
    void Step(float unscaledDeltaSeconds);
    // Run frames of 1/60 s until `seconds` of unscaled time passed.
    void RunFor(double seconds, float frameSeconds = 1.0f / 60.0f);
    void RunFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    bool inFrame() const { return inFrame_; }

    // Systems run in registration order within their phase. The engine does not own them.
    void AddSystem(FramePhase phase, EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // An engine module may keep one service object here (physics world, tween manager, ...),
    // owned by the engine and destroyed after every game object.
    template <class T>
    T& Service() {
        for (auto& s : services_) {
            if (auto* t = dynamic_cast<Holder<T>*>(s.get())) return t->value;
        }
        auto h = std::make_unique<Holder<T>>();
        T& ref = h->value;
        services_.push_back(std::move(h));
        return ref;
    }
    template <class T>
    T* FindService() {
        for (auto& s : services_) {
            if (auto* t = dynamic_cast<Holder<T>*>(s.get())) return &t->value;
        }
        return nullptr;
    }

    RoutineScheduler& routines() { return *routines_; }

    // Ask the run loop to end (window closed, script quit, SIGTERM).
    void RequestQuit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    // Raised once when a quit was requested, before the loop ends (the game saves here).
    Event<> onQuit;

    // Scenes.
    Scene& activeScene() { return active_; }
    Scene& persistentScene() { return persistent_; }
    std::size_t objectCount() const { return objects_.size(); }

  private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class ConstructionScope;

    struct ServiceBase {
        virtual ~ServiceBase() = default;
    };
    template <class T>
    struct Holder : ServiceBase {
        T value;
    };

    // Object store.
    void Adopt(std::unique_ptr<GameObject> object);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    void DestroyNow(GameObject* object);
    void FlushDestroyed();
    Scene& SceneOf(int handle) { return handle == 0 ? persistent_ : active_; }

    // Component lifecycle.
    void OnAttached(Component* c);
    void Activate(Component* c);  // object became active in hierarchy (or c enabled)
    void Deactivate(Component* c, bool objectDeactivated);
    void Register(Component* c);
    void Unregister(Component* c);
    void RunStarts();
    void RunList(int list);
    void CompactLists();
    void EndConstruction();
    void EndDeferredDestroys();

    // Scenes.
    void DoLoadScene(int buildIndex);
    void ProcessSceneLoads();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> lists_[3];
    bool listsDirty_[3] = {false, false, false};
    std::vector<Component*> startQueue_;
    std::vector<Component*> pendingAwake_;
    int constructionDepth_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;

    std::vector<EngineSystem*> systems_[static_cast<int>(FramePhase::Count)];
    std::vector<std::unique_ptr<ServiceBase>> services_;
    std::unique_ptr<RoutineScheduler> routines_;

    Scene persistent_;
    Scene active_;
    int pendingSyncLoad_ = -1;
    std::vector<AsyncOperationHandle> pendingAsync_;

    double fixedAccumulator_ = 0;
    int deferDestroys_ = 0;  // > 0 while hooks run that must not see their object freed
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool quitRaised_ = false;
    int exitCode_ = 0;

    static inline Engine* current_ = nullptr;
};

}  // namespace hf
