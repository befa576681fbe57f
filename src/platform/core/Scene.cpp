/*
 * Holds the lists of scene and template builders and carries out loads and instantiation.
 * LoadScene and LoadSceneAsync leave requests on the Engine, which ProcessSceneLoads later takes
 * up, while a LoadScene made outside a frame goes straight to DoLoadScene. That function clears
 * the old scene, runs the new builder inside a ConstructionScope and then raises sceneLoaded. Root
 * objects belong either to the active scene or to the persistent list, and sceneHandle_ 0 marks
 * the persistent ones.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hf {
namespace {
struct SceneEntry {
    std::string name;
    SceneBuilder builder;
};
// A function-local static is built on first use, so Register works even when called while other
// globals are still being initialized.
std::map<int, SceneEntry>& SceneList() {
    static std::map<int, SceneEntry> list;
    return list;
}
// std::less<> lets find compare a string_view directly, without building a string for each lookup.
std::map<std::string, TemplateBuilder, std::less<>>& TemplateList() {
    static std::map<std::string, TemplateBuilder, std::less<>> list;
    return list;
}
Event<Scene&>& SceneLoadedEvent() {
    static Event<Scene&> e;
    return e;
}
}  // namespace

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    SceneList()[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}
bool SceneManager::IsRegistered(int buildIndex) {
    return SceneList().count(buildIndex) > 0;
}
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(SceneList().size());
}

void SceneManager::LoadScene(int buildIndex) {
    Engine& e = Engine::current();
    if (e.inFrame()) {
        // Only one index is held, so of several calls before the next ProcessSceneLoads the last
        // one wins.
        e.pendingSyncLoad_ = buildIndex;
    } else {
        e.DoLoadScene(buildIndex);
    }
}

AsyncOperationHandle SceneManager::LoadSceneAsync(int buildIndex) {
    Engine& e = Engine::current();
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    op->startFrame_ = Time::frameCount();
    e.pendingAsync_.push_back(op);
    return op;
}

Scene& SceneManager::GetActiveScene() {
    return Engine::current().activeScene();
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Survival is decided for whole trees: passing a child keeps its root and everything below it.
    GameObject* root = object->transform.root()->gameObject;
    // Already persistent; going on would add the root to the persistent list twice.
    if (root->sceneHandle_ == 0) return;
    Engine& e = Engine::current();
    auto& roots = e.active_.roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    root->sceneHandle_ = 0;
    e.persistent_.roots_.push_back(root);
    // Children follow their root.
    std::vector<Transform*> stack(root->transform.children().begin(),
                                  root->transform.children().end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject->sceneHandle_ = 0;
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
}

Event<Scene&>& SceneManager::sceneLoaded() {
    return SceneLoadedEvent();
}

void Engine::DoLoadScene(int buildIndex) {
    // Looked up before anything is destroyed, so an unknown index leaves the current scene as it
    // was.
    auto it = SceneList().find(buildIndex);
    if (it == SceneList().end()) {
        Log::Error("scene", "Scene with build index " + std::to_string(buildIndex) +
                                " is not in the scene list");
        return;
    }
    // Single mode: the old scene's objects go, the survivors stay.
    std::vector<GameObject*> old = active_.roots_;
    for (GameObject* g : old) DestroyNow(g);
    FlushDestroyed();
    for (auto& list : systems_) {
        for (EngineSystem* s : list) s->OnSceneUnloaded();
    }
    active_.roots_.clear();
    active_.buildIndex = buildIndex;
    active_.name = it->second.name;
    active_.isLoaded = true;
    {
        // The inner block ends the scope before sceneLoaded is raised, so listeners find the
        // objects awake unless an outer scope is still open.
        ConstructionScope scope;
        // Copy: the builder may register scenes.
        SceneBuilder builder = it->second.builder;
        builder(active_);
    }
    SceneLoadedEvent().Raise(active_);
}

void Engine::ProcessSceneLoads() {
    if (pendingSyncLoad_ >= 0) {
        const int idx = pendingSyncLoad_;
        // Cleared before the load, so that a LoadScene requested by the builder or a listener is
        // kept for the next pass instead of being wiped.
        pendingSyncLoad_ = -1;
        DoLoadScene(idx);
    }
    for (std::size_t i = 0; i < pendingAsync_.size();) {
        AsyncOperationHandle op = pendingAsync_[i];
        // An operation requested in frame 10 waits through frame 10 and can be built from frame 11
        // on.
        if (Time::frameCount() <= op->startFrame_) {
            op->progress_ = 0.5f;
            ++i;
            continue;
        }
        if (!op->allowSceneActivation) {
            op->progress_ = 0.9f;
            ++i;
            continue;
        }
        // Removed before loading, since the builder or a listener may queue more operations; the
        // local handle keeps this one alive. The index stays put because the next entry has moved
        // into its place.
        pendingAsync_.erase(pendingAsync_.begin() + static_cast<std::ptrdiff_t>(i));
        DoLoadScene(op->buildIndex_);
        // Set before the event, so that handlers of completed already see isDone() as true.
        op->done_ = true;
        op->completed.Raise();
    }
}

void Templates::Register(std::string id, TemplateBuilder builder) {
    TemplateList()[std::move(id)] = std::move(builder);
}
bool Templates::Has(std::string_view id) {
    return TemplateList().find(id) != TemplateList().end();
}
// The pointer refers to the map's own entry. Adding other templates leaves it valid, but Clear
// ends its life.
const TemplateBuilder* Templates::Find(std::string_view id) {
    auto it = TemplateList().find(id);
    return it == TemplateList().end() ? nullptr : &it->second;
}
std::vector<std::string> Templates::Ids() {
    std::vector<std::string> ids;
    for (const auto& [id, b] : TemplateList()) ids.push_back(id);
    return ids;
}
void Templates::Clear() {
    TemplateList().clear();
}

GameObject* Instantiate(const TemplateBuilder& builder, Transform* parent) {
    GameObject* g = nullptr;
    {
        // Parenting happens inside the scope, so components wake with their parent already set. A
        // builder that returns null gives null here too.
        ConstructionScope scope;
        g = builder();
        if (g && parent) g->transform.SetParent(parent, false);
    }
    return g;
}

GameObject* Instantiate(std::string_view templateId, Transform* parent) {
    const TemplateBuilder* b = Templates::Find(templateId);
    if (!b) {
        Log::Error("scene", "No template with id \"" + std::string(templateId) + "\"");
        return nullptr;
    }
    return Instantiate(*b, parent);
}

GameObject* Instantiate(std::string_view templateId, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    const TemplateBuilder* b = Templates::Find(templateId);
    if (!b) {
        Log::Error("scene", "No template with id \"" + std::string(templateId) + "\"");
        return nullptr;
    }
    GameObject* g = nullptr;
    {
        ConstructionScope scope;
        g = (*b)();
        if (g) {
            if (parent) g->transform.SetParent(parent, false);
            // Applied after the parent is set and before the scope closes, so Awake sees the
            // requested placement and not the one the builder chose.
            g->transform.SetPositionAndRotation(position, rotation);
        }
    }
    return g;
}

}  // namespace hf
