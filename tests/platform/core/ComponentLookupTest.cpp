#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace hf {
namespace {

// An interface that a component takes as its second base, so that the interface sits at an
// offset inside the object.
class Named {
  public:
    virtual ~Named() = default;
    virtual int tagNumber() const = 0;
};

class Base : public Component {
  public:
    int value = 0;
};
class Derived : public Base {};

class Tagged : public Component, public Named {
  public:
    explicit Tagged(int n) : n_(n) {}
    int tagNumber() const override { return n_; }

  private:
    int n_;
};

class Plain : public Component {};

TEST(ComponentLookup, AnInterfaceAtAnOffsetIsFoundOnEveryObject) {
    Engine engine;
    // The first lookup learns the concrete type; the later ones must still land on their own
    // object's interface, not on the first object's or the object's start.
    for (int n = 1; n <= 3; ++n) {
        GameObject* g = GameObject::Create("tagged");
        g->AddComponent<Plain>();
        Tagged* t = g->AddComponent<Tagged>(n);
        Named* found = g->GetComponent<Named>();
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, static_cast<Named*>(t));
        EXPECT_EQ(found->tagNumber(), n);
    }
}

TEST(ComponentLookup, EachQueriedTypeKeepsItsOwnAnswer) {
    Engine engine;
    GameObject* g = GameObject::Create("object");
    Derived* d = g->AddComponent<Derived>();
    d->value = 7;
    // The same concrete type answers yes as a Base and no as a Named or a Plain.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(g->GetComponent<Base>(), d);
        EXPECT_EQ(g->GetComponent<Base>()->value, 7);
        EXPECT_EQ(g->GetComponent<Derived>(), d);
        EXPECT_EQ(g->GetComponent<Named>(), nullptr);
        EXPECT_EQ(g->GetComponent<Plain>(), nullptr);
    }
    std::vector<Component*> all;
    g->GetComponents(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], d);
}

TEST(ComponentLookup, ADestroyedComponentIsNoLongerFound) {
    Engine engine;
    GameObject* g = GameObject::Create("object");
    Plain* first = g->AddComponent<Plain>();
    Plain* second = g->AddComponent<Plain>();
    ASSERT_EQ(g->GetComponent<Plain>(), first);
    GameObject::Destroy(first);
    EXPECT_EQ(g->GetComponent<Plain>(), second);
}

}  // namespace
}  // namespace hf
