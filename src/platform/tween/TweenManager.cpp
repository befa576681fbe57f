// The tween pools and the frame update: storage, lookup, callbacks, advancing and finishing.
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
}  // namespace

// ---- pools ----

void TweenManager::Hooks::Reset(std::uint8_t mask) {
    for (int i = 0; i < static_cast<int>(Hook::Count); ++i) {
        if (mask & (1u << i)) fn[i] = nullptr;
    }
    if (mask & kWaypointBit) waypoint = nullptr;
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
    for (TweenLink* link : links_) {
        if (link) link->manager = nullptr;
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
    successors_.reserve(count);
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
    h.slot = slot;
    Meta& m = meta_.emplace_back();
    m.serial = serial;
    slots_[slot] = {dense, serial};
    ++liveCount_;
    return TweenHandle::FromRaw(slot, serial);
}

TweenHandle TweenManager::Create(Kind kind, Transform* object, const Vec4& endValue,
                                 float duration) {
    std::uint32_t link = kNone;
    if (object) {
        const GameObject& go = *object->gameObject;
        if (finishing_.object == &go && !go.isDestroyed()) {
            link = finishing_.link;
        } else {
            const TweenLink* found = TweenLink::Of(*object->gameObject, *this);
            // An object already being destroyed gets no new tweens: they would outlive it.
            if (!found) return {};
            link = found->id;
        }
    }
    const TweenHandle t = Allocate(kind);
    const int d = Resolve(t);
    Hot& h = hot_[static_cast<std::size_t>(d)];
    Meta& m = meta_[static_cast<std::size_t>(d)];
    h.object = object;
    if (object && object == chain_.object) {
        // The next move of a chain: it takes its predecessor's turn (see Flush).
        successors_.push_back({chain_.dense, static_cast<std::uint32_t>(d)});
        chain_.object = nullptr;
    }
    h.to = endValue;
    m.durationArg = SaneSeconds(duration);
    h.duration = m.durationArg;
    m.target = object;
    m.link = link;
    if (link != kNone) {
        ++linkTweens_[link];
        h.flags |= kOwnLink;
    }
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
    Hot& h = hot_[dense];
    if (h.hooks == kNone) {
        h.hooks = hooks_.Acquire();
        h.flags |= kHasHooks;
    }
    return &hooks_[h.hooks];
}

bool TweenManager::Fire(std::uint32_t slot, Hook hook) {
    const std::uint32_t serial = slots_[slot].serial;
    const std::uint32_t dense = slots_[slot].dense;
    // Most tweens set one hook or none: the mask spares a visit to a cold hooks block.
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<int>(hook));
    if (!(hot_[dense].hookMask & bit)) return Alive(slot, serial);
    const std::uint32_t block = hot_[dense].hooks;
    if (block != kNone) {
        Action& stored = hooks_[block].fn[static_cast<int>(hook)];
        if (stored) {
            // Run a moved-out copy: the callback may replace its own hook or kill its tween.
            Action local = std::move(stored);
            local();
            const Slot& s = slots_[slot];
            if (s.serial == serial && hot_[s.dense].hooks == block) {
                Action& again = hooks_[block].fn[static_cast<int>(hook)];
                if (!again) {
                    again = std::move(local);
                    hot_[s.dense].hookMask |= bit;
                }
            }
        }
    }
    return Alive(slot, serial);
}

bool TweenManager::FireWaypoint(std::uint32_t slot, int index) {
    const std::uint32_t serial = slots_[slot].serial;
    if (!(hot_[slots_[slot].dense].hookMask & kWaypointBit)) return Alive(slot, serial);
    const std::uint32_t block = hot_[slots_[slot].dense].hooks;
    if (block != kNone && hooks_[block].waypoint) {
        WaypointCallback local = std::move(hooks_[block].waypoint);
        local(index);
        const Slot& s = slots_[slot];
        if (s.serial == serial && hot_[s.dense].hooks == block && !hooks_[block].waypoint) {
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
    // Objects live all over the heap: ask for them well ahead so that the writes do not wait on
    // memory. A tween about to end or to start also reads its Meta line, its slot and its
    // OnComplete: fetch those too, so that the waits overlap with the updates of the tweens in
    // between.
    constexpr std::size_t kAhead = 32;
    // Tweens with none of these flags take the inline path below.
    constexpr std::uint32_t kFastMask = kPlaying | kStarted | kChild | kDead | kBackwards |
                                        kHasUpdate | kSnapping | kDelaying | kMasked;
    const auto turning = [scaled](const Hot& t) {
        return t.elapsed + scaled >= t.duration || !(t.flags & kStarted);
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const Hot& next = hot_[i + kAhead];
            // A position write reads and writes fields all over the Transform (its pose, parent,
            // children, dirty flag and version), which spans up to three cache lines.
            // (Integer arithmetic: value tweens have no object, and prefetching nothing is fine.)
            const auto object = reinterpret_cast<std::uintptr_t>(next.object);
            __builtin_prefetch(reinterpret_cast<const void*>(object), 1);
            __builtin_prefetch(reinterpret_cast<const void*>(object + 64), 1);
            __builtin_prefetch(reinterpret_cast<const void*>(object + sizeof(Transform) - 1), 1);
            if (turning(next)) {
                __builtin_prefetch(&meta_[i + kAhead], 1);
                __builtin_prefetch(&slots_[next.slot]);
                if (next.hooks != kNone) {
                    __builtin_prefetch(&hooks_[next.hooks].fn[static_cast<int>(Hook::Complete)]);
                }
            }
        }
        Hot& h = hot_[i];
        const std::uint32_t f = h.flags;
        const float dt = (f & kIndependent) ? unscaled : scaled;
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
        Advance(static_cast<std::uint32_t>(i), dt);
    }
}

void TweenManager::Advance(std::uint32_t dense, float dt) {
    // Read from the tween itself (fetched ahead by Tick); after any callback, through the slot.
    const std::uint32_t slot = hot_[dense].slot;
    const std::uint32_t serial = meta_[dense].serial;
    {
        Hot& h = hot_[dense];
        if (h.flags & kDelaying) {
            Meta& m = meta_[dense];
            m.delay -= dt;
            if (m.delay > 0.0f) return;
            dt = -m.delay;
            m.delay = 0.0f;
            h.flags &= ~kDelaying;
        }
    }
    if (!(hot_[dense].flags & kStarted)) {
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
        RewindChildren(h.slot, m.loopType == LoopType::Incremental);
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
        const std::uint32_t d = slots_[slot].dense;
        Hot& h = hot_[d];
        if (h.flags & kDelaying) {
            meta_[d].delay = 0.0f;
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
    {
        const std::uint32_t d = slots_[slot].dense;
        if (hot_[d].flags & kOwnLink) finishing_ = {hot_[d].object->gameObject, meta_[d].link};
    }
    const Chain outer = chain_;
    chain_ = {slots_[slot].dense, hot_[slots_[slot].dense].object};
    const bool alive = Fire(slot, Hook::Complete);
    chain_ = outer;
    if (!alive) return;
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
    if (m.link != kNone) {
        --linkTweens_[m.link];
        m.link = kNone;
        h.flags &= ~kOwnLink;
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
    for (std::uint32_t dense : scratch_) Release(dense);
    // A tween started from the OnComplete of one that ended, on the same object, takes its
    // predecessor's place: chains keep their turn in the update, so a crowd of them is walked in
    // the order its objects were first tweened instead of an order that every one-off tween
    // ending in between shuffles a little more (each write would then wait on memory).
    if (!successors_.empty()) {
        for (const auto& [hole, next] : successors_) {
            // Only holes released above: a tween ended while they were released waits for the
            // next round, and keeps its resources until then.
            if (hot_[hole].slot != kNone || (hot_[next].flags & (kDead | kChild))) continue;
            hot_[hole] = hot_[next];
            meta_[hole] = meta_[next];
            slots_[hot_[hole].slot].dense = hole;
            hot_[next].flags = kDead;  // now the vacancy to close
            hot_[next].slot = kNone;
            scratch_.push_back(next);
        }
        successors_.clear();
        std::erase_if(scratch_, [this](std::uint32_t d) { return !(hot_[d].flags & kDead); });
    }
    // Descending order: the element swapped into a hole is never one still to be removed.
    std::sort(scratch_.begin(), scratch_.end(), std::greater<>());
    for (std::uint32_t dense : scratch_) Vacate(dense);
    --depth_;
    if (!dead_.empty()) Flush();
}

void TweenManager::Release(std::uint32_t dense) {
    // Copies: destructors of captured state may make tweens, which may grow the arrays.
    const std::uint32_t slot = hot_[dense].slot;
    const std::uint32_t hooks = hot_[dense].hooks;
    const std::uint8_t hookMask = hot_[dense].hookMask;
    const std::uint32_t accessor = meta_[dense].accessor;
    const std::uint32_t path = meta_[dense].path;
    slots_[slot] = {kNone, 0};
    freeSlots_.push_back(slot);
    hot_[dense].slot = kNone;  // released
    if (hooks != kNone) {
        hooks_[hooks].Reset(hookMask);
        hooks_.Recycle(hooks);
    }
    if (accessor != kNone) accessors_.Release(accessor);
    if (path != kNone) paths_.Release(path);
}

// Closes the vacancy at `dense` (its tween released, or moved to its predecessor's place).
void TweenManager::Vacate(std::uint32_t dense) {
    const std::size_t last = hot_.size() - 1;
    if (dense != last) {
        hot_[dense] = hot_[last];
        meta_[dense] = meta_[last];
        slots_[hot_[dense].slot].dense = dense;
    }
    hot_.pop_back();
    meta_.pop_back();
}

void TweenManager::ForgetLink(const TweenLink* link) {
    if (finishing_.link == link->id) finishing_ = {};
    if (link->gameObject) {
        LinkEntry& e = linkCache_[LinkIndex(*link->gameObject)];
        if (e.link == link) e = {};
        return;
    }
    for (std::size_t i = 0; i < kLinkCache; ++i) {
        if (linkCache_[i].link == link) linkCache_[i] = {};
    }
}

void TweenManager::OnLinkDestroyed(TweenLink* link, bool withCallbacks) {
    Scope scope(*this);
    const std::size_t count = hot_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (meta_[i].link != link->id || (hot_[i].flags & kDead)) continue;
        // A nested tween cannot run without its object: the whole top-level sequence goes.
        std::uint32_t slot = hot_[i].slot;
        while (meta_[slots_[slot].dense].parent != kNone) slot = meta_[slots_[slot].dense].parent;
        KillNow(slot, withCallbacks);
        // Without callbacks no pointer to the dying object may remain.
        hot_[i].object = nullptr;
    }
    linkTweens_[link->id] = 0;
}

std::uint32_t TweenManager::AddLink(TweenLink* link) {
    std::uint32_t id;
    if (!freeLinks_.empty()) {
        id = freeLinks_.back();
        freeLinks_.pop_back();
        links_[id] = link;
        linkTweens_[id] = 0;
    } else {
        id = static_cast<std::uint32_t>(links_.size());
        links_.push_back(link);
        linkTweens_.push_back(0);
    }
    return id;
}

void TweenManager::DropLink(const TweenLink* link) {
    links_[link->id] = nullptr;
    linkTweens_[link->id] = 0;
    freeLinks_.push_back(link->id);
}

}  // namespace hf
