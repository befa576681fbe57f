#include "platform/routine/Routine.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <new>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hf {

// ---- frame pool: size classes of 64 bytes up to 4 KiB, never returned to the heap ----
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;
struct FreeNode {
    FreeNode* next;
};
FreeNode* g_free[kClasses] = {};
// Frames made so far in each class.
std::size_t g_made[kClasses] = {};
// A class that runs dry takes as many frames again as it has made (up to this many bytes at a
// time), as a vector grows: a fight whose routines of one size rise a little past their highest
// count so far then finds frames waiting instead of taking one from the heap each time.
constexpr std::size_t kMostBytesPerRefill = 256 * 1024;

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule;
}

void Refill(std::size_t c) {
    const std::size_t frameBytes = c * kGranule;
    const std::size_t most = std::max<std::size_t>(1, kMostBytesPerRefill / frameBytes);
    const std::size_t count = std::clamp<std::size_t>(g_made[c], 1, most);
    auto* block = static_cast<char*>(::operator new(count* frameBytes));
    for (std::size_t i = count; i-- > 0;) {
        auto* n = reinterpret_cast<FreeNode*>(block + i * frameBytes);
        n->next = g_free[c];
        g_free[c] = n;
    }
    g_made[c] += count;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c > 0 && c < kClasses) {
        if (g_free[c] == nullptr) Refill(c);
        FreeNode* n = g_free[c];
        g_free[c] = n->next;
        return n;
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c > 0 && c < kClasses) {
        auto* n = static_cast<FreeNode*>(p);
        n->next = g_free[c];
        g_free[c] = n;
        return;
    }
    ::operator delete(p);
}

void Routine::promise_type::unhandled_exception() {
    Log::Error("routine", "a routine threw an exception; routines must not throw");
    std::terminate();
}

// A nested routine hands control straight back to its parent within the same Resume call. A root
// has no parent: the no-op handle returns to Resume, which then sees root.done().
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        p.scheduler->slots_[p.slot].current = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

// The frame number makes even Seconds(0) wait for a later frame. At time 10.0, Seconds(0.5f) sets
// resumeAt to 10.5.
std::suspend_always Routine::promise_type::await_transform(Seconds s) {
    auto& slot = scheduler->slots_[this->slot];
    slot.wait = WaitKind::Scaled;
    slot.resumeAt = Time::time() + static_cast<double>(s.seconds);
    slot.readyFrame = Time::frameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(SecondsRealtime s) {
    auto& slot = scheduler->slots_[this->slot];
    slot.wait = WaitKind::Realtime;
    slot.resumeAt = Time::unscaledTime() + static_cast<double>(s.seconds);
    slot.readyFrame = Time::frameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    auto& slot = scheduler->slots_[this->slot];
    slot.wait = WaitKind::Frame;
    slot.readyFrame = Time::frameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(Until u) {
    auto& slot = scheduler->slots_[this->slot];
    slot.wait = WaitKind::Until;
    slot.pred = std::move(u.pred);
    slot.readyFrame = Time::frameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(While w) {
    auto& slot = scheduler->slots_[this->slot];
    slot.wait = WaitKind::While;
    slot.pred = std::move(w.pred);
    slot.readyFrame = Time::frameCount();
    return {};
}

Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested) {
    return NestedAwaiter{nested.Release()};
}

// The child was suspended at its start, so returning its handle runs it now rather than next
// frame. It inherits the slot, and current must point at it so that Resume continues the child and
// not the waiting parent.
std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(
    Handle parent) noexcept {
    promise_type& pp = parent.promise();
    promise_type& cp = child.promise();
    cp.parent = parent;
    cp.scheduler = pp.scheduler;
    cp.slot = pp.slot;
    pp.scheduler->slots_[pp.slot].current = child;
    return child;
}

// The awaiter owns the child's frame after Release and frees it when the co_await expression ends
// or the parent's frame is destroyed.
Routine::promise_type::NestedAwaiter::~NestedAwaiter() {
    if (child) child.destroy();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// ---- scheduler ----

RoutineScheduler::RoutineScheduler() {
    slots_.reserve(256);
    order_.reserve(512);
    freeSlots_.reserve(256);
}

RoutineScheduler::~RoutineScheduler() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].active && slots_[i].root) slots_[i].root.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        // Every slot may come free at once, and a stop must never take memory (a flash's fade
        // is stopped from inside a hit): the free list keeps room for all of them. The start
        // order also holds, until the next tick, routines that were stopped since the last one.
        if (freeSlots_.capacity() < slots_.capacity()) freeSlots_.reserve(slots_.capacity());
        if (order_.capacity() < 2 * slots_.capacity()) order_.reserve(2 * slots_.capacity());
    }
    Slot& s = slots_[index];
    s.root = s.current = h;
    s.owner = owner;
    s.wait = Routine::WaitKind::None;
    s.active = true;
    s.stopRequested = false;
    h.promise().scheduler = this;
    h.promise().slot = index;
    if (owner) ++owner->runningRoutines;
    ++running_;
    const RoutineHandle handle{index, s.generation};
    order_.push_back(handle);
    Resume(index);
    return handle;
}

bool RoutineScheduler::IsRunning(const RoutineHandle& h) const {
    return h.generation != 0 && h.index < slots_.size() && slots_[h.index].active &&
           slots_[h.index].generation == h.generation && !slots_[h.index].stopRequested;
}

void RoutineScheduler::Free(std::uint32_t index) {
    Slot& s = slots_[index];
    Routine::Handle root = s.root;
    Component* owner = s.owner;
    // A routine asked to stop while it ran was no longer counted as its owner's.
    const bool counted = !s.stopRequested;
    s.root = s.current = {};
    s.owner = nullptr;
    s.active = false;
    s.stopRequested = false;
    s.wait = Routine::WaitKind::None;
    ++s.generation;
    // Zero marks an empty handle, so a wrapped counter skips it.
    if (s.generation == 0) s.generation = 1;
    freeSlots_.push_back(index);
    if (owner && counted) --owner->runningRoutines;
    --running_;
    // Destroying the root frame destroys any nested frames it is waiting on. Done last: a frame's
    // locals may stop other routines as they are destroyed.
    RoutinePredicate drop = std::move(s.pred);
    if (root) root.destroy();
}

void RoutineScheduler::Stop(RoutineHandle& handle) {
    if (IsRunning(handle)) {
        Slot& s = slots_[handle.index];
        if (s.resuming) {
            s.stopRequested = true;  // it is running right now; freed when it yields
            // Its owner has one routine fewer to stop now: a routine that hides its own object
            // then costs no search through every slot for a routine already stopping.
            if (s.owner) --s.owner->runningRoutines;
        } else {
            Free(handle.index);
        }
    }
    handle = {};
}

void RoutineScheduler::StopAll(Component* owner) {
    if (!owner || owner->runningRoutines <= 0) return;
    for (std::uint32_t i = 0; i < slots_.size() && owner->runningRoutines > 0; ++i) {
        Slot& s = slots_[i];
        if (s.active && s.owner == owner && !s.stopRequested) {
            RoutineHandle h{i, s.generation};
            Stop(h);
        }
    }
}

// A predicate runs only once the frame has moved past readyFrame; an empty one counts as met.
bool RoutineScheduler::Due(const Slot& s) const {
    if (Time::frameCount() <= s.readyFrame) return false;
    switch (s.wait) {
        case Routine::WaitKind::None:
        case Routine::WaitKind::Frame:
            return true;
        case Routine::WaitKind::Scaled:
            // The tolerance absorbs rounding in summed time: at 10.4999999999 a resumeAt of 10.5
            // is already due.
            return Time::time() + 1e-9 >= s.resumeAt;
        case Routine::WaitKind::Realtime:
            return Time::unscaledTime() + 1e-9 >= s.resumeAt;
        case Routine::WaitKind::Until:
            return s.pred ? s.pred() : true;
        case Routine::WaitKind::While:
            return s.pred ? !s.pred() : true;
    }
    return true;
}

void RoutineScheduler::Resume(std::uint32_t index) {
    // While this is set, Stop only marks the slot, because a frame must not be destroyed while it
    // executes.
    slots_[index].resuming = true;
    // Cleared before resuming, since the routine writes its next wait into these same fields.
    slots_[index].wait = Routine::WaitKind::None;
    slots_[index].pred = nullptr;
    Routine::Handle cur = slots_[index].current;
    cur.resume();
    Slot& s = slots_[index];  // the vector may have grown while it ran
    s.resuming = false;
    if (s.stopRequested || s.root.done()) Free(index);
}

void RoutineScheduler::Tick() {
    // Routines started during the pass already ran in Start, so the fixed count leaves them for a
    // later frame. Entries are copied because order_ may grow meanwhile.
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const RoutineHandle h = order_[i];
        if (!IsRunning(h)) continue;
        if (Due(slots_[h.index])) Resume(h.index);
    }
    // Keep live entries in start order; a slot reused this frame has a new generation.
    std::size_t w = 0;
    for (std::size_t r = 0; r < order_.size(); ++r) {
        if (IsRunning(order_[r])) order_[w++] = order_[r];
    }
    order_.resize(w);
}

RoutineScheduler& Routines() {
    return Engine::current().routines();
}

RoutineHandle StartRoutine(Component* owner, Routine routine) {
    return Routines().Start(std::move(routine), owner);
}
void StopRoutine(RoutineHandle& handle) {
    Routines().Stop(handle);
}

// A handle may outlive the engine; it then reads as not running.
bool RoutineHandle::IsRunning() const {
    return Engine::exists() && Routines().IsRunning(*this);
}
void RoutineHandle::Stop() {
    if (Engine::exists()) Routines().Stop(*this);
}

}  // namespace hf
