#pragma once
// Scenes by build index. Each scene is a builder function that creates its objects; loading a
// scene in single mode destroys every object of the current scene except those marked to survive
// loads. Templates are builder functions too, made into objects by Instantiate.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace hf {

class GameObject;
class Transform;

class Scene {
  public:
    int buildIndex = -1;
    std::string name;
    bool isLoaded = false;
    const std::vector<GameObject*>& rootObjects() const { return roots_; }

  private:
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;
    std::vector<GameObject*> roots_;
};

// Progress of an asynchronous scene load.
class AsyncOperation {
  public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    // The scene is built only once this is true (default); false holds it at 0.9 progress.
    bool allowSceneActivation = true;
    Event<> completed;

  private:
    friend class Engine;
    friend class SceneManager;
    int buildIndex_ = -1;
    std::int64_t startFrame_ = 0;
    bool done_ = false;
    float progress_ = 0;
};
using AsyncOperationHandle = std::shared_ptr<AsyncOperation>;

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
  public:
    // The scene list. Registering an index again replaces its builder.
    static void Register(int buildIndex, std::string name, SceneBuilder builder);
    static bool IsRegistered(int buildIndex);
    static int sceneCountInBuildSettings();
    // Load in single mode. Called during a frame it happens at the end of that frame; outside a
    // frame, at once.
    static void LoadScene(int buildIndex);
    // Load in single mode; the operation reports done no earlier than the next frame.
    static AsyncOperationHandle LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
    // Keep a root object (and its children) across scene loads.
    static void DontDestroyOnLoad(GameObject* object);
    // Raised after a scene was built (its objects awake).
    static Event<Scene&>& sceneLoaded();
};

// Object templates: builder functions registered by id, made into objects by Instantiate.
using TemplateBuilder = std::function<GameObject*()>;

class Templates {
  public:
    static void Register(std::string id, TemplateBuilder builder);
    static bool Has(std::string_view id);
    static const TemplateBuilder* Find(std::string_view id);
    static std::vector<std::string> Ids();
    static void Clear();
};

// Build an object from a template (its Awake/OnEnable run once the whole tree is built). A missing
// template id logs an error and gives nullptr.
GameObject* Instantiate(std::string_view templateId, Transform* parent = nullptr);
GameObject* Instantiate(std::string_view templateId, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const TemplateBuilder& builder, Transform* parent = nullptr);

// While one of these lives, new components wait for their Awake/OnEnable until the outermost
// scope ends, so builders can set fields before the component wakes. Scene loads and Instantiate
// open one themselves.
class ConstructionScope {
  public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace hf
