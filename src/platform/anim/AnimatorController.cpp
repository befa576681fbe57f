/*
 * Turns a controller's JSON into an AnimatorController whose states and transitions refer to
 * clips, parameters and each other by index. LoadAsset keeps a cache over Load, which reads the
 * file and passes its text to Parse. Parse reads parameters, then clip files and inline clips,
 * then layers; the order matters because a layer looks up the parameters and clips read before it.
 * The readers share one list of error lines: a bad element is reported and skipped so that the
 * rest is still checked, and a single error makes Parse return null instead of a partly read
 * controller.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/anim/AnimJson.h"
#include "platform/core/Log.h"
#include "platform/storage/JsonText.h"

namespace hf {

using animjson::Child;
using animjson::Json;
using animjson::Reader;

namespace {

// Text that matches no name gives nothing back rather than a default, because the caller knows the
// JSON path and writes the error. The match is exact, so "Position" is unknown. The two lookups
// below work the same way.
std::optional<CurveProperty> PropertyFromName(std::string_view n) {
    if (n == "position") return CurveProperty::LocalPosition;
    if (n == "rotation") return CurveProperty::LocalRotation;
    if (n == "scale") return CurveProperty::LocalScale;
    if (n == "float") return CurveProperty::Float;
    return std::nullopt;
}

std::optional<AnimatorParameterType> ParamTypeFromName(std::string_view n) {
    if (n == "float") return AnimatorParameterType::Float;
    if (n == "int") return AnimatorParameterType::Int;
    if (n == "bool") return AnimatorParameterType::Bool;
    if (n == "trigger") return AnimatorParameterType::Trigger;
    return std::nullopt;
}

// The first two modes go with bool and trigger parameters, the other four with numbers;
// ReadTransition checks that the pair fits.
std::optional<ConditionMode> ModeFromName(std::string_view n) {
    if (n == "if") return ConditionMode::If;
    if (n == "ifNot") return ConditionMode::IfNot;
    if (n == "greater") return ConditionMode::Greater;
    if (n == "less") return ConditionMode::Less;
    if (n == "equals") return ConditionMode::Equals;
    if (n == "notEqual") return ConditionMode::NotEqual;
    return std::nullopt;
}

// Returns nothing once a problem has been reported, so the caller can go straight on to the next
// key. `prop` decides how "v" is read: one number for a float curve, a vector for the others.
std::optional<ClipKey> ReadKey(Reader& r, const Json& k, const std::string& path,
                               CurveProperty prop) {
    if (!r.IsObject(k, path)) return std::nullopt;
    ClipKey key;
    auto t = r.Number(k, "t", path, true);
    if (!t) return std::nullopt;
    if (*t < 0) {
        r.Error(Child(path, "t"), "key time must not be negative");
        return std::nullopt;
    }
    key.time = *t;
    if (prop == CurveProperty::Float) {
        auto v = r.Number(k, "v", path, true);
        if (!v) return std::nullopt;
        key.value = {*v, 0, 0, 0};
        return key;
    }
    auto v = r.Vector3(k, "v", path, true);
    if (!v) return std::nullopt;
    // Rotations are written as Euler degrees but kept as a quaternion in x, y, z, w order, the
    // order ClipCurve::Sample unpacks when it blends. For example, (90, 0, 0) becomes about
    // (0.707, 0, 0, 0.707).
    if (prop == CurveProperty::LocalRotation) {
        const Quat q = math::Euler(*v);
        key.value = {q.x, q.y, q.z, q.w};
    } else {
        key.value = {v->x, v->y, v->z, 0};
    }
    return key;
}

// Reads on after an error so that one run lists the clip's problems, then returns null if the
// error count has grown since the start. Each `continue` below therefore skips an element only to
// check the rest; a clip with a rejected part is not handed out.
std::shared_ptr<AnimationClip> ReadClip(Reader& r, const Json& c, const std::string& path) {
    if (!r.IsObject(c, path)) return nullptr;
    const std::size_t before = r.errorCount();
    auto clip = std::make_shared<AnimationClip>();
    if (auto n = r.String(c, "name", path, true)) clip->name = *n;
    if (auto len = r.Number(c, "length", path, true)) {
        // A rejected or missing length leaves the default of 1 s in place, and the event times
        // below are then checked against that; the clip itself is refused anyway.
        if (*len <= 0) {
            r.Error(Child(path, "length"), "clip length must be above 0");
        } else {
            clip->length = *len;
        }
    }
    if (auto l = r.Bool(c, "loop", path)) clip->loop = *l;

    if (const Json* curves = r.Array(c, "curves", path)) {
        for (std::size_t i = 0; i < curves->size(); ++i) {
            const std::string cp = Child(Child(path, "curves"), i);
            const Json& cj = (*curves)[i];
            if (!r.IsObject(cj, cp)) continue;
            ClipCurve curve;
            if (auto p = r.String(cj, "path", cp)) curve.path = *p;
            // The property has to be known before the keys, since it decides how ReadKey reads
            // their values.
            auto propName = r.String(cj, "property", cp, true);
            if (!propName) continue;
            auto prop = PropertyFromName(*propName);
            if (!prop) {
                r.Error(Child(cp, "property"), "unknown property '" + *propName +
                                                   "' (position, rotation, scale or float)");
                continue;
            }
            curve.property = *prop;
            if (curve.property == CurveProperty::Float) {
                auto fn = r.String(cj, "name", cp, true);
                if (!fn) continue;
                curve.floatName = *fn;
            }
            const Json* keys = r.Array(cj, "keys", cp, true);
            if (!keys) continue;
            if (keys->empty()) {
                r.Error(Child(cp, "keys"), "a curve needs at least one key");
                continue;
            }
            for (std::size_t k = 0; k < keys->size(); ++k) {
                const std::string kp = Child(Child(cp, "keys"), k);
                auto key = ReadKey(r, (*keys)[k], kp, curve.property);
                if (!key) continue;
                // Sample scans forward and needs times in order. Equal times are allowed and make
                // a jump: with keys at 0, 1, 1 and 2 s, t = 1 gives the second key's value, and a
                // moment later the blend starts from the third.
                if (!curve.keys.empty() && key->time < curve.keys.back().time) {
                    r.Error(Child(kp, "t"), "key times must not go back");
                    continue;
                }
                curve.keys.push_back(*key);
            }
            if (!curve.keys.empty()) clip->curves.push_back(std::move(curve));
        }
    }

    if (const Json* events = r.Array(c, "events", path)) {
        for (std::size_t i = 0; i < events->size(); ++i) {
            const std::string ep = Child(Child(path, "events"), i);
            const Json& ej = (*events)[i];
            if (!r.IsObject(ej, ep)) continue;
            ClipEvent e;
            auto t = r.Number(ej, "time", ep, true);
            auto n = r.String(ej, "name", ep, true);
            if (!t || !n) continue;
            // Both ends count as inside: a 2 s clip accepts events at 0 and at 2, and reports one
            // at 2.1.
            if (*t < 0 || *t > clip->length) {
                r.Error(Child(ep, "time"), "event time outside the clip (0 to " +
                                               std::to_string(clip->length) + " s)");
                continue;
            }
            if (n->empty()) {
                r.Error(Child(ep, "name"), "event name is empty");
                continue;
            }
            e.time = *t;
            e.name = *n;
            if (auto s = r.String(ej, "string", ep)) e.stringParameter = *s;
            if (auto f = r.Number(ej, "float", ep)) e.floatParameter = *f;
            if (auto k = r.Integer(ej, "int", ep)) e.intParameter = *k;
            clip->events.push_back(std::move(e));
        }
        // Unlike keys, events may stand in the file in any order. The sort gives the time order
        // AnimationClip promises, and being stable it keeps events of the same time in file order.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return r.errorCount() == before ? clip : nullptr;
}

// `out` may already hold clips from earlier files and names are compared with those too, so a name
// must be unique across the whole controller. The first of two equal names stays. Good clips are
// appended even when the result is false.
bool ReadClipList(Reader& r, const Json& list, const std::string& path,
                  std::vector<std::shared_ptr<const AnimationClip>>& out) {
    const std::size_t before = r.errorCount();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string cp = Child(path, i);
        auto clip = ReadClip(r, list[i], cp);
        if (!clip) continue;
        const bool dup = std::any_of(out.begin(), out.end(),
                                     [&](const auto& c) { return c->name == clip->name; });
        if (dup) {
            r.Error(Child(cp, "name"), "clip '" + clip->name + "' is defined twice");
            continue;
        }
        out.push_back(std::move(clip));
    }
    return r.errorCount() == before;
}

// Resolves one transition to indices. The target is searched in the raw JSON list, so `t.to` is a
// position there. It matches the position in the layer's states as long as no state was skipped,
// and a skipped state has already been reported, which makes Parse refuse the controller.
void ReadTransition(Reader& r, const Json& tj, const std::string& path,
                    const AnimatorController& ctrl, const Json& statesJson,
                    std::vector<AnimatorTransition>& out) {
    if (!r.IsObject(tj, path)) return;
    AnimatorTransition t;
    auto to = r.String(tj, "to", path, true);
    if (!to) return;
    for (std::size_t s = 0; s < statesJson.size(); ++s) {
        const Json& sj = statesJson[s];
        // The list may hold malformed elements, so the type and the key are tested first: reading
        // a missing key from a const nlohmann::json object is undefined behaviour.
        if (sj.is_object() && sj.contains("name") && sj["name"].is_string() &&
            sj["name"].get<std::string>() == *to) {
            t.to = static_cast<int>(s);
            break;
        }
    }
    if (t.to < 0) {
        r.Error(Child(path, "to"), "unknown state '" + *to + "'");
        return;
    }
    if (auto d = r.Number(tj, "duration", path)) {
        if (*d < 0) {
            r.Error(Child(path, "duration"), "duration must not be negative");
            return;
        }
        t.duration = *d;
    }
    if (auto h = r.Bool(tj, "hasExitTime", path)) t.hasExitTime = *h;
    if (auto e = r.Number(tj, "exitTime", path)) {
        if (*e < 0) {
            r.Error(Child(path, "exitTime"), "exit time must not be negative");
            return;
        }
        t.exitTime = *e;
    }
    // An offset outside the range is pulled in without an error, so 1.5 becomes 1, whereas a
    // negative duration or exit time above drops the transition.
    if (auto o = r.Number(tj, "offset", path)) t.offset = std::clamp(*o, 0.0f, 1.0f);
    if (auto c = r.Bool(tj, "canTransitionToSelf", path)) t.canTransitionToSelf = *c;
    if (const Json* conds = r.Array(tj, "conditions", path)) {
        for (std::size_t i = 0; i < conds->size(); ++i) {
            const std::string cp = Child(Child(path, "conditions"), i);
            const Json& cj = (*conds)[i];
            if (!r.IsObject(cj, cp)) continue;
            TransitionCondition c;
            auto pn = r.String(cj, "parameter", cp, true);
            if (!pn) continue;
            c.parameter = ctrl.FindParameter(*pn);
            if (c.parameter < 0) {
                r.Error(Child(cp, "parameter"), "unknown parameter '" + *pn + "'");
                continue;
            }
            if (auto m = r.String(cj, "mode", cp)) {
                auto mode = ModeFromName(*m);
                if (!mode) {
                    r.Error(Child(cp, "mode"), "unknown mode '" + *m + "'");
                    continue;
                }
                c.mode = *mode;
            }
            const auto type = ctrl.parameters[static_cast<std::size_t>(c.parameter)].type;
            const bool flag =
                type == AnimatorParameterType::Trigger || type == AnimatorParameterType::Bool;
            const bool flagMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
            // Bool and trigger parameters need "if" or "ifNot", numbers need a comparison:
            // "greater" on a bool and "if" on a float are both refused. Without a "mode" key the
            // condition's default mode goes through the same test.
            if (flag != flagMode) {
                r.Error(Child(cp, "mode"), "mode does not suit parameter '" + *pn + "'");
                continue;
            }
            if (auto th = r.Number(cj, "threshold", cp)) c.threshold = *th;
            t.conditions.push_back(c);
        }
    }
    // With neither, nothing would say when to leave the state. A transition whose conditions were
    // all rejected also ends here, so one mistake can give two error lines.
    if (!t.hasExitTime && t.conditions.empty()) {
        r.Error(path, "a transition needs a condition or an exit time");
        return;
    }
    out.push_back(std::move(t));
}

// Reads one layer and appends it even when parts of it were reported, as Parse refuses the
// controller later on. A missing or empty state list ends the work early, because transitions and
// the default state depend on it.
void ReadLayer(Reader& r, const Json& lj, const std::string& path, AnimatorController& ctrl) {
    if (!r.IsObject(lj, path)) return;
    AnimatorLayer layer;
    if (auto n = r.String(lj, "name", path)) layer.name = *n;
    // A weight outside 0 to 1 is clamped without an error: 1.5 becomes 1 and -1 becomes 0.
    if (auto w = r.Number(lj, "weight", path)) layer.defaultWeight = std::clamp(*w, 0.0f, 1.0f);
    if (auto b = r.String(lj, "blending", path)) {
        if (*b == "override") {
            layer.blending = LayerBlending::Override;
        } else if (*b == "additive") {
            layer.blending = LayerBlending::Additive;
        } else {
            r.Error(Child(path, "blending"), "unknown blending '" + *b + "'");
        }
    }
    if (const Json* mask = r.Array(lj, "mask", path)) {
        for (std::size_t i = 0; i < mask->size(); ++i) {
            if (!(*mask)[i].is_string()) {
                r.Error(Child(Child(path, "mask"), i), "expected a transform path");
                continue;
            }
            layer.mask.push_back((*mask)[i].get<std::string>());
        }
    }
    const Json* states = r.Array(lj, "states", path, true);
    if (!states) return;
    if (states->empty()) {
        r.Error(Child(path, "states"), "a layer needs at least one state");
        return;
    }
    for (std::size_t i = 0; i < states->size(); ++i) {
        const std::string sp = Child(Child(path, "states"), i);
        const Json& sj = (*states)[i];
        if (!r.IsObject(sj, sp)) continue;
        AnimatorState st;
        auto n = r.String(sj, "name", sp, true);
        if (!n) continue;
        st.name = *n;
        // A repeated name is reported but the state is still added, so the states after it keep
        // the same positions as in the JSON list.
        for (const auto& other : layer.states) {
            if (other.name == st.name)
                r.Error(Child(sp, "name"), "state '" + st.name + "' is defined twice");
        }
        if (auto c = r.String(sj, "clip", sp)) {
            // A clip refused for its own errors is not in the list, so one bad clip also brings an
            // "unknown clip" line for each state that names it.
            st.clip = ctrl.FindClip(*c);
            if (st.clip < 0) r.Error(Child(sp, "clip"), "unknown clip '" + *c + "'");
        }
        if (auto s = r.Number(sj, "speed", sp)) st.speed = *s;
        if (auto sp2 = r.String(sj, "speedParameter", sp)) {
            st.speedParameter = ctrl.FindParameter(*sp2);
            // The test for -1 comes first, because an unknown parameter must not be used as an
            // index to look up its type.
            if (st.speedParameter < 0 ||
                ctrl.parameters[static_cast<std::size_t>(st.speedParameter)].type !=
                    AnimatorParameterType::Float) {
                r.Error(Child(sp, "speedParameter"), "'" + *sp2 + "' is not a float parameter");
                st.speedParameter = -1;
            }
        }
        layer.states.push_back(std::move(st));
    }
    // Transitions name states, so they are read once every state of the layer is known.
    for (std::size_t i = 0; i < states->size() && i < layer.states.size(); ++i) {
        // `i` counts through the JSON list and layer.states together. They line up unless a state
        // was skipped, and stopping at the shorter one keeps the index valid in that case too.
        const std::string sp = Child(Child(path, "states"), i);
        if (const Json* ts = r.Array((*states)[i], "transitions", sp)) {
            for (std::size_t k = 0; k < ts->size(); ++k) {
                ReadTransition(r, (*ts)[k], Child(Child(sp, "transitions"), k), ctrl, *states,
                               layer.states[i].transitions);
            }
        }
    }
    // These transitions belong to the layer instead of one state, but their targets are looked up
    // in the same state list and pass the same checks.
    if (const Json* any = r.Array(lj, "anyState", path)) {
        for (std::size_t k = 0; k < any->size(); ++k) {
            ReadTransition(r, (*any)[k], Child(Child(path, "anyState"), k), ctrl, *states,
                           layer.anyState);
        }
    }
    if (auto d = r.String(lj, "defaultState", path)) {
        // -1 marks "not found" during the search and is put back to 0 after the error. Without a
        // "defaultState" key the field keeps its initial value.
        layer.defaultState = -1;
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            if (layer.states[s].name == *d) layer.defaultState = static_cast<int>(s);
        }
        if (layer.defaultState < 0) {
            r.Error(Child(path, "defaultState"), "unknown state '" + *d + "'");
            layer.defaultState = 0;
        }
    }
    ctrl.layers.push_back(std::move(layer));
}

}  // namespace

// Returns the first exact match, or -1. The readers above turn -1 into an "unknown" error, and
// Parse uses the same search to find duplicates.
int AnimatorController::FindParameter(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindLayer(std::string_view n) const {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

// A layer out of range gives -1 just as an unknown state does, so a failed FindLayer result can be
// passed in unchecked.
int AnimatorController::FindState(int layer, std::string_view n) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindClip(std::string_view n) const {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // ReadClipList adds no null pointers, so the entries are dereferenced directly.
        if (clips[i]->name == n) return static_cast<int>(i);
    }
    return -1;
}

// Reads a file that holds a clip list and appends its clips to `out`. The Reader counts from the
// size `errors` has on entry, so false speaks of this file and not of problems reported earlier.
bool ParseClipFile(std::string_view text, std::string_view file,
                   std::vector<std::shared_ptr<const AnimationClip>>& out,
                   std::vector<std::string>& errors) {
    Reader r(file, errors);
    // The parse error names the line and byte, like every other content file's.
    std::optional<Json> parsed = ParsePlainJson(text, file, &errors);
    if (!parsed) return false;
    const Json& doc = *parsed;
    if (!r.IsObject(doc, "")) return false;
    const Json* list = r.Array(doc, "clips", "", true);
    if (!list) return false;
    return ReadClipList(r, *list, "/clips", out);
}

// `folder` is where the names under "clipFiles" are looked up; an empty one means the current
// directory. Lines already in `errors` before the call do not make it fail.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(
    std::string_view text, std::string_view file, std::vector<std::string>& errors,
    std::string_view folder) {
    Reader r(file, errors);
    // The parse error names the line and byte, like every other content file's.
    std::optional<Json> parsed = ParsePlainJson(text, file, &errors);
    if (!parsed) return nullptr;
    const Json& doc = *parsed;
    if (!r.IsObject(doc, "")) return nullptr;
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->name = std::string(file);

    if (const Json* params = r.Array(doc, "parameters", "")) {
        for (std::size_t i = 0; i < params->size(); ++i) {
            const std::string pp = Child("/parameters", i);
            const Json& pj = (*params)[i];
            if (!r.IsObject(pj, pp)) continue;
            // Both fields are read before the test, so a parameter lacking both gets both errors
            // in one run.
            auto n = r.String(pj, "name", pp, true);
            auto t = r.String(pj, "type", pp, true);
            if (!n || !t) continue;
            auto type = ParamTypeFromName(*t);
            if (!type) {
                r.Error(Child(pp, "type"),
                        "unknown type '" + *t + "' (float, int, bool or trigger)");
                continue;
            }
            // FindParameter returns the first match, so a second parameter of the same name could
            // not be reached.
            if (ctrl->FindParameter(*n) >= 0) {
                r.Error(Child(pp, "name"), "parameter '" + *n + "' is defined twice");
                continue;
            }
            // Defaults are held as floats whatever the type: true becomes 1 and the integer 3
            // becomes 3.0. A "default" on a trigger is not read, and it starts at 0.
            AnimatorParameter p{*n, *type, 0};
            if (*type == AnimatorParameterType::Bool) {
                if (auto b = r.Bool(pj, "default", pp)) p.defaultValue = *b ? 1.0f : 0.0f;
            } else if (*type == AnimatorParameterType::Int) {
                if (auto k = r.Integer(pj, "default", pp)) p.defaultValue = static_cast<float>(*k);
            } else if (*type == AnimatorParameterType::Float) {
                if (auto f = r.Number(pj, "default", pp)) p.defaultValue = *f;
            }
            ctrl->parameters.push_back(std::move(p));
        }
    }

    if (const Json* files = r.Array(doc, "clipFiles", "")) {
        for (std::size_t i = 0; i < files->size(); ++i) {
            const std::string fp = Child("/clipFiles", i);
            const Json& fj = (*files)[i];
            // The type is tested first because get<std::string>() throws on a value that is not a
            // string.
            if (!fj.is_string() || !animjson::IsBareFileName(fj.get<std::string>())) {
                r.Error(fp, "expected a file name in the same folder");
                continue;
            }
            const std::string name = fj.get<std::string>();
            const std::string full = std::string(folder.empty() ? "." : folder) + "/" + name;
            auto text2 = animjson::ReadFile(full);
            if (!text2) {
                r.Error(fp, "cannot read clip file '" + name + "'");
                continue;
            }
            // The result can be ignored: the file's errors land in the vector that `r` counts, so
            // the check before the return catches them.
            ParseClipFile(*text2, name, ctrl->clips, errors);
        }
    }
    if (const Json* clips = r.Array(doc, "clips", "")) {
        // Inline clips join the list after those from files, so when both use a name, the inline
        // one is reported as the duplicate.
        ReadClipList(r, *clips, "/clips", ctrl->clips);
    }

    const Json* layers = r.Array(doc, "layers", "", true);
    if (layers) {
        if (layers->empty()) r.Error("/layers", "a controller needs at least one layer");
        for (std::size_t i = 0; i < layers->size(); ++i) {
            ReadLayer(r, (*layers)[i], Child("/layers", i), *ctrl);
        }
    }
    // front() below depends on this return. A missing or empty layer list has been reported, and
    // so has a layer that ReadLayer did not add, so without errors there is at least one layer.
    if (r.errorCount() > 0) return nullptr;
    // The base layer gets full weight whatever the file says; a "weight" of 0.5 there has no
    // effect.
    ctrl->layers.front().defaultWeight = 1.0f;
    return ctrl;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(
    std::string_view folder, std::string_view fileName, std::vector<std::string>& errors) {
    // Checked before the path is put together, so a name with folders in it is reported and not
    // opened.
    if (!animjson::IsBareFileName(fileName)) {
        errors.push_back(std::string(fileName) + ": not a file name inside the animation folder");
        return nullptr;
    }
    const std::string full = std::string(folder) + "/" + std::string(fileName);
    auto text = animjson::ReadFile(full);
    if (!text) {
        errors.push_back(std::string(fileName) + ": cannot read " + full);
        return nullptr;
    }
    return Parse(*text, fileName, errors, folder);
}

namespace {
std::string& AssetFolderOverride() {
    // A static inside a function is built on first use, so the folder can also be set or read
    // during static initialisation.
    static std::string folder;
    return folder;
}
}  // namespace

std::string AnimatorController::AssetFolder() {
    // Empty stands for "not set", so passing an empty folder to SetAssetFolder brings the built-in
    // one back.
    if (!AssetFolderOverride().empty()) return AssetFolderOverride();
    return std::string(HOLDFIRE_ASSETS_DIR) + "/anim";
}

void AnimatorController::SetAssetFolder(std::string folder) {
    AssetFolderOverride() = std::move(folder);
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadAsset(std::string_view fileName) {
    // Assets are read-only while the game runs, so one parse serves every animator.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    // The lock is held through the parse, so two threads asking for the same file do not both load
    // it. The second waits and then finds it in the cache.
    std::lock_guard lock(mutex);
    // The folder is part of the key, so after SetAssetFolder the same file name is read from the
    // new folder instead of coming from the old entry.
    const std::string key = AssetFolder() + "/" + std::string(fileName);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::vector<std::string> errors;
    auto ctrl = Load(AssetFolder(), fileName, errors);
    for (const auto& e : errors) Log::Error("anim", e);
    // A failed load is not kept: the next request reads the file again and logs its errors again.
    // A cached controller stays alive until the program ends.
    if (ctrl) cache.emplace(key, ctrl);
    return ctrl;
}

}  // namespace hf
