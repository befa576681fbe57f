#pragma once
// A state machine of clips, read from JSON (assets/anim/*.json). Layers run side by side; each has
// states, transitions between them and from any state, and a weight. Parameters (float, int, bool,
// trigger) drive the transitions; a trigger stays set until a transition uses it or it is reset.
//
// File format (every key but "layers" optional):
//   { "parameters": [ {"name": "SHOOT", "type": "trigger"}, {"name": "RifleFireSpeed",
//                      "type": "float", "default": 1} ],
//     "clipFiles": ["humanoid_clips.json"],            // clips shared by several controllers
//     "clips": [ {"name": "Idle", "length": 1, "loop": true,
//                 "curves": [ {"path": "Hips/Spine", "property": "rotation",
//                              "keys": [ {"t": 0, "v": [0, 0, 0]} ]} ],
//                 "events": [ {"time": 0.3, "name": "FootStep"} ]} ],
//     "layers": [ {"name": "Base", "weight": 1, "mask": ["Hips/Spine"],
//                  "defaultState": "Idle",
//                  "states": [ {"name": "Idle", "clip": "Idle", "speed": 1,
//                               "speedParameter": "RifleFireSpeed",
//                               "transitions": [ {"to": "Shoot", "conditions": [
//                                   {"parameter": "SHOOT"} ], "duration": 0.1,
//                                   "hasExitTime": false, "exitTime": 0.9, "offset": 0} ]} ],
//                  "anyState": [ {"to": "Die", "conditions": [{"parameter": "Die"}]} ]} ] }
// Condition modes: "if" (trigger or bool set, the default), "ifNot", "greater", "less",
// "equals", "notEqual", with "threshold".
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace hf {

enum class AnimatorParameterType : unsigned char { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class ConditionMode : unsigned char { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
    int parameter = -1;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int to = -1;  // state index within the layer
    std::vector<TransitionCondition> conditions;
    float duration = 0.1f;  // seconds of cross-fade
    bool hasExitTime = false;
    float exitTime = 1.0f;             // normalized time of the source state
    float offset = 0;                  // normalized start time of the target state
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    int clip = -1;  // index into the controller's clips; -1 is an empty state
    float speed = 1.0f;
    int speedParameter = -1;  // float parameter multiplying the speed, or -1
    std::vector<AnimatorTransition> transitions;
};

enum class LayerBlending : unsigned char { Override, Additive };

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.0f;  // layer 0 always weighs 1
    LayerBlending blending = LayerBlending::Override;
    // Transform paths the layer may drive (and their descendants); empty drives everything.
    std::vector<std::string> mask;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
};

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::string_view name) const;
    int FindLayer(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;
    int FindClip(std::string_view name) const;

    // Reads a controller from JSON text. `file` names it in messages and `folder` is where
    // "clipFiles" are looked up (bare file names only). On failure returns null and adds
    // "file: /json/path: reason" lines to `errors`.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text,
                                                           std::string_view file,
                                                           std::vector<std::string>& errors,
                                                           std::string_view folder = {});
    // Reads `folder/fileName`; fileName must be a bare name inside the folder.
    static std::shared_ptr<const AnimatorController> Load(std::string_view folder,
                                                          std::string_view fileName,
                                                          std::vector<std::string>& errors);
    // Reads a controller from the shipped assets/anim folder, once: later calls return the same
    // object. Errors are logged under the "anim" tag and give null.
    static std::shared_ptr<const AnimatorController> LoadAsset(std::string_view fileName);
    // The folder LoadAsset reads (the shipped assets/anim unless set).
    static std::string AssetFolder();
    // Points LoadAsset (of controllers and rigs) at another folder; empty: the shipped one.
    static void SetAssetFolder(std::string folder);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Reads a file of clips ({"clips": [...]}) on its own; used by controllers and rig tools.
bool ParseClipFile(std::string_view text, std::string_view file,
                   std::vector<std::shared_ptr<const AnimationClip>>& out,
                   std::vector<std::string>& errors);

}  // namespace hf
