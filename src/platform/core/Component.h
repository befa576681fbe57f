#pragma once
// Behaviour attached to a game object. Hooks are empty by default and run in this order:
//   Awake       once, when the object is first active (after the whole scene or template was built)
//   OnEnable    on every activation (object active in hierarchy and component enabled)
//   Start       once, before the first FixedUpdate/Update
//   FixedUpdate every fixed step; Update / LateUpdate every frame
//   OnDisable   on every deactivation; OnDestroy once, when destroyed
// Components only receive the per-frame hooks they override (checked at compile time).
#include <cstdint>
#include <string_view>

namespace hf {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct AnimationEvent;
struct PointerEventData;

// Engine subsystems whose components share a base class, so that walks over every component of
// many objects (the UI's per-frame change check) can pick theirs out without a cast.
enum class ComponentFamily : std::uint8_t { None, Ui };

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    // The component's own switch, apart from its object's activity.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Messages from engine modules (physics, animation, UI events).
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnAnimationEvent(const AnimationEvent& /*event*/) {}
    virtual void OnPointerDown(PointerEventData& /*data*/) {}
    virtual void OnPointerUp(PointerEventData& /*data*/) {}
    virtual void OnPointerClick(PointerEventData& /*data*/) {}
    // An animation clip drives a named float of this component ("alpha", "fillAmount", ...).
    // Returns false when the component has no such property.
    virtual bool SetAnimatedFloat(std::string_view /*property*/, float /*value*/) { return false; }

    // Running routines owned by this component (maintained by the routine scheduler).
    int runningRoutines = 0;

    // A small number for the component's concrete type, given when it is attached to an
    // object (0 before that, and for types past the numbered ones); see ComponentCast.
    std::uint16_t typeTag() const { return typeTag_; }
    ComponentFamily family() const { return family_; }

  protected:
    void SetFamily(ComponentFamily family) { family_ = family; }

  public:
  private:
    friend class GameObject;
    friend class Engine;
    enum Hook : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    std::uint8_t hooks_ = 0;
    std::uint16_t typeTag_ = 0;
    ComponentFamily family_ = ComponentFamily::None;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool awakeQueued_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    std::int32_t slot_[3] = {-1, -1, -1};
};

}  // namespace hf
