/*
 * Runs a controller's state machine and turns its clips into transform writes. Tick advances the
 * layers in order, firing events and taking transitions, and then Evaluate samples the playing
 * states, stacks the layers on the rest values and writes the result. Sampling needs the channel
 * table from Bind, which Tick and Evaluate build on first use; the pose buffers share its indexes.
 * Event handlers can call back into Play or CrossFade or disable the animator in the middle of a
 * step, so the advancing code compares a layer's generation count before it goes on.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationEvent.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace hf {

namespace {

Vec4 ToVec4(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// Quat's constructor takes w first while the vector keeps it last, so the components are reordered
// here.
Quat ToQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}

// An empty mask lets every path through. Otherwise a path passes when it equals an entry or lies
// below it; the '/' test makes "Spine" admit "Spine/Arm" but not "Spine2".
bool InMask(const std::vector<std::string>& mask, const std::string& path) {
    if (mask.empty()) return true;
    for (const auto& m : mask) {
        if (path == m) return true;
        if (path.size() > m.size() && path.compare(0, m.size(), m) == 0 && path[m.size()] == '/')
            return true;
    }
    return false;
}

// Gives the value a channel falls back to when nothing drives it. Transforms are read as they
// stand at bind time, so the object's pose at that moment becomes its rest pose. A float curve
// must have at least one key.
Vec4 RestOf(const Transform& t, CurveProperty p, const ClipCurve& curve) {
    switch (p) {
        case CurveProperty::LocalPosition:
            return Vec4(t.localPosition(), 0);
        case CurveProperty::LocalRotation:
            return ToVec4(t.localRotation());
        case CurveProperty::LocalScale:
            return Vec4(t.localScale(), 0);
        case CurveProperty::Float:
            break;
    }
    // A component's float cannot be read back generically; its first key is the resting value.
    return curve.keys.front().value;
}

}  // namespace

void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    // Channels hold views and indexes into the old controller's data, so they are dropped with it.
    // The new table is built by the next Tick, Evaluate or Prepare.
    bound_ = false;
    channels_.clear();
    curveChannels_.clear();
    Rebind();
}

// Keeps params_ and layers_ parallel to the controller's own lists, because conditions, states and
// speeds address them by index. Without a controller both end up empty. The channel table is left
// alone, since it depends only on the controller and the transform tree.
void Animator::Rebind() {
    params_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) params_.push_back(p.defaultValue);
    layers_.resize(controller_->layers.size());
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        layers_[i].weight = i == 0 ? 1.0f : controller_->layers[i].defaultWeight;
    }
    ResetStates();
}

// Puts the layers back on their default states but keeps parameters and layer weights, which is
// what OnEnable relies on. The generation bump tells a FireEvents call still on the stack that its
// state is gone.
void Animator::ResetStates() {
    if (!controller_) return;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        LayerRuntime& L = layers_[i];
        L.current = Playing{controller_->layers[i].defaultState, 0.0, true};
        L.next = Playing{};
        L.inTransition = false;
        L.transitionTime = 0;
        ++L.generation;
    }
}

// Resolves each curve of each clip, per layer, to a channel index, so that sampling needs no path
// lookups. The flag is set even when nothing could be bound; only SetController clears it, so a
// target missing now stays unbound until then.
void Animator::Bind() {
    bound_ = true;
    channels_.clear();
    curveChannels_.clear();
    if (!controller_ || !transform) return;
    const auto& ctrl = *controller_;
    curveChannels_.resize(ctrl.layers.size());
    for (std::size_t l = 0; l < ctrl.layers.size(); ++l) {
        auto& perClip = curveChannels_[l];
        perClip.resize(ctrl.clips.size());
        for (std::size_t c = 0; c < ctrl.clips.size(); ++c) {
            const AnimationClip& clip = *ctrl.clips[c];
            perClip[c].assign(clip.curves.size(), -1);
            for (std::size_t k = 0; k < clip.curves.size(); ++k) {
                const ClipCurve& curve = clip.curves[k];
                // Masked curves keep -1, so SampleInto skips them and the layers below show
                // through.
                if (!InMask(ctrl.layers[l].mask, curve.path)) continue;
                Transform* target = curve.path.empty() ? transform : transform->Find(curve.path);
                if (!target) continue;
                int found = -1;
                // Curves that drive the same property of the same target share one channel,
                // whichever clip or layer they come from. That sharing lets states and layers
                // blend with each other.
                for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
                    const Channel& x = channels_[ch];
                    if (x.target == target && x.property == curve.property &&
                        x.floatName == curve.floatName) {
                        found = static_cast<int>(ch);
                        break;
                    }
                }
                if (found < 0) {
                    found = static_cast<int>(channels_.size());
                    channels_.push_back(Channel{target, curve.property, curve.floatName,
                                                RestOf(*target, curve.property, curve)});
                }
                perClip[c][k] = found;
            }
        }
    }
    // The buffers run parallel to channels_ and are refilled on each evaluation, so playback
    // allocates nothing for them.
    pose_.assign(channels_.size(), Vec4(0));
    layerPose_.assign(channels_.size(), Vec4(0));
    layerCover_.assign(channels_.size(), 0.0f);
}

// Remembers the names already reported, so a call repeated every frame logs once per animator. The
// list is mutable because the const getters report too.
void Animator::WarnUnknown(std::string_view name) const {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    Log::Warning("anim", "Animator on '" + (gameObject ? gameObject->name : std::string("?")) +
                             "' has no parameter '" + std::string(name) + "'");
}

// A parameter of another type counts as unknown: SetBool on a trigger warns and changes nothing.
int Animator::ParameterIndex(std::string_view name, AnimatorParameterType expected) const {
    const int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0 || controller_->parameters[static_cast<std::size_t>(i)].type != expected) {
        WarnUnknown(name);
        return -1;
    }
    return i;
}

// The trigger stays at 1 until a transition that tests it is taken or ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name) {
    const int i = ParameterIndex(name, AnimatorParameterType::Trigger);
    if (i >= 0) params_[static_cast<std::size_t>(i)] = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    const int i = ParameterIndex(name, AnimatorParameterType::Trigger);
    if (i >= 0) params_[static_cast<std::size_t>(i)] = 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
    const int i = ParameterIndex(name, AnimatorParameterType::Float);
    // A NaN must not get in: used as a speed parameter, it would make a state's time NaN from then
    // on.
    if (i >= 0 && std::isfinite(value)) params_[static_cast<std::size_t>(i)] = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    const int i = ParameterIndex(name, AnimatorParameterType::Bool);
    if (i >= 0) params_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    const int i = ParameterIndex(name, AnimatorParameterType::Int);
    if (i >= 0) params_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Float);
    return i >= 0 ? params_[static_cast<std::size_t>(i)] : 0.0f;
}
// Looks the name up without the type check of ParameterIndex, so a parameter of any type reads as
// true when it is nonzero.
bool Animator::GetBool(std::string_view name) const {
    const int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0) {
        WarnUnknown(name);
        return false;
    }
    return params_[static_cast<std::size_t>(i)] != 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Int);
    return i >= 0 ? static_cast<int>(params_[static_cast<std::size_t>(i)]) : 0;
}

int Animator::layerCount() const {
    return static_cast<int>(layers_.size());
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        Log::Warning("anim", "SetLayerWeight: no layer " + std::to_string(layer));
        return;
    }
    if (layer == 0 || !std::isfinite(weight)) return;  // the base layer always counts fully
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

int Animator::GetLayerIndex(std::string_view name) const {
    return controller_ ? controller_->FindLayer(name) : -1;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    return controller_ && controller_->FindState(layer, stateName) >= 0;
}

bool Animator::HasState(std::string_view stateName) const {
    for (int l = 0; l < layerCount(); ++l) {
        if (HasState(l, stateName)) return true;
    }
    return false;
}

// Writes the layer it finds back through the reference, and the loop stops at the first match.
// Callers check the controller beforehand and must test the returned state before they index with
// the layer.
int Animator::FindPlayable(std::string_view stateName, int& layer) const {
    if (layer < 0) {
        for (int l = 0; l < layerCount() && layer < 0; ++l) {
            if (HasState(l, stateName)) layer = l;
        }
    }
    return controller_->FindState(layer, stateName);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) return;
    const int state = FindPlayable(stateName, layer);
    if (state < 0) {
        Log::Warning("anim", "Play: no state '" + std::string(stateName) + "' on '" +
                                 (gameObject ? gameObject->name : std::string("?")) + "'");
        return;
    }
    LayerRuntime& L = layers_[static_cast<std::size_t>(layer)];
    // Asking for the state that already plays is a no-op, so Play may be called every frame.
    // During a cross-fade this does not apply: the call cuts the fade and restarts the state.
    if (normalizedTime < 0 && !L.inTransition && L.current.state == state) return;
    const float nt = normalizedTime < 0 ? 0.0f : normalizedTime;
    // Normalized time becomes clip seconds: 0.5 of a 2 second clip starts at 1.0. Values above 1
    // are kept, so 1.5 starts a looping clip halfway through its second loop.
    L.current = Playing{state, static_cast<double>(nt) * ClipLength(layer, state), true};
    L.inTransition = false;
    ++L.generation;
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer,
                         float normalizedTime) {
    if (!controller_) return;
    const int state = FindPlayable(stateName, layer);
    if (state < 0) {
        Log::Warning("anim", "CrossFade: no state '" + std::string(stateName) + "'");
        return;
    }
    // Builds a one-off transition and hands it to StartTransition, bypassing conditions and exit
    // time. A duration of zero or less becomes an immediate cut.
    AnimatorTransition t;
    t.to = state;
    t.duration = std::max(0.0f, duration);
    t.offset = std::clamp(normalizedTime, 0.0f, 1.0f);
    StartTransition(layer, t);
}

// A state without a clip counts as one second long, so offsets and normalized times still have a
// meaning and no division by zero arises from it.
float Animator::ClipLength(int layer, int state) const {
    const AnimationClip* c = ClipOf(layer, state);
    return c ? c->length : 1.0f;
}

const AnimationClip* Animator::ClipOf(int layer, int state) const {
    if (!controller_ || state < 0) return nullptr;
    const auto& st = controller_->layers[static_cast<std::size_t>(layer)]
                         .states[static_cast<std::size_t>(state)];
    return st.clip >= 0 ? controller_->clips[static_cast<std::size_t>(st.clip)].get() : nullptr;
}

// The parameter multiplies the state's own speed: speed 2 with a parameter of 0.5 plays at 1. The
// product may be zero or negative.
float Animator::StateSpeed(int layer, int state) const {
    const auto& st = controller_->layers[static_cast<std::size_t>(layer)]
                         .states[static_cast<std::size_t>(state)];
    float s = st.speed;
    if (st.speedParameter >= 0) s *= params_[static_cast<std::size_t>(st.speedParameter)];
    return s;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount()) return info;
    const Playing& p = layers_[static_cast<std::size_t>(layer)].current;
    const auto& st = controller_->layers[static_cast<std::size_t>(layer)]
                         .states[static_cast<std::size_t>(p.state)];
    const AnimationClip* clip = ClipOf(layer, p.state);
    info.stateIndex = p.state;
    info.name = st.name;
    info.length = clip ? clip->length : 1.0f;
    info.loop = clip && clip->loop;
    // Whole loops stay in the number: 5 seconds into a 2 second clip gives 2.5, halfway through
    // the third pass.
    info.normalizedTime = static_cast<float>(p.time / info.length);
    return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount()) return info;
    const LayerRuntime& L = layers_[static_cast<std::size_t>(layer)];
    // The next slot keeps its old content after a fade ends, so the flag decides whether it means
    // anything. Outside a fade the caller gets the default info with index -1.
    if (!L.inTransition) return info;
    const auto& st = controller_->layers[static_cast<std::size_t>(layer)]
                         .states[static_cast<std::size_t>(L.next.state)];
    const AnimationClip* clip = ClipOf(layer, L.next.state);
    info.stateIndex = L.next.state;
    info.name = st.name;
    info.length = clip ? clip->length : 1.0f;
    info.loop = clip && clip->loop;
    info.normalizedTime = static_cast<float>(L.next.time / info.length);
    return info;
}

std::string_view Animator::GetCurrentStateName(int layer) const {
    return GetCurrentAnimatorStateInfo(layer).name;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() &&
           layers_[static_cast<std::size_t>(layer)].inTransition;
}

// All conditions must hold, and an empty list is met at once, leaving the exit time as the only
// gate. Every parameter type is stored as a float, so bools and triggers are tested against zero;
// Equals and NotEqual compare exactly.
bool Animator::ConditionsMet(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const float v = params_[static_cast<std::size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0.0f;
                break;
            case ConditionMode::IfNot:
                ok = v == 0.0f;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Runs only for a transition that is taken, so a trigger tested by a rejected one stays pending.
// The type check keeps bools, stored the same way, from being reset.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        if (controller_->parameters[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger) {
            params_[static_cast<std::size_t>(c.parameter)] = 0.0f;
        }
    }
}

// Takes the time before and after the step, because a looping clip needs to know whether the exit
// moment was crossed and not merely whether it lies behind.
bool Animator::ExitTimeReached(int layer, const Playing& p, double previousTime,
                               const AnimatorTransition& t) const {
    if (!t.hasExitTime) return true;
    const AnimationClip* clip = ClipOf(layer, p.state);
    const double len = clip ? clip->length : 1.0;
    const double now = p.time / len;
    const double before = previousTime / len;
    // Subtracting the exit time puts a whole number at each exit moment, so a change of floor
    // means one was crossed. With exit time 0.75, a step from 0.70 to 0.80 goes from -1 to 0 and
    // passes; from 0.80 to 0.90 both give 0 and it fails. An exit time of 0 on the very first step
    // crosses nothing and needs its own test.
    if (clip && clip->loop && t.exitTime < 1.0f) {
        // A looping state offers the exit once per loop, at the moment it passes the exit time.
        const double a = std::floor(before - t.exitTime);
        const double b = std::floor(now - t.exitTime);
        return b > a || (before == 0.0 && t.exitTime == 0.0f);
    }
    // Clips that do not loop, and exit times of 1 or more, stay open once reached, so a condition
    // met later can still take the transition.
    return now >= t.exitTime;
}

// Called during a running fade, this keeps the current state as the source and replaces the
// target. The new state is marked fresh, so an event exactly at its offset is still due.
void Animator::StartTransition(int layer, const AnimatorTransition& t) {
    LayerRuntime& L = layers_[static_cast<std::size_t>(layer)];
    ConsumeTriggers(t);
    L.next = Playing{t.to, static_cast<double>(t.offset) * ClipLength(layer, t.to), true};
    ++L.generation;
    // A cut must not enter the fade, where Evaluate divides by the duration.
    if (t.duration <= 0.0f) {
        L.current = L.next;
        L.inTransition = false;
        return;
    }
    L.inTransition = true;
    L.transitionTime = 0;
    L.transitionDuration = t.duration;
}

// Takes at most one transition per step. Any-state transitions come before the state's own, and
// within each list the first match wins, so list order is priority.
bool Animator::TryTransitions(int layer, double previousTime) {
    LayerRuntime& L = layers_[static_cast<std::size_t>(layer)];
    const AnimatorLayer& def = controller_->layers[static_cast<std::size_t>(layer)];
    for (const auto& t : def.anyState) {
        // Without this test an any-state transition whose condition stays true would restart its
        // own target on each step.
        if (t.to == L.current.state && !t.canTransitionToSelf) continue;
        if (ConditionsMet(t) && ExitTimeReached(layer, L.current, previousTime, t)) {
            StartTransition(layer, t);
            return true;
        }
    }
    const auto& state = def.states[static_cast<std::size_t>(L.current.state)];
    for (const auto& t : state.transitions) {
        if (ConditionsMet(t) && ExitTimeReached(layer, L.current, previousTime, t)) {
            StartTransition(layer, t);
            return true;
        }
    }
    return false;
}

void Animator::Deliver(const AnimationEvent& e) {
    // Indexes, not iterators: a handler may add components to this object.
    const auto& comps = gameObject->components();
    for (std::size_t i = 0; i < comps.size(); ++i) comps[i]->OnAnimationEvent(e);
}

// Fires the events in the half-open span (from, to], so one on a step boundary fires once and not
// in both steps. includeFrom closes the lower end for a state that has just started. A step
// backwards fires nothing.
bool Animator::FireEvents(int layer, int state, const AnimationClip& clip, double from, double to,
                          bool includeFrom) {
    if (clip.events.empty() || to < from) return true;
    const LayerRuntime& L = layers_[static_cast<std::size_t>(layer)];
    const unsigned generation = L.generation;
    const double len = clip.length;
    const std::string_view stateName = controller_->layers[static_cast<std::size_t>(layer)]
                                           .states[static_cast<std::size_t>(state)]
                                           .name;
    // Walk the loops the step spans in order, so events keep their sequence across a wrap.
    const double firstCycle = clip.loop ? std::floor(from / len) : 0.0;
    const double lastCycle = clip.loop ? std::floor(to / len) : 0.0;
    // With a 1 second looping clip and an event at 0.05, a step from 0.9 to 2.1 covers cycles 0 to
    // 2 and fires at 1.05 and 2.05. A clip that does not loop has only cycle 0, so its events are
    // not repeated while it holds its end.
    for (double cycle = firstCycle; cycle <= lastCycle; cycle += 1.0) {
        for (const ClipEvent& ce : clip.events) {
            const double at = cycle * len + ce.time;
            const bool due = (at > from || (includeFrom && at == from)) && at <= to;
            if (!due) continue;
            AnimationEvent e;
            e.name = ce.name;
            e.stringParameter = ce.stringParameter;
            e.floatParameter = ce.floatParameter;
            e.intParameter = ce.intParameter;
            e.time = ce.time;
            e.stateName = stateName;
            e.layer = layer;
            e.animator = this;
            Deliver(e);
            // The handler may have started another state or disabled the animator; the remaining
            // events belong to a state that no longer plays.
            if (L.generation != generation || !isActiveAndEnabled()) return false;
        }
    }
    return true;
}

bool Animator::AdvancePlaying(int layer, Playing& p, float dt) {
    const double from = p.time;
    const double to = from + static_cast<double>(dt * StateSpeed(layer, p.state));
    const bool includeFrom = p.fresh;
    // The time and the flag are stored before any event fires. A handler that calls Play
    // overwrites this same slot, and storing afterwards would undo its change.
    p.fresh = false;
    p.time = to;
    const AnimationClip* clip = ClipOf(layer, p.state);
    if (!clip) return true;
    return FireEvents(layer, p.state, *clip, from, to, includeFrom);
}

// Moves one layer by one step. Transitions are tried only outside a fade, so a running fade is
// left to finish unless Play, CrossFade or a reset replaces it. When a handler changes the states,
// the rest of the step is dropped.
void Animator::AdvanceLayer(int layer, float dt) {
    LayerRuntime& L = layers_[static_cast<std::size_t>(layer)];
    if (!L.inTransition) {
        const double before = L.current.time;
        if (!AdvancePlaying(layer, L.current, dt)) return;
        if (TryTransitions(layer, before) && L.inTransition) {
            // The new state starts now; its opening events fire with its first step.
            AdvancePlaying(layer, L.next, 0.0f);
        } else if (!L.inTransition && L.current.fresh) {
            // An instant transition has put the new state straight into current; the zero-length
            // step fires the events at its start.
            AdvancePlaying(layer, L.current, 0.0f);
        }
        return;
    }
    const unsigned generation = L.generation;
    if (!AdvancePlaying(layer, L.current, dt) || L.generation != generation) return;
    if (!AdvancePlaying(layer, L.next, dt) || L.generation != generation) return;
    L.transitionTime += dt;
    // With a 0.25 second fade and steps of 0.1, the blend reads 0.4, then 0.8, and the third step
    // ends it. The target keeps the time it gathered while fading in, so its clip runs on without
    // a jump.
    if (L.transitionTime >= L.transitionDuration) {
        L.current = L.next;
        L.inTransition = false;
    }
}

// Adds one state's weighted values to the layer's buffers. Cover sums the weights per channel, so
// Evaluate can tell how much of a channel the playing states really key.
void Animator::SampleInto(int layer, const Playing& p, float weight) {
    if (weight <= 0.0f) return;
    const AnimatorState& st = controller_->layers[static_cast<std::size_t>(layer)]
                                  .states[static_cast<std::size_t>(p.state)];
    if (st.clip < 0) return;
    const AnimationClip& clip = *controller_->clips[static_cast<std::size_t>(st.clip)];
    double t = p.time;
    if (clip.loop) {
        // fmod keeps the sign of its input, so a state running backwards needs one length added:
        // -0.25 in a 1 second clip samples at 0.75.
        t = std::fmod(t, static_cast<double>(clip.length));
        if (t < 0) t += clip.length;
    } else {
        t = std::clamp(t, 0.0, static_cast<double>(clip.length));
    }
    const auto& map =
        curveChannels_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(st.clip)];
    for (std::size_t k = 0; k < clip.curves.size(); ++k) {
        const int ch = map[k];
        if (ch < 0) continue;
        const auto c = static_cast<std::size_t>(ch);
        Vec4 v = clip.curves[k].Sample(static_cast<float>(t));
        if (channels_[c].property == CurveProperty::LocalRotation) {
            // Keep both blended rotations in one hemisphere, or the blend takes the long way.
            const Vec4 ref = layerCover_[c] > 0 ? layerPose_[c] : pose_[c];
            if (glm::dot(ref, v) < 0) v = -v;
        }
        layerPose_[c] += v * weight;
        layerCover_[c] += weight;
    }
}

void Animator::WritePose() {
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        Channel& ch = channels_[c];
        const Vec4& v = pose_[c];
        switch (ch.property) {
            case CurveProperty::LocalPosition: {
                // Compare first, so a transform that did not move is not set again.
                const Vec3 p(v);
                if (p != ch.target->localPosition()) ch.target->SetLocalPosition(p);
                break;
            }
            case CurveProperty::LocalRotation: {
                const Quat q = ToQuat(v);
                if (q != ch.target->localRotation()) ch.target->SetLocalRotation(q);
                break;
            }
            case CurveProperty::LocalScale: {
                const Vec3 s(v);
                if (s != ch.target->localScale()) ch.target->SetLocalScale(s);
                break;
            }
            case CurveProperty::Float: {
                const auto& comps = ch.target->gameObject->components();
                for (std::size_t i = 0; i < comps.size(); ++i) {
                    // The first component that accepts the name takes the value; the others are
                    // not asked.
                    if (comps[i]->SetAnimatedFloat(ch.floatName, v.x)) break;
                }
                break;
            }
        }
    }
}

// Layers are applied from index 0 upwards on top of the rest values, so a later layer covers or
// adds to the result of the earlier ones. Starting from rest on each call keeps additive layers
// from piling up over frames.
void Animator::Evaluate() {
    if (!controller_) return;
    if (!bound_) Bind();
    for (std::size_t c = 0; c < channels_.size(); ++c) pose_[c] = channels_[c].rest;
    for (int l = 0; l < layerCount(); ++l) {
        const LayerRuntime& L = layers_[static_cast<std::size_t>(l)];
        const float w = l == 0 ? 1.0f : L.weight;
        if (w <= 0.0f) continue;
        std::fill(layerPose_.begin(), layerPose_.end(), Vec4(0));
        std::fill(layerCover_.begin(), layerCover_.end(), 0.0f);
        float blend = 0;
        if (L.inTransition && L.transitionDuration > 0) {
            blend = std::clamp(L.transitionTime / L.transitionDuration, 0.0f, 1.0f);
        }
        // The two weights sum to 1 during a fade, so a channel that both states key reaches full
        // cover.
        SampleInto(l, L.current, 1.0f - blend);
        if (L.inTransition) SampleInto(l, L.next, blend);
        const bool additive =
            controller_->layers[static_cast<std::size_t>(l)].blending == LayerBlending::Additive;
        for (std::size_t c = 0; c < channels_.size(); ++c) {
            const float cover = layerCover_[c];
            if (cover <= 0.0f) continue;  // this layer does not drive the channel
            const bool rot = channels_[c].property == CurveProperty::LocalRotation;
            Vec4 value = layerPose_[c];
            if (cover < 1.0f) {
                // A state that does not key the channel holds the pose beneath it.
                Vec4 base = additive ? channels_[c].rest : pose_[c];
                if (rot && glm::dot(base, value) < 0) base = -base;
                value += base * (1.0f - cover);
            }
            if (rot) {
                // A weighted sum of rotations is shorter than unit length and must be normalized.
                // If the parts nearly cancel, there is no direction left and the pose beneath
                // stays.
                const float len = glm::length(value);
                value = len > 1e-6f ? value / len : pose_[c];
            }
            if (additive) {
                if (rot) {
                    // The offset from rest is scaled by the layer weight and applied on the right,
                    // in the bone's own space.
                    const Quat delta = glm::inverse(ToQuat(channels_[c].rest)) * ToQuat(value);
                    const Quat scaled = math::Slerp(math::Identity(), delta, w);
                    pose_[c] = ToVec4(ToQuat(pose_[c]) * scaled);
                } else {
                    // With rest 1, value 1.5 and weight 0.5, a pose of 2 becomes 2.25.
                    pose_[c] += (value - channels_[c].rest) * w;
                }
            } else if (rot) {
                pose_[c] = ToVec4(math::Slerp(ToQuat(pose_[c]), ToQuat(value), w));
            } else {
                // With value 4 and weight 0.25, a pose of 2 becomes 2.5.
                pose_[c] += (value - pose_[c]) * w;
            }
        }
    }
    WritePose();
}

// Advances all layers before the pose is written, so a handler on one layer can still affect the
// others in the same frame. With a speed of 0 time stands still, but the pose is written all the
// same.
void Animator::Tick(float deltaSeconds) {
    if (!controller_) return;
    if (!bound_) Bind();
    const float dt = deltaSeconds * speed;
    for (int l = 0; l < layerCount(); ++l) {
        AdvanceLayer(l, dt);
        if (!isActiveAndEnabled() || !controller_) return;  // a handler switched us off
    }
    Evaluate();
}

void Animator::Awake() {
    // Layers already exist if SetController ran earlier; rebinding then would throw away
    // parameters set since.
    if (controller_ && layers_.empty()) Rebind();
}

void Animator::OnEnable() {
    // Coming back after a disable (a pooled enemy respawning, a ragdoll switched off) starts
    // from the default states; parameters survive, so a trigger set while off still counts.
    if (!keepAnimatorStateOnDisable) ResetStates();
    AnimationSystem::Get().Add(this);
    registered_ = true;
}

void Animator::OnDisable() {
    // At shutdown the engine or the service may already be gone, so both are checked before the
    // removal.
    if (registered_ && Engine::exists()) {
        if (auto* s = Engine::current().FindService<AnimationSystem>()) s->Remove(this);
    }
    registered_ = false;
}

}  // namespace hf
