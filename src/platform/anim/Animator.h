#pragma once
// Plays an AnimatorController on its object: per layer a current state (and, while cross-fading, a
// next one), parameters, and the pose the clips give the object's transforms. The animation system
// ticks enabled animators after LateUpdate; events fire during that tick. A disabled animator
// stops and leaves the pose where it was; enabling it again starts from the default states
// (unless keepAnimatorStateOnDisable is set).
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace hf {

enum class AnimatorUpdateMode : unsigned char { Normal, UnscaledTime };

struct AnimatorStateInfo {
    int stateIndex = -1;
    std::string_view name;
    float normalizedTime = 0;  // grows past 1 as a state loops or holds its last frame
    float length = 0;          // seconds of the state's clip
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
  public:
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepAnimatorStateOnDisable = false;

    // Assigning a controller binds its curves to this object's transforms and resets the state.
    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& runtimeAnimatorController() const { return controller_; }
    bool hasController() const { return controller_ != nullptr; }

    // Parameters. Unknown names write a warning once per name and change nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // a pending trigger reads true
    int GetInteger(std::string_view name) const;

    // Layers.
    int layerCount() const;
    void SetLayerWeight(int layer, float weight);  // clamped to [0, 1]; layer 0 stays 1
    float GetLayerWeight(int layer) const;
    int GetLayerIndex(std::string_view name) const;

    // Jump to a state at once (no cross-fade). layer -1 finds the first layer with that state;
    // normalizedTime < 0 (the default) restarts the state only if it is not already playing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = -1.0f);
    // Blend into a state over `duration` seconds.
    void CrossFade(std::string_view stateName, float duration, int layer = -1,
                   float normalizedTime = 0.0f);
    bool HasState(int layer, std::string_view stateName) const;
    bool HasState(std::string_view stateName) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    std::string_view GetCurrentStateName(int layer = 0) const;
    bool IsInTransition(int layer) const;

    // Advance by `deltaSeconds` (times `speed`) and write the pose. The animation system calls it
    // with the frame's delta; tests may call it directly.
    void Tick(float deltaSeconds);
    // Write the current pose without advancing time.
    void Evaluate();
    // Put every state, parameter and layer weight back to the controller's defaults.
    void Rebind();
    // Find the animated bones now rather than on the first frame (call it once the tree under
    // the animator is built): a copy made ahead of time then costs nothing when it first plays.
    void Prepare() {
        if (!bound_) Bind();
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Channel {
        Transform* target = nullptr;
        CurveProperty property = CurveProperty::LocalPosition;
        std::string_view floatName;
        Vec4 rest{0, 0, 0, 0};
    };
    struct Playing {
        int state = -1;
        double time = 0;    // clip seconds since the state started (grows past the length)
        bool fresh = true;  // events at the very start still due
    };
    struct LayerRuntime {
        Playing current;
        Playing next;
        bool inTransition = false;
        float transitionTime = 0;
        float transitionDuration = 0;
        float weight = 1;
        unsigned generation = 0;  // bumped whenever the playing states are replaced
    };

    void Bind();
    void ResetStates();
    int ParameterIndex(std::string_view name, AnimatorParameterType expected) const;
    float StateSpeed(int layer, int state) const;
    const AnimationClip* ClipOf(int layer, int state) const;
    bool ConditionsMet(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    bool ExitTimeReached(int layer, const Playing& p, double previousTime,
                         const AnimatorTransition& t) const;
    float ClipLength(int layer, int state) const;
    // The state named on `layer`; a negative layer becomes the first layer that has it. -1 when
    // there is no such state.
    int FindPlayable(std::string_view stateName, int& layer) const;
    bool TryTransitions(int layer, double previousTime);
    void StartTransition(int layer, const AnimatorTransition& t);
    void AdvanceLayer(int layer, float dt);
    bool AdvancePlaying(int layer, Playing& p, float dt);
    // False when an event handler replaced the layer's states or switched the animator off.
    bool FireEvents(int layer, int state, const AnimationClip& clip, double from, double to,
                    bool includeFrom);
    void Deliver(const AnimationEvent& e);
    void SampleInto(int layer, const Playing& p, float weight);
    void WritePose();
    void WarnUnknown(std::string_view name) const;

    AnimatorControllerPtr controller_;
    std::vector<float> params_;
    std::vector<LayerRuntime> layers_;
    std::vector<Channel> channels_;
    // Per layer, per clip: the channel of each curve (-1 when its target is missing or masked).
    std::vector<std::vector<std::vector<int>>> curveChannels_;
    // Scratch for blending, sized at bind time.
    std::vector<Vec4> pose_;
    std::vector<Vec4> layerPose_;
    std::vector<float> layerCover_;
    bool bound_ = false;
    bool registered_ = false;
    mutable std::vector<std::string> warned_;
};

}  // namespace hf
