/*
 * Drives frames and moves components through their lifecycle using queues and flags. Attached
 * components either wake at once or wait in a pending queue until the outermost construction scope
 * closes; they then join per-hook lists and a start queue that the frame drains. Leaving a list
 * only blanks the slot, and destruction is queued while a frame, construction or activation is
 * under way, so code walking these containers keeps valid indices and pointers. Flushing runs the
 * remaining hooks, clears raw pointers from the queues and then frees the objects.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/routine/Routine.h"

namespace hf {

// Timing is static and outlives an engine, so each new engine resets it rather than continue from
// the previous one's counters.
void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = unscaledTime_ = fixedTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1;
    frameCount_ = 0;
    targetFrameRate_ = -1;
    inFixedStep_ = false;
}

Engine::Engine() : routines_(std::make_unique<RoutineScheduler>()) {
    assert(current_ == nullptr && "only one Engine at a time");
    current_ = this;
    Time::Reset();
    persistent_.name = "DontDestroyOnLoad";
    persistent_.isLoaded = true;
    active_.name = "Untitled";
    active_.isLoaded = true;
}

Engine::~Engine() {
    // Objects go first (their OnDestroy may still talk to services), then services.
    for (int pass = 0; pass < 4 && !objects_.empty(); ++pass) {
        // Copied because DestroyNow edits the root lists. OnDestroy may create new objects, hence
        // the repeated passes, capped at four.
        std::vector<GameObject*> roots = active_.roots_;
        roots.insert(roots.end(), persistent_.roots_.begin(), persistent_.roots_.end());
        for (GameObject* r : roots) DestroyNow(r);
        FlushDestroyed();
    }
    // Whatever survived the passes is freed here without OnDestroy being called by the engine.
    objects_.clear();
    // Reset only after the objects, since DestroyNow uses the scheduler to stop their routines.
    routines_.reset();
    services_.clear();
    // Cleared last, so service destructors can still reach the current engine.
    current_ = nullptr;
}

Engine& Engine::current() {
    assert(current_ && "no Engine exists");
    return *current_;
}
bool Engine::exists() {
    return current_ != nullptr;
}

void Engine::AddSystem(FramePhase phase, EngineSystem* system) {
    systems_[static_cast<int>(phase)].push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    for (auto& list : systems_)
        list.erase(std::remove(list.begin(), list.end(), system), list.end());
}

void Engine::RequestQuit(int exitCode) {
    // The first request decides the exit code; later ones do not change it.
    if (!quitRequested_) exitCode_ = exitCode;
    quitRequested_ = true;
    if (!quitRaised_) {
        // Set before raising, so a handler that requests quit again does not raise the event a
        // second time.
        quitRaised_ = true;
        onQuit.Raise();
    }
}

// ---- object store ----

void Engine::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* g = object.get();
    // Remembering the position lets DestroyNow remove the object without searching the store.
    g->storeIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    // Scenes list roots only; children are reached through their parents.
    if (!g->transform.parent()) SceneOf(g->sceneHandle_).roots_.push_back(g);
}

void Engine::QueueDestroy(GameObject* g) {
    if (g->destroyQueued_) return;
    g->destroyQueued_ = true;
    destroyQueue_.push_back(g);
    // While a scene or template is being built (or woken), objects are still being walked; a
    // destroy then waits until the construction is over.
    if (!inFrame_ && constructionDepth_ == 0 && deferDestroys_ == 0) FlushDestroyed();
}

void Engine::QueueDestroy(Component* c) {
    if (std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), c) ==
        componentDestroyQueue_.end()) {
        componentDestroyQueue_.push_back(c);
    }
    if (!inFrame_ && constructionDepth_ == 0 && deferDestroys_ == 0) FlushDestroyed();
}

namespace {
void CollectSubtree(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (Transform* c : g->transform.children()) CollectSubtree(c->gameObject, out);
}
}  // namespace

// Destroys an object with its whole subtree: deactivates it, runs OnDestroy parent before
// children, unhooks it, clears every queue that still points at it, and frees it last.
void Engine::DestroyNow(GameObject* g) {
    if (g->destroyed_) return;
    g->RefreshActive(false);  // OnDisable, routines stopped
    std::vector<GameObject*> subtree;
    CollectSubtree(g, subtree);
    for (GameObject* o : subtree) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            routines_->StopAll(c.get());
            // A component that never awoke gets no OnDestroy. The flag is set before the hook so
            // that it cannot run twice.
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            c->destroyed_ = true;
        }
    }
    // Unhook from the hierarchy, then free the objects.
    if (g->transform.parent()) {
        g->transform.DetachFromParent();
    } else {
        auto& roots = SceneOf(g->sceneHandle_).roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), g), roots.end());
    }
    // Every component of the subtree is marked destroyed by now, so filtering on that flag removes
    // its raw pointers before the memory goes.
    auto dropComponents = [&](std::vector<Component*>& q) {
        q.erase(std::remove_if(q.begin(), q.end(), [](Component* c) { return c->destroyed_; }),
                q.end());
    };
    dropComponents(startQueue_);
    dropComponents(pendingAwake_);
    dropComponents(componentDestroyQueue_);
    for (GameObject* o : subtree) {
        destroyQueue_.erase(std::remove(destroyQueue_.begin(), destroyQueue_.end(), o),
                            destroyQueue_.end());
    }
    for (GameObject* o : subtree) {
        const std::size_t i = o->storeIndex_;
        // Swap with the last and pop: removing index 1 of 5 moves object 4 into slot 1 and updates
        // its stored index. The order of objects_ is therefore not stable.
        if (i + 1 != objects_.size()) {
            std::swap(objects_[i], objects_.back());
            objects_[i]->storeIndex_ = i;
        }
        objects_.pop_back();
    }
}

void Engine::FlushDestroyed() {
    // Hooks may queue further destroys, so this loops until both queues are empty. Components go
    // before objects, the latest queued first.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        if (!componentDestroyQueue_.empty()) {
            Component* c = componentDestroyQueue_.back();
            componentDestroyQueue_.pop_back();
            if (c->destroyed_) continue;
            Deactivate(c, true);
            c->destroyed_ = true;
            ++c->gameObject->componentsVersion_;
            ++GameObject::structureEpoch_;
            if (c->awoken_) c->OnDestroy();
            // Both queues must forget the component before the erase below frees it.
            startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), c),
                              startQueue_.end());
            pendingAwake_.erase(std::remove(pendingAwake_.begin(), pendingAwake_.end(), c),
                                pendingAwake_.end());
            auto& comps = c->gameObject->components_;
            comps.erase(
                std::remove_if(comps.begin(), comps.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                comps.end());
            continue;
        }
        GameObject* g = destroyQueue_.back();
        destroyQueue_.pop_back();
        DestroyNow(g);
    }
    // Deactivated components left null slots in the hook lists; close them up.
    CompactLists();
}

// ---- component lifecycle ----

void Engine::OnAttached(Component* c) {
    // During construction Awake has to wait, so that it sees the finished hierarchy.
    if (constructionDepth_ > 0) {
        c->awakeQueued_ = true;
        pendingAwake_.push_back(c);
        return;
    }
    if (c->gameObject->activeInHierarchy()) Activate(c);
}

// May be called repeatedly: flags limit Awake to once and OnEnable to once per activation. Awake
// depends only on the object being active, so a disabled component still awakes but is not
// registered or started.
void Engine::Activate(Component* c) {
    if (c->destroyed_ || !c->gameObject->activeInHierarchy()) return;
    if (constructionDepth_ > 0) {
        if (!c->awakeQueued_) {
            c->awakeQueued_ = true;
            pendingAwake_.push_back(c);
        }
        return;
    }
    // A hook may destroy its own object; outside a frame that would free `c` while we still
    // read it, so destroys wait until this activation is over.
    ++deferDestroys_;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed the component or deactivated its object; then OnEnable must not
        // follow.
        if (c->destroyed_ || !c->gameObject->activeInHierarchy()) {
            EndDeferredDestroys();
            return;
        }
    }
    if (c->enabled_ && !c->live_) {
        // Set before the hook, so a component that disables itself in OnEnable is unregistered and
        // gets its OnDisable.
        c->live_ = true;
        Register(c);
        c->OnEnable();
        // live_ is tested again because OnEnable may have just cleared it.
        if (!c->started_ && !c->startQueued_ && c->live_) {
            c->startQueued_ = true;
            startQueue_.push_back(c);
        }
    }
    EndDeferredDestroys();
}

void Engine::Deactivate(Component* c, bool objectDeactivated) {
    if (c->live_) {
        c->live_ = false;
        Unregister(c);
        c->OnDisable();
    }
    // Disabling just the component leaves its routines running; they stop when the object is
    // deactivated or the component destroyed.
    if (objectDeactivated && c->runningRoutines > 0) routines_->StopAll(c);
}

void Engine::Register(Component* c) {
    for (int i = 0; i < 3; ++i) {
        // Hook bits match list numbers: kUpdate is 2, which is 1 << 1, so it selects list 1.
        if (c->hooks_ & (1 << i)) {
            c->slot_[i] = static_cast<std::int32_t>(lists_[i].size());
            lists_[i].push_back(c);
        }
    }
}

void Engine::Unregister(Component* c) {
    for (int i = 0; i < 3; ++i) {
        if (c->slot_[i] >= 0) {
            // Blanked, not erased: RunList may be walking this list, and erasing would shift the
            // slots other components have stored.
            lists_[i][static_cast<std::size_t>(c->slot_[i])] = nullptr;
            c->slot_[i] = -1;
            listsDirty_[i] = true;
        }
    }
}

void Engine::CompactLists() {
    for (int i = 0; i < 3; ++i) {
        if (!listsDirty_[i]) continue;
        auto& l = lists_[i];
        std::size_t w = 0;
        for (std::size_t r = 0; r < l.size(); ++r) {
            if (l[r]) {
                // Survivors keep their order and learn their new slot: [A, null, B] becomes [A, B]
                // with B's slot changed from 2 to 1.
                l[r]->slot_[i] = static_cast<std::int32_t>(w);
                l[w++] = l[r];
            }
        }
        l.resize(w);
        listsDirty_[i] = false;
    }
}

void Engine::RunStarts() {
    // Indexed with a live size, because a Start may activate components that append to this queue
    // and are then started in the same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // Cleared even if the component is no longer live, so its next activation can queue it
        // again.
        c->startQueued_ = false;
        if (c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
    startQueue_.clear();
}

void Engine::RunList(int list) {
    auto& l = lists_[list];
    // Components registered during the pass lie beyond n and first run in the next one.
    const std::size_t n = l.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        // One created during Update is already in the LateUpdate list but not yet started, so it
        // is skipped until RunStarts has reached it.
        if (!c || !c->started_) continue;
        switch (list) {
            case 0:
                c->FixedUpdate();
                break;
            case 1:
                c->Update();
                break;
            default:
                c->LateUpdate();
                break;
        }
    }
    if (listsDirty_[list]) CompactLists();
}

void Engine::EndConstruction() {
    ++deferDestroys_;
    // A hook may open its own construction scope, which works through this same queue and clears
    // it; the size check then ends this loop.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i];
        c->awakeQueued_ = false;
        Activate(c);
    }
    pendingAwake_.clear();
    EndDeferredDestroys();
}

void Engine::EndDeferredDestroys() {
    // Only the outermost activation flushes, and not inside a frame or construction, where a later
    // flush takes over.
    if (--deferDestroys_ == 0 && !inFrame_ && constructionDepth_ == 0) FlushDestroyed();
}

ConstructionScope::ConstructionScope() {
    ++Engine::current().constructionDepth_;
}
ConstructionScope::~ConstructionScope() {
    Engine& e = Engine::current();
    // Scopes nest; components wake when the last one closes.
    if (--e.constructionDepth_ == 0) e.EndConstruction();
}

// ---- frame ----

void Engine::Step(float dt) {
    inFrame_ = true;
    if (dt < 0) dt = 0;
    Time::unscaledDeltaTime_ = dt;
    Time::unscaledTime_ += dt;
    ++Time::frameCount_;
    // The cap applies to scaled time only; unscaled time takes the full dt.
    const float scaled = std::min(dt, Time::maximumDeltaTime_) * Time::timeScale_;
    Time::deltaTime_ = scaled;

    auto run = [this](FramePhase p) {
        auto& list = systems_[static_cast<int>(p)];
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->Tick(p);
    };

    Input::BeginFrame();
    run(FramePhase::Input);

    // Fixed steps on scaled time: a slower time scale runs fewer steps per frame.
    fixedAccumulator_ += scaled;
    const double fixed = Time::fixedDeltaTime_;
    int steps = 0;
    // With 0.02 s steps and a scaled delta of 1/60 s, the first frame runs no step and the second
    // runs one, leaving about 0.0133 s. The small tolerance keeps rounding from delaying a step
    // that is due.
    while (fixedAccumulator_ + 1e-7 >= fixed && steps < 8) {
        fixedAccumulator_ -= fixed;
        Time::fixedTime_ += fixed;
        Time::inFixedStep_ = true;
        // Run inside the loop so that Start precedes a component's first FixedUpdate.
        RunStarts();
        RunList(0);
        run(FramePhase::FixedStep);
        Time::inFixedStep_ = false;
        ++steps;
    }
    if (steps == 8) fixedAccumulator_ = 0;  // do not spiral after a long hitch

    // Advanced after the fixed steps, so time_ still holds the previous frame's value while they
    // run.
    Time::time_ += scaled;
    RunStarts();
    RunList(1);
    routines_->Tick();
    run(FramePhase::Tweens);
    RunList(2);
    run(FramePhase::Animators);
    run(FramePhase::PreRender);
    run(FramePhase::Render);
    run(FramePhase::EndOfFrame);

    // Objects destroyed during the frame are freed before any scene load is processed.
    FlushDestroyed();
    ProcessSceneLoads();
    inFrame_ = false;
}

void Engine::RunFor(double seconds, float frameSeconds) {
    // Only whole frames run, so 0.02 s at 1/60 s takes two. The tiny margin keeps rounding from
    // adding one more.
    const double end = Time::unscaledTime() + seconds - 1e-9;
    while (Time::unscaledTime() < end && !quitRequested_) Step(frameSeconds);
}

void Engine::RunFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(frameSeconds);
}

}  // namespace hf
