// Handles, shortcuts and the free functions of Tween.h, all forwarding to the manager.
#include <type_traits>

#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace hf {

namespace {
using Kind = TweenManager::Kind;
using ValueType = TweenManager::ValueType;

// Used for work on tweens that already exist, while the creating functions call
// TweenManager::Get(). The result may be null, so callers test it, and without a manager a call
// does nothing or returns a neutral value.
TweenManager* M() {
    return TweenManager::instance();
}

// Common path of the Transform shortcuts. `end` is four plain numbers whose meaning depends on
// `kind`: a point, Euler angles, a quaternion or a scale. Without a manager the returned handle
// has serial 0, which names no tween, so settings can still be chained on it.
Tween Make(Kind kind, Transform& t, const Vec4& end, float duration) {
    TweenManager* m = TweenManager::Get();
    if (!m) return {};
    return Tween(m->Create(kind, &t, end, duration));
}

// Tweens one axis of a vector kind. `axis` is 0, 1 or 2 for x, y or z, and serves both as the
// component index and as the mask bit.
Tween MakeMasked(Kind kind, Transform& t, int axis, float to, float duration, bool snapping) {
    Vec4 end(0.0f);
    end[axis] = to;
    Tween tw = Make(kind, t, end, duration);
    // The other components of `end` are filler zeros, not destinations, so the mask has to say
    // which one counts. For y, 1 << 1 gives a mask of 2.
    if (TweenManager* m = M()) m->SetAxisMask(tw, static_cast<std::uint8_t>(1u << axis));
    if (snapping) tw.SetSnapping();
    return tw;
}

// The Pack overloads bring every value type into one Vec4, with unused components at 0, so the
// manager handles a single type. Unpack is the reverse, and the two must agree on component order.
Vec4 Pack(float v) {
    return {v, 0, 0, 0};
}
Vec4 Pack(const Vec2& v) {
    return {v, 0, 0};
}
Vec4 Pack(const Vec3& v) {
    return {v, 0};
}
Vec4 Pack(const Vec4& v) {
    return v;
}
Vec4 Pack(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
template <class T>
T Unpack(const Vec4& v) {
    if constexpr (std::is_same_v<T, float>) {
        return v.x;
    } else if constexpr (std::is_same_v<T, Color>) {
        // Same r, g, b, a order as Pack(const Color&). A change in one alone would swap channels
        // on every write.
        return Color(v.x, v.y, v.z, v.w);
    } else {
        return T(v);
    }
}

// Wraps typed accessors into the Vec4 ones of the manager. The wrappers own the moved functions,
// but anything those capture by reference or pointer must outlive the tween; SetLink can tie its
// life to an object.
template <class T>
Tween MakeValue(ValueType type, InlineFunction<T()> getter, InlineFunction<void(T)> setter,
                const T& end, float duration) {
    TweenManager* m = TweenManager::Get();
    if (!m) return {};
    TweenManager::Getter get;
    // An empty getter leaves `get` empty too. Wrapped regardless, it would look valid to the
    // manager and then call an empty function. The setter is treated the same way.
    if (getter) get = [g = std::move(getter)]() { return Pack(g()); };
    TweenManager::Setter set;
    if (setter) set = [s = std::move(setter)](Vec4 v) { s(Unpack<T>(v)); };
    return Tween(m->CreateValue(type, std::move(get), std::move(set), Pack(end), duration));
}
}  // namespace

// ---- handle ----

bool TweenHandle::IsActive() const {
    const TweenManager* m = M();
    return m && m->IsActive(*this);
}
bool TweenHandle::IsPlaying() const {
    const TweenManager* m = M();
    return m && m->IsPlaying(*this);
}
float TweenHandle::Elapsed(bool includeLoops) const {
    const TweenManager* m = M();
    // Without a manager the answer is 0. The same goes for Duration, so its -1 for infinite loops
    // can only come from the manager.
    return m ? m->Elapsed(*this, includeLoops) : 0.0f;
}
float TweenHandle::Duration(bool includeLoops) const {
    const TweenManager* m = M();
    return m ? m->Duration(*this, includeLoops) : 0.0f;
}
int TweenHandle::CompletedLoops() const {
    const TweenManager* m = M();
    return m ? m->CompletedLoops(*this) : 0;
}
// Const because the handle itself is not changed. Every copy holds the same slot and serial, so
// all copies go stale together.
void TweenHandle::Kill(bool complete) const {
    if (TweenManager* m = M()) m->Kill(*this, complete);
}
void TweenHandle::Complete() const {
    if (TweenManager* m = M()) m->Complete(*this);
}
void TweenHandle::Pause() const {
    if (TweenManager* m = M()) m->Pause(*this);
}
void TweenHandle::Play() const {
    if (TweenManager* m = M()) m->Play(*this);
}
void TweenHandle::Restart() const {
    if (TweenManager* m = M()) m->Restart(*this);
}

namespace tween_detail {
// `custom` tells whether the two numbers were chosen by the caller. The one-argument SetEase
// passes 0 and 0 with false, and those zeros must not be taken as a real overshoot or period.
void SetEase(const TweenHandle& h, Ease e, float overshoot, float period, bool custom) {
    if (TweenManager* m = M()) m->SetEase(h, e, overshoot, period, custom);
}
void SetDelay(const TweenHandle& h, float seconds) {
    if (TweenManager* m = M()) m->SetDelay(h, seconds);
}
void SetLoops(const TweenHandle& h, int loops, LoopType type) {
    if (TweenManager* m = M()) m->SetLoops(h, loops, type);
}
// The on/off settings share SetFlag and differ only in the flag they pass. Like the other settings
// they must be made before the tween starts, since they are read at that moment.
void SetSpeedBased(const TweenHandle& h, bool on) {
    if (TweenManager* m = M()) m->SetFlag(h, TweenManager::kSpeedBased, on);
}
void SetRelative(const TweenHandle& h, bool on) {
    if (TweenManager* m = M()) m->SetFlag(h, TweenManager::kRelative, on);
}
void SetUpdate(const TweenHandle& h, bool independent) {
    if (TweenManager* m = M()) m->SetFlag(h, TweenManager::kIndependent, independent);
}
void SetTarget(const TweenHandle& h, const void* target) {
    if (TweenManager* m = M()) m->SetTarget(h, target);
}
void SetLink(const TweenHandle& h, GameObject* object) {
    if (TweenManager* m = M()) m->SetLink(h, object);
}
void SetClosedPath(const TweenHandle& h, bool closed) {
    if (TweenManager* m = M()) m->SetFlag(h, TweenManager::kClosedPath, closed);
}
void SetLookAt(const TweenHandle& h, float lookAhead) {
    if (TweenManager* m = M()) m->SetLookAhead(h, lookAhead);
}
void SetSnapping(const TweenHandle& h, bool on) {
    if (TweenManager* m = M()) m->SetFlag(h, TweenManager::kSnapping, on);
}
// The function is moved on to the manager. If there is none, it is destroyed unused when this call
// returns.
void SetHook(const TweenHandle& h, Hook hook, Action fn) {
    if (TweenManager* m = M()) m->SetHook(h, hook, std::move(fn));
}
void SetWaypointHook(const TweenHandle& h, WaypointCallback fn) {
    if (TweenManager* m = M()) m->SetWaypointHook(h, std::move(fn));
}
}  // namespace tween_detail

// ---- sequence ----

Sequence& Sequence::Append(const TweenHandle& t) {
    if (TweenManager* m = M()) m->SequenceAdd(*this, t, TweenManager::Place::Append, 0.0f);
    return *this;
}
Sequence& Sequence::Join(const TweenHandle& t) {
    if (TweenManager* m = M()) m->SequenceAdd(*this, t, TweenManager::Place::Join, 0.0f);
    return *this;
}
Sequence& Sequence::Insert(float atPosition, const TweenHandle& t) {
    if (TweenManager* m = M()) m->SequenceAdd(*this, t, TweenManager::Place::Insert, atPosition);
    return *this;
}
Sequence& Sequence::Prepend(const TweenHandle& t) {
    if (TweenManager* m = M()) m->SequenceAdd(*this, t, TweenManager::Place::Prepend, 0.0f);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    // The last argument chooses the end of the timeline: false adds the pause at the back, true at
    // the front, which pushes the existing content later.
    if (TweenManager* m = M()) m->SequenceInterval(*this, seconds, false);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenManager* m = M()) m->SequenceInterval(*this, seconds, true);
    return *this;
}
Sequence& Sequence::AppendCallback(Action fn) {
    // Must come before the DelayedCall is made. On a stale sequence nothing would take the new
    // tween in, so it would stay top-level and run `fn` by itself on a coming tween update.
    if (!IsActive()) return *this;
    Tween call = tween::DelayedCall(0.0f, std::move(fn));
    Append(call);
    return *this;
}
Sequence& Sequence::InsertCallback(float atPosition, Action fn) {
    if (!IsActive()) return *this;
    // A callback is a nested tween with no delay and no duration, so its place on the timeline
    // alone decides when it runs.
    Tween call = tween::DelayedCall(0.0f, std::move(fn));
    Insert(atPosition, call);
    return *this;
}

// ---- transform shortcuts ----

Tween DOMove(Transform& t, const Vec3& to, float duration, bool snapping) {
    // SetSnapping returns a reference to the temporary handle, which is copied into the return
    // value before the temporary goes away.
    return Make(Kind::Move, t, Vec4(to, 0.0f), duration).SetSnapping(snapping);
}
Tween DOMoveX(Transform& t, float to, float duration, bool snapping) {
    // Axis numbers 0, 1 and 2 stand for x, y and z in this and the other single-axis moves.
    return MakeMasked(Kind::Move, t, 0, to, duration, snapping);
}
Tween DOMoveY(Transform& t, float to, float duration, bool snapping) {
    return MakeMasked(Kind::Move, t, 1, to, duration, snapping);
}
Tween DOMoveZ(Transform& t, float to, float duration, bool snapping) {
    return MakeMasked(Kind::Move, t, 2, to, duration, snapping);
}
Tween DOLocalMove(Transform& t, const Vec3& to, float duration, bool snapping) {
    return Make(Kind::LocalMove, t, Vec4(to, 0.0f), duration).SetSnapping(snapping);
}
Tween DOLocalMoveX(Transform& t, float to, float duration, bool snapping) {
    return MakeMasked(Kind::LocalMove, t, 0, to, duration, snapping);
}
Tween DOLocalMoveY(Transform& t, float to, float duration, bool snapping) {
    return MakeMasked(Kind::LocalMove, t, 1, to, duration, snapping);
}
Tween DOLocalMoveZ(Transform& t, float to, float duration, bool snapping) {
    return MakeMasked(Kind::LocalMove, t, 2, to, duration, snapping);
}

Tween DORotate(Transform& t, const Vec3& eulerDegrees, float duration, RotateMode mode) {
    Tween tw = Make(Kind::Rotate, t, Vec4(eulerDegrees, 0.0f), duration);
    // Setting the mode after creation is in time, because a tween starts on the next tween update
    // and not inside Make. The look-at, shake, jump and path options below rely on the same order.
    if (TweenManager* m = M()) m->SetRotateMode(tw, mode);
    return tw;
}
Tween DOLocalRotate(Transform& t, const Vec3& eulerDegrees, float duration, RotateMode mode) {
    Tween tw = Make(Kind::LocalRotate, t, Vec4(eulerDegrees, 0.0f), duration);
    if (TweenManager* m = M()) m->SetRotateMode(tw, mode);
    return tw;
}
Tween DORotateQuaternion(Transform& t, const Quat& to, float duration) {
    // The quaternion travels in the end value as x, y, z, w, with the real part last. It is not an
    // Euler triple, hence the separate kind.
    return Make(Kind::RotateQuat, t, Vec4(to.x, to.y, to.z, to.w), duration);
}
Tween DOLocalRotateQuaternion(Transform& t, const Quat& to, float duration) {
    return Make(Kind::LocalRotateQuat, t, Vec4(to.x, to.y, to.z, to.w), duration);
}
Tween DOLookAt(Transform& t, const Vec3& towards, float duration, AxisConstraint constraint,
               const Vec3& up) {
    // The end value is the world point to face, not a rotation.
    Tween tw = Make(Kind::LookAt, t, Vec4(towards, 0.0f), duration);
    if (TweenManager* m = M()) m->SetLookAtOptions(tw, constraint, up);
    return tw;
}

Tween DOScale(Transform& t, const Vec3& to, float duration) {
    return Make(Kind::Scale, t, Vec4(to, 0.0f), duration);
}
Tween DOScale(Transform& t, float to, float duration) {
    // One factor for all three axes. The explicit Vec3 also selects the other overload; passing
    // the float on would call this function again.
    return DOScale(t, Vec3(to), duration);
}

Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    return DOShakePosition(t, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut);
}
Tween DOShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato,
                      float randomness, bool snapping, bool fadeOut) {
    // A shake comes back to where it began, so there is no destination and the end value stays
    // zero. Its shape comes entirely from SetShake.
    Tween tw = Make(Kind::ShakePosition, t, Vec4(0.0f), duration);
    if (TweenManager* m = M()) m->SetShake(tw, strength, vibrato, randomness, fadeOut);
    return tw.SetSnapping(snapping);
}
Tween DOShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
    return DOShakeScale(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform& t, float duration, const Vec3& strength, int vibrato,
                   float randomness, bool fadeOut) {
    Tween tw = Make(Kind::ShakeScale, t, Vec4(0.0f), duration);
    if (TweenManager* m = M()) m->SetShake(tw, strength, vibrato, randomness, fadeOut);
    return tw;
}

Tween DOJump(Transform& t, const Vec3& endValue, float jumpPower, int numJumps, float duration,
             bool snapping) {
    Tween tw = Make(Kind::Jump, t, Vec4(endValue, 0.0f), duration);
    // The end value only says where the hops land; their height and number are handed over
    // separately.
    if (TweenManager* m = M()) m->SetJump(tw, jumpPower, numJumps);
    return tw.SetSnapping(snapping);
}
Tween DOLocalJump(Transform& t, const Vec3& endValue, float jumpPower, int numJumps, float duration,
                  bool snapping) {
    Tween tw = Make(Kind::LocalJump, t, Vec4(endValue, 0.0f), duration);
    if (TweenManager* m = M()) m->SetJump(tw, jumpPower, numJumps);
    return tw.SetSnapping(snapping);
}

Tween DOPath(Transform& t, std::span<const Vec3> waypoints, float duration, PathType type,
             PathMode mode, int resolution) {
    Tween tw = Make(Kind::Path, t, Vec4(0.0f), duration);
    // The destination lies in the waypoints, so the end value is unused filler. The points are
    // copied, which means the span only has to stay valid during this call.
    if (TweenManager* m = M()) m->SetPath(tw, waypoints, type, mode, resolution);
    return tw;
}
Tween DOLocalPath(Transform& t, std::span<const Vec3> waypoints, float duration, PathType type,
                  PathMode mode, int resolution) {
    Tween tw = Make(Kind::LocalPath, t, Vec4(0.0f), duration);
    if (TweenManager* m = M()) m->SetPath(tw, waypoints, type, mode, resolution);
    return tw;
}

int DOKill(Transform& t, bool complete) {
    // Tweens are matched by the address of the Transform, the same pointer Make hands to the
    // manager. The address of its GameObject would not match.
    return tween::KillTarget(&t, complete);
}
int DOComplete(Transform& t) {
    return tween::CompleteTarget(&t);
}
int DOPause(Transform& t) {
    return tween::PauseTarget(&t);
}
int DOPlay(Transform& t) {
    return tween::PlayTarget(&t);
}

// ---- generic ----

namespace tween {

// The To overloads differ only in the ValueType tag, which must match the template argument. No
// target is passed on, so a tween made here needs SetTarget before KillTarget and the like can
// find it.
Tween To(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float endValue,
         float duration) {
    return MakeValue<float>(ValueType::Float, std::move(getter), std::move(setter), endValue,
                            duration);
}
Tween To(InlineFunction<Vec2()> getter, InlineFunction<void(Vec2)> setter, Vec2 endValue,
         float duration) {
    return MakeValue<Vec2>(ValueType::Vec2, std::move(getter), std::move(setter), endValue,
                           duration);
}
Tween To(InlineFunction<Vec3()> getter, InlineFunction<void(Vec3)> setter, Vec3 endValue,
         float duration) {
    return MakeValue<Vec3>(ValueType::Vec3, std::move(getter), std::move(setter), endValue,
                           duration);
}
Tween To(InlineFunction<Vec4()> getter, InlineFunction<void(Vec4)> setter, Vec4 endValue,
         float duration) {
    return MakeValue<Vec4>(ValueType::Vec4, std::move(getter), std::move(setter), endValue,
                           duration);
}
Tween To(InlineFunction<Color()> getter, InlineFunction<void(Color)> setter, Color endValue,
         float duration) {
    return MakeValue<Color>(ValueType::Color, std::move(getter), std::move(setter), endValue,
                            duration);
}

// Built as a callback tween of zero length whose delay does the waiting. Even with a delay of 0,
// `fn` runs on a tween update and not inside this call.
Tween DelayedCall(float delay, Action fn) {
    TweenManager* m = TweenManager::Get();
    if (!m) return {};
    Tween t(m->Create(Kind::Callback, nullptr, Vec4(0.0f), 0.0f));
    // `fn` takes the Complete hook, so Complete() or Kill(true) runs it early, while a plain
    // Kill() drops it. Calling OnComplete on the returned handle addresses that same hook.
    return t.SetDelay(delay).OnComplete(std::move(fn));
}

Sequence NewSequence() {
    TweenManager* m = TweenManager::Get();
    if (!m) return {};
    // Starts with length 0; the timeline grows as things are added.
    Sequence s(m->Create(Kind::Sequence, nullptr, Vec4(0.0f), 0.0f));
    // Tweens start with OutQuad, which is already at 0.75 after half the time. Linear keeps
    // progress along the timeline equal to the time played.
    return s.SetEase(Ease::Linear);
}

int KillTarget(const void* target, bool complete) {
    TweenManager* m = M();
    // Null is refused because delayed calls and sequences are created with a null target. A search
    // for null must not sweep up such unrelated tweens.
    if (!m || !target) return 0;
    return m->ForTarget(
        target, complete ? TweenManager::TargetOp::KillComplete : TweenManager::TargetOp::Kill);
}
int CompleteTarget(const void* target) {
    TweenManager* m = M();
    return m && target ? m->ForTarget(target, TweenManager::TargetOp::Complete) : 0;
}
int PauseTarget(const void* target) {
    TweenManager* m = M();
    return m && target ? m->ForTarget(target, TweenManager::TargetOp::Pause) : 0;
}
int PlayTarget(const void* target) {
    TweenManager* m = M();
    return m && target ? m->ForTarget(target, TweenManager::TargetOp::Play) : 0;
}
int KillAll(bool complete) {
    TweenManager* m = M();
    if (!m) return 0;
    // The last argument asks for all tweens instead of a match, which is why null is acceptable as
    // the target here.
    return m->ForTarget(
        nullptr, complete ? TweenManager::TargetOp::KillComplete : TweenManager::TargetOp::Kill,
        true);
}
bool IsTweening(const void* target, bool alsoPaused) {
    const TweenManager* m = M();
    // A null target is never tweening, in line with the refusal of null in the operations above.
    return m && target && m->IsTweening(target, alsoPaused);
}
int TotalCount() {
    const TweenManager* m = M();
    return m ? m->Count() : 0;
}

}  // namespace tween
}  // namespace hf
