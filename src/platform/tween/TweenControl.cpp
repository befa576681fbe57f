// Control of running tweens: queries and operations on a handle (kill, complete, pause, play,
// restart), the shared settings, and the same operations on every tween of a target.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/tween/TweenLink.h"
#include "platform/tween/TweenManager.h"

namespace hf {

namespace {
using Hook = tween_detail::Hook;
}  // namespace

// ---- handle operations ----

bool TweenManager::IsPlaying(const TweenHandle& h) const {
    // A tween still waiting out its delay counts as playing: Allocate sets kPlaying and the
    // countdown leaves it alone. A stale or dead handle resolves to -1 and gives false.
    const int d = Resolve(h);
    return d >= 0 && (hot_[static_cast<std::size_t>(d)].flags & kPlaying);
}

// With loops included, finished loops count at full length: 2 loops done at 1.5 s each plus 0.5 s
// into the third give 3.5. Yoyo's way back also counts upwards, since Render does the mirroring.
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
    // Endless loops have no total, so -1 stands for it and callers must test for it before doing
    // arithmetic.
    if (m.loops < 0) return -1.0f;
    return t.duration * static_cast<float>(m.loops);
}

// Inside a StepComplete hook the loop just ended is already included, because the counter is
// raised before the hook fires.
int TweenManager::CompletedLoops(const TweenHandle& h) const {
    const int d = Resolve(h);
    return d < 0 ? 0 : meta_[static_cast<std::size_t>(d)].loopsDone;
}

void TweenManager::Kill(const TweenHandle& h, bool complete) {
    Scope scope(*this);
    // Nested tweens are refused here and in the operations below; their sequence drives them.
    if (!Controllable(Resolve(h))) return;
    if (complete) {
        CompleteNow(h.slot());
        // CompleteNow usually ends in KillNow, after which the handle no longer resolves. The kill
        // below is for a tween that is still alive when CompleteNow returns early.
        if (Resolve(h) < 0) return;
    }
    KillNow(h.slot(), true);
}

// An endless tween finishes at the end of its current loop, while a tween with a loop count jumps
// to the end of its last one.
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
    // Tick skips tweens without this flag, so a running delay freezes too and later resumes with
    // what was left. The flag goes before the hook fires, so a hook that pauses again changes
    // nothing.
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
        // OnLoop shifted both ends by one step per loop, so take those steps back. Moving from 0
        // to 10 with 2 loops done, the ends stand at 20 and 30; the delta of 20 restores 0 and 10.
        const Vec4 delta = (t.to - t.from) * static_cast<float>(m.loopsDone);
        t.from -= delta;
        t.to -= delta;
    }
    t.elapsed = 0.0f;
    // Yoyo flips kBackwards each loop; left set after an odd number of loops, it would make the
    // new run start in reverse.
    t.flags = (t.flags & ~kBackwards) | kPlaying;
    m.loopsDone = 0;
    m.segment = -1;
    if (m.path != kNone) paths_[m.path].nextWaypoint = 0;
    // Advance counted m.delay down, so it is refilled from the total that SetDelay kept.
    m.delay = m.delayTotal;
    if (m.delay > 0.0f) t.flags |= kDelaying;
    // Before the start nothing has been rendered, and Advance still has to run Startup.
    if (!started) return;
    if (t.kind == Kind::Sequence) {
        RewindChildren(slot, false);
    } else {
        // Show the start value now, so the object does not keep its old pose through a delay. A
        // zero-length tween shows its end instead, as Render takes t as 1.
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
    // A non-finite parameter falls back to the default curve settings, keeping NaN out of the
    // values written to objects.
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
    // Once started, the delay is already spent.
    if (t.flags & (kChild | kStarted)) return;
    Meta& m = meta_[static_cast<std::size_t>(d)];
    m.delayTotal = SaneSeconds(seconds);
    m.delay = m.delayTotal;
    if (m.delay > 0.0f) {
        t.flags |= kDelaying;
    } else {
        t.flags &= ~kDelaying;
    }
}

void TweenManager::SetLoops(const TweenHandle& h, int loops, LoopType type) {
    const int d = Resolve(h);
    if (d < 0 || (hot_[static_cast<std::size_t>(d)].flags & kChild)) return;
    Meta& m = meta_[static_cast<std::size_t>(d)];
    // Any negative count becomes -1 for endless, and 0 becomes 1. Lowering the count below the
    // loops already done makes the current loop the last.
    m.loops = loops < 0 ? -1 : std::max(loops, 1);
    m.loopType = type;
}

// The bits go in unchecked, so state such as kDead must not be set this way: KillNow's live count
// and dead list would miss it.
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
    Hot& t = hot_[static_cast<std::size_t>(d2)];
    // The counts must match the live tweens of each link, because TweenLink skips its cleanup when
    // its count is zero. Relinking to the same object nets out to no change.
    if (m.link != kNone) --linkTweens_[m.link];
    m.link = link ? link->id : kNone;
    if (link) ++linkTweens_[link->id];
    // kOwnLink tells CompleteNow that the link belongs to the object being written, so a follow-up
    // tween made in OnComplete can reuse it without a lookup.
    const bool own = link && t.object && t.object->gameObject == object;
    t.flags = own ? (t.flags | kOwnLink) : (t.flags & ~kOwnLink);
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
    // Update also needs a flag of its own, which takes the tween off Tick's inline path.
    if (hook == Hook::Update) {
        if (fn) {
            hot_[dense].flags |= kHasUpdate;
        } else {
            hot_[dense].flags &= ~kHasUpdate;
        }
    }
    // Mask and function must agree: Fire ignores a hook whose bit is clear, and Reset would leave
    // its captured state in the recycled block.
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<int>(hook));
    if (fn) {
        hot_[dense].hookMask |= bit;
    } else {
        hot_[dense].hookMask &= static_cast<std::uint8_t>(~bit);
    }
    HooksOf(dense)->fn[static_cast<int>(hook)] = std::move(fn);
}

void TweenManager::SetWaypointHook(const TweenHandle& h, WaypointCallback fn) {
    const int d = Resolve(h);
    if (d < 0) return;
    // The bit may stay set when the hook is cleared, since FireWaypoint also tests the function
    // itself.
    if (fn) hot_[static_cast<std::size_t>(d)].hookMask |= kWaypointBit;
    HooksOf(static_cast<std::uint32_t>(d))->waypoint = std::move(fn);
}

// ---- targets ----

int TweenManager::ForTarget(const void* target, TargetOp op, bool all) {
    Scope scope(*this);
    int touched = 0;
    // Tweens made by callbacks land past this count and are left alone. Killed ones are only
    // flagged until Flush, so indices must hold still during the loop.
    const std::size_t count = hot_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (hot_[i].flags & (kDead | kChild)) continue;
        if (!all && meta_[i].target != target) continue;
        const TweenHandle h = TweenHandle::FromRaw(hot_[i].slot, meta_[i].serial);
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
                // Ask before pausing, which changes the answer. Of three tweens with one already
                // paused, the result is 2.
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
