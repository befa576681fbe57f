#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace hf {
namespace {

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
    EXPECT_FALSE(e.Remove(&a, &Listener::Instance_onGoldChanged));
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:other", "b:2"}));
}

TEST(Event, UnsubscribeAndSubscribeDuringRaise) {
    Event<> e;
    std::vector<int> calls;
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
    e.Remove(added);  // the one added in the first raise; a new one gets added now
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(e.HandlerCount(), 4u);  // no-op, first, third, latest added
}

TEST(Event, AHandlerRemovingItselfWhileRaisingIsSafe) {
    Event<int> e;
    int hits = 0;
    Event<int>::Token self = 0;
    self = e.Add([&](int) {
        ++hits;
        e.Remove(self);
    });
    e.Raise(1);
    e.Raise(1);
    EXPECT_EQ(hits, 1);
}

}  // namespace
}  // namespace hf
