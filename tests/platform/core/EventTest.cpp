/*
 * Subscribes handlers to an Event, raises it, and checks which of them ran and in what order,
 * through a log or counter local to each test. Handlers join either by Add, which leaves removal
 * to the caller, or by Subscribe, whose Subscription removes its handler when it is reset,
 * reassigned or destroyed. Both kinds share one ordered list, and HandlerCount includes a built-in
 * no-op, so the expected counts are one higher than the handlers the test added. Several tests
 * change the list from inside a running handler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"

namespace hf {
namespace {

// Two methods with the same signature let a test check that removal matches the method as well as
// the object. The log is borrowed and shared between listeners, so it shows the order across them.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void Instance_onGoldChanged(float v) { log->push_back(name + ":" + std::to_string(int(v))); }
    void Other(float) { log->push_back(name + ":other"); }
};

TEST(Event, StartsWithOneNoOpHandlerAndRunsInSubscriptionOrder) {
    Event<float> e;
    EXPECT_EQ(e.HandlerCount(), 1u);
    e.Raise(1);  // safe with no subscribers
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    // b is added first although a is declared first, so the expected order can come only from
    // subscription.
    e.Add(&b, &Listener::Instance_onGoldChanged);
    e.Add(&a, &Listener::Instance_onGoldChanged);
    e.Raise(5);
    EXPECT_EQ(log, (std::vector<std::string>{"b:5", "a:5"}));
}

TEST(Event, RemovesByObjectAndMethodIdentity) {
    Event<float> e;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Add(&a, &Listener::Instance_onGoldChanged);
    e.Add(&a, &Listener::Other);
    e.Add(&b, &Listener::Instance_onGoldChanged);
    EXPECT_TRUE(e.Remove(&a, &Listener::Instance_onGoldChanged));
    // The pair is already gone, so a second removal reports false and leaves the two other
    // handlers in place.
    EXPECT_FALSE(e.Remove(&a, &Listener::Instance_onGoldChanged));
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:other", "b:2"}));
}

TEST(Event, UnsubscribeAndSubscribeDuringRaise) {
    Event<> e;
    std::vector<int> calls;
    // Declared ahead of the handlers because the first one captures them by reference and reads
    // them only when raised, after second has received its token.
    Event<>::Token second = 0, added = 0;
    e.Add([&] {
        calls.push_back(1);
        e.Remove(second);                            // not yet run: skipped this raise
        added = e.Add([&] { calls.push_back(9); });  // first runs next raise
    });
    second = e.Add([&] { calls.push_back(2); });
    e.Add([&] { calls.push_back(3); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    // Without this the handler added in the first raise would run now and the record would be 1,
    // 3, 9.
    e.Remove(added);  // the one added in the first raise; a new one gets added now
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(e.HandlerCount(), 4u);  // no-op, first, third, latest added
}

TEST(Event, AHandlerRemovingItselfWhileRaisingIsSafe) {
    Event<int> e;
    int hits = 0;
    Event<int>::Token self = 0;
    // Captured by reference, since Add returns the token only after the lambda is built; a copy
    // would hold 0.
    self = e.Add([&](int) {
        ++hits;
        e.Remove(self);
    });
    e.Raise(1);
    e.Raise(1);
    EXPECT_EQ(hits, 1);
}

TEST(Event, AHandlerAddingOthersWhileRaisingKeepsItsOwnState) {
    // The running handler's captures must stay where they are while the list grows under it.
    Event<> e;
    std::vector<int> calls;
    e.Add([&calls, &e, tag = 7] {
        for (int i = 0; i < 64; ++i) e.Add([&calls] { calls.push_back(0); });
        calls.push_back(tag);
    });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{7}));
    calls.clear();
    e.Raise();
    // The 7 plus the 64 zeros added by the first raise; the 64 added during this raise wait for
    // the next.
    EXPECT_EQ(calls.size(), 65u);
}

// An owner that listens for as long as it lives.
struct Owner {
    std::vector<std::string>* log;
    std::string name;
    // Declared last, so it is built after log and name and destroyed before them: the handler
    // never outlives what it uses. It is bound to this, so an Owner has to stay at one address.
    Subscription sub;
    Owner(Event<float>& e, std::vector<std::string>* l, std::string n)
        : log(l), name(std::move(n)), sub(e.Subscribe(this, &Owner::OnValue)) {}
    void OnValue(float v) { log->push_back(name + ":" + std::to_string(int(v))); }
};

TEST(Subscription, ADestroyedOwnerIsNoLongerCalled) {
    Event<float> e;
    std::vector<std::string> log;
    auto a = std::make_unique<Owner>(e, &log, "a");
    auto b = std::make_unique<Owner>(e, &log, "b");
    EXPECT_EQ(e.HandlerCount(), 3u);
    e.Raise(1);
    a.reset();
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
    EXPECT_EQ(e.HandlerCount(), 2u);
}

TEST(Subscription, KeepsSubscriptionOrderAmongOtherHandlers) {
    Event<float> e;
    std::vector<std::string> log;
    Listener x{&log, "x"}, z{&log, "z"};
    e.Add(&x, &Listener::Instance_onGoldChanged);
    Owner y(e, &log, "y");
    e.Add(&z, &Listener::Instance_onGoldChanged);
    e.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"x:3", "y:3", "z:3"}));
}

TEST(Subscription, MovingHandsTheHandlerOverAndAssigningDropsTheOldOne) {
    Event<> e;
    int first = 0, second = 0;
    Subscription held;
    EXPECT_FALSE(held.active());
    {
        // The inner scope destroys the moved-from object. If it still held the handler, the raise
        // below would leave first at 0.
        Subscription made = e.Subscribe([&] { ++first; });
        held = std::move(made);
        EXPECT_FALSE(made.active());  // NOLINT(bugprone-use-after-move): moved-from is empty
    }
    EXPECT_TRUE(held.active());
    e.Raise();
    EXPECT_EQ(first, 1);

    std::vector<Subscription> list;
    list.push_back(std::move(held));
    for (int i = 0; i < 8; ++i) list.emplace_back();  // the vector moves what it holds
    e.Raise();
    EXPECT_EQ(first, 2);

    // The new handler takes the slot of the old one, so the next raise lifts second to 1 while
    // first stays at 2.
    list[0] = e.Subscribe([&] { ++second; });  // the first handler goes
    e.Raise();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    list.clear();
    e.Raise();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(e.HandlerCount(), 1u);
}

TEST(Subscription, ResetWhileRaisingSkipsAHandlerNotYetRunAndMayEndItsOwn) {
    Event<> e;
    std::vector<int> calls;
    Subscription self, later;
    self = e.Subscribe([&] {
        calls.push_back(1);
        // Ends the handler that is running, yet the next statement still reads a capture, so the
        // closure has to live until the call returns.
        self.Reset();
        later.Reset();
    });
    later = e.Subscribe([&] { calls.push_back(2); });
    Subscription stays = e.Subscribe([&] { calls.push_back(3); });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 3}));
    EXPECT_FALSE(self.active());
    EXPECT_EQ(e.HandlerCount(), 2u);
}

TEST(Subscription, OutlivingItsEventIsSafe) {
    Subscription sub;
    {
        Event<int> e;
        sub = e.Subscribe([](int) {});
        EXPECT_TRUE(sub.active());
    }
    EXPECT_FALSE(sub.active());
    sub.Reset();  // nothing left to remove; must not touch the gone event
    EXPECT_FALSE(sub.active());
}

TEST(Subscription, ResetLeavesHandlersAddedByIdentityAlone) {
    Event<float> e;
    std::vector<std::string> log;
    Listener a{&log, "a"};
    e.Add(&a, &Listener::Instance_onGoldChanged);
    // The same object and method are now on the list twice. Reset has to drop its own entry alone,
    // which leaves a single a:4 and an entry that Remove can still find.
    Subscription sub = e.Subscribe(&a, &Listener::Instance_onGoldChanged);
    sub.Reset();
    e.Raise(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a:4"}));
    EXPECT_TRUE(e.Remove(&a, &Listener::Instance_onGoldChanged));
}

// The way a panel holds its listeners: one member per handler, assigned wherever it wires up, so
// wiring up again on every opening never adds a second handler.
struct Panel {
    Event<float>* gold;
    std::vector<std::string>* log;
    Subscription onGold;
    void WireUp(const char* name) {
        // The lambda copies the two pointers instead of capturing this, so the text behind name
        // must outlive the subscription; the tests pass literals. Subscribe runs before the
        // assignment drops the old handler.
        onGold = gold->Subscribe([log = log, name](float) { log->push_back(name); });
    }
};

TEST(Subscription, WiringAMemberAgainReplacesItsHandlerInsteadOfAddingOne) {
    Event<float> gold;
    std::vector<std::string> log;
    Panel panel{&gold, &log, {}};
    panel.WireUp("first");
    panel.WireUp("second");
    panel.WireUp("third");
    EXPECT_EQ(gold.HandlerCount(), 2u);  // the no-op and the panel's one
    gold.Raise(1);
    EXPECT_EQ(log, std::vector<std::string>{"third"});
}

TEST(Subscription, AHandlerEndsWithTheObjectHoldingIt) {
    Event<float> gold;
    std::vector<std::string> log;
    Listener before{&log, "before"};
    Subscription early = gold.Subscribe(&before, &Listener::Instance_onGoldChanged);
    {
        auto panel = std::make_unique<Panel>(Panel{&gold, &log, {}});
        panel->WireUp("panel");
        panel->WireUp("panel");
        gold.Raise(1);
        EXPECT_EQ(log, (std::vector<std::string>{"before:1", "panel"}));
    }
    gold.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"before:1", "panel", "before:2"}));
    // The no-op and early remain; the panel's handler went with the panel.
    EXPECT_EQ(gold.HandlerCount(), 2u);
}

}  // namespace
}  // namespace hf
