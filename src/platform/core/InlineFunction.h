/*
 * Stores any fitting callable in a byte array and hides its type behind two function pointers, one
 * that calls it and one that moves or destroys it. The constructor sets both, and moving hands
 * them over with the callable, leaving the source empty. Both are null exactly when nothing is
 * stored.
 */
#pragma once
// A move-only callable with inline storage: no heap allocation, ever. A callable that does not fit
// fails to compile, so hot paths (tween callbacks, routine predicates, event handlers) stay
// allocation-free by construction.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace hf {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
  public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    // Excluding InlineFunction itself keeps this template from competing with the move constructor
    // and from wrapping one wrapper inside another.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT(google-explicit-constructor): used like std::function
        static_assert(sizeof(D) <= Capacity, "callable too large for InlineFunction");
        static_assert(alignof(D) <= alignof(std::max_align_t), "callable over-aligned");
        ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
        invoke_ = [](void* s, Args... a) -> R {
            return (*static_cast<D*>(s))(std::forward<Args>(a)...);
        };
        // Moving also destroys the source object, so the old storage is raw bytes afterwards and
        // needs no second destruction.
        manage_ = [](void* dst, void* src, bool destroyOnly) {
            if (destroyOnly) {
                static_cast<D*>(src)->~D();
                return;
            }
            ::new (dst) D(std::move(*static_cast<D*>(src)));
            static_cast<D*>(src)->~D();
        };
    }

    InlineFunction(InlineFunction&& o) noexcept { MoveFrom(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        // Without this test a self-move would destroy the callable before moving from it.
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }
    // The holder must not be empty, as invoke_ is called without a test. The call is const, yet a
    // callable with mutable state may change it.
    R operator()(Args... a) const {
        return invoke_(const_cast<unsigned char*>(storage_), std::forward<Args>(a)...);
    }

    void Reset() {
        if (manage_) manage_(nullptr, storage_, true);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

  private:
    // The destination must be empty: its storage is overwritten without destroying what was there.
    void MoveFrom(InlineFunction& o) {
        if (o.manage_) o.manage_(storage_, o.storage_, false);
        invoke_ = o.invoke_;
        manage_ = o.manage_;
        o.invoke_ = nullptr;
        o.manage_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    R (*invoke_)(void*, Args...) = nullptr;
    void (*manage_)(void*, void*, bool) = nullptr;
};

// The plain "action ()" of the game: a small callable with no result.
using Action = InlineFunction<void(), 48>;

}  // namespace hf
