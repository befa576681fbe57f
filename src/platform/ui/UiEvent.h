#pragma once
// The listener list of a button or toggle: AddListener returns a token for RemoveListener; an
// object with a member function can be added and removed by identity.
#include "platform/core/Event.h"

namespace hf::ui {

template <class... Args>
class UiEvent {
  public:
    using Callable = typename Event<Args...>::Callable;
    using Token = typename Event<Args...>::Token;

    Token AddListener(Callable fn) { return event_.Add(std::move(fn)); }
    template <class T>
    void AddListener(T* obj, void (T::*method)(Args...)) {
        event_.Add(obj, method);
    }
    bool RemoveListener(Token token) { return event_.Remove(token); }
    template <class T>
    bool RemoveListener(T* obj, void (T::*method)(Args...)) {
        return event_.Remove(obj, method);
    }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(Args... args) { event_.Raise(args...); }
    // Listeners added, the built-in no-op one not counted.
    std::size_t listenerCount() const { return event_.HandlerCount() - 1; }

  private:
    Event<Args...> event_;
};

}  // namespace hf::ui
