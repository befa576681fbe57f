#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InactiveSlots.h"

namespace hf {
namespace {

// A component that switches a sibling pool member back on as its own object wakes, as a
// spawned effect may do through the pool while it starts.
class WakesAnother : public Component {
  public:
    GameObject* other = nullptr;
    void OnEnable() override {
        if (other) other->SetActive(true);
    }
};

class InactiveSlotsTest : public ::testing::Test {
  protected:
    // `n` objects, every one switched off and followed in order.
    std::vector<GameObject*> Pool(InactiveSlots& slots, int n) {
        std::vector<GameObject*> pool;
        for (int i = 0; i < n; ++i) {
            GameObject* g = GameObject::Create("member");
            g->SetActive(false);
            pool.push_back(g);
            slots.Track(g);
        }
        return pool;
    }
    Engine engine;
};

TEST_F(InactiveSlotsTest, FindsTheFirstSwitchedOffObjectInListOrderAcrossWords) {
    InactiveSlots slots;
    // More than two words of slots, so the search has to cross word boundaries.
    std::vector<GameObject*> pool = Pool(slots, 150);
    EXPECT_EQ(slots.FirstInactive(), 0u);
    for (int i = 0; i < 130; ++i) pool[static_cast<std::size_t>(i)]->SetActive(true);
    EXPECT_EQ(slots.FirstInactive(), 130u);
    // Switched off out of order: the lowest index wins, not the most recent.
    pool[100]->SetActive(false);
    pool[3]->SetActive(false);
    EXPECT_EQ(slots.FirstInactive(), 3u);
    EXPECT_EQ(slots.FirstInactive(4), 100u);
    EXPECT_EQ(slots.FirstInactive(101), 130u);
    pool[3]->SetActive(true);
    pool[100]->SetActive(true);
    for (std::size_t i = 130; i < pool.size(); ++i) pool[i]->SetActive(true);
    EXPECT_EQ(slots.FirstInactive(), InactiveSlots::npos);
    EXPECT_EQ(slots.FirstInactive(500), InactiveSlots::npos);
}

TEST_F(InactiveSlotsTest, AgreesWithAScanThroughEveryChangeEvenDuringWakeUp) {
    InactiveSlots slots;
    std::vector<GameObject*> pool = Pool(slots, 70);
    // Member 5 wakes member 64 while it switches on itself.
    pool[5]->AddComponent<WakesAnother>()->other = pool[64];
    const auto scan = [&] {
        for (std::size_t i = 0; i < pool.size(); ++i) {
            if (!pool[i]->activeSelf()) return i;
        }
        return InactiveSlots::npos;
    };
    unsigned seed = 7;
    for (int step = 0; step < 400; ++step) {
        seed = seed * 1103515245u + 12345u;
        GameObject* g = pool[(seed >> 8) % pool.size()];
        g->SetActive(!g->activeSelf());
        ASSERT_EQ(slots.FirstInactive(), scan()) << "step " << step;
    }
    // A parent switched off leaves its children's own flags, and so their slots, alone.
    GameObject* parent = GameObject::Create("parent");
    for (GameObject* g : pool) {
        g->SetActive(true);
        g->transform.SetParent(&parent->transform);
    }
    parent->SetActive(false);
    EXPECT_EQ(slots.FirstInactive(), InactiveSlots::npos);
}

TEST_F(InactiveSlotsTest, ADestroyedObjectIsNeverHandedOutAndEitherMayOutliveTheOther) {
    auto slots = std::make_unique<InactiveSlots>();
    std::vector<GameObject*> pool = Pool(*slots, 3);
    GameObject::Destroy(pool[0]);
    engine.Step(1 / 60.f);
    EXPECT_EQ(slots->FirstInactive(), 1u);
    // The record goes first: the objects that remain must not tell it anything afterwards.
    slots.reset();
    pool[1]->SetActive(true);
    pool[1]->SetActive(false);
    GameObject::Destroy(pool[1]);
    engine.Step(1 / 60.f);
    // Followed again by a new record, the survivor reports to that one alone.
    InactiveSlots again;
    again.Track(pool[2]);
    EXPECT_EQ(again.FirstInactive(), 0u);
    pool[2]->SetActive(true);
    EXPECT_EQ(again.FirstInactive(), InactiveSlots::npos);
}

}  // namespace
}  // namespace hf
