#pragma once
// The tween engine. Everything lives in namespace hf:
//
//   hf::Tween / hf::Sequence   small copyable handles (slot + serial). A handle whose tween has
//                              finished or was killed is stale: IsActive() is false and every call
//                              on it does nothing, so game code can keep handles in fields and
//                              call Kill() on them freely.
//   hf::DOMove(transform, ...) shortcuts on a Transform (moves, rotations, look-at, scale, shakes,
//                              jumps, paths). They target their Transform, so DOKill(transform)
//                              and tween::KillTarget(&transform) reach them.
//   hf::tween::To(get, set, ...) any float, Vec2, Vec3, Vec4 or Color through a getter and setter
//                              (UI shortcuts for anchored positions, colours and fills build on
//                              it).
//   hf::tween::NewSequence()   a timeline of tweens, intervals and callbacks.
//
// Tweens are created playing and start on the next tween update of the frame loop (the Tweens
// phase, after routines). They advance on scaled game time (Time::deltaTime), or on unscaled time
// after SetUpdate(true). A finished tween is removed: its handle goes stale after OnComplete and
// OnKill ran. Settings (ease, delay, loops, speed-based, relative) are read when the tween starts,
// so set them right after creating it. Start values are read at that moment too, after any delay.
//
// Callbacks are hf::Action (inline storage, no heap). A callback may create, kill or complete any
// tween, its own included. When the GameObject of a target Transform is destroyed, its tweens are
// killed (OnKill runs while the object still exists); SetLink ties any tween to an object that way.
//
// Nothing here throws. Calls on stale handles, on tweens nested in a sequence (the sequence drives
// them) or with bad values (negative durations, NaN) are ignored or clamped.
#include <cstdint>
#include <span>

#include "platform/core/Color.h"
#include "platform/core/InlineFunction.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace hf {

class Transform;
class GameObject;

enum class LoopType : std::uint8_t {
    Restart,      // every loop replays from the start values
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop continues from where the last ended
};

enum class RotateMode : std::uint8_t {
    Fast,           // the shortest way round on each axis
    FastBeyond360,  // the literal angles, so a turn may pass 360 degrees
};

// Which rotation axis a look-at tween may use. Y turns only around the vertical axis.
enum class AxisConstraint : std::uint8_t { None, X, Y, Z };

enum class PathType : std::uint8_t { CatmullRom, Linear };
// How a path orients its target (SetLookAt): in full 3D, or only around the vertical axis.
enum class PathMode : std::uint8_t { Full3D, TopDown2D };

using WaypointCallback = InlineFunction<void(int), 48>;

// The part shared by Tween and Sequence handles: queries and control.
class TweenHandle {
  public:
    constexpr TweenHandle() = default;

    // True while the tween exists (playing, paused or waiting on its delay).
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played, of the current loop or (includeLoops) of all loops and without the delay.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (infinite loops: -1). Speed-based tweens know their
    // duration only once started.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    // Remove the tween. With `complete` it first jumps to its end (OnComplete runs). OnKill runs.
    void Kill(bool complete = false) const;
    // Jump to the end: final values, OnUpdate, OnStepComplete, OnComplete, then the tween is gone.
    void Complete() const;
    void Pause() const;
    void Play() const;
    // Back to the start of the first loop (delay included), playing.
    void Restart() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const TweenHandle& o) const = default;

    // Raw identity, for the engine and for tests.
    std::uint32_t slot() const { return slot_; }
    std::uint32_t serial() const { return serial_; }
    static TweenHandle FromRaw(std::uint32_t slot, std::uint32_t serial) {
        TweenHandle h;
        h.slot_ = slot;
        h.serial_ = serial;
        return h;
    }

  protected:
    std::uint32_t slot_ = 0;
    std::uint32_t serial_ = 0;  // 0 never names a tween
};

namespace tween_detail {
void SetEase(const TweenHandle& h, Ease e, float overshoot, float period, bool custom);
void SetDelay(const TweenHandle& h, float seconds);
void SetLoops(const TweenHandle& h, int loops, LoopType type);
void SetSpeedBased(const TweenHandle& h, bool on);
void SetRelative(const TweenHandle& h, bool on);
void SetUpdate(const TweenHandle& h, bool independent);
void SetTarget(const TweenHandle& h, const void* target);
void SetLink(const TweenHandle& h, GameObject* object);
void SetClosedPath(const TweenHandle& h, bool closed);
void SetLookAt(const TweenHandle& h, float lookAhead);
void SetSnapping(const TweenHandle& h, bool on);
enum class Hook : std::uint8_t { Start, Play, Pause, Update, StepComplete, Complete, Kill, Count };
void SetHook(const TweenHandle& h, Hook hook, Action fn);
void SetWaypointHook(const TweenHandle& h, WaypointCallback fn);
}  // namespace tween_detail

// Chainable settings, returning the handle's own type so that Sequence chains stay Sequences.
template <class Self>
class TweenSettings : public TweenHandle {
  public:
    constexpr TweenSettings() = default;
    explicit TweenSettings(const TweenHandle& h) : TweenHandle(h) {}

    Self& SetEase(Ease e) { return Do(&tween_detail::SetEase, e, 0.0f, 0.0f, false); }
    // Back curves: overshoot. Elastic curves: amplitude and period.
    Self& SetEase(Ease e, float overshootOrAmplitude, float period = ease::kDefaultPeriod) {
        return Do(&tween_detail::SetEase, e, overshootOrAmplitude, period, true);
    }
    Self& SetDelay(float seconds) { return Do(&tween_detail::SetDelay, seconds); }
    // loops: number of plays (1 = once); -1 repeats forever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Do(&tween_detail::SetLoops, loops, type);
    }
    // The duration argument becomes a speed: units (or degrees) per second.
    Self& SetSpeedBased(bool on = true) { return Do(&tween_detail::SetSpeedBased, on); }
    // The end value is an offset from the start value.
    Self& SetRelative(bool on = true) { return Do(&tween_detail::SetRelative, on); }
    // true: advance on unscaled time, ignoring the time scale.
    Self& SetUpdate(bool independentUpdate) {
        return Do(&tween_detail::SetUpdate, independentUpdate);
    }
    // The identity that the target operations (tween::KillTarget, ...) match.
    Self& SetTarget(const void* target) { return Do(&tween_detail::SetTarget, target); }
    // Kill the tween when `object` is destroyed.
    Self& SetLink(GameObject* object) { return Do(&tween_detail::SetLink, object); }
    // Paths: return from the last waypoint to the first.
    Self& SetClosedPath(bool closed = true) { return Do(&tween_detail::SetClosedPath, closed); }
    // Paths: face the direction of travel; lookAhead is the fraction of the path looked ahead
    // (0 = the direction at the current point).
    Self& SetLookAt(float lookAhead) { return Do(&tween_detail::SetLookAt, lookAhead); }
    // Round every written component to a whole number.
    Self& SetSnapping(bool on = true) { return Do(&tween_detail::SetSnapping, on); }

    Self& OnStart(Action fn) { return Hook(tween_detail::Hook::Start, std::move(fn)); }
    Self& OnPlay(Action fn) { return Hook(tween_detail::Hook::Play, std::move(fn)); }
    Self& OnPause(Action fn) { return Hook(tween_detail::Hook::Pause, std::move(fn)); }
    Self& OnUpdate(Action fn) { return Hook(tween_detail::Hook::Update, std::move(fn)); }
    Self& OnStepComplete(Action fn) {
        return Hook(tween_detail::Hook::StepComplete, std::move(fn));
    }
    Self& OnComplete(Action fn) { return Hook(tween_detail::Hook::Complete, std::move(fn)); }
    Self& OnKill(Action fn) { return Hook(tween_detail::Hook::Kill, std::move(fn)); }
    // Paths: called with the index of each path point reached (0 = the start point).
    Self& OnWaypointChange(WaypointCallback fn) {
        tween_detail::SetWaypointHook(*this, std::move(fn));
        return static_cast<Self&>(*this);
    }

  private:
    template <class F, class... A>
    Self& Do(F f, A... a) {
        f(*this, a...);
        return static_cast<Self&>(*this);
    }
    Self& Hook(tween_detail::Hook h, Action fn) {
        tween_detail::SetHook(*this, h, std::move(fn));
        return static_cast<Self&>(*this);
    }
};

class Tween : public TweenSettings<Tween> {
  public:
    constexpr Tween() = default;
    explicit Tween(const TweenHandle& h) : TweenSettings<Tween>(h) {}
};

// A timeline. Tweens added to it stop playing on their own: the sequence drives them (their
// delays become offsets, their loops count inside the sequence, speed-based is ignored). A tween
// can belong to one sequence and must not have started yet.
class Sequence : public TweenSettings<Sequence> {
  public:
    constexpr Sequence() = default;
    explicit Sequence(const TweenHandle& h) : TweenSettings<Sequence>(h) {}
    // Through the handle: Tween(*this) may pick this very conversion again and never return.
    operator Tween() const {  // NOLINT(google-explicit-constructor)
        return Tween(static_cast<const TweenHandle&>(*this));
    }

    // At the end of the timeline.
    Sequence& Append(const TweenHandle& t);
    // At the start of the last thing appended or inserted.
    Sequence& Join(const TweenHandle& t);
    // At `atPosition` seconds; the timeline grows when needed.
    Sequence& Insert(float atPosition, const TweenHandle& t);
    // At the start, pushing everything else later.
    Sequence& Prepend(const TweenHandle& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Action fn);
    Sequence& InsertCallback(float atPosition, Action fn);
};

// ---- Transform shortcuts (each targets the transform and is linked to its GameObject) ----

Tween DOMove(Transform& t, const Vec3& to, float duration, bool snapping = false);
Tween DOMoveX(Transform& t, float to, float duration, bool snapping = false);
Tween DOMoveY(Transform& t, float to, float duration, bool snapping = false);
Tween DOMoveZ(Transform& t, float to, float duration, bool snapping = false);
Tween DOLocalMove(Transform& t, const Vec3& to, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform& t, float to, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform& t, float to, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform& t, float to, float duration, bool snapping = false);

// To Euler angles (degrees, applied z, x, y).
Tween DORotate(Transform& t, const Vec3& eulerDegrees, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, const Vec3& eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
// Spherical interpolation to a rotation; speed-based in degrees per second.
Tween DORotateQuaternion(Transform& t, const Quat& to, float duration);
Tween DOLocalRotateQuaternion(Transform& t, const Quat& to, float duration);
// Turn +z towards a world point (fixed when the tween starts).
Tween DOLookAt(Transform& t, const Vec3& towards, float duration,
               AxisConstraint constraint = AxisConstraint::None, const Vec3& up = math::kUp);

// Local scale.
Tween DOScale(Transform& t, const Vec3& to, float duration);
Tween DOScale(Transform& t, float to, float duration);

// Shake around the local position / scale and come back to it. vibrato: shakes per second;
// randomness: 0..180 degrees of change in direction between shakes; fadeOut: the strength falls to
// 0 over the duration.
Tween DOShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);

// Hop to a world point in `numJumps` arcs of height `jumpPower`; the ease drives the progress.
Tween DOJump(Transform& t, const Vec3& endValue, float jumpPower, int numJumps, float duration,
             bool snapping = false);
Tween DOLocalJump(Transform& t, const Vec3& endValue, float jumpPower, int numJumps, float duration,
                  bool snapping = false);

// Along a path from the current position through the waypoints (copied), at constant speed.
// `resolution` is the number of samples per segment for the arc-length table.
Tween DOPath(Transform& t, std::span<const Vec3> waypoints, float duration,
             PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D,
             int resolution = 10);
Tween DOLocalPath(Transform& t, std::span<const Vec3> waypoints, float duration,
                  PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D,
                  int resolution = 10);

// Every tween targeting the transform; each returns how many tweens it touched.
int DOKill(Transform& t, bool complete = false);
int DOComplete(Transform& t);
int DOPause(Transform& t);
int DOPlay(Transform& t);

namespace tween {

// Any value through a getter and a setter. The getter is read when the tween starts.
Tween To(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float endValue,
         float duration);
Tween To(InlineFunction<Vec2()> getter, InlineFunction<void(Vec2)> setter, Vec2 endValue,
         float duration);
Tween To(InlineFunction<Vec3()> getter, InlineFunction<void(Vec3)> setter, Vec3 endValue,
         float duration);
Tween To(InlineFunction<Vec4()> getter, InlineFunction<void(Vec4)> setter, Vec4 endValue,
         float duration);
Tween To(InlineFunction<Color()> getter, InlineFunction<void(Color)> setter, Color endValue,
         float duration);

// Run `fn` after `delay` seconds (a tween with no value; Kill stops it).
Tween DelayedCall(float delay, Action fn);

// An empty sequence, playing (Pause() it first to start it later).
Sequence NewSequence();

// Operations on every top-level tween whose target is `target` (nested tweens follow their
// sequence). Each returns how many tweens it touched.
int KillTarget(const void* target, bool complete = false);
int CompleteTarget(const void* target);
int PauseTarget(const void* target);
int PlayTarget(const void* target);
int KillAll(bool complete = false);
// Top-level tweens targeting `target` (paused ones only with alsoPaused).
bool IsTweening(const void* target, bool alsoPaused = false);
// Tweens that exist (nested ones included).
int TotalCount();

// Closed form of a uniform Catmull-Rom segment from p1 (t = 0) to p2 (t = 1).
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t);

}  // namespace tween
}  // namespace hf
