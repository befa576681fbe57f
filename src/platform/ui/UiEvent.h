#pragma once
// The listener list of a button or toggle. AddListener returns a Subscription: the listener stays
// for as long as the caller keeps it, so a panel's listeners end with the panel, and assigning a
// new one to the same member replaces the old instead of adding a second.
#include "platform/core/Event.h"

namespace hf::ui {

template <class... Args>
class UiEvent {
  public:
    using Callable = typename Event<Args...>::Callable;

    [[nodiscard]] Subscription AddListener(Callable fn) { return event_.Subscribe(std::move(fn)); }
    template <class T>
    [[nodiscard]] Subscription AddListener(T* obj, void (T::*method)(Args...)) {
        return event_.Subscribe(obj, method);
    }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(Args... args) { event_.Raise(args...); }
    // Listeners added, the built-in no-op one not counted.
    std::size_t listenerCount() const { return event_.HandlerCount() - 1; }

  private:
    Event<Args...> event_;
};

}  // namespace hf::ui
