#pragma once
// Resumable routines on C++20 coroutines:
//
//   Routine Blink(Light* l) {
//       while (true) { l->Toggle(); co_await Seconds(0.5f); }
//   }
//   handle = StartRoutine(this, Blink(light));   // runs at once up to its first wait
//
// Waits: Seconds(t) (scaled game time, so a changed time scale stretches it), SecondsRealtime(t),
// NextFrame(), Until(pred), While(pred), and another Routine (runs nested, resumes the caller when
// it ends). A routine belongs to a component and stops when that component's object is
// deactivated or destroyed, or when its handle is stopped. Routine frames come from a pool, so a
// warm game starts routines without touching the heap.
#include <coroutine>
#include <cstdint>
#include <vector>

#include "platform/core/InlineFunction.h"

namespace hf {

class Component;
class RoutineScheduler;

struct Seconds {
    explicit Seconds(float s) : seconds(s) {}
    float seconds;
};
struct SecondsRealtime {
    explicit SecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct NextFrame {};
using RoutinePredicate = InlineFunction<bool(), 48>;
struct Until {
    explicit Until(RoutinePredicate p) : pred(std::move(p)) {}
    RoutinePredicate pred;
};
struct While {
    explicit While(RoutinePredicate p) : pred(std::move(p)) {}
    RoutinePredicate pred;
};

// Generation-checked handle to a running routine; a stale handle is simply not running.
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: empty
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Stop();
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind : std::uint8_t { None, Frame, Scaled, Realtime, Until, While };

    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);

        // Awaitables.
        std::suspend_always await_transform(Seconds s);
        std::suspend_always await_transform(SecondsRealtime s);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(Until u);
        std::suspend_always await_transform(While w);
        struct NestedAwaiter {
            Handle child;
            bool await_ready() noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept;
            void await_resume() noexcept {}
            ~NestedAwaiter();
        };
        NestedAwaiter await_transform(Routine&& nested);

        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        Handle parent{};
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

  private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_{};
};

class RoutineScheduler {
  public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Start a routine owned by `owner` (may be null: runs until it ends or is stopped). It runs
    // at once up to its first wait.
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle& handle);
    void StopAll(Component* owner);
    bool IsRunning(const RoutineHandle& handle) const;
    // Resume every routine whose wait is over (once per frame, after Update).
    void Tick();
    std::size_t runningCount() const { return running_; }

  private:
    friend struct Routine::promise_type;
    friend struct Routine::promise_type::FinalAwaiter;
    friend struct Routine::promise_type::NestedAwaiter;
    struct Slot {
        Routine::Handle root{};
        Routine::Handle current{};
        Component* owner = nullptr;
        Routine::WaitKind wait = Routine::WaitKind::None;
        double resumeAt = 0;
        RoutinePredicate pred;
        std::int64_t readyFrame = 0;
        std::uint32_t generation = 1;
        bool active = false;
        bool resuming = false;
        bool stopRequested = false;
    };
    void Resume(std::uint32_t index);
    void Free(std::uint32_t index);
    bool Due(const Slot& s) const;

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<RoutineHandle> order_;  // running routines in start order
    std::size_t running_ = 0;
};

// The scheduler of the current engine.
RoutineScheduler& Routines();
RoutineHandle StartRoutine(Component* owner, Routine routine);
void StopRoutine(RoutineHandle& handle);

}  // namespace hf
