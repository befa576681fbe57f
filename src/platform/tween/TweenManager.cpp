#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/EaseCurves.h"
#include "platform/tween/TweenLink.h"

namespace hf {

namespace {
using Hook = tween_detail::Hook;

float SaneSeconds(float s) {
    return std::isfinite(s) && s > 0.0f ? s : 0.0f;
}
}  // namespace

// ---- pools ----

void TweenManager::Hooks::Reset() {
    for (Action& a : fn) a = nullptr;
    waypoint = nullptr;
}

template <class T>
void TweenManager::Pool<T>::Grow() {
    const auto base = static_cast<std::uint32_t>(chunks_.size() * kChunk);
    chunks_.push_back(std::make_unique<T[]>(kChunk));
    free_.reserve(chunks_.size() * kChunk);
    for (std::uint32_t i = kChunk; i-- > 0;) free_.push_back(base + i);
}

template <class T>
std::uint32_t TweenManager::Pool<T>::Acquire() {
    if (free_.empty()) Grow();
    const std::uint32_t i = free_.back();
    free_.pop_back();
    return i;
}

template <class T>
void TweenManager::Pool<T>::Reserve(std::size_t n) {
    while (chunks_.size() * kChunk < n) Grow();
}

// The other files of the engine use the pools too.
template class TweenManager::Pool<TweenManager::Hooks>;
template class TweenManager::Pool<TweenManager::Accessor>;
template class TweenManager::Pool<TweenManager::PathData>;

// ---- life ----

TweenManager::TweenManager() {
    instance_ = this;
    if (Engine::exists()) Engine::current().AddSystem(FramePhase::Tweens, this);
    Reserve(256);
}

TweenManager::~TweenManager() {
    // Links outliving the manager must not call back into it.
    for (Meta& m : meta_) {
        if (m.link) m.link->manager = nullptr;
    }
    if (Engine::exists()) Engine::current().RemoveSystem(this);
    if (instance_ == this) instance_ = nullptr;
}

TweenManager* TweenManager::Get() {
    if (!Engine::exists()) return nullptr;
    if (instance_) return instance_;
    return &Engine::current().Service<TweenManager>();
}

void TweenManager::Reserve(std::size_t count) {
    hot_.reserve(count);
    meta_.reserve(count);
    slots_.reserve(count);
    freeSlots_.reserve(count);
    dead_.reserve(count);
    scratch_.reserve(count);
    hooks_.Reserve(count / 2);
    accessors_.Reserve(count / 8);
    paths_.Reserve(16);
}

int TweenManager::Count() const {
    return liveCount_;
}

TweenHandle TweenManager::Allocate(Kind kind) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    const std::uint32_t serial = nextSerial_++;
    if (nextSerial_ == 0) nextSerial_ = 1;
    const auto dense = static_cast<std::uint32_t>(hot_.size());
    Hot& h = hot_.emplace_back();
    h.kind = kind;
    h.flags = kPlaying;
    Meta& m = meta_.emplace_back();
    m.slot = slot;
    m.serial = serial;
    slots_[slot] = {dense, serial};
    ++liveCount_;
    return TweenHandle::FromRaw(slot, serial);
}

TweenHandle TweenManager::Create(Kind kind, Transform* object, const Vec4& endValue,
                                 float duration) {
    TweenLink* link = nullptr;
    if (object) {
        link = TweenLink::Of(*object->gameObject, *this);
        // An object already being destroyed gets no new tweens: they would outlive it.
        if (!link) return {};
    }
    const TweenHandle t = Allocate(kind);
    const int d = Resolve(t);
    Hot& h = hot_[static_cast<std::size_t>(d)];
    Meta& m = meta_[static_cast<std::size_t>(d)];
    h.object = object;
    h.to = endValue;
    m.durationArg = SaneSeconds(duration);
    h.duration = m.durationArg;
    m.target = object;
    m.link = link;
    if (link) ++link->tweens;
    return t;
}

TweenHandle TweenManager::CreateValue(ValueType type, Getter get, Setter set, const Vec4& endValue,
                                      float duration) {
    const TweenHandle t = Create(Kind::Value, nullptr, endValue, duration);
    const int d = Resolve(t);
    Meta& m = meta_[static_cast<std::size_t>(d)];
    m.valueType = type;
    m.accessor = accessors_.Acquire();
    accessors_[m.accessor].get = std::move(get);
    accessors_[m.accessor].set = std::move(set);
    return t;
}

// ---- lookup ----

int TweenManager::Resolve(const TweenHandle& h) const {
    if (h.serial() == 0 || h.slot() >= slots_.size()) return -1;
    const Slot& s = slots_[h.slot()];
    if (s.serial != h.serial() || s.dense == kNone) return -1;
    if (hot_[s.dense].flags & kDead) return -1;
    return static_cast<int>(s.dense);
}

int TweenManager::Dense(std::uint32_t slot) const {
    return static_cast<int>(slots_[slot].dense);
}

bool TweenManager::Alive(std::uint32_t slot, std::uint32_t serial) const {
    const Slot& s = slots_[slot];
    return s.serial == serial && s.dense != kNone && !(hot_[s.dense].flags & kDead);
}

bool TweenManager::Controllable(int dense) const {
    return dense >= 0 && !(hot_[static_cast<std::size_t>(dense)].flags & kChild);
}

TweenManager::Hooks* TweenManager::HooksOf(std::uint32_t dense) {
    Meta& m = meta_[dense];
    if (m.hooks == kNone) {
        m.hooks = hooks_.Acquire();
        hot_[dense].flags |= kHasHooks;
    }
    return &hooks_[m.hooks];
}

bool TweenManager::Fire(std::uint32_t slot, Hook hook) {
    const std::uint32_t serial = slots_[slot].serial;
    const std::uint32_t dense = slots_[slot].dense;
    const std::uint32_t block = meta_[dense].hooks;
    if (block != kNone) {
        Action& stored = hooks_[block].fn[static_cast<int>(hook)];
        if (stored) {
            // Run a moved-out copy: the callback may replace its own hook or kill its tween.
            Action local = std::move(stored);
            local();
            const Slot& s = slots_[slot];
            if (s.serial == serial && meta_[s.dense].hooks == block) {
                Action& again = hooks_[block].fn[static_cast<int>(hook)];
                if (!again) again = std::move(local);
            }
        }
    }
    return Alive(slot, serial);
}

bool TweenManager::FireWaypoint(std::uint32_t slot, int index) {
    const std::uint32_t serial = slots_[slot].serial;
    const std::uint32_t block = meta_[slots_[slot].dense].hooks;
    if (block != kNone && hooks_[block].waypoint) {
        WaypointCallback local = std::move(hooks_[block].waypoint);
        local(index);
        const Slot& s = slots_[slot];
        if (s.serial == serial && meta_[s.dense].hooks == block && !hooks_[block].waypoint) {
            hooks_[block].waypoint = std::move(local);
        }
    }
    return Alive(slot, serial);
}

float TweenManager::TotalDuration(std::uint32_t dense) const {
    const int loops = meta_[dense].loops;
    return hot_[dense].duration * static_cast<float>(loops < 0 ? 1 : loops);
}

// ---- frame ----

void TweenManager::Tick(FramePhase /*phase*/) {
    Scope scope(*this);
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Tweens made during this update start on the next one.
    const std::size_t count = hot_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Hot& h = hot_[i];
        const std::uint32_t f = h.flags;
        const float dt = (f & kIndependent) ? unscaled : scaled;
        constexpr std::uint32_t kFastMask = kPlaying | kStarted | kChild | kDead | kBackwards |
                                            kHasUpdate | kSnapping | kDelaying | kMasked;
        if ((f & kFastMask) == (kPlaying | kStarted)) {
            const float e = h.elapsed + dt;
            if (e < h.duration) {
                h.elapsed = e;
                const float t = e / h.duration;
                const float p =
                    (f & kCustomEase)
                        ? ease_detail::Evaluate(h.ease, t, meta_[i].overshoot, meta_[i].period)
                        : ease_detail::Evaluate(h.ease, t, ease::kDefaultOvershoot,
                                                ease::kDefaultPeriod);
                const Vec3 v = Vec3(h.from) + (Vec3(h.to) - Vec3(h.from)) * p;
                switch (h.kind) {
                    case Kind::Move:
                        h.object->SetPosition(v);
                        break;
                    case Kind::LocalMove:
                        h.object->SetLocalPosition(v);
                        break;
                    case Kind::Scale:
                        h.object->SetLocalScale(v);
                        break;
                    default:
                        Apply(static_cast<std::uint32_t>(i), t, p);
                        break;
                }
                continue;
            }
        }
        if ((f & (kPlaying | kChild | kDead)) != kPlaying) continue;
        Advance(meta_[i].slot, dt);
    }
}

void TweenManager::Advance(std::uint32_t slot, float dt) {
    const std::uint32_t serial = slots_[slot].serial;
    {
        Hot& h = hot_[slots_[slot].dense];
        if (h.flags & kDelaying) {
            h.delay -= dt;
            if (h.delay > 0.0f) return;
            dt = -h.delay;
            h.delay = 0.0f;
            h.flags &= ~kDelaying;
        }
    }
    if (!(hot_[slots_[slot].dense].flags & kStarted)) {
        if (!Startup(slot)) return;
        if (!(hot_[slots_[slot].dense].flags & kPlaying)) return;
    }
    hot_[slots_[slot].dense].elapsed += dt;
    for (;;) {
        const std::uint32_t d = slots_[slot].dense;
        Hot& h = hot_[d];
        Meta& m = meta_[d];
        const bool lastLoop = m.loops >= 0 && m.loopsDone + 1 >= m.loops;
        // Exactly at a loop's end the tween shows that end; the next loop starts after it.
        if (h.elapsed < h.duration || (!lastLoop && h.elapsed == h.duration && h.duration > 0)) {
            break;
        }
        if (lastLoop) {
            CompleteNow(slot);
            return;
        }
        const float over = h.elapsed - h.duration;
        h.elapsed = h.duration;
        Render(d);
        if (!Alive(slot, serial)) return;
        const std::uint32_t d2 = slots_[slot].dense;
        ++meta_[d2].loopsDone;
        OnLoop(d2);
        hot_[d2].elapsed = over;
        if (!Fire(slot, Hook::StepComplete)) return;
        // A zero-length tween looping forever advances one loop per frame, not forever.
        if (hot_[slots_[slot].dense].duration <= 0.0f) break;
    }
    Render(slots_[slot].dense);
    if (!Alive(slot, serial)) return;
    if (hot_[slots_[slot].dense].flags & kHasUpdate) Fire(slot, Hook::Update);
}

void TweenManager::OnLoop(std::uint32_t dense) {
    Hot& h = hot_[dense];
    Meta& m = meta_[dense];
    if (h.kind == Kind::Sequence) {
        RewindChildren(m.slot, m.loopType == LoopType::Incremental);
        return;
    }
    switch (m.loopType) {
        case LoopType::Restart:
            break;
        case LoopType::Yoyo:
            h.flags ^= kBackwards;
            break;
        case LoopType::Incremental:
            if (h.kind == Kind::RotateQuat || h.kind == Kind::LocalRotateQuat ||
                h.kind == Kind::LookAt) {
                const Quat step = ToQuat(h.to) * glm::inverse(ToQuat(h.from));
                h.from = h.to;
                h.to = ToVec4(glm::normalize(step * ToQuat(h.to)));
            } else {
                const Vec4 delta = h.to - h.from;
                h.from = h.to;
                h.to += delta;
            }
            break;
    }
    if (m.path != kNone) paths_[m.path].nextWaypoint = 0;
    m.segment = -1;
}

bool TweenManager::Startup(std::uint32_t slot) {
    const std::uint32_t serial = slots_[slot].serial;
    {
        const std::uint32_t d = slots_[slot].dense;
        Hot& h = hot_[d];
        Meta& m = meta_[d];
        Transform* o = h.object;
        const bool rel = (h.flags & kRelative) != 0;
        float distance = 0.0f;
        switch (h.kind) {
            case Kind::Move:
            case Kind::LocalMove:
            case Kind::Scale:
            case Kind::Jump:
            case Kind::LocalJump: {
                Vec3 from;
                if (h.kind == Kind::Move || h.kind == Kind::Jump) {
                    from = o->position();
                } else if (h.kind == Kind::Scale) {
                    from = o->localScale();
                } else {
                    from = o->localPosition();
                }
                Vec3 to = rel ? from + Vec3(h.to) : Vec3(h.to);
                for (int k = 0; k < 3; ++k) {
                    if (!(m.axisMask & (1u << k))) to[k] = from[k];
                }
                h.from = Vec4(from, 0.0f);
                h.to = Vec4(to, 0.0f);
                distance = glm::length(to - from);
                break;
            }
            case Kind::Rotate:
            case Kind::LocalRotate: {
                const Vec3 from = h.kind == Kind::Rotate ? o->eulerAngles() : o->localEulerAngles();
                Vec3 to = rel ? from + Vec3(h.to) : Vec3(h.to);
                if (!rel && m.rotateMode == RotateMode::Fast) {
                    for (int k = 0; k < 3; ++k) to[k] = from[k] + math::DeltaAngle(from[k], to[k]);
                }
                h.from = Vec4(from, 0.0f);
                h.to = Vec4(to, 0.0f);
                distance = glm::length(to - from);
                break;
            }
            case Kind::RotateQuat:
            case Kind::LocalRotateQuat:
            case Kind::LookAt: {
                const Quat from =
                    h.kind == Kind::LocalRotateQuat ? o->localRotation() : o->rotation();
                Quat to = ToQuat(h.to);
                if (h.kind == Kind::LookAt) {
                    Vec3 dir = Vec3(h.to) - o->position();
                    switch (m.constraint) {
                        case AxisConstraint::X:
                            dir.x = 0.0f;
                            break;
                        case AxisConstraint::Y:
                            dir.y = 0.0f;
                            break;
                        case AxisConstraint::Z:
                            dir.z = 0.0f;
                            break;
                        case AxisConstraint::None:
                            break;
                    }
                    to = glm::dot(dir, dir) > 1e-12f ? math::LookRotation(dir, m.up) : from;
                } else if (rel) {
                    to = from * to;
                }
                h.from = ToVec4(from);
                h.to = ToVec4(glm::normalize(to));
                distance = math::Angle(from, to);
                break;
            }
            case Kind::ShakePosition:
            case Kind::ShakeScale: {
                const Vec3 base = h.kind == Kind::ShakeScale ? o->localScale() : o->localPosition();
                h.from = Vec4(base, 0.0f);
                h.to = h.from;
                m.segments =
                    std::max(2, static_cast<int>(static_cast<float>(m.resolution) * m.durationArg));
                m.segment = -1;
                break;
            }
            case Kind::Path:
            case Kind::LocalPath:
                BuildPath(d);
                distance = paths_[m.path].length;
                break;
            case Kind::Value: {
                Accessor& a = accessors_[m.accessor];
                const Vec4 from = a.get ? a.get() : Vec4(0.0f);
                // The getter may have made tweens; find ours again.
                Hot& hv = hot_[slots_[slot].dense];
                hv.from = from;
                if (hv.flags & kRelative) hv.to += from;
                distance = glm::length(hv.to - hv.from);
                break;
            }
            case Kind::Callback:
            case Kind::Sequence:
                break;
        }
        Hot& hh = hot_[slots_[slot].dense];
        Meta& mm = meta_[slots_[slot].dense];
        if ((hh.flags & kSpeedBased) && !(hh.flags & kChild) && hh.kind != Kind::Sequence) {
            hh.duration = mm.durationArg > 0.0f ? distance / mm.durationArg : 0.0f;
        }
        hh.flags |= kStarted;
    }
    if (!Fire(slot, Hook::Start)) return false;
    if (!Fire(slot, Hook::Play)) return false;
    return Alive(slot, serial);
}

void TweenManager::Render(std::uint32_t dense) {
    const Hot& h = hot_[dense];
    float t = h.duration > 0.0f ? h.elapsed / h.duration : 1.0f;
    if (h.flags & kBackwards) t = 1.0f - t;
    const Meta& m = meta_[dense];
    const float p =
        (h.flags & kCustomEase)
            ? ease_detail::Evaluate(h.ease, t, m.overshoot, m.period)
            : ease_detail::Evaluate(h.ease, t, ease::kDefaultOvershoot, ease::kDefaultPeriod);
    Apply(dense, t, p);
}

// ---- completion and removal ----

void TweenManager::CompleteNow(std::uint32_t slot) {
    const std::uint32_t serial = slots_[slot].serial;
    {
        Hot& h = hot_[slots_[slot].dense];
        if (h.flags & kDelaying) {
            h.delay = 0.0f;
            h.flags &= ~kDelaying;
        }
    }
    if (!(hot_[slots_[slot].dense].flags & kStarted)) {
        if (!Startup(slot)) return;
    }
    {
        const std::uint32_t d = slots_[slot].dense;
        Hot& h = hot_[d];
        Meta& m = meta_[d];
        if (m.loops >= 0 && m.loopsDone + 1 < m.loops && h.kind != Kind::Sequence) {
            const int remaining = m.loops - 1 - m.loopsDone;
            if (m.loopType == LoopType::Incremental) {
                const Vec4 delta = (h.to - h.from) * static_cast<float>(remaining);
                h.from += delta;
                h.to += delta;
            } else if (m.loopType == LoopType::Yoyo && (remaining % 2) == 1) {
                h.flags ^= kBackwards;
            }
            m.loopsDone = m.loops - 1;
        }
        h.elapsed = h.duration;
        Render(d);
    }
    if (!Alive(slot, serial)) return;
    if ((hot_[slots_[slot].dense].flags & kHasUpdate) && !Fire(slot, Hook::Update)) return;
    ++meta_[slots_[slot].dense].loopsDone;
    if (!Fire(slot, Hook::StepComplete)) return;
    if (!Fire(slot, Hook::Complete)) return;
    KillNow(slot, true);
}

void TweenManager::KillNow(std::uint32_t slot, bool withCallbacks) {
    const std::uint32_t d = slots_[slot].dense;
    Hot& h = hot_[d];
    if (h.flags & kDead) return;
    h.flags = (h.flags | kDead) & ~kPlaying;
    --liveCount_;
    dead_.push_back(slot);
    Meta& m = meta_[d];
    if (m.link) {
        --m.link->tweens;
        m.link = nullptr;
    }
    // Nested tweens go with their sequence, quietly.
    for (std::uint32_t c = m.firstChild; c != kNone;) {
        const std::uint32_t next = meta_[slots_[c].dense].nextSibling;
        KillNow(c, false);
        c = next;
    }
    if (withCallbacks) Fire(slot, Hook::Kill);
}

void TweenManager::Flush() {
    if (dead_.empty()) return;
    ++depth_;  // destructors of captured state must not start a nested flush
    scratch_.clear();
    for (std::uint32_t slot : dead_) scratch_.push_back(slots_[slot].dense);
    dead_.clear();
    // Descending order: the element swapped into a hole is never one still to be removed.
    std::sort(scratch_.begin(), scratch_.end(), std::greater<>());
    for (std::uint32_t dense : scratch_) Remove(dense);
    --depth_;
    if (!dead_.empty()) Flush();
}

void TweenManager::Remove(std::uint32_t dense) {
    Meta& m = meta_[dense];
    if (m.hooks != kNone) hooks_.Release(m.hooks);
    if (m.accessor != kNone) accessors_.Release(m.accessor);
    if (m.path != kNone) paths_.Release(m.path);
    slots_[m.slot] = {kNone, 0};
    freeSlots_.push_back(m.slot);
    const std::size_t last = hot_.size() - 1;
    if (dense != last) {
        hot_[dense] = hot_[last];
        meta_[dense] = meta_[last];
        slots_[meta_[dense].slot].dense = dense;
    }
    hot_.pop_back();
    meta_.pop_back();
}

void TweenManager::OnLinkDestroyed(TweenLink* link, bool withCallbacks) {
    Scope scope(*this);
    const std::size_t count = hot_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (meta_[i].link != link || (hot_[i].flags & kDead)) continue;
        // A nested tween cannot run without its object: the whole top-level sequence goes.
        std::uint32_t slot = meta_[i].slot;
        while (meta_[slots_[slot].dense].parent != kNone) slot = meta_[slots_[slot].dense].parent;
        KillNow(slot, withCallbacks);
        // Without callbacks no pointer to the dying object may remain.
        hot_[i].object = nullptr;
    }
    link->tweens = 0;
}

// ---- handle operations ----

bool TweenManager::IsPlaying(const TweenHandle& h) const {
    const int d = Resolve(h);
    return d >= 0 && (hot_[static_cast<std::size_t>(d)].flags & kPlaying);
}

float TweenManager::Elapsed(const TweenHandle& h, bool includeLoops) const {
    const int d = Resolve(h);
    if (d < 0) return 0.0f;
    const Hot& t = hot_[static_cast<std::size_t>(d)];
    const Meta& m = meta_[static_cast<std::size_t>(d)];
    return t.elapsed + (includeLoops ? static_cast<float>(m.loopsDone) * t.duration : 0.0f);
}

float TweenManager::Duration(const TweenHandle& h, bool includeLoops) const {
    const int d = Resolve(h);
    if (d < 0) return 0.0f;
    const Hot& t = hot_[static_cast<std::size_t>(d)];
    const Meta& m = meta_[static_cast<std::size_t>(d)];
    if (!includeLoops) return t.duration;
    if (m.loops < 0) return -1.0f;
    return t.duration * static_cast<float>(m.loops);
}

int TweenManager::CompletedLoops(const TweenHandle& h) const {
    const int d = Resolve(h);
    return d < 0 ? 0 : meta_[static_cast<std::size_t>(d)].loopsDone;
}

void TweenManager::Kill(const TweenHandle& h, bool complete) {
    Scope scope(*this);
    if (!Controllable(Resolve(h))) return;
    if (complete) {
        CompleteNow(h.slot());
        if (Resolve(h) < 0) return;
    }
    KillNow(h.slot(), true);
}

void TweenManager::Complete(const TweenHandle& h) {
    Scope scope(*this);
    if (!Controllable(Resolve(h))) return;
    CompleteNow(h.slot());
}

void TweenManager::Pause(const TweenHandle& h) {
    Scope scope(*this);
    const int d = Resolve(h);
    if (!Controllable(d)) return;
    Hot& t = hot_[static_cast<std::size_t>(d)];
    if (!(t.flags & kPlaying)) return;
    t.flags &= ~kPlaying;
    Fire(h.slot(), Hook::Pause);
}

void TweenManager::Play(const TweenHandle& h) {
    Scope scope(*this);
    const int d = Resolve(h);
    if (!Controllable(d)) return;
    Hot& t = hot_[static_cast<std::size_t>(d)];
    if (t.flags & kPlaying) return;
    t.flags |= kPlaying;
    // Before the start, OnPlay runs once the tween actually starts.
    if (t.flags & kStarted) Fire(h.slot(), Hook::Play);
}

void TweenManager::Restart(const TweenHandle& h) {
    Scope scope(*this);
    const int d = Resolve(h);
    if (!Controllable(d)) return;
    const std::uint32_t slot = h.slot();
    Hot& t = hot_[static_cast<std::size_t>(d)];
    Meta& m = meta_[static_cast<std::size_t>(d)];
    const bool started = (t.flags & kStarted) != 0;
    if (started && (m.loopType == LoopType::Incremental) && m.loopsDone > 0 &&
        t.kind != Kind::Sequence) {
        const Vec4 delta = (t.to - t.from) * static_cast<float>(m.loopsDone);
        t.from -= delta;
        t.to -= delta;
    }
    t.elapsed = 0.0f;
    t.flags = (t.flags & ~kBackwards) | kPlaying;
    m.loopsDone = 0;
    m.segment = -1;
    if (m.path != kNone) paths_[m.path].nextWaypoint = 0;
    t.delay = m.delayTotal;
    if (t.delay > 0.0f) t.flags |= kDelaying;
    if (!started) return;
    if (t.kind == Kind::Sequence) {
        RewindChildren(slot, false);
    } else {
        silent_ = true;
        Render(static_cast<std::uint32_t>(d));
        silent_ = false;
    }
}

// ---- settings ----

void TweenManager::SetEase(const TweenHandle& h, Ease e, float overshoot, float period,
                           bool custom) {
    const int d = Resolve(h);
    if (d < 0 || static_cast<int>(e) >= static_cast<int>(Ease::Count)) return;
    Hot& t = hot_[static_cast<std::size_t>(d)];
    Meta& m = meta_[static_cast<std::size_t>(d)];
    t.ease = e;
    if (custom && std::isfinite(overshoot) && std::isfinite(period)) {
        t.flags |= kCustomEase;
        m.overshoot = overshoot;
        m.period = period;
    } else {
        t.flags &= ~kCustomEase;
    }
}

void TweenManager::SetDelay(const TweenHandle& h, float seconds) {
    const int d = Resolve(h);
    if (d < 0) return;
    Hot& t = hot_[static_cast<std::size_t>(d)];
    if (t.flags & (kChild | kStarted)) return;
    meta_[static_cast<std::size_t>(d)].delayTotal = SaneSeconds(seconds);
    t.delay = SaneSeconds(seconds);
    if (t.delay > 0.0f) {
        t.flags |= kDelaying;
    } else {
        t.flags &= ~kDelaying;
    }
}

void TweenManager::SetLoops(const TweenHandle& h, int loops, LoopType type) {
    const int d = Resolve(h);
    if (d < 0 || (hot_[static_cast<std::size_t>(d)].flags & kChild)) return;
    Meta& m = meta_[static_cast<std::size_t>(d)];
    m.loops = loops < 0 ? -1 : std::max(loops, 1);
    m.loopType = type;
}

void TweenManager::SetFlag(const TweenHandle& h, std::uint32_t flag, bool on) {
    const int d = Resolve(h);
    if (d < 0) return;
    Hot& t = hot_[static_cast<std::size_t>(d)];
    if (on) {
        t.flags |= flag;
    } else {
        t.flags &= ~flag;
    }
}

void TweenManager::SetTarget(const TweenHandle& h, const void* target) {
    const int d = Resolve(h);
    if (d >= 0) meta_[static_cast<std::size_t>(d)].target = target;
}

void TweenManager::SetLink(const TweenHandle& h, GameObject* object) {
    const int d = Resolve(h);
    if (d < 0) return;
    TweenLink* link = object ? TweenLink::Of(*object, *this) : nullptr;
    if (object && !link) {
        // Linked to an object that is already going away: the tween goes with it.
        Scope scope(*this);
        KillNow(h.slot(), true);
        return;
    }
    const int d2 = Resolve(h);  // adding the link may have woken components that made tweens
    if (d2 < 0) return;
    Meta& m = meta_[static_cast<std::size_t>(d2)];
    if (m.link) --m.link->tweens;
    m.link = link;
    if (link) ++link->tweens;
}

void TweenManager::SetLookAhead(const TweenHandle& h, float lookAhead) {
    const int d = Resolve(h);
    if (d < 0) return;
    hot_[static_cast<std::size_t>(d)].flags |= kLookAt;
    meta_[static_cast<std::size_t>(d)].lookAhead =
        std::isfinite(lookAhead) ? std::clamp(lookAhead, 0.0f, 1.0f) : 0.0f;
}

void TweenManager::SetHook(const TweenHandle& h, Hook hook, Action fn) {
    const int d = Resolve(h);
    if (d < 0 || static_cast<int>(hook) >= static_cast<int>(Hook::Count)) return;
    const auto dense = static_cast<std::uint32_t>(d);
    if (hook == Hook::Update) {
        if (fn) {
            hot_[dense].flags |= kHasUpdate;
        } else {
            hot_[dense].flags &= ~kHasUpdate;
        }
    }
    HooksOf(dense)->fn[static_cast<int>(hook)] = std::move(fn);
}

void TweenManager::SetWaypointHook(const TweenHandle& h, WaypointCallback fn) {
    const int d = Resolve(h);
    if (d < 0) return;
    HooksOf(static_cast<std::uint32_t>(d))->waypoint = std::move(fn);
}

void TweenManager::SetAxisMask(const TweenHandle& h, std::uint8_t mask) {
    const int d = Resolve(h);
    if (d < 0) return;
    meta_[static_cast<std::size_t>(d)].axisMask = mask & 7u;
    SetFlag(h, kMasked, (mask & 7u) != 7u);
}

void TweenManager::SetRotateMode(const TweenHandle& h, RotateMode mode) {
    const int d = Resolve(h);
    if (d >= 0) meta_[static_cast<std::size_t>(d)].rotateMode = mode;
}

void TweenManager::SetLookAtOptions(const TweenHandle& h, AxisConstraint c, const Vec3& up) {
    const int d = Resolve(h);
    if (d < 0) return;
    meta_[static_cast<std::size_t>(d)].constraint = c;
    meta_[static_cast<std::size_t>(d)].up = up;
}

void TweenManager::SetShake(const TweenHandle& h, const Vec3& strength, int vibrato,
                            float randomness, bool fadeOut) {
    const int d = Resolve(h);
    if (d < 0) return;
    Meta& m = meta_[static_cast<std::size_t>(d)];
    m.extra = strength;
    m.resolution = std::max(vibrato, 1);
    m.randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f;
    m.fadeOut = fadeOut;
    m.rng.Seed((static_cast<std::uint64_t>(Random::Shared().NextU32()) << 32) | m.serial);
    hot_[static_cast<std::size_t>(d)].ease = Ease::Linear;
}

void TweenManager::SetJump(const TweenHandle& h, float power, int numJumps) {
    const int d = Resolve(h);
    if (d < 0) return;
    meta_[static_cast<std::size_t>(d)].extra =
        Vec3(std::isfinite(power) ? power : 0.0f, static_cast<float>(std::max(numJumps, 1)), 0);
}

void TweenManager::SetPath(const TweenHandle& h, std::span<const Vec3> waypoints, PathType type,
                           PathMode mode, int resolution) {
    const int d = Resolve(h);
    if (d < 0) return;
    Meta& m = meta_[static_cast<std::size_t>(d)];
    if (m.path == kNone) m.path = paths_.Acquire();
    PathData& p = paths_[m.path];
    p.input.assign(waypoints.begin(), waypoints.end());
    m.pathType = type;
    m.pathMode = mode;
    m.resolution = std::clamp(resolution, 1, 1000);
}

// ---- targets ----

int TweenManager::ForTarget(const void* target, TargetOp op, bool all) {
    Scope scope(*this);
    int touched = 0;
    const std::size_t count = hot_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (hot_[i].flags & (kDead | kChild)) continue;
        if (!all && meta_[i].target != target) continue;
        const TweenHandle h = TweenHandle::FromRaw(meta_[i].slot, meta_[i].serial);
        ++touched;
        switch (op) {
            case TargetOp::Kill:
                Kill(h, false);
                break;
            case TargetOp::KillComplete:
                Kill(h, true);
                break;
            case TargetOp::Complete:
                Complete(h);
                break;
            case TargetOp::Pause:
                if (!IsPlaying(h)) --touched;
                Pause(h);
                break;
            case TargetOp::Play:
                if (IsPlaying(h)) --touched;
                Play(h);
                break;
        }
    }
    return touched;
}

bool TweenManager::IsTweening(const void* target, bool alsoPaused) const {
    for (std::size_t i = 0; i < hot_.size(); ++i) {
        const std::uint32_t f = hot_[i].flags;
        if (f & (kDead | kChild)) continue;
        if (meta_[i].target == target && (alsoPaused || (f & kPlaying))) return true;
    }
    return false;
}

}  // namespace hf
