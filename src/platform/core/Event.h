#pragma once
// Multicast events. Every event starts with one handler that does nothing, so raising it is always
// safe; handlers run in subscription order and are removed by identity: an object together with
// its member function (the game's `Instance_onGoldChanged` style), or the token returned for a
// free callable. Subscribing or unsubscribing while the event is being raised is safe: a handler
// removed during a raise is not called if it had not run yet, one added during a raise first runs
// on the next raise.
//
// Subscribe() returns a Subscription that removes its handler when it is destroyed or reset, so
// a handler ends with the object that owns the subscription; destroying the event first is safe
// too (the subscription then has nothing left to remove).
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>

#include "platform/core/InlineFunction.h"

namespace hf {

namespace detail {
// Shared by an event and its subscriptions: cleared when the event goes, so that a subscription
// outliving its event knows there is nothing left to remove.
struct EventLink {
    void* event = nullptr;
    bool (*remove)(void* event, std::uint64_t token) = nullptr;
};
}  // namespace detail

// One handler's place on an event, for as long as this object lives. Move-only: moving hands the
// handler over, assigning drops the handler held before.
class Subscription {
  public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept
        : link_(std::move(o.link_)), token_(std::exchange(o.token_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            link_ = std::move(o.link_);
            token_ = std::exchange(o.token_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the handler now (safe while the event is being raised); nothing when empty.
    void Reset() {
        if (link_ && link_->event) link_->remove(link_->event, token_);
        link_.reset();
        token_ = 0;
    }
    // Made by Subscribe(), not reset, and its event still exists (an event's Clear() drops the
    // handler without telling the subscription).
    bool active() const { return link_ && link_->event; }

  private:
    template <class...>
    friend class Event;
    Subscription(std::shared_ptr<detail::EventLink> link, std::uint64_t token)
        : link_(std::move(link)), token_(token) {}

    std::shared_ptr<detail::EventLink> link_;
    std::uint64_t token_ = 0;
};

template <class... Args>
class Event {
  public:
    using Callable = InlineFunction<void(Args...), 48>;
    using Token = std::uint64_t;

    // The link that subscriptions share is made here, with the event, and not on the first
    // Subscribe: a pooled object's components often subscribe the first time it is shown, in
    // the middle of play, where nothing may take memory.
    Event() : link_(std::make_shared<detail::EventLink>()) {
        link_->event = this;
        link_->remove = [](void* event, std::uint64_t token) {
            return static_cast<Event*>(event)->Remove(token);
        };
        handlers_.push_back(Handler{Callable([](Args...) {}), nullptr, {}, 0, false});
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { link_->event = nullptr; }

    // Subscribe obj->method for as long as the returned subscription lives.
    template <class T>
    [[nodiscard]] Subscription Subscribe(T* obj, void (T::*method)(Args...)) {
        return Subscribe(Callable([obj, method](Args... a) { (obj->*method)(a...); }));
    }
    // Subscribe a free callable for as long as the returned subscription lives.
    [[nodiscard]] Subscription Subscribe(Callable fn) {
        return Subscription(link_, Add(std::move(fn)));
    }

    // Subscribe obj->method. The same pair can be subscribed more than once, as with delegates.
    template <class T>
    void Add(T* obj, void (T::*method)(Args...)) {
        Handler h{Callable([obj, method](Args... a) { (obj->*method)(a...); }), obj, {}, 0, false};
        StoreMethod(h, method);
        handlers_.push_back(std::move(h));
    }
    // Remove the last subscription of obj->method (delegate semantics); false when not subscribed.
    template <class T>
    bool Remove(T* obj, void (T::*method)(Args...)) {
        Handler probe{};
        StoreMethod(probe, method);
        for (std::size_t i = handlers_.size(); i-- > 0;) {
            Handler& h = handlers_[i];
            if (!h.removed && h.token == 0 && h.object == obj &&
                std::memcmp(h.method, probe.method, sizeof(h.method)) == 0 && h.object) {
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }

    // Subscribe a free callable; keep the token to remove it.
    Token Add(Callable fn) {
        Token t = ++nextToken_;
        handlers_.push_back(Handler{std::move(fn), nullptr, {}, t, false});
        return t;
    }
    bool Remove(Token token) {
        for (std::size_t i = 0; i < handlers_.size(); ++i) {
            if (!handlers_[i].removed && handlers_[i].token == token && token != 0) {
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }

    void Raise(Args... args) {
        const std::size_t count = handlers_.size();
        ++raising_;
        for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
            if (!handlers_[i].removed) handlers_[i].fn(args...);
        }
        if (--raising_ == 0 && dirty_) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    // Handlers that are subscribed, the initial no-op one included.
    std::size_t HandlerCount() const {
        std::size_t n = 0;
        for (const Handler& h : handlers_) n += h.removed ? 0 : 1;
        return n;
    }
    // Drop every handler but the initial no-op one.
    void Clear() {
        for (std::size_t i = 1; i < handlers_.size(); ++i) handlers_[i].removed = true;
        dirty_ = true;
        if (raising_ == 0) Compact();
    }

  private:
    struct Handler {
        Callable fn;
        const void* object = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        Token token = 0;
        bool removed = false;
    };

    template <class M>
    static void StoreMethod(Handler& h, M method) {
        static_assert(sizeof(M) <= sizeof(h.method), "member pointer too large");
        std::memcpy(h.method, &method, sizeof(M));
    }

    void RemoveAt(std::size_t i) {
        if (raising_ > 0) {
            handlers_[i].removed = true;
            dirty_ = true;
        } else {
            handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    void Compact() {
        std::size_t w = 0;
        for (std::size_t r = 0; r < handlers_.size(); ++r) {
            if (!handlers_[r].removed) {
                if (w != r) handlers_[w] = std::move(handlers_[r]);
                ++w;
            }
        }
        handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(w), handlers_.end());
        dirty_ = false;
    }

    // A deque, so that a handler added while raising never moves the one that is running.
    std::deque<Handler> handlers_;
    std::shared_ptr<detail::EventLink> link_;
    Token nextToken_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace hf
